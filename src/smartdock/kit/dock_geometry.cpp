#include "smartdock/kit/dock_geometry.hpp"

#include <algorithm>
#include <string>

namespace tavorin {

namespace {

// The smallest side a frame read from the Dock's list must exceed, and the share of it that one
// screen must hold.
constexpr double smallestListSide = 10;
constexpr double onScreenShare = 0.9;
// A visible frame leaves at most this much at an edge where the Dock hides or is not.
constexpr double hiddenStrip = 4;

bool isTrusted(const Platform& platform) {
  if (platform.permissions != nullptr) return platform.permissions->isAccessibilityTrusted();
  if (platform.accessibility != nullptr) return platform.accessibility->isProcessTrusted();
  return false;
}

std::vector<Screen> screensOf(const Platform& platform) {
  if (platform.screens == nullptr) return {};
  return platform.screens->screens();
}

}  // namespace

DockGeometry::Edge DockGeometry::edge(const Platform& platform) {
  if (platform.dock == nullptr) return Edge::bottom;
  const auto value = platform.dock->preference("orientation");
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  if (text != nullptr && *text == "left") return Edge::left;
  if (text != nullptr && *text == "right") return Edge::right;
  return Edge::bottom;
}

Rect DockGeometry::toCG(const Rect& rect, const std::vector<Screen>& screens) {
  const double height = screens.empty() ? 0 : screens.front().frame.height;
  return Rect{rect.x, height - rect.maxY(), rect.width, rect.height};
}

std::optional<Rect> DockGeometry::intersection(const Rect& a, const Rect& b) {
  const double minX = std::max(a.minX(), b.minX());
  const double minY = std::max(a.minY(), b.minY());
  const double maxX = std::min(a.maxX(), b.maxX());
  const double maxY = std::min(a.maxY(), b.maxY());
  if (!(maxX > minX && maxY > minY)) return std::nullopt;
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

std::optional<Rect> DockGeometry::insetBy(const Rect& rect, double dx, double dy) {
  const Rect result{rect.x + dx, rect.y + dy, rect.width - 2 * dx, rect.height - 2 * dy};
  if (!(result.width > 0 && result.height > 0)) return std::nullopt;
  return result;
}

std::optional<Rect> DockGeometry::accessibilityFrame(const Platform& platform) {
  return accessibilityFrame(platform, screensOf(platform));
}

std::optional<Rect> DockGeometry::accessibilityFrame(const Platform& platform,
                                                     const std::vector<Screen>& screens) {
  if (platform.dock == nullptr || !isTrusted(platform)) return std::nullopt;
  const auto frame = platform.dock->itemListFrame();
  if (!frame || !(frame->width > smallestListSide && frame->height > smallestListSide)) {
    return std::nullopt;
  }
  for (const Screen& screen : screens) {
    const auto shared = intersection(*frame, toCG(screen.frame, screens));
    if (shared && shared->width >= onScreenShare * frame->width &&
        shared->height >= onScreenShare * frame->height) {
      return frame;
    }
  }
  return std::nullopt;
}

std::optional<Rect> DockGeometry::screenEdgeFrame(const Platform& platform) {
  return screenEdgeFrame(platform, screensOf(platform));
}

std::optional<Rect> DockGeometry::screenEdgeFrame(const Platform& platform,
                                                  const std::vector<Screen>& screens) {
  const Edge dockEdge = edge(platform);
  for (const Screen& screen : screens) {
    const Rect& f = screen.frame;
    const Rect& v = screen.visibleFrame;
    switch (dockEdge) {
      case Edge::bottom:
        if (v.minY() - f.minY() > hiddenStrip) {
          return toCG({f.minX(), f.minY(), f.width, v.minY() - f.minY()}, screens);
        }
        break;
      case Edge::left:
        if (v.minX() - f.minX() > hiddenStrip) {
          return toCG({f.minX(), v.minY(), v.minX() - f.minX(), v.height}, screens);
        }
        break;
      case Edge::right:
        if (f.maxX() - v.maxX() > hiddenStrip) {
          return toCG({v.maxX(), v.minY(), f.maxX() - v.maxX(), v.height}, screens);
        }
        break;
    }
  }
  return std::nullopt;
}

}  // namespace tavorin
