#include "tiling/kit/overlay_windows.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_overlays.hpp"
#include "platform/sim/sim_screens.hpp"

namespace tavorin {
namespace {

Path rounded(const TRect& r, double radius) {
  Path path;
  path.addRoundedRect(r.toRect(), radius);
  return path;
}

TEST(ZonePreviewViewTest, ZonesAreNumberedAndTheHighlightedOnesStandOut) {
  sim::SimOverlays overlays;
  ZonePreviewView view;
  const TRect lit{8, 8, 400, 300};
  const TRect plain{416, 8, 100, 300};
  const TRect sliver{524, 8, 4, 300};  // too narrow to draw
  view.zones = {lit, plain, sliver};
  view.highlighted = {0};
  const Color accent = tilingAccentColor();
  const TextShadow shadow{Color::black().withAlpha(0.6), {0, 0}, 4};
  Drawing expected;
  expected.fill(rounded(lit, 10), accent.withAlpha(0.45))
      .stroke(rounded(lit, 10), accent, 4)
      .text(
          {"1", lit.toRect(), 60, FontWeight::bold, Color::white(), TextAlignment::center, shadow})
      .fill(rounded(plain, 10), accent.withAlpha(0.18))
      .stroke(rounded(plain, 10), accent.withAlpha(0.8), 2)
      .text({"2", plain.toRect(), 20, FontWeight::bold, Color::white(), TextAlignment::center,
             shadow});
  EXPECT_EQ(view.draw(overlays), expected);
}

TEST(ZonePreviewViewTest, ZoneNumbersAreAFifthOfTheShorterSideBetween18And64) {
  const std::pair<TRect, double> cases[] = {
      {{0, 0, 50, 900}, 18},  {{0, 0, 90, 90}, 18},     {{0, 0, 900, 150}, 30},
      {{0, 0, 320, 400}, 64}, {{0, 0, 2000, 2000}, 64},
  };
  for (const auto& [zone, size] : cases) {
    EXPECT_DOUBLE_EQ(ZonePreviewView::numberFontSize(zone), size) << zone.description();
  }
}

TEST(ZonePreviewViewTest, FocusAndTitleAreDrawnAfterTheZones) {
  sim::SimOverlays overlays;  // measures 0.6 of the font size per character
  ZonePreviewView view;
  view.area = {0, 24, 1440, 816};
  view.focus = TRect{8, 32, 712, 800};
  view.title = "İki sütun";  // nine characters
  const Drawing drawing = view.draw(overlays);
  const double width = 9 * 22 * 0.6;
  const double height = 22 * 1.2;
  const Rect text{720 - width / 2, 24 + 24, width, height};
  Drawing expected;
  expected.fill(rounded(*view.focus, 10), tilingAccentColor().withAlpha(0.35))
      .stroke(rounded(*view.focus, 10), Color::white().withAlpha(0.9), 3);
  Path background;
  background.addRoundedRect({text.x - 18, text.y - 8, width + 36, height + 16}, 10);
  expected.fill(background, Color::black().withAlpha(0.65));
  ASSERT_EQ(drawing.operations.size(), 4u);
  EXPECT_EQ(drawing.operations[0], expected.operations[0]);
  EXPECT_EQ(drawing.operations[1], expected.operations[1]);
  EXPECT_EQ(drawing.operations[2], expected.operations[2]);
  const auto& title = std::get<DrawText>(drawing.operations[3]);
  EXPECT_EQ(title.text, "İki sütun");
  EXPECT_EQ(title.fontSize, 22);
  EXPECT_EQ(title.weight, FontWeight::semibold);
  EXPECT_EQ(title.color, Color::white());
  EXPECT_EQ(title.alignment, TextAlignment::center);
  // Centred on the measured text, never narrower than it.
  EXPECT_DOUBLE_EQ(title.box.x + title.box.width / 2, 720);
  EXPECT_GE(title.box.width, width);
  EXPECT_EQ(title.box.y, text.y);
}

TEST(ZonePreviewControllerTest, AScreenBesideThePrimaryDrawsInItsOwnCoordinates) {
  sim::SimOverlays overlays;
  // Right of a 900-point-high primary screen, 100 points lower, with a menu bar and a Dock.
  const Screen screen = sim::SimScreens::make(2, {1440, -100, 1280, 800}, 24, 50);
  ZonePreviewController preview(overlays, screen, 900);
  EXPECT_EQ(preview.originAX(), (TPoint{1440, 200}));
  EXPECT_EQ(preview.view().area, (TRect{0, 24, 1280, 726}));
  const sim::SimOverlayPanel& panel = *overlays.panels().front();
  EXPECT_EQ(panel.frame(), screen.frame);
  EXPECT_EQ(panel.level(), overlayLevel::status);
  EXPECT_TRUE(panel.ignoresMouseEvents());
  EXPECT_FALSE(panel.isVisible());

  preview.setZones({{1448, 232, 400, 300}});
  preview.present({0}, TRect{1448, 232, 800, 300}, std::nullopt);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(preview.view().zones, (std::vector<TRect>{{8, 32, 400, 300}}));
  EXPECT_EQ(preview.view().focus, (TRect{8, 32, 800, 300}));
  EXPECT_EQ(panel.content(), preview.view().draw(overlays));

  // The same again repaints nothing; a change does.
  const int updates = panel.contentUpdates();
  preview.present({0}, TRect{1448, 232, 800, 300}, std::nullopt);
  EXPECT_EQ(panel.contentUpdates(), updates);
  preview.present({}, std::nullopt, std::nullopt);
  EXPECT_EQ(panel.contentUpdates(), updates + 1);

  preview.hide();
  EXPECT_FALSE(panel.isVisible());
  preview.showLayout({{1448, 232, 400, 300}}, "Wide");
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(preview.view().title, "Wide");
  EXPECT_TRUE(preview.view().highlighted.empty());
}

}  // namespace
}  // namespace tavorin
