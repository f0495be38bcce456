// What the window commands do: arrange, move and extend the focused window through the zones and
// across screens, and the smart resize of the windows around one that changed.

#include <algorithm>

#include "tiling/core/window_assignment.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {

namespace {

// A window counts as placed in its zone when it covers most of the smaller of the two and is
// not much larger than the zone.
constexpr double placedCoverage = 0.8;
constexpr double placedOversize = 1.25;
// A zone counts as covered by a window that extends over more than half of it.
constexpr double coveredShare = 0.5;
// Screens this close count as touching.
constexpr double adjacentSlack = 1;

// Whether `candidate` lies further in `direction` than `current` (strictly, so the earlier zone
// keeps a tie).
bool liesFurther(const TRect& candidate, const TRect& current, Direction direction) {
  switch (direction) {
    case Direction::left:
      return candidate.x < current.x;
    case Direction::right:
      return candidate.maxX() > current.maxX();
    case Direction::up:
      return candidate.y < current.y;
    case Direction::down:
      return candidate.maxY() > current.maxY();
  }
  return false;
}

// Whether `other` lies next to `current` in `direction`; both frames in screen space (y up).
bool liesBeside(const Rect& other, const Rect& current, Direction direction) {
  switch (direction) {
    case Direction::up:
      return other.minY() >= current.maxY() - adjacentSlack;
    case Direction::down:
      return other.maxY() <= current.minY() + adjacentSlack;
    case Direction::right:
      return other.minX() >= current.maxX() - adjacentSlack;
    case Direction::left:
      return other.maxX() <= current.minX() + adjacentSlack;
  }
  return false;
}

}  // namespace

std::optional<TilingManager::FocusedWindow> TilingManager::focusedWindow() const {
  if (!geometry_) return std::nullopt;
  auto window = AXWindow::focused(windows_);
  if (!window) return std::nullopt;
  auto frame = window->frame();
  if (!frame) return std::nullopt;
  auto screen = geometry_->screen(*frame);
  if (!screen) return std::nullopt;
  return FocusedWindow{std::move(window), *frame, *screen};
}

void TilingManager::beep() {
  if (platform_.systemBeep != nullptr) platform_.systemBeep->beep();
}

void TilingManager::arrangeAllOnCurrentScreen() {
  if (!ensureTrusted()) return;
  auto screen = screenUnderMouse();
  if (!screen) return;
  const std::vector<TRect> zoneFrames = zones(*screen);
  std::vector<std::shared_ptr<AXWindow>> windows;
  std::vector<TRect> frames;
  for (auto& window : AXWindow::allStandardWindows(windows_)) {
    auto frame = window->frame();
    if (!frame || geometry_->screen(*frame) != screen) continue;
    windows.push_back(std::move(window));
    frames.push_back(*frame);
  }
  const std::vector<int> assignment = WindowAssignment::assign(frames, zoneFrames);
  std::vector<AXWindow::FrameChange> changes;
  for (std::size_t i = 0; i < assignment.size(); ++i) {
    if (assignment[i] >= 0)
      changes.emplace_back(windows[i], zoneFrames[static_cast<std::size_t>(assignment[i])]);
  }
  AXWindow::setFrames(changes);
}

void TilingManager::moveFocusedWindow(Direction direction, bool extend) {
  if (!ensureTrusted()) return;
  auto focused = focusedWindow();
  if (!focused) return;
  const TRect& frame = focused->frame;
  const std::vector<TRect> zoneFrames = zones(focused->screen);
  const auto best = WindowAssignment::bestZone(frame, zoneFrames);
  if (!best) return;
  AXWindow& window = *focused->window;

  if (!extend) {
    const TRect& zone = zoneFrames[static_cast<std::size_t>(*best)];
    const bool placed =
        frame.intersectionArea(zone) > placedCoverage * std::min(frame.area(), zone.area()) &&
        frame.area() < placedOversize * zone.area();
    // The first press snaps a loose window into its zone.
    if (!placed) {
      window.setFrame(zone);
      return;
    }
    if (auto next = ZoneNavigation::neighbor(*best, direction, zoneFrames)) {
      window.setFrame(zoneFrames[static_cast<std::size_t>(*next)]);
      return;
    }
    moveToNeighbouringScreen(window, frame, focused->screen, direction, false);
    return;
  }

  // Extend from the covered zone that lies furthest that way.
  std::optional<int> source;
  for (std::size_t i = 0; i < zoneFrames.size(); ++i) {
    const TRect& zone = zoneFrames[i];
    if (!(frame.intersectionArea(zone) > coveredShare * zone.area())) continue;
    if (!source || liesFurther(zone, zoneFrames[static_cast<std::size_t>(*source)], direction)) {
      source = static_cast<int>(i);
    }
  }
  auto next = ZoneNavigation::neighbor(source.value_or(*best), direction, zoneFrames);
  if (!next) {
    moveToNeighbouringScreen(window, frame, focused->screen, direction, true);
    return;
  }
  window.setFrame(frame.unionWith(zoneFrames[static_cast<std::size_t>(*next)]));
}

void TilingManager::moveToNeighbouringScreen(AXWindow& window, const TRect& frame,
                                             const Screen& screen, Direction direction,
                                             bool extend) {
  // A window never spans screens.
  if (extend) {
    beep();
    return;
  }
  std::optional<Screen> beside;
  for (const Screen& other : platform_.screens->screens()) {
    if (other == screen) continue;
    if (liesBeside(other.frame, screen.frame, direction)) {
      beside = other;
      break;
    }
  }
  if (!beside) {
    beep();
    return;
  }
  const std::vector<TRect> zoneFrames = zones(*beside);
  if (zoneFrames.empty()) return;
  const TPoint centre = frame.center();
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < zoneFrames.size(); ++i) {
    if (zoneFrames[i].center().distance(centre) < zoneFrames[nearest].center().distance(centre)) {
      nearest = i;
    }
  }
  window.setFrame(zoneFrames[nearest]);
}

void TilingManager::moveFocusedWindowToZone(int index) {
  if (!ensureTrusted()) return;
  auto focused = focusedWindow();
  if (!focused) return;
  const std::vector<TRect> zoneFrames = zones(focused->screen);
  if (index < 0 || static_cast<std::size_t>(index) >= zoneFrames.size()) {
    beep();
    return;
  }
  focused->window->setFrame(zoneFrames[static_cast<std::size_t>(index)]);
}

void TilingManager::smartResize(const std::shared_ptr<AXWindow>& window, const TRect& oldFrame,
                                const TRect& newFrame) {
  const TilingSettings& settings = store_->settings();
  if (!settings.smartResizeEnabled || !window || !geometry_) return;
  auto screen = geometry_->screen(newFrame);
  if (!screen) return;
  std::vector<std::shared_ptr<AXWindow>> others;
  std::vector<TRect> frames;
  for (auto& other : AXWindow::allStandardWindows(windows_)) {
    if (*other == *window) continue;
    auto frame = other->frame();
    if (!frame || geometry_->screen(*frame) != screen) continue;
    others.push_back(std::move(other));
    frames.push_back(*frame);
  }
  const auto adjustments = SmartResize::adjustments(
      oldFrame, newFrame, frames, settings.gap + smartResizeSlack, smartResizeMinSize);
  std::vector<AXWindow::FrameChange> changes;
  for (const auto& [index, rect] : adjustments) {
    changes.emplace_back(others[static_cast<std::size_t>(index)], rect);
  }
  AXWindow::setFrames(changes);
}

}  // namespace tavorin
