#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tiling/kit/key_combos.hpp"

namespace tavorin {

// The modifiers the command shortcuts use on a desktop. Control+Option (Ctrl+Alt) is the one of
// the command table; window managers often hold some of those combinations themselves, so the
// user can pick another set, and the first start picks the first set that is free.
enum class CommandModifierSet { controlAlt, superAlt, superControl, superShift };

// In the order the first start tries them.
inline constexpr std::array<CommandModifierSet, 4> allCommandModifierSets{
    CommandModifierSet::controlAlt, CommandModifierSet::superAlt, CommandModifierSet::superControl,
    CommandModifierSet::superShift};

// The stored form: "ctrlAlt", "superAlt", "superCtrl", "superShift".
std::string_view storageName(CommandModifierSet set);
std::optional<CommandModifierSet> commandModifierSetNamed(std::string_view name);

// The hot key modifier bits of the move commands and of the extend commands. Extending adds
// Shift; for Super+Shift, which has Shift already, it adds Alt instead so that the two stay apart.
std::uint32_t commandModifierBits(CommandModifierSet set);
std::uint32_t extendModifierBits(CommandModifierSet set);

// The command shortcuts of the table with the set's modifiers in place of Control+Option.
std::vector<CommandShortcut> commandShortcuts(CommandModifierSet set);

// Hot keys the system refused in one registration pass: command shortcuts and zone shortcuts
// (by zone number).
struct RefusedHotKeys {
  std::vector<CommandShortcut> commands;
  std::map<int, KeyCombo> zones;
  // Modifier keys of the set that another program grabs on their own (icewm holds Super for its
  // menu): a combination with them never reaches Tavorin although its grab succeeds.
  std::vector<std::uint32_t> modifierKeys;
  bool empty() const { return commands.empty() && zones.empty() && modifierKeys.empty(); }
  // Whether the set's command shortcuts all reach Tavorin.
  bool commandsFree() const { return commands.empty() && modifierKeys.empty(); }
};

// The virtual key codes of the left-hand modifier keys in `modifiers` (Super, Ctrl, Alt, Shift).
std::vector<std::uint32_t> modifierKeyCodes(std::uint32_t modifiers);

// One registration pass with the command shortcuts of `set` (in table order), then one hot key
// per zone shortcut (entries that name no zone are skipped). `onZone` receives the zone index
// (number − 1).
RefusedHotKeys registerTilingHotKeys(HotKeyCenter& center, CommandModifierSet set,
                                     const std::map<std::string, KeyCombo>& zoneShortcuts,
                                     const std::function<void(const CommandShortcut&)>& onCommand,
                                     const std::function<void(int zoneIndex)>& onZone);

// The outcome of the first start's choice.
struct CommandModifierChoice {
  CommandModifierSet set = CommandModifierSet::controlAlt;
  // What stays refused with the chosen set.
  RefusedHotKeys refused;
  // The command shortcuts of Control+Option that were refused (empty when it was free).
  std::vector<CommandShortcut> refusedControlAlt;
};

// Tries the sets in order with `attempt`, which registers every hot key with a set and answers
// what was refused, and keeps the first set whose command shortcuts were all taken. When none
// is free, the set with the fewest refusals (the earlier one on a tie) is registered last and
// chosen.
CommandModifierChoice chooseCommandModifiers(
    const std::function<RefusedHotKeys(CommandModifierSet)>& attempt);

// A key combination in the desktop's notation ("Ctrl+Alt+Left", "Super+Shift+T"). Kept in one
// place so that the whole interface can move to one notation layer.
std::string hotKeyText(std::uint32_t modifiers, std::string_view keyName);
// A combination in the symbols of the menus' key equivalents ("⌃⌥E"), modifiers in the order
// ⌃ ⌥ ⇧ ⌘.
std::string keyEquivalentText(std::uint32_t modifiers, std::string_view keyName);
// The name of a command shortcut's key: "Left", "Right", "Up", "Down" or the letter.
std::string commandKeyName(std::uint32_t keyCode);
// The name of a zone shortcut's key, taken from its display form ("⌃⌥1" → "1").
std::string zoneKeyName(const KeyCombo& combo);
// Every refused hot key in that notation, commands first, in registration order.
std::vector<std::string> refusedHotKeyTexts(const RefusedHotKeys& refused);

// The hint line of the Window Layout menu for the set in use: the table's wording with the keys
// in the desktop's notation.
std::string hotKeyHintLine(CommandModifierSet set);

}  // namespace tavorin
