#pragma once

#include <string_view>

#include "cutpaste/kit/finder_environment.hpp"

namespace tavorin {

// Presses the file manager's own menu commands, found by their key equivalents (command
// character and modifier code) rather than by their translated titles, so that commands the
// menu only shows while ⌥ is held (Move Item Here) are found too. Blocking; background only.
struct FinderMenu {
  // The first item of the top-level menus (after the system menu) whose command character
  // matches, ignoring case, and whose modifier code is `modifiers`.
  static bool press(FinderEnvironment& env, ProcessId pid, std::string_view cmdChar, int modifiers);
  // Go > Back: the first item with a command character and modifier code 0 that comes before
  // Enclosing Folder (⌘↑) in its menu.
  static bool pressBack(FinderEnvironment& env, ProcessId pid);
};

}  // namespace tavorin
