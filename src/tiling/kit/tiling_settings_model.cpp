#include "tiling/kit/tiling_settings_model.hpp"

#include <algorithm>

#include "localization/key_notation.hpp"
#include "localization/localizer.hpp"
#include "platform/hot_keys.hpp"
#include "platform/key_names.hpp"
#include "tiling/kit/command_modifiers.hpp"
#include "tiling/kit/key_combos.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// "Ctrl+Alt+" → "Ctrl+Alt"
std::string withoutTrailingPlus(std::string text) {
  if (!text.empty() && text.back() == '+') text.pop_back();
  return text;
}

}  // namespace

TilingSettingsModel::TilingSettingsModel(Platform& platform, std::shared_ptr<TilingManager> manager)
    : platform_(platform),
      manager_(std::move(manager)),
      settings_(manager_->store().settings()),
      templates_(manager_->store().templates()),
      self_(std::make_shared<TilingSettingsModel*>(this)) {
  previewTemplateID_ = initialPreviewTemplateID();
}

TilingSettingsModel::~TilingSettingsModel() {
  *self_ = nullptr;
  // Hot keys never stay suspended because the pane went away during a recording.
  stopRecording();
}

Uuid TilingSettingsModel::initialPreviewTemplateID() const {
  return manager_->currentTemplate().id;
}

void TilingSettingsModel::reload() {
  settings_ = manager_->store().settings();
  templates_ = manager_->store().templates();
  const bool exists = std::any_of(templates_.begin(), templates_.end(),
                                  [&](const auto& t) { return t.id == previewTemplateID_; });
  if (!exists) previewTemplateID_ = initialPreviewTemplateID();
  failures_ = manager_->zoneShortcutFailures();
  notify();
}

LayoutTemplate TilingSettingsModel::previewTemplate() const {
  for (const LayoutTemplate& layout : templates_) {
    if (layout.id == previewTemplateID_) return layout;
  }
  return manager_->currentTemplate();
}

void TilingSettingsModel::setPreviewTemplateID(const Uuid& id) {
  if (id == previewTemplateID_) return;
  previewTemplateID_ = id;
  notify();
}

int TilingSettingsModel::zoneRowCount() const {
  int rows = minimumZoneRows;
  for (const LayoutTemplate& layout : templates_)
    rows = std::max(rows, layout.root.zoneCount());
  return std::min(rows, maximumZoneRows);
}

void TilingSettingsModel::afterSettingsChange() {
  manager_->settingsDidChange();
  settings_ = manager_->store().settings();
  failures_ = manager_->zoneShortcutFailures();
  notify();
}

void TilingSettingsModel::updateSettings(const std::function<void(TilingSettings&)>& edit) {
  manager_->store().updateSettings(edit);
  afterSettingsChange();
}

void TilingSettingsModel::setShortcut(std::optional<KeyCombo> combo, int zone) {
  if (zone < 1) return;
  manager_->store().updateSettings(
      [&](TilingSettings& s) { setZoneShortcut(s.zoneShortcuts, zone, combo); });
  afterSettingsChange();
}

void TilingSettingsModel::resetShortcuts() {
  manager_->store().updateSettings(
      [](TilingSettings& s) { s.zoneShortcuts = defaultZoneShortcuts(); });
  afterSettingsChange();
}

bool TilingSettingsModel::canOpenEditor() const {
  return manager_->hasLayoutEditor();
}

bool TilingSettingsModel::canTransferBackups() const {
  return manager_->hasBackupDialogs();
}

void TilingSettingsModel::openEditor(bool newTemplate,
                                     const std::function<void()>& closeSettingsWindow) {
  stopRecording();
  if (closeSettingsWindow) closeSettingsWindow();
  platform_.runLoop.post([manager = std::weak_ptr<TilingManager>(manager_), newTemplate] {
    if (auto m = manager.lock()) m->openEditor(newTemplate);
  });
}

