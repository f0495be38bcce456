#include "tiling/kit/snap_assistant.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_overlays.hpp"
#include "platform/sim/sim_screens.hpp"
#include "tiling/kit/overlay_windows.hpp"

namespace tavorin {
namespace {

using Hit = SnapAssistant::Hit;

TEST(SnapAssistantGeometryTest, MiniaturesShareTheVisibleWidthUpToTheirLargestSize) {
  struct Case {
    std::size_t count;
    double width;
    double height;
    double stripWidth;
  };
  const Case cases[] = {
      // (1440 − 56 − 32) / 5 = 270.4, so the largest size; the height keeps the screen's
      // proportions plus 10, at most 63.
      {5, 105, 63, 32 + 525 + 16},
      // (1440 − 56 − 152) / 20 = 61.6: all twenty still fit.
      {20, 61.6, 816 * 61.6 / 1440 + 10, 152 + 20 * 61.6 + 16},
      {1, 105, 63, 105 + 16},
  };
  const TRect visible{0, 24, 1440, 816};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const auto g = SnapAssistant::geometry(visible, 0, c.count, 60);
    EXPECT_DOUBLE_EQ(g.miniatureWidth, c.width);
    EXPECT_DOUBLE_EQ(g.miniatureHeight, c.height);
    EXPECT_DOUBLE_EQ(g.expanded.width, c.stripWidth);
    EXPECT_DOUBLE_EQ(g.expanded.height, g.miniatureHeight + 16);
    EXPECT_DOUBLE_EQ(g.expanded.midX(), 720);
    EXPECT_DOUBLE_EQ(g.expanded.y, 30);
    EXPECT_LE(g.expanded.width, visible.width);
    ASSERT_EQ(g.miniatures.size(), c.count);
    EXPECT_DOUBLE_EQ(g.miniatures[0].x, g.expanded.x + 8);
    EXPECT_DOUBLE_EQ(g.miniatures.back().maxX(), g.expanded.maxX() - 8);
  }
  const auto g = SnapAssistant::geometry(visible, 0, 5, 60);
  EXPECT_EQ(g.pill, (TRect{720 - 56, 30, 112, 7}));
  EXPECT_EQ(g.triggerLine, 60);

  // More layouts than the screen can take, or a screen without width: nothing negative.
  for (const auto& [count, width] : {std::pair<std::size_t, double>{400, 1440}, {3, 0}}) {
    const auto crowded = SnapAssistant::geometry({0, 0, width, 800}, 0, count, 60);
    EXPECT_GE(crowded.miniatureWidth, 0);
    EXPECT_GT(crowded.expanded.width, 0);
    EXPECT_GT(crowded.miniatureHeight, 0);
  }
}

// One screen of 1440 × 900 with a 24-point menu bar and a 60-point Dock, five layouts.
struct SnapAssistantTest : ::testing::Test {
  sim::SimOverlays overlays;
  Screen screen = sim::SimScreens::make(1, {0, 0, 1440, 900}, 24, 60);
  SnapAssistant assistant{overlays, screen, 900};
  std::vector<LayoutTemplate> layouts = LayoutTemplate::defaults();
  // Where the strip and the miniatures are for five layouts.
  SnapAssistant::Geometry g = SnapAssistant::geometry({0, 24, 1440, 816}, 0, 5, 60);

