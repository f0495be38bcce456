#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.hpp"
#include "platform/preference_store.hpp"
#include "platform/signal.hpp"

namespace tavorin {

// The routes the desktop offers to the Dock's settings. Each may be missing.
struct DockCapabilities {
  bool getAutoHide = false;
  bool setAutoHide = false;
  bool getTileSize = false;
  bool setTileSize = false;
  // Scripts can be run in process (the fallback for switching auto-hide).
  bool appleScript = false;
  bool operator==(const DockCapabilities&) const = default;
};

// What running a script in process came to.
struct DockScriptResult {
  enum class Status {
    notCreated,  // the script could not be made (or the desktop runs no scripts)
    failed,      // it ran into an error
    ran,
  };
  Status status = Status::notCreated;
  // The result read as a Boolean, when it ran.
  bool booleanValue = false;
  // The error's description, when it failed.
  std::string errorDescription;
};

// The Dock: its private functions "CoreDockGetAutoHideEnabled", "CoreDockSetAutoHideEnabled",
// "CoreDockGetTileSize" and "CoreDockSetTileSize" (looked up by name in the loaded images, once
// each, each optional) with in-process AppleScript (`NSAppleScript`) to System Events as their
// fallback; the Dock's preference domain "com.apple.dock" ("orientation", "autohide",
// "magnification"); and where the Dock shows, which is its window in the window list: the frame
// ("AXPosition", "AXSize") of the first "AXList" among the "AXChildren" of the accessibility
// element of the running application "com.apple.dock".
class Dock {
 public:
  virtual ~Dock() = default;

  virtual DockCapabilities capabilities() = 0;

  // The private functions. Calling one the desktop lacks does nothing (and reads false or 0).
  virtual bool autoHideEnabled() = 0;
  virtual void setAutoHideEnabled(bool on) = 0;
  // The tile size as a fraction (0 … 1).
  virtual float tileSize() = 0;
  virtual void setTileSize(float size) = 0;

  // Compiles and runs an AppleScript in this process.
  virtual DockScriptResult runAppleScript(std::string_view source) = 0;

  // A value of the Dock's preference domain; nothing when it holds none.
  virtual std::optional<PreferenceValue> preference(std::string_view key) = 0;

  // The frame of the Dock's item list in global coordinates (origin at the top-left of the
  // primary screen, y down); nothing when the Dock does not run, shows no list, or cannot be
  // read (without the Accessibility permission, for one).
  virtual std::optional<Rect> itemListFrame() = 0;

  // Called when a dock or panel may have come or gone, so that what the desktop offers is worth
  // asking again (the system's own Dock is always there: nothing to announce).
  [[nodiscard]] virtual Subscription observeDocks(std::function<void()>) { return {}; }
};

}  // namespace tavorin
