#include "cutpaste/kit/cut_paste_settings_model.hpp"

#include "localization/localizer.hpp"

namespace tavorin {

CutPasteSettingsModel::CutPasteSettingsModel(std::shared_ptr<CutPasteController> controller,
                                             NotificationCenter& notifications,
                                             HeldElsewhere heldElsewhere)
    : controller_(std::move(controller)),
      notifications_(notifications),
      heldElsewhere_(std::move(heldElsewhere)) {
  updateWarning();
}

bool CutPasteSettingsModel::isDefault() const {
  return cutShortcut() == CutPasteShortcut::defaultCut() &&
         pasteShortcut() == CutPasteShortcut::defaultPaste();
}

void CutPasteSettingsModel::setDimsCutItems(bool on) {
  controller_->setDimsCutItems(on);
  changed();
}

void CutPasteSettingsModel::setPlaysSounds(bool on) {
  controller_->setPlaysSounds(on);
  changed();
}

void CutPasteSettingsModel::setEscapeCancelsCut(bool on) {
  controller_->setEscapeCancelsCut(on);
  changed();
}

void CutPasteSettingsModel::clearError() {
  if (!error_) return;
  error_.reset();
  changed();
}

CutPasteSettingsModel::Outcome CutPasteSettingsModel::record(Target target, const KeyEvent& event) {
  auto recorded = CutPasteShortcut::from(event);
  if (!recorded) return Outcome::ignored;
  CutPasteShortcut cut = target == Target::cut ? *recorded : cutShortcut();
  CutPasteShortcut paste = target == Target::paste ? *recorded : pasteShortcut();
  std::optional<std::string> refusal = CutPasteShortcut::validationError(cut, paste);
  if (!refusal && heldElsewhere_ && heldElsewhere_(recorded->keyCode, recorded->modifiers)) {
    refusal = L("This shortcut is used by another app or by macOS. Pick a different one.");
  }
  if (refusal) {
    error_ = std::move(refusal);
    changed();
    return Outcome::refused;
  }
  error_.reset();
  apply(std::move(cut), std::move(paste));
  return Outcome::applied;
}

void CutPasteSettingsModel::restoreDefaults() {
  error_.reset();
  apply(CutPasteShortcut::defaultCut(), CutPasteShortcut::defaultPaste());
}

void CutPasteSettingsModel::apply(CutPasteShortcut cut, CutPasteShortcut paste) {
  controller_->setCutShortcut(std::move(cut));
  controller_->setPasteShortcut(std::move(paste));
  updateWarning();
  postCutPasteShortcutsDidChange(notifications_, controller_.get());
  changed();
}

void CutPasteSettingsModel::updateWarning() {
  if (auto warning = cutShortcut().collisionWarning()) {
    warning_ = L("Cut: %@", *warning);
  } else if (auto pasteWarning = pasteShortcut().collisionWarning()) {
    warning_ = L("Move here: %@", *pasteWarning);
  } else {
    warning_.reset();
  }
}

void CutPasteSettingsModel::changed() {
  if (onChange) onChange();
}

}  // namespace tavorin
