#include "tiling/kit/layout_editor_controller.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_overlays.hpp"
#include "platform/sim/sim_system_beep.hpp"

namespace tavorin {
namespace {

// The visible frame of a 1440 × 900 screen under a 25-point menu bar, in view coordinates.
constexpr TRect area{0, 25, 1440, 875};

class LayoutEditorControllerTest : public ::testing::Test {
 protected:
  LayoutEditorController editor(LayoutNode root = LayoutNode::leaf()) {
    LayoutEditorController made(LayoutTemplate{id, "Mine", std::move(root)}, area, 8, &beeps);
    made.onSave = [this](const LayoutTemplate& t) { saved.push_back(t); };
    made.onCancel = [this] { ++cancelled; };
    return made;
  }
  std::vector<std::string> texts(const LayoutEditorController& e) const {
    std::vector<std::string> found;
    for (const auto& operation : e.draw(overlays, {1440, 900}).operations) {
      if (const auto* text = std::get_if<DrawText>(&operation)) found.push_back(text->text);
    }
    return found;
  }

  const Uuid id = Uuid::random();
  sim::SimSystemBeep beeps;
  sim::SimOverlays overlays;
  std::vector<LayoutTemplate> saved;
  int cancelled = 0;
};

TEST_F(LayoutEditorControllerTest, ClicksSplitTheZoneUnderThePointerAndControlClicksSplitItAcross) {
  auto e = editor();
  EXPECT_EQ(texts(e), (std::vector<std::string>{"1", "1424 \u00d7 859"}));
  e.mouseDown({area.width * 0.3, 400}, false);
  ASSERT_EQ(e.root().zoneCount(), 2);
  const auto halves = e.root().zoneRects(area);
  EXPECT_EQ(halves[0], (TRect{0, 25, 432, 875}));
  // Control in the right zone: it becomes zones 2 (top) and 3 (bottom).
  e.mouseDown({1000, 25 + 875 * 0.25}, true);
  const auto zones = e.root().zoneRects(area);
  ASSERT_EQ(zones.size(), 3u);
  EXPECT_EQ(zones[1], (TRect{432, 25, 1008, 875 * 0.25}));
  EXPECT_EQ(zones[2].y, 25 + 875 * 0.25);
  EXPECT_EQ(beeps.beeps(), 0);

  // Too close to an edge for 80 points: a beep and no change; Control 100 points from the top
  // of a 300-point zone does split.
  const LayoutNode before = e.root();
  e.mouseDown({50, 400}, false);
  EXPECT_EQ(e.root(), before);
  EXPECT_EQ(beeps.beeps(), 1);
  auto tall = editor(LayoutNode::split(SplitAxis::horizontal, 300.0 / 875, LayoutNode::leaf(),
                                       LayoutNode::leaf()));
  tall.mouseDown({700, 125}, true);
  EXPECT_EQ(tall.root().zoneCount(), 3);
  // Outside the visible frame (the menu bar strip) a click does nothing, silently.
  tall.mouseDown({700, 10}, false);
  EXPECT_EQ(tall.root().zoneCount(), 3);
  EXPECT_EQ(beeps.beeps(), 1);
}

TEST_F(LayoutEditorControllerTest, APressNearALineDragsItWithinTheMinimumAndDoesNotSplit) {
  auto e =
      editor(LayoutNode::split(SplitAxis::vertical, 0.5, LayoutNode::leaf(), LayoutNode::leaf()));
  e.mouseMoved({725, 400}, false);
  EXPECT_EQ(e.cursor(), EditorCursor::resizeLeftRight);
  e.mouseDown({725, 400}, false);  // 5 points from the line at 720
  ASSERT_TRUE(e.dragging());
  EXPECT_EQ(e.root().zoneCount(), 2);
  e.mouseDragged({1080, 400});
  EXPECT_DOUBLE_EQ(e.root().ratio, 0.75);
  e.mouseDragged({1430, 400});  // the right zone keeps 80 points
  EXPECT_DOUBLE_EQ(e.root().ratio, (1440.0 - 80) / 1440);
  e.mouseUp({1430, 400});
  EXPECT_FALSE(e.dragging());
  e.mouseMoved({300, 400}, false);
  EXPECT_EQ(e.cursor(), EditorCursor::crosshair);
  e.pointerLeft();
  EXPECT_EQ(e.cursor(), EditorCursor::arrow);
}

TEST_F(LayoutEditorControllerTest, ARightClickGivesTheZoneToItsSiblingButNeverDeletesTheLast) {
  // Left zone | (top / bottom): deleting the left one leaves the split sibling, whole.
  const LayoutNode stack =
      LayoutNode::split(SplitAxis::horizontal, 0.3, LayoutNode::leaf(), LayoutNode::leaf());
  auto e = editor(LayoutNode::split(SplitAxis::vertical, 0.5, LayoutNode::leaf(), stack));
  e.rightMouseDown({100, 400});
  EXPECT_EQ(e.root(), stack);
  e.rightMouseDown({100, 800});
  EXPECT_EQ(e.root(), LayoutNode::leaf());
  e.rightMouseDown({100, 400});  // the only zone
  e.rightMouseDown({100, 5});    // outside the visible frame
  EXPECT_EQ(e.root(), LayoutNode::leaf());
  EXPECT_EQ(beeps.beeps(), 2);
}

TEST_F(LayoutEditorControllerTest, SavingKeepsTheIdTrimsTheNameAndKeysSaveOrCancel) {
  auto e = editor();
  e.mouseDown({720, 400}, false);
  e.setName("  Two columns \n");
  EXPECT_TRUE(e.keyDown(LayoutEditorController::returnKey));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, id);
  EXPECT_EQ(saved[0].name, "Two columns");
  EXPECT_EQ(saved[0].root.zoneCount(), 2);
  e.setName(" \t ");
  EXPECT_TRUE(e.keyDown(LayoutEditorController::keypadEnterKey));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].name, "Untitled layout");
  EXPECT_FALSE(e.keyDown(0));
  EXPECT_TRUE(e.keyDown(LayoutEditorController::escapeKey));
  EXPECT_EQ(cancelled, 1);
  // Reset drops the tree but keeps the name.
  e.setName("Kept");
  e.resetLayout();
  e.save();
  EXPECT_EQ(saved.back().root, LayoutNode::leaf());
  EXPECT_EQ(saved.back().name, "Kept");
}

TEST_F(LayoutEditorControllerTest, TheDrawingShowsWhereAClickWouldCut) {
  auto e = editor();
  auto cut = [&]() -> std::optional<StrokePath> {
    for (const auto& operation : e.draw(overlays, {1440, 900}).operations) {
      if (const auto* s = std::get_if<StrokePath>(&operation); s && !s->dash.empty()) return *s;
    }
    return std::nullopt;
  };
  EXPECT_FALSE(cut());
  e.mouseMoved({300, 400}, false);
  ASSERT_TRUE(cut());
  EXPECT_EQ(cut()->path, Path().moveTo({300, 25}).lineTo({300, 900}));
  e.flagsChanged(true);
  EXPECT_EQ(cut()->path, Path().moveTo({0, 400}).lineTo({1440, 400}));
}

}  // namespace
}  // namespace tavorin