  std::optional<Hit> at(TPoint p, bool alwaysExpanded = false, bool suppressed = false) {
    return assistant.update(p, layouts, alwaysExpanded, 60, 0, suppressed);
  }
  const sim::SimOverlayPanel& panel() { return *overlays.panels().front(); }
};

TEST_F(SnapAssistantTest, ThePointerNearTheTopOpensTheStripWhichStaysOpenWhileThePointerIsOverIt) {
  struct Step {
    TPoint pointer;
    bool expanded;
  };
  const double belowStrip = g.expanded.maxY() + 40;  // 30 + 79 + 40
  const Step steps[] = {
      {{720, 70}, false},              // beyond the trigger distance
      {{720, 50}, true},               // within it
      {{720, belowStrip}, true},       // an open strip stays open down to here...
      {{720, belowStrip + 1}, false},  // ...and no further
      {{100, 50}, true},               // opening does not care where across
      {{g.expanded.x - 40, 100}, true},
      {{g.expanded.x - 41, 100}, false},  // leaving sideways closes it at once
      {{720, -1}, true},                  // the top edge itself
      {{720, -2}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.pointer.x << ", " << step.pointer.y);
    at(step.pointer);
    EXPECT_EQ(assistant.expanded(), step.expanded);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(assistant.frameAX(), step.expanded ? g.expanded : g.pill);
    EXPECT_EQ(assistant.view().minis.size(), step.expanded ? 5u : 0u);
  }
}

TEST_F(SnapAssistantTest, TheZoneUnderThePointerIsTheHitAndTheGapsBetweenMiniaturesAreNot) {
  const TRect& second = g.miniatures[1];  // the second layout: three columns
  struct Case {
    TPoint pointer;
    std::optional<Hit> hit;
    bool mouseOver;
  };
  const Case cases[] = {
      {{second.x + 1, second.y + 1}, Hit{1, 0}, true},
      {{second.maxX() - 1, second.maxY() - 1}, Hit{1, 2}, true},
      {{second.x - 4, second.midY()}, std::nullopt, true},  // between two miniatures
      {{second.x, second.maxY()}, std::nullopt, true},      // the bottom edge is outside
      {{g.expanded.x - 8, 40}, std::nullopt, true},         // the margin's left edge is in
      {{g.expanded.maxX() + 8, 40}, std::nullopt, false},   // its right edge is not
      {{720, 5}, std::nullopt, false},                      // above the strip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
    EXPECT_EQ(at(c.pointer), c.hit);
    EXPECT_TRUE(assistant.expanded());
    EXPECT_EQ(assistant.mouseOver(), c.mouseOver);
    EXPECT_EQ(assistant.view().hit, c.hit);
  }
}

TEST_F(SnapAssistantTest, SuppressedItNeitherOpensNorHitsButCanBeKeptOpen) {
  // The left column of the first miniature (two columns).
  const TPoint overAZone{g.miniatures[0].x + 10, g.miniatures[0].midY()};
  EXPECT_EQ(at(overAZone, false, true), std::nullopt);
  EXPECT_FALSE(assistant.expanded());
  EXPECT_EQ(assistant.frameAX(), g.pill);

  EXPECT_EQ(at(overAZone, true, true), std::nullopt);
  EXPECT_TRUE(assistant.expanded());
  EXPECT_FALSE(assistant.mouseOver());
  EXPECT_EQ(assistant.view().minis.size(), 5u);

  // Kept open, it opens and hits anywhere on the screen.
  EXPECT_EQ(at(overAZone, true), (Hit{0, 0}));
  at({720, 600}, true);
  EXPECT_TRUE(assistant.expanded());
}

TEST_F(SnapAssistantTest, ThePanelSitsAboveThePreviewInScreenSpaceAndHidesWithoutLayouts) {
  at({720, 600});
  EXPECT_EQ(panel().level(), overlayLevel::popUpMenu);
  EXPECT_TRUE(panel().ignoresMouseEvents());
  // The pill, 30 points below the top of the screen: y in screen space = 900 − 37.
  EXPECT_EQ(panel().frame(), (Rect{720 - 56, 900 - 37, 112, 7}));
  at({720, 50});
  EXPECT_EQ(panel().frame(),
            (Rect{g.expanded.x, 900 - g.expanded.maxY(), g.expanded.width, g.expanded.height}));
  // Miniatures are in the panel's own coordinates.
  EXPECT_EQ(assistant.view().minis[0].rect, (TRect{8, 8, 105, 63}));

  const int updates = panel().contentUpdates();
  at({720, 51});  // nothing on the panel changes
  EXPECT_EQ(panel().contentUpdates(), updates);

  layouts.clear();
  EXPECT_EQ(at({720, 50}), std::nullopt);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_FALSE(assistant.expanded());

  layouts = LayoutTemplate::defaults();
  at({720, 50});
  assistant.collapse();
  EXPECT_FALSE(panel().isVisible());
  EXPECT_FALSE(assistant.expanded());
}

TEST(SnapAssistantViewTest, ThePillIsAFaintCapsuleAndTheStripShowsEveryZone) {
  SnapAssistantView view;
  const Drawing pill = view.draw({112, 7});
  Path capsule;
  capsule.addRoundedRect({0.5, 0.5, 111, 6}, 3);
  EXPECT_EQ(pill, Drawing()
                      .fill(capsule, Color::black().withAlpha(0.55))
                      .stroke(capsule, Color::white().withAlpha(0.25), 1));

  view.expanded = true;
  view.minis = {{{8, 8, 100, 60}, {{8, 8, 50, 60}, {58, 8, 50, 60}}},
                {{116, 8, 100, 60}, {{116, 8, 100, 60}, {116, 8, 1, 2}}}};
  view.activeIndex = 0;
  view.hit = SnapAssistantHit{0, 1};
  const Color accent = tilingAccentColor();
  Path strip, active, z0, z1, z2, z3;
  strip.addRoundedRect({0.5, 0.5, 223, 75}, 14);
  active.addRoundedRect({4, 4, 108, 68}, 7);
  z0.addRoundedRect({9.5, 9.5, 47, 57}, 4);
  z1.addRoundedRect({59.5, 9.5, 47, 57}, 4);
  z2.addRoundedRect({117.5, 9.5, 97, 57}, 4);
  z3.addRoundedRect({117.5, 9.5, 0, 0}, 4);  // too small to shrink further
  const Color zoneFill = Color::white().withAlpha(0.22);
  const Color zoneLine = Color::white().withAlpha(0.45);
  EXPECT_EQ(view.draw({224, 76}), Drawing()
                                      .fill(strip, Color::black().withAlpha(0.78))
                                      .stroke(strip, Color::white().withAlpha(0.25), 1)
                                      .stroke(active, accent, 2)
                                      .fill(z0, zoneFill)
                                      .stroke(z0, zoneLine, 1)
                                      .fill(z1, accent)
                                      .stroke(z1, Color::white(), 1)
                                      .fill(z2, zoneFill)
                                      .stroke(z2, zoneLine, 1)
                                      .fill(z3, zoneFill)
                                      .stroke(z3, zoneLine, 1));

  // An outline for a miniature that is not there is left out.
  view.activeIndex = 7;
  EXPECT_EQ(view.draw({224, 76}).operations.size(), 10u);
}

}  // namespace
}  // namespace tavorin
