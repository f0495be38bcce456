#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "cutpaste/kit/finder_environment.hpp"

namespace tavorin {

// What a script move did.
struct ScriptMoveResult {
  // True: it ran through; false: it failed after moving some items; nothing: nothing was tried
  // or nothing changed, so another way may be taken.
  std::optional<bool> outcome;
  // Items still at their place although the script ran (a failure or a time-out part way).
  std::vector<std::filesystem::path> leftBehind;
  bool operator==(const ScriptMoveResult&) const = default;
};

// Asks the file manager to move items with a small script run by the script tool. The tool gets
// an argument vector, never a shell command line: the target and each item are one argument
// each, whatever their names hold.
struct FinderScript {
  static constexpr std::string_view tool = "/usr/bin/osascript";
  static constexpr Seconds timeout = 60;
  static constexpr Seconds pollInterval = 0.02;
  static const char* const script;

  // Moves `items` into `target` when every item exists, is not already there, has no namesake
  // there and lies on the target's volume; otherwise tries nothing.
  static ScriptMoveResult move(FinderEnvironment& env,
                               const std::vector<std::filesystem::path>& items,
                               const std::filesystem::path& target);
};

}  // namespace tavorin
