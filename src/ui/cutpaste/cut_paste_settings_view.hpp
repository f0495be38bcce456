#pragma once

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "app/defaults_store.hpp"
#include "cutpaste/kit/cut_paste_settings_model.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/key_event_translation.hpp"
#include "ui/settings/settings_panes.hpp"
#include "ui/settings/shortcut_recorder.hpp"

namespace tavorin::ui {

// The Cut & Paste pane: the feature's switch and its three options, and the Cut and Move here
// shortcuts with a recorder each, the message that refuses a recorded shortcut (or the warning
// that a shortcut takes a file manager command's key), a hint, and a button that brings the
// built-in shortcuts back. On a desktop whose file manager cannot be driven there is no
// controller: the pane says so first, shows what is stored, and offers nothing to change.
class CutPasteSettingsView final : public FormPage {
 public:
  using Target = CutPasteSettingsModel::Target;

  // `controller` is null where the feature is not available.
  CutPasteSettingsView(Platform& platform, std::shared_ptr<CutPasteController> controller,
                       Binding<bool> enabled, std::shared_ptr<OwnHotKeys> ownHotKeys = nullptr,
                       KeyEventTranslator translator = KeyEventTranslator(),
                       QWidget* parent = nullptr);
  ~CutPasteSettingsView() override;

  bool isAvailable() const { return model_.has_value(); }
  // Null where the feature is not available.
  CutPasteSettingsModel* model() { return model_ ? &*model_ : nullptr; }
  std::optional<Target> recording() const;

  QWidget* unavailableNote() const { return unavailableNote_; }
  ToggleSwitch* enabledSwitch() const { return enabledSwitch_; }
  ToggleSwitch* dimSwitch() const { return dim_; }
  ToggleSwitch* soundsSwitch() const { return sounds_; }
  ToggleSwitch* escapeSwitch() const { return escape_; }
  ShortcutRecorder* recorder(Target target) const {
    return target == Target::cut ? cutRecorder_ : pasteRecorder_;
  }
  QWidget* errorNote() const { return errorNote_; }
  QLabel* errorLabel() const { return errorLabel_; }
  QWidget* warningNote() const { return warningNote_; }
  QLabel* warningLabel() const { return warningLabel_; }
  QLabel* hintLabel() const { return hint_; }
  QPushButton* restoreButton() const { return restore_; }

 private:
  void buildOptionsSection();
  void buildShortcutsSection();
  ShortcutRecorder* makeRecorder(Target target);
  void refresh();
  void scheduleRefresh();

  Platform& platform_;
  std::optional<CutPasteSettingsModel> model_;
  Binding<bool> enabled_;
  std::shared_ptr<OwnHotKeys> ownHotKeys_;
  KeyEventTranslator translator_;
  bool refreshPending_ = false;
  Subscription preferencesObserver_;

  QWidget* unavailableNote_ = nullptr;
  ToggleSwitch* enabledSwitch_ = nullptr;
  ToggleSwitch* dim_ = nullptr;
  ToggleSwitch* sounds_ = nullptr;
  ToggleSwitch* escape_ = nullptr;
  ShortcutRecorder* cutRecorder_ = nullptr;
  ShortcutRecorder* pasteRecorder_ = nullptr;
  QWidget* errorNote_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QWidget* warningNote_ = nullptr;
  QLabel* warningLabel_ = nullptr;
  QLabel* hint_ = nullptr;
  QPushButton* restore_ = nullptr;
};

// The Cut & Paste pane for the settings window; `controller` is null where the feature is not
// available.
FeaturePaneEntry cutPastePane(std::shared_ptr<CutPasteController> controller,
                              std::shared_ptr<OwnHotKeys> ownHotKeys,
                              KeyEventTranslator translator = KeyEventTranslator());

}  // namespace tavorin::ui
