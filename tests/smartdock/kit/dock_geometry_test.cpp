#include "smartdock/kit/dock_geometry.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.hpp"

namespace tavorin {
namespace {

using Edge = DockGeometry::Edge;

// A screen in screen space (bottom-left origin) with the given visible frame.
Screen screen(Rect frame, Rect visible) {
  Screen result;
  result.frame = frame;
  result.visibleFrame = visible;
  return result;
}

TEST(DockGeometryTest, ScreenRectanglesTurnIntoGlobalOnesAgainstThePrimaryScreensHeight) {
  const Rect rect{10, 20, 100, 50};
  EXPECT_EQ(
      DockGeometry::toCG(rect, {screen({0, 0, 1440, 900}, {}), screen({1440, 0, 800, 600}, {})}),
      (Rect{10, 830, 100, 50}));
  EXPECT_EQ(DockGeometry::toCG(rect, {}), (Rect{10, -70, 100, 50}));
}

TEST(DockGeometryTest, TheEdgeIsTheOrientationPreferenceWithBottomForAnythingElse) {
  const std::pair<std::optional<PreferenceValue>, Edge> cases[] = {
      {std::nullopt, Edge::bottom},
      {PreferenceValue(std::string("bottom")), Edge::bottom},
      {PreferenceValue(std::string("left")), Edge::left},
      {PreferenceValue(std::string("right")), Edge::right},
      {PreferenceValue(std::string("top")), Edge::bottom},
      {PreferenceValue(std::string("Left")), Edge::bottom},
      {PreferenceValue(std::int64_t{1}), Edge::bottom},
  };
  for (const auto& [value, edge] : cases) {
    sim::SimDesktop desktop;
    desktop.dock.setPreference("orientation", value);
    EXPECT_EQ(DockGeometry::edge(desktop.platform()), edge);
  }
  sim::SimDesktop desktop;
  desktop.platform().dock = nullptr;
  EXPECT_EQ(DockGeometry::edge(desktop.platform()), Edge::bottom);
}

TEST(DockGeometryTest, TheEstimateIsTheWholeStripTheVisibleFrameLeavesAtTheDocksEdge) {
  const Rect full{0, 0, 1440, 900};
  struct Case {
    const char* name;
    const char* orientation;
    std::vector<Screen> screens;
    std::optional<Rect> expected;
  };
  const Case cases[] = {
      {"bottom", "bottom", {screen(full, {0, 70, 1440, 805})}, Rect{0, 830, 1440, 70}},
      {"left", "left", {screen(full, {64, 0, 1376, 875})}, Rect{0, 25, 64, 875}},
      {"right", "right", {screen(full, {0, 0, 1376, 875})}, Rect{1376, 25, 64, 875}},
      // A hidden Dock leaves at most 4 points.
      {"hidden", "bottom", {screen(full, {0, 4, 1440, 871})}, std::nullopt},
      {"just over 4", "bottom", {screen(full, {0, 4.5, 1440, 870.5})}, Rect{0, 895.5, 1440, 4.5}},
      // The strip is at the bottom, but the Dock is said to be on the left.
      {"other edge", "left", {screen(full, {0, 70, 1440, 805})}, std::nullopt},
      {"second screen",
       "bottom",
       {screen(full, {0, 0, 1440, 875}), screen({1440, 0, 1920, 1080}, {1440, 60, 1920, 1020})},
       Rect{1440, 840, 1920, 60}},
      {"no screen", "bottom", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimDesktop desktop;
    desktop.dock.setOrientation(c.orientation);
    desktop.screens.setScreens(c.screens);
    EXPECT_EQ(DockGeometry::screenEdgeFrame(desktop.platform()), c.expected);
  }
}

TEST(DockGeometryTest, TheExactFrameNeedsThePermissionASizeAndOneScreenHoldingNinetyPercent) {
  const Rect full{0, 0, 1440, 900};
  struct Case {
    const char* name;
    bool trusted;
    std::optional<Rect> list;
    bool accepted;
  };
  const Case cases[] = {
      {"usual", true, Rect{400, 834, 640, 62}, true},
      {"no permission", false, Rect{400, 834, 640, 62}, false},
      {"no list", true, std::nullopt, false},
      {"10 points high", true, Rect{400, 890, 640, 10}, false},
      {"10 points wide", true, Rect{0, 300, 10, 300}, false},
      {"just over 10", true, Rect{0, 300, 10.5, 300}, true},
      // 90% of the width on the screen is enough, less is not.
      {"90% on screen", true, Rect{1440 - 576, 834, 640, 62}, true},
      {"89% on screen", true, Rect{1440 - 569.6, 834, 640, 62}, false},
      {"below every screen", true, Rect{400, 900, 640, 62}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimDesktop desktop;
    desktop.screens.setScreens({screen(full, {0, 70, 1440, 805})});
    desktop.permissions.accessibilityTrusted = c.trusted;
    desktop.dock.setItemListFrame(c.list);
    const auto frame = DockGeometry::accessibilityFrame(desktop.platform());
    EXPECT_EQ(frame.has_value(), c.accepted);
    if (frame && c.list) {
      EXPECT_EQ(*frame, *c.list);
    }
  }
}

}  // namespace
}  // namespace tavorin
