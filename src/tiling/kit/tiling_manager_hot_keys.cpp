// The window layout feature's hot keys: registering them with the modifier set of this desktop,
// choosing that set at the first start, and telling the user which keys are in use.

#include <string>

#include "localization/localizer.hpp"
#include "platform/system_log.hpp"
#include "preferences/preference_keys.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {

void TilingManager::registerHotKeys() {
  if (!hotKeyCenter_) {
    zoneShortcutFailures_.clear();
    refusedHotKeys_ = {};
    return;
  }
  std::vector<CommandShortcut> refusedControlAlt;
  if (auto stored = storedCommandModifiers()) {
    commandModifiers_ = *stored;
    refusedHotKeys_ = registerHotKeysWith(*stored);
  } else {
    CommandModifierChoice choice =
        chooseCommandModifiers([this](CommandModifierSet set) { return registerHotKeysWith(set); });
    commandModifiers_ = choice.set;
    refusedHotKeys_ = std::move(choice.refused);
    refusedControlAlt = std::move(choice.refusedControlAlt);
    platform_.standardDefaults.setString(prefs::tilingCommandModifiers.name,
                                         std::string(storageName(choice.set)));
  }
  zoneShortcutFailures_.clear();
  for (const auto& entry : refusedHotKeys_.zones)
    zoneShortcutFailures_.insert(entry.first);
  reportHotKeys(refusedControlAlt);
}

RefusedHotKeys TilingManager::registerHotKeysWith(CommandModifierSet set) {
  hotKeyCenter_->unregisterAll();
  const std::weak_ptr<TilingManager> weak = weak_from_this();
  // A modifier key that another program grabs alone takes every combination with it.
  std::vector<std::uint32_t> heldModifiers;
  for (std::uint32_t key : modifierKeyCodes(commandModifierBits(set))) {
    const HotKeyRegistration probe =
        platform_.hotKeys->registerHotKey(key, 0, {fourCharCode("TMOD"), key});
    if (probe.succeeded()) {
      platform_.hotKeys->unregisterHotKey(probe.ref);
    } else {
      heldModifiers.push_back(key);
    }
  }
  RefusedHotKeys refused = registerTilingHotKeys(
      *hotKeyCenter_, set, store_->settings().zoneShortcuts,
      [weak](const CommandShortcut& shortcut) {
        if (auto self = weak.lock()) self->runCommand(shortcut);
      },
      [weak](int zoneIndex) {
        if (auto self = weak.lock()) self->moveFocusedWindowToZone(zoneIndex);
      });
  refused.modifierKeys = std::move(heldModifiers);
  return refused;
}

std::optional<CommandModifierSet> TilingManager::storedCommandModifiers() const {
  auto name = platform_.standardDefaults.getString(prefs::tilingCommandModifiers.name);
  if (!name) return std::nullopt;
  // An unreadable value is the table's set, as a stored choice.
  return commandModifierSetNamed(*name).value_or(CommandModifierSet::controlAlt);
}

void TilingManager::setCommandModifiers(CommandModifierSet set) {
  platform_.standardDefaults.setString(prefs::tilingCommandModifiers.name,
                                       std::string(storageName(set)));
  commandModifiers_ = set;
  if (started_ && !hotKeysSuspended_) registerHotKeys();
}

void TilingManager::reportHotKeys(const std::vector<CommandShortcut>& refusedControlAlt) {
  const bool switched =
      commandModifiers_ != CommandModifierSet::controlAlt && !refusedControlAlt.empty();
  const std::vector<std::string> held = refusedHotKeyNames();
  if (!switched && held.empty()) {
    lastHotKeyReport_.clear();
    return;
  }
  auto joined = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
      text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  std::string modifierNames = hotKeyText(commandModifierBits(commandModifiers_), "");
  modifierNames.pop_back();  // the "+" before the key
  std::string body;
  if (switched) {
    body = L("Another program holds %@, so Window Layout uses %@ instead: %@.",
             joined(refusedHotKeyTexts({refusedControlAlt, {}, {}})), modifierNames,
             hotKeyHintLine(commandModifiers_));
  }
  if (!held.empty()) {
    if (!body.empty()) body += " ";
    body += L("These keys are held by another program and do nothing: %@.", joined(held));
  }
  if (body == lastHotKeyReport_) return;
  lastHotKeyReport_ = body;
  SystemLog::line("TilingKit: " + body);
  if (platform_.userNotifications != nullptr) {
    platform_.userNotifications->post(L("Window Layout keys"), body);
  }
}

void TilingManager::setHotKeysSuspended(bool suspended) {
  if (suspended == hotKeysSuspended_) return;
  hotKeysSuspended_ = suspended;
  if (!started_) return;
  if (hotKeyCenter_) hotKeyCenter_->unregisterAll();
  if (!suspended) registerHotKeys();
}

void TilingManager::settingsDidChange() {
  if (started_ && !hotKeysSuspended_) registerHotKeys();
}

}  // namespace tavorin
