#pragma once

#include <string>
#include <string_view>

namespace tavorin {

// How key combinations are written for the user. Stored shortcuts keep the symbols of their
// display texts ("⌃⌥←", "⌘X"); a desktop whose users know the keys by name (Linux: Ctrl, Alt,
// Shift, Super) shows them as "Ctrl+Alt+Left" and "Super+X" instead. The program chooses the
// notation once (`setLinuxKeyNotation`); the texts of the localizer follow it by themselves.

// A shortcut's display text as the user should read it: unchanged, or in Linux notation when
// the program chose it. Use it wherever a stored display text is shown outside `L` (menus,
// tooltips, shortcut fields).
std::string shortcutNotation(std::string_view display);

// Every key combination inside a running text, written the chosen way ("Press ⌃ twice" →
// "Press Ctrl twice"). `L` applies it to every text it returns.
std::string keyWordsInText(std::string_view text);

void setLinuxKeyNotation(bool on);
bool usesLinuxKeyNotation();

// The Linux notation itself, whatever was chosen. "⌃⌥⇧←" → "Ctrl+Alt+Shift+Left", "⌘X" →
// "Super+X", "F13" → "F13", "⌃" → "Ctrl".
std::string linuxShortcutNotation(std::string_view display);
// "⌃⌥ arrows" → "Ctrl+Alt arrows", "(⌘, ⌥ or ⌃)" → "(Super, Alt or Ctrl)", "⌥ Option" → "Alt".
std::string linuxKeyWordsInText(std::string_view text);

}  // namespace tavorin
