#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sim/sim_accessibility.hpp"
#include "platform/sim/sim_dock.hpp"
#include "platform/window_list.hpp"

namespace tavorin::sim {

// The window server's list over the simulated desktop: the Dock's window (while it shows a list),
// the windows a test adds here with any layer, owner, alpha or bounds (the newest first), and the
// applications' windows that show on screen, front to back, as ordinary opaque windows.
class SimWindowList final : public WindowList {
 public:
  using EntryId = std::uint64_t;

  SimWindowList(SimAccessibility& accessibility, SimDock& dock)
      : accessibility_(accessibility), dock_(dock) {}

  EntryId addWindow(WindowInfo info);
  void setBounds(EntryId id, std::optional<Rect> bounds);
  void removeWindow(EntryId id);

  std::vector<WindowInfo> onScreenWindows() override;

 private:
  SimAccessibility& accessibility_;
  SimDock& dock_;
  std::vector<std::pair<EntryId, WindowInfo>> added_;  // newest first
  EntryId nextId_ = 1;
};

}  // namespace tavorin::sim
