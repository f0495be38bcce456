#include "tiling/kit/command_modifiers.hpp"

#include "localization/key_notation.hpp"
#include "localization/localizer.hpp"
#include "platform/key_names.hpp"
#include "tiling/kit/hot_key_center.hpp"

namespace tavorin {

namespace {

constexpr std::uint32_t control = KeyCombo::controlKey;
constexpr std::uint32_t option = KeyCombo::optionKey;
constexpr std::uint32_t shift = KeyCombo::shiftKey;
constexpr std::uint32_t command = KeyCombo::commandKey;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string_view storageName(CommandModifierSet set) {
  switch (set) {
    case CommandModifierSet::controlAlt:
      return "ctrlAlt";
    case CommandModifierSet::superAlt:
      return "superAlt";
    case CommandModifierSet::superControl:
      return "superCtrl";
    case CommandModifierSet::superShift:
      return "superShift";
  }
  return "ctrlAlt";
}

std::optional<CommandModifierSet> commandModifierSetNamed(std::string_view name) {
  for (CommandModifierSet set : allCommandModifierSets) {
    if (storageName(set) == name) return set;
  }
  return std::nullopt;
}

std::uint32_t commandModifierBits(CommandModifierSet set) {
  switch (set) {
    case CommandModifierSet::controlAlt:
      return controlOption;
    case CommandModifierSet::superAlt:
      return command | option;
    case CommandModifierSet::superControl:
      return command | control;
    case CommandModifierSet::superShift:
      return command | shift;
  }
  return controlOption;
}

std::uint32_t extendModifierBits(CommandModifierSet set) {
  const std::uint32_t base = commandModifierBits(set);
  return base | ((base & shift) != 0 ? option : shift);
}

std::vector<CommandShortcut> commandShortcuts(CommandModifierSet set) {
  std::vector<CommandShortcut> result;
  for (CommandShortcut shortcut : commandShortcuts()) {
    shortcut.modifiers = shortcut.command == TilingCommand::extend ? extendModifierBits(set)
                                                                   : commandModifierBits(set);
    result.push_back(shortcut);
  }
  return result;
}

RefusedHotKeys registerTilingHotKeys(HotKeyCenter& center, CommandModifierSet set,
                                     const std::map<std::string, KeyCombo>& zoneShortcuts,
                                     const std::function<void(const CommandShortcut&)>& onCommand,
                                     const std::function<void(int zoneIndex)>& onZone) {
  RefusedHotKeys refused;
  for (const CommandShortcut& shortcut : commandShortcuts(set)) {
    if (!center.registerHotKey(shortcut.keyCode, shortcut.modifiers,
                               [onCommand, shortcut] { onCommand(shortcut); })) {
      refused.commands.push_back(shortcut);
    }
  }
  for (const auto& [key, combo] : zoneShortcuts) {
    auto number = zoneNumber(key);
    if (!number) continue;
    const int index = *number - 1;
    if (!center.registerHotKey(combo.keyCode, combo.carbonModifiers,
                               [onZone, index] { onZone(index); })) {
      refused.zones[*number] = combo;
    }
  }
  return refused;
}

CommandModifierChoice chooseCommandModifiers(
    const std::function<RefusedHotKeys(CommandModifierSet)>& attempt) {
  CommandModifierChoice choice;
  std::optional<CommandModifierChoice> fewest;
  for (CommandModifierSet set : allCommandModifierSets) {
    RefusedHotKeys refused = attempt(set);
    if (set == CommandModifierSet::controlAlt) choice.refusedControlAlt = refused.commands;
    if (refused.commandsFree()) {
      choice.set = set;
      choice.refused = std::move(refused);
      return choice;
    }
    // A held modifier key takes every command shortcut of the set.
    const auto count = [](const RefusedHotKeys& r) {
      return r.modifierKeys.empty() ? r.commands.size() : commandShortcuts().size();
    };
    if (!fewest || count(refused) < count(fewest->refused)) {
      fewest = CommandModifierChoice{set, std::move(refused), {}};
    }
  }
  // Nothing is free: the least taken set, registered again since the last attempt replaced it.
  choice.set = fewest->set;
  choice.refused = attempt(choice.set);
  return choice;
}

std::string hotKeyText(std::uint32_t modifiers, std::string_view keyName) {
  std::string text;
  auto add = [&](std::uint32_t bit, std::string_view name) {
    if ((modifiers & bit) != 0) text.append(name).append("+");
  };
  add(command, "Super");
  add(control, "Ctrl");
  add(option, "Alt");
  add(shift, "Shift");
  return text.append(keyName);
}

std::vector<std::uint32_t> modifierKeyCodes(std::uint32_t modifiers) {
  std::vector<std::uint32_t> keys;
  if ((modifiers & command) != 0) keys.push_back(55);
  if ((modifiers & control) != 0) keys.push_back(59);
  if ((modifiers & option) != 0) keys.push_back(58);
  if ((modifiers & shift) != 0) keys.push_back(56);
  return keys;
}

std::string keyEquivalentText(std::uint32_t modifiers, std::string_view keyName) {
  std::string text;
  if ((modifiers & control) != 0) text += "⌃";
  if ((modifiers & option) != 0) text += "⌥";
  if ((modifiers & shift) != 0) text += "⇧";
  if ((modifiers & command) != 0) text += "⌘";
  return text.append(keyName);
}

std::string commandKeyName(std::uint32_t keyCode) {
  switch (keyCode) {
    case keyCodes::leftArrow:
      return "Left";
    case keyCodes::rightArrow:
      return "Right";
    case keyCodes::upArrow:
      return "Up";
    case keyCodes::downArrow:
      return "Down";
    default:
      break;
  }
  // The letters of the command table, by their place on the keyboard.
  static const std::map<std::uint32_t, std::string> letters{
      {0, "A"}, {14, "E"}, {17, "T"}, {45, "N"}};
  if (auto it = letters.find(keyCode); it != letters.end()) return it->second;
  if (auto name = functionKeyName(keyCode)) return std::string(*name);
  return "?";
}

std::string zoneKeyName(const KeyCombo& combo) {
  static constexpr std::array<std::string_view, 4> symbols{"⌃", "⌥", "⇧", "⌘"};
  std::string_view rest = combo.display;
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (std::string_view symbol : symbols) {
      if (rest.substr(0, symbol.size()) == symbol) {
        rest.remove_prefix(symbol.size());
        stripped = true;
      }
    }
  }
  if (rest.empty()) return commandKeyName(combo.keyCode);
  return std::string(rest);
}

std::vector<std::string> refusedHotKeyTexts(const RefusedHotKeys& refused) {
  std::vector<std::string> texts;
  for (const CommandShortcut& shortcut : refused.commands) {
    texts.push_back(hotKeyText(shortcut.modifiers, commandKeyName(shortcut.keyCode)));
  }
  for (const auto& [zone, combo] : refused.zones) {
    texts.push_back(hotKeyText(combo.carbonModifiers, zoneKeyName(combo)));
  }
  static const std::map<std::uint32_t, std::string> modifierNames{
      {55, "Super"}, {59, "Ctrl"}, {58, "Alt"}, {56, "Shift"}};
  for (std::uint32_t key : refused.modifierKeys) {
    if (auto it = modifierNames.find(key); it != modifierNames.end()) texts.push_back(it->second);
  }
  return texts;
}

std::string hotKeyHintLine(CommandModifierSet set) {
  std::string line = L("⌃⌥ arrows: next zone · ⌃⌥⇧ arrows: extend · ⌃⌥T: next layout");
  // The localizer may have written the keys by name already ("Ctrl+Alt arrows"); through marks,
  // so that a replacement is never replaced again.
  const std::string extendMark = "\x01";
  const std::string moveMark = "\x02";
  const std::string nextLayoutMark = "\x03";
  for (const char* form : {"⌃⌥⇧ ", "Ctrl+Alt+Shift "})
    replaceAll(line, form, extendMark);
  for (const char* form : {"⌃⌥T", "Ctrl+Alt+T"})
    replaceAll(line, form, nextLayoutMark);
  for (const char* form : {"⌃⌥ ", "Ctrl+Alt "})
    replaceAll(line, form, moveMark);
  replaceAll(line, extendMark, hotKeyText(extendModifierBits(set), ""));
  replaceAll(line, moveMark, hotKeyText(commandModifierBits(set), ""));
  replaceAll(line, nextLayoutMark, hotKeyText(commandModifierBits(set), "T"));
  return line;
}

}  // namespace tavorin
