#pragma once

#include <filesystem>

#include "platform/x11/docks/dock_adapter.hpp"

namespace tavorin::x11 {

// Switches a dock's automatic hiding and gives the user back exactly what they had. Before the
// first change of a target its raw value is saved in `backupFile` (so that a crash loses
// nothing); switching back to the user's own meaning writes that raw value back as it was,
// byte for byte, or resets it when it was never set, and forgets it. A saved value the user has
// changed since (the target no longer holds what was last written) is theirs no more: it is
// dropped and the new value becomes the one to give back.
class AutoHideSwitch {
 public:
  AutoHideSwitch(DockAdapter& adapter, std::filesystem::path backupFile)
      : adapter_(adapter), backupFile_(std::move(backupFile)) {}

  // Whether any target hides the dock; false when none can be read.
  bool isOn();
  // Switches every target; answers whether every one was stored.
  bool set(bool on);

 private:
  DockAdapter& adapter_;
  std::filesystem::path backupFile_;
};

}  // namespace tavorin::x11
