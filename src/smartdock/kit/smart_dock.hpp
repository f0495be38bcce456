#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "platform/run_loop.hpp"
#include "platform/signal.hpp"
#include "platform/window_list.hpp"
#include "preferences/preference_keys.hpp"
#include "smartdock/core/dock_visibility_decider.hpp"
#include "smartdock/kit/smart_dock_settings.hpp"

namespace tavorin {

// Smart Dock Hiding: while it runs, the Dock's own automatic hiding is switched on while some
// window touches the Dock and off again once none does, each after its delay. A timer samples
// the Dock's frame, the other programs' windows and the pointer about seven times a second.
// Starting remembers the user's own auto-hide setting under "smartdock.savedAutoHide"; stopping
// puts it back, and so does the next creation after a crash. On a desktop that offers no way to
// switch the Dock's hiding the feature is unavailable and does not start; switched on all the
// same, it starts by itself once such a dock or panel appears (a panel started after the program).
//
// Made once by whoever wires the program; main loop only. The timer and the preference
// observation hold it weakly and do nothing once it is gone.
class SmartDock : public std::enable_shared_from_this<SmartDock> {
 public:
  static constexpr Seconds tickInterval = 0.15;
  static constexpr Seconds tickTolerance = 0.05;
  // The Dock is measured only once it has been shown this long, and again when the last
  // measurement is older than `remeasureInterval`.
  static constexpr Seconds settleAfterShowing = 0.8;
  static constexpr Seconds remeasureInterval = 1.0;
  // After the Dock comes back, its layout is refreshed this much later.
  static constexpr Seconds relayoutAfterShowing = 0.6;
  // Nothing is decided while the pointer is within this many points of the Dock.
  static constexpr double pointerMargin = 4;
  // Windows are tested against the Dock's frame shrunk by this many points on every side.
  static constexpr double contactInset = 2;
  // An exact frame and the estimate are combined when they overlap by more than this.
  static constexpr double smallestOverlap = 4;
  // Windows that never count: the system's own.
  static constexpr std::array<std::string_view, 5> ignoredOwners = {
      "WindowManager", "Dock", "Window Server", "Control Center", "Notification Center"};
  static constexpr std::string_view savedAutoHideKey = prefs::smartDockSavedAutoHide.name;

  // Loads the settings, puts back an auto-hide setting left behind by an earlier run, and
  // follows every preference change.
  static std::shared_ptr<SmartDock> create(Platform& platform);
  SmartDock(const SmartDock&) = delete;
  SmartDock& operator=(const SmartDock&) = delete;

  // Starts now, or, with no dock or panel to switch, as soon as one appears.
  void start();
  // Stops (or stops waiting) and restores the user's own auto-hide setting.
  void stop();

  bool isRunning() const { return isRunning_; }
  // The last decision was to hide the Dock: a window touches it.
  bool isDockHidden() const { return isDockHidden_; }
  // The Dock's frame was measured through the accessibility interface, not estimated from the
  // screens.
  bool usesExactDockFrame() const { return usesExactDockFrame_; }
  const SmartDockSettings& settings() const { return settings_; }
  // Whether this desktop lets the Dock's automatic hiding be switched at all.
  bool isAvailable() const;

  // Called after every change of the values above.
  [[nodiscard]] Subscription observeChanges(std::function<void()> onChange);

  // The frame the windows are tested against (global, top-left origin), once measured.
  const std::optional<Rect>& dockFrame() const { return dockFrame_; }
  const DockVisibilityDecider& decider() const { return decider_; }

  // The bounds of the ordinary windows on screen that may hide the Dock, in the list's order:
  // layer 0, not of process `excluding`, not of the system's own programs, not almost
  // transparent (alpha ≤ 0.05), wider than 60 and higher than 40 points.
  static std::vector<Rect> windowFrames(std::vector<WindowInfo> windows,
                                        std::optional<ProcessId> excluding);
  // The same windows whole, in the same order.
  static std::vector<WindowInfo> keptWindows(std::vector<WindowInfo> windows,
                                             std::optional<ProcessId> excluding);

 private:
  explicit SmartDock(Platform& platform);
  void reloadSettings();
  // A dock or panel came or went: a feature waiting for one starts.
  void docksMayHaveChanged();
  void restoreSavedAutoHide();
  void tick();
  void measureDock(Seconds now);
  bool pointerIsNearDock(const Rect& dock);
  void refreshPrimaryHeight();
  // The frame a window is tested with: while the Dock is hidden, a window that only grew since
  // it hid counts with its frame from then.
  Rect contactFrame(const WindowInfo& window) const;
  void setDockHidden(bool hidden);
  void setUsesExactDockFrame(bool exact);
  void setRunning(bool running);

  Platform& platform_;
  bool isRunning_ = false;
  // Switched on while no dock or panel could be switched: waiting for one.
  bool waitingForDock_ = false;
  Subscription docksObserver_;
  bool isDockHidden_ = false;
  bool usesExactDockFrame_ = false;
  SmartDockSettings settings_;
  DockVisibilityDecider decider_{SmartDockSettings::defaultHideDelay,
                                 SmartDockSettings::defaultShowDelay, false};
  Timer timer_;
  std::optional<Rect> dockFrame_;
  // The windows' frames (by window number) when the Dock was last hidden.
  std::map<std::uint64_t, Rect> framesWhenHidden_;
  Seconds lastFrameRefresh_ = 0;
  Seconds lastShown_ = 0;
  std::optional<Seconds> relayoutAt_;
  Subscription defaultsObserver_;
  Subscription screensObserver_;
  std::optional<ProcessId> ownPID_;
  // The primary screen's height, for turning the pointer's position into global coordinates.
  std::optional<double> primaryHeight_;
  Signal<> changed_;
};

}  // namespace tavorin
