#include "smartdock/kit/smart_dock.hpp"

#include <algorithm>

#include "smartdock/core/dock_contact.hpp"
#include "smartdock/kit/dock_control.hpp"
#include "smartdock/kit/dock_geometry.hpp"

namespace tavorin {

namespace {

// Windows at most this small never count, nor windows at most this transparent.
constexpr double smallestWidth = 60;
constexpr double smallestHeight = 40;
constexpr double faintestAlpha = 0.05;

}  // namespace

SmartDock::SmartDock(Platform& platform)
    : platform_(platform), settings_(SmartDockSettings::load(platform.standardDefaults)) {
  if (platform.runningApplications != nullptr) {
    ownPID_ = platform.runningApplications->currentProcessId();
  }
}

std::shared_ptr<SmartDock> SmartDock::create(Platform& platform) {
  std::shared_ptr<SmartDock> dock(new SmartDock(platform));
  // A setting saved by a run that never stopped (it crashed) is the user's: put it back.
  dock->restoreSavedAutoHide();
  // Every store's changes, from this process or another: the settings are read afresh on the
  // main loop after each.
  dock->defaultsObserver_ = platform.notifications.addObserver(
      std::string(PreferenceStore::didChangeNotification), nullptr,
      [weak = std::weak_ptr<SmartDock>(dock), &loop = platform.runLoop](const Notification&) {
        loop.post([weak] {
          if (auto self = weak.lock()) self->reloadSettings();
        });
      });
  return dock;
}

bool SmartDock::isAvailable() const {
  return DockControl::canSwitchAutoHide(platform_.dock);
}

Subscription SmartDock::observeChanges(std::function<void()> onChange) {
  return changed_.connect(std::move(onChange));
}

void SmartDock::start() {
  if (isRunning_) return;
  // Nothing to switch: touch neither the Dock nor the saved setting, and wait for a dock or
  // panel to appear.
  if (!isAvailable()) {
    if (!waitingForDock_ && platform_.dock != nullptr) {
      waitingForDock_ = true;
      docksObserver_ =
          platform_.dock->observeDocks([weak = weak_from_this(), &loop = platform_.runLoop] {
            loop.post([weak] {
              if (auto self = weak.lock()) self->docksMayHaveChanged();
            });
          });
    }
    return;
  }
  waitingForDock_ = false;
  docksObserver_.reset();
  setRunning(true);
  reloadSettings();

  PreferenceStore& defaults = platform_.standardDefaults;
  const bool autoHide = DockControl::isAutoHideEnabled(platform_.dock);
  // Only a Boolean is the user's setting; anything else there is replaced by it.
  if (!defaults.getBool(savedAutoHideKey)) defaults.setBool(savedAutoHideKey, autoHide);
  if (autoHide) DockControl::setAutoHide(platform_.dock, false);

  decider_.reset(false);
  setDockHidden(false);
  dockFrame_.reset();
  relayoutAt_.reset();
  lastShown_ = platform_.clock.uptime();
  refreshPrimaryHeight();
  if (platform_.screens != nullptr) {
    screensObserver_ = platform_.screens->observeChanges([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->refreshPrimaryHeight();
    });
  }
  timer_ = Timer(platform_.runLoop, platform_.runLoop.scheduleRepeating(
                                        tickInterval,
                                        [weak = weak_from_this()] {
                                          if (auto self = weak.lock()) self->tick();
                                        },
                                        tickTolerance));
}

void SmartDock::docksMayHaveChanged() {
  if (waitingForDock_ && !isRunning_ && isAvailable()) start();
}

void SmartDock::stop() {
  waitingForDock_ = false;
  docksObserver_.reset();
  if (!isRunning_) return;
  timer_.cancel();
  screensObserver_.reset();
  framesWhenHidden_.clear();
  setRunning(false);
  setDockHidden(false);
  restoreSavedAutoHide();
}

void SmartDock::reloadSettings() {
  SmartDockSettings fresh = SmartDockSettings::load(platform_.standardDefaults);
  const bool changed = !(fresh == settings_);
  if (changed) settings_ = fresh;
  decider_.hideDelay = settings_.hideDelay;
  decider_.showDelay = settings_.showDelay;
  if (changed) changed_.emit();
}

void SmartDock::restoreSavedAutoHide() {
  PreferenceStore& defaults = platform_.standardDefaults;
  if (!defaults.value(savedAutoHideKey)) return;
  if (const auto saved = defaults.getBool(savedAutoHideKey)) {
    if (DockControl::isAutoHideEnabled(platform_.dock) != *saved) {
      DockControl::setAutoHide(platform_.dock, *saved);
    }
  }
  // A value of another type was never the user's setting: it goes too.
  defaults.remove(savedAutoHideKey);
}

void SmartDock::tick() {
  if (!isRunning_) return;
  const Seconds now = platform_.clock.uptime();

  if (!decider_.isHidden() && now - lastShown_ > settleAfterShowing &&
      (!dockFrame_ || now - lastFrameRefresh_ > remeasureInterval)) {
    measureDock(now);
  }
  if (!dockFrame_) return;
  const Rect dock = *dockFrame_;

  std::vector<WindowInfo> windows;
  if (platform_.windowList != nullptr) {
    windows = keptWindows(platform_.windowList->onScreenWindows(), ownPID_);
  }
  std::vector<Rect> frames;
  frames.reserve(windows.size());
  for (const WindowInfo& window : windows)
    frames.push_back(contactFrame(window));
  const auto shrunk = DockGeometry::insetBy(dock, contactInset, contactInset);
  const bool contact =
      shrunk.has_value() && DockContact::anyTouches(frames, *shrunk, settings_.distance);

  // Nothing is decided while the pointer is on or near the Dock; a pending change waits. Where
  // the pointer is (a question to the window system) matters only when something could happen
  // now: a layout refresh is due, a change is pending, or the windows call for one.
  const bool relayoutDue = relayoutAt_ && now >= *relayoutAt_;
  const bool mayAct = relayoutDue || decider_.hasPendingChange() || contact != decider_.isHidden();
  if (!mayAct || pointerIsNearDock(dock)) return;

  if (relayoutDue) {
    relayoutAt_.reset();
    DockControl::refreshLayout(platform_.dock);
  }

  const auto decision = decider_.update(contact, now);
  if (!decision) return;
  DockControl::setAutoHide(platform_.dock, *decision);
  setDockHidden(*decision);
  framesWhenHidden_.clear();
  if (*decision) {
    for (const WindowInfo& window : windows) {
      if (window.number) framesWhenHidden_.emplace(*window.number, *window.bounds);
    }
  } else {
    lastShown_ = now;
    relayoutAt_ = now + relayoutAfterShowing;
  }
}

Rect SmartDock::contactFrame(const WindowInfo& window) const {
  const Rect& now = *window.bounds;
  if (!decider_.isHidden() || !window.number) return now;
  const auto before = framesWhenHidden_.find(*window.number);
  if (before == framesWhenHidden_.end()) return now;
  const Rect& then = before->second;
  // A hidden panel gives its strip back to the work area, and the window manager grows the
  // maximised windows into it at once: such a window would touch the panel only because it hid
  // and keep it hidden for good. A window that only grew since the panel hid is therefore
  // tested as it was; one that moved counts where it is.
  const bool onlyGrew = now.minX() <= then.minX() && now.minY() <= then.minY() &&
                        now.maxX() >= then.maxX() && now.maxY() >= then.maxY();
  return onlyGrew ? then : now;
}

void SmartDock::measureDock(Seconds now) {
  lastFrameRefresh_ = now;
  // Read once for both: reading the screens costs the desktop a round of requests.
  std::vector<Screen> screens;
  if (platform_.screens != nullptr) screens = platform_.screens->screens();
  const auto exact = DockGeometry::accessibilityFrame(platform_, screens);
  const auto estimate = DockGeometry::screenEdgeFrame(platform_, screens);
  if (!exact) {
    // Neither: the frame measured before stays.
    if (estimate) {
      dockFrame_ = estimate;
      setUsesExactDockFrame(false);
    }
    return;
  }
  dockFrame_ = exact;
  if (estimate) {
    const auto overlap = DockGeometry::intersection(*exact, *estimate);
    if (overlap && overlap->width > smallestOverlap && overlap->height > smallestOverlap) {
      dockFrame_ = overlap;
    }
  }
  setUsesExactDockFrame(true);
}

bool SmartDock::pointerIsNearDock(const Rect& dock) {
  if (platform_.screens == nullptr || !primaryHeight_) return false;
  const Point location = platform_.screens->pointerLocation();
  const Point global{location.x, *primaryHeight_ - location.y};
  const auto near = DockGeometry::insetBy(dock, -pointerMargin, -pointerMargin);
  return near && near->contains(global);
}

void SmartDock::refreshPrimaryHeight() {
  primaryHeight_.reset();
  if (platform_.screens == nullptr) return;
  const std::vector<Screen> screens = platform_.screens->screens();
  if (!screens.empty()) primaryHeight_ = screens.front().frame.height;
}

std::vector<Rect> SmartDock::windowFrames(std::vector<WindowInfo> windows,
                                          std::optional<ProcessId> excluding) {
  std::vector<Rect> frames;
  for (const WindowInfo& window : keptWindows(std::move(windows), excluding)) {
    frames.push_back(*window.bounds);
  }
  return frames;
}

std::vector<WindowInfo> SmartDock::keptWindows(std::vector<WindowInfo> windows,
                                               std::optional<ProcessId> excluding) {
  std::vector<WindowInfo> kept;
  for (WindowInfo& window : windows) {
    if (window.layer != windowLayer::normal) continue;
    if (excluding && window.ownerPID == excluding) continue;
    const std::string_view owner = window.ownerName ? *window.ownerName : std::string_view();
    if (std::find(ignoredOwners.begin(), ignoredOwners.end(), owner) != ignoredOwners.end()) {
      continue;
    }
    if (window.alpha && !(*window.alpha > faintestAlpha)) continue;
    if (!window.bounds || !(window.bounds->width > smallestWidth) ||
        !(window.bounds->height > smallestHeight)) {
      continue;
    }
    kept.push_back(std::move(window));
  }
  return kept;
}

void SmartDock::setDockHidden(bool hidden) {
  if (isDockHidden_ == hidden) return;
  isDockHidden_ = hidden;
  changed_.emit();
}

void SmartDock::setUsesExactDockFrame(bool exact) {
  if (usesExactDockFrame_ == exact) return;
  usesExactDockFrame_ = exact;
  changed_.emit();
}

void SmartDock::setRunning(bool running) {
  if (isRunning_ == running) return;
  isRunning_ = running;
  changed_.emit();
}

}  // namespace tavorin
