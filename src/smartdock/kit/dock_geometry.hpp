#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/platform.hpp"
#include "platform/screens.hpp"

namespace tavorin {

// Where the Dock is. Frames are in global coordinates: origin at the top-left of the primary
// screen, y down.
struct DockGeometry {
  DockGeometry() = delete;

  // The screen edge the Dock sits at.
  enum class Edge { bottom, left, right };

  // The Dock's "orientation" preference: "left" and "right" as such, anything else bottom.
  static Edge edge(const Platform& platform);

  // A rectangle of screen space (origin bottom-left, y up) in global coordinates: x stays, y is
  // the primary screen's height minus the top; the height of no screen is 0.
  static Rect toCG(const Rect& rect, const std::vector<Screen>& screens);

  // The Dock's item list as the accessibility interface shows it: only with the Accessibility
  // permission, only when both sides are longer than 10 points, and only when one screen holds
  // at least 90% of its width and of its height.
  static std::optional<Rect> accessibilityFrame(const Platform& platform);
  // The same against screens already read.
  static std::optional<Rect> accessibilityFrame(const Platform& platform,
                                                const std::vector<Screen>& screens);

  // The strip at the Dock's edge of the first screen whose visible frame leaves more than 4
  // points there: the whole edge, not only the Dock's own length.
  static std::optional<Rect> screenEdgeFrame(const Platform& platform);
  static std::optional<Rect> screenEdgeFrame(const Platform& platform,
                                             const std::vector<Screen>& screens);

  // The overlap of two rectangles; nothing when they do not overlap with a positive area...
  static std::optional<Rect> intersection(const Rect& a, const Rect& b);
  // ... and the rectangle moved inwards by `dx` and `dy` on each side (outwards when negative);
  // nothing when nothing is left.
  static std::optional<Rect> insetBy(const Rect& rect, double dx, double dy);
};

}  // namespace tavorin
