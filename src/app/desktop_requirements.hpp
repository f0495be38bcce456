#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/feature_defaults.hpp"
#include "app/features.hpp"

namespace tavorin {

// What a desktop can really lack that the features need, where the grants of other systems do
// not exist (X11): global hot keys that another program holds, the XInput 2 extension (keys and
// the pointer of the whole desktop), an EWMH window manager (moving other programs' windows) and
// a compositing manager (see-through overlays).

// The services of the desktop as read now; nothing where the desktop cannot tell.
struct DesktopServicesState {
  std::optional<bool> inputMonitoring;
  std::optional<bool> windowManager;
  std::optional<bool> compositing;
};

struct DesktopRequirement {
  enum class Kind { hotKeys, inputMonitoring, windowManager, compositing };
  Kind kind;
  // Met, missing, or not known.
  std::optional<bool> met;
  // For `hotKeys`: the refused combinations' display texts (Window Layout's, then Pointer
  // Locator's shortcut).
  std::vector<std::string> refusedHotKeys;
  // Whether a switched-on feature cannot work without it. Overlays still show without a
  // compositor (shaped to what they draw), so compositing never raises the warning.
  bool neededNow = false;
};

// The rows of the Permissions pane for such a desktop, in order: hot keys, input monitoring,
// window manager, compositing.
std::vector<DesktopRequirement> desktopRequirements(const DesktopServicesState& services,
                                                    const Features& features,
                                                    const FeatureDefaults& switches);

// Whether a switched-on feature lacks one of them: the warning icon and the menu's warning line.
bool lacksNeededRequirement(const std::vector<DesktopRequirement>& requirements);

}  // namespace tavorin
