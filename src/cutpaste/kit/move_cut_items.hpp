#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cutpaste/kit/finder_environment.hpp"

namespace tavorin {

// What a paste did with the cut items.
struct MoveOutcome {
  // Something was moved (or handed to the file manager's Move Item Here).
  bool moved = false;
  // Items that are known to be still in place after a move that stopped part way.
  std::vector<std::filesystem::path> leftBehind;
};

// Moves the cut items where the user pastes them: into the one folder selected in the focused
// list (by script, or by opening it, Move Item Here and going back), else into the folder the
// window shows (Move Item Here). Blocking; runs on the controller's menu queue.
MoveOutcome moveCutItems(const std::shared_ptr<FinderEnvironment>& env, ProcessId finderPID,
                         const std::vector<std::filesystem::path>& cutURLs);

// After a move into a folder the file manager opened: once that folder's window has the focus
// again, closes it when it was a new window, or goes Back. Runs on a background queue.
void returnFromOpenedFolder(const std::shared_ptr<FinderEnvironment>& env, ProcessId finderPID,
                            std::set<std::string> titles, bool newWindow, int attempt = 0);

}  // namespace tavorin
