#include "app/desktop_requirements.hpp"

#include <algorithm>

namespace tavorin {

std::vector<DesktopRequirement> desktopRequirements(const DesktopServicesState& services,
                                                    const Features& features,
                                                    const FeatureDefaults& switches) {
  using Kind = DesktopRequirement::Kind;
  const bool tiling = features.tiling && switches.tilingEnabled();
  // Taps of a modifier key are watched through the desktop's input events; a shortcut is not.
  const bool pointerTaps =
      features.pointer && switches.pointerLocatorEnabled() && features.pointer->needsPermission();
  const bool cutPaste = features.cutPaste && switches.cutPasteEnabled();
  const bool smartDock = features.smartDock && switches.smartDockEnabled();

  std::vector<DesktopRequirement> rows;
  std::vector<std::string> refused;
  if (features.tiling && features.tiling->isRunning()) refused = features.tiling->refusedHotKeys();
  const bool pointer = features.pointer && switches.pointerLocatorEnabled();
  if (pointer) {
    for (auto& display : features.pointer->refusedHotKeys())
      refused.push_back(std::move(display));
  }
  rows.push_back({Kind::hotKeys, refused.empty(), refused, tiling || pointer});
  rows.push_back(
      {Kind::inputMonitoring, services.inputMonitoring, {}, tiling || pointerTaps || cutPaste});
  rows.push_back({Kind::windowManager, services.windowManager, {}, tiling || smartDock});
  rows.push_back({Kind::compositing, services.compositing, {}, false});
  return rows;
}

bool lacksNeededRequirement(const std::vector<DesktopRequirement>& requirements) {
  return std::any_of(requirements.begin(), requirements.end(), [](const DesktopRequirement& row) {
    return row.neededNow && row.met == false;
  });
}

}  // namespace tavorin
