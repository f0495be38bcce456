#pragma once

#include <optional>
#include <string_view>

#include "platform/dock.hpp"

namespace tavorin {

// Reads and switches the Dock's automatic hiding: through the Dock's private functions where the
// desktop has them, else through System Events scripting. A null Dock is a desktop without one.
struct DockControl {
  DockControl() = delete;

  static constexpr std::string_view getAutoHideScript =
      "tell application \"System Events\" to get autohide of dock preferences";
  // Followed by "true" or "false".
  static constexpr std::string_view setAutoHideScript =
      "tell application \"System Events\" to set autohide of dock preferences to ";

  // The private function's answer; else the script's; else the Dock's "autohide" preference;
  // else false.
  static bool isAutoHideEnabled(Dock* dock);
  // Whether the change was applied: always through the private function, else whether the script
  // ran without error.
  static bool setAutoHide(Dock* dock, bool on);
  // Whether this desktop offers any way to switch the Dock's hiding.
  static bool canSwitchAutoHide(Dock* dock);

  // Makes the Dock redo its layout by setting its tile size again, when magnification is on and
  // both tile-size functions exist and the size read is in (0, 1]. Answers whether it was set.
  static bool refreshLayout(Dock* dock);

  // A Boolean of the Dock's preference domain (a stored number counts as true when not zero).
  static std::optional<bool> boolPreference(Dock* dock, std::string_view key);
};

}  // namespace tavorin