void TilingSettingsModel::importBackup() {
  stopRecording();
  manager_->importTemplatesInteractively([self = std::weak_ptr<TilingSettingsModel*>(self_)] {
    if (auto alive = self.lock(); alive && *alive != nullptr) (*alive)->reload();
  });
}

void TilingSettingsModel::exportBackup() {
  stopRecording();
  manager_->exportTemplatesInteractively();
}

void TilingSettingsModel::startRecording(int zone) {
  stopRecording();
  recordMessage_.reset();
  recordingZone_ = zone;
  manager_->setHotKeysSuspended(true);
  notify();
}

void TilingSettingsModel::stopRecording() {
  if (!recordingZone_) return;
  recordingZone_.reset();
  manager_->setHotKeysSuspended(false);
  if (*self_ != nullptr) reload();
}

std::optional<std::string> TilingSettingsModel::refusal(const KeyCombo& combo) const {
  // The command shortcuts as this desktop registers them, when they use other modifiers than
  // the table.
  for (const CommandShortcut& shortcut : commandShortcuts(manager_->commandModifiers())) {
    if (shortcut.keyCode == combo.keyCode && shortcut.modifiers == combo.carbonModifiers) {
      const std::string name = keyName(shortcut.keyCode, commandKeyName(shortcut.keyCode));
      return L("%@ is already used by Window Layout. Choose another one.",
               keyEquivalentText(shortcut.modifiers, name));
    }
  }
  if (usedByAnotherFeature) {
    if (auto message = usedByAnotherFeature(combo)) return message;
  }
  // The hot keys of window layout are released while recording, so a refusal means that the
  // desktop or another program holds the combination: it would never reach Tavorin.
  if (platform_.hotKeys != nullptr) {
    const HotKeyRegistration probe = platform_.hotKeys->registerHotKey(
        combo.keyCode, combo.carbonModifiers, {fourCharCode("TREC"), 0});
    if (probe.succeeded()) {
      platform_.hotKeys->unregisterHotKey(probe.ref);
    } else if (probe.status == hotKeyStatus::alreadyTaken) {
      return zoneShortcutFailureMessage();
    }
  }
  return std::nullopt;
}

void TilingSettingsModel::recordKeyDown(const KeyEvent& event) {
  if (!recordingZone_ || event.type != KeyEventType::keyDown) return;
  const ZoneShortcutRecording result = recordZoneShortcut(event);
  switch (result.outcome) {
    case ZoneShortcutRecording::Outcome::cancelled:
      stopRecording();
      return;
    case ZoneShortcutRecording::Outcome::keepRecording:
      recordMessage_ = result.message;
      notify();
      return;
    case ZoneShortcutRecording::Outcome::recorded:
      break;
  }
  if (auto refused = refusal(*result.combo)) {
    recordMessage_ = std::move(refused);
    notify();
    return;
  }
  recordMessage_.reset();
  const int zone = *recordingZone_;
  setShortcut(result.combo, zone);
  stopRecording();
}

std::string TilingSettingsModel::withCommandModifiers(std::string text) const {
  const CommandModifierSet set = manager_->commandModifiers();
  if (set == CommandModifierSet::controlAlt) return text;
  // Through placeholders, so that a replacement is never replaced again.
  const std::string extendMark = "\x01";
  const std::string commandMark = "\x02";
  for (const char* extend : {"Ctrl+Alt+Shift", "⌃⌥⇧"})
    replaceAll(text, extend, extendMark);
  for (const char* command : {"Ctrl+Alt", "⌃⌥"})
    replaceAll(text, command, commandMark);
  const bool linux = usesLinuxKeyNotation();
  auto modifierText = [linux](std::uint32_t bits) {
    return linux ? withoutTrailingPlus(hotKeyText(bits, "")) : keyEquivalentText(bits, "");
  };
  replaceAll(text, extendMark, modifierText(extendModifierBits(set)));
  replaceAll(text, commandMark, modifierText(commandModifierBits(set)));
  return text;
}

}  // namespace tavorin
