#include "tiling/kit/window_suggestions.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.hpp"
#include "tiling/core/templates.hpp"

namespace tavorin {
namespace {

// What the panel was asked to show; a test presses its buttons.
struct PanelLog {
  int shown = 0;
  bool visible = false;
  TRect frame;
  std::vector<SuggestionItem> items;
  std::function<void(std::size_t)> pick;
  std::function<void()> skip;
  std::function<void()> close;
};

class RecordingPanel final : public SuggestionsPanel {
 public:
  explicit RecordingPanel(std::shared_ptr<PanelLog> log) : log_(std::move(log)) {}
  void show(const TRect& frame, const std::vector<SuggestionItem>& items,
            std::function<void(std::size_t)> pick, std::function<void()> skip,
            std::function<void()> close) override {
    ++log_->shown;
    *log_ = {log_->shown, true, frame, items, std::move(pick), std::move(skip), std::move(close)};
  }
  void hide() override { log_->visible = false; }

 private:
  std::shared_ptr<PanelLog> log_;
};

// The quad grid on a 1000 × 800 screen with a gap of 8; loose windows sit across the middle,
// in no zone.
struct WindowSuggestionsTest : ::testing::Test {
  sim::SimDesktop desktop;
  sim::SimAccessibility& ax = desktop.accessibility;
  ProcessId notesApp = ax.addApplication("Notes");
  ProcessId mailApp = ax.addApplication("Mail");
  std::shared_ptr<WindowServices> services =
      WindowServices::create(desktop.accessibility, desktop.accessibility);
  TilingSettings settings;
  std::shared_ptr<PanelLog> panel = std::make_shared<PanelLog>();
  std::shared_ptr<WindowSuggestions> suggestions = WindowSuggestions::create(
      desktop.platform(), services, [this] { return settings; },
      [this] { return std::make_unique<RecordingPanel>(panel); });
  const std::vector<TRect> quad = LayoutTemplate::defaults()[3].frames({0, 0, 1000, 800}, 8);

  void SetUp() override {
    desktop.permissions.accessibilityTrusted = true;
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1000, 800})});
  }
  std::shared_ptr<AXWindow> window(ProcessId app, const std::string& title, Rect frame) {
    return AXWindow::make(services, ax.addWindow(app, {.title = title, .frame = frame}));
  }
  void snapped(const std::shared_ptr<AXWindow>& w, std::size_t zone) {
    w->setFrame(quad[zone]);
    suggestions->suggestWindows(w, quad[zone], quad, desktop.screens.screens().front());
  }
};

TEST_F(WindowSuggestionsTest, EmptyZonesAreOfferedOneByOneWithTheWindowsInNoZone) {
  auto snappedOne = window(notesApp, "Plan", {50, 50, 300, 200});
  auto placed = window(notesApp, "Placed", quad[1].toRect());
  auto loose = window(mailApp, "Inbox", {350, 250, 300, 300});
  auto untitled = window(mailApp, "", {360, 260, 300, 300});
  snapped(snappedOne, 0);
  ASSERT_TRUE(suggestions->isShowing());
  EXPECT_EQ(suggestions->remaining(), (std::vector<TRect>{quad[2], quad[3]}));
  // In the order the windows are listed; one without a title shows the application alone.
  ASSERT_EQ(panel->items.size(), 2u);
  const std::size_t inbox = panel->items[0].title == "Mail" ? 1 : 0;
  EXPECT_EQ(panel->items[inbox], (SuggestionItem{"Mail \u2014 Inbox", mailApp}));
  EXPECT_EQ(panel->items[1 - inbox], (SuggestionItem{"Mail", mailApp}));
  EXPECT_EQ(panel->frame, (*WindowSuggestions::panelFrameFor(quad[2], 2)));
  EXPECT_EQ(panel->frame.width, 380);
  EXPECT_EQ(panel->frame.height, 2 * 30 + 78);

  // A pick moves the window into the zone and offers the next zone without it.
  panel->pick(inbox);
  EXPECT_EQ(loose->frame(), quad[2]);
  EXPECT_EQ(suggestions->remaining(), (std::vector<TRect>{quad[3]}));
  ASSERT_EQ(panel->items.size(), 1u);
  EXPECT_EQ(panel->items[0].title, "Mail");
  panel->pick(5);  // no such button: nothing
  EXPECT_EQ(suggestions->remaining().size(), 1u);
  panel->skip();
  EXPECT_FALSE(suggestions->isShowing());
  EXPECT_FALSE(panel->visible);
  EXPECT_NE(untitled->frame(), quad[3]);
}

TEST_F(WindowSuggestionsTest, NothingIsOfferedWhenOffWithOneZoneOrWithoutCandidates) {
  auto first = window(notesApp, "Plan", {50, 50, 300, 200});
  auto other = window(mailApp, "Inbox", {350, 250, 300, 300});
  settings.windowSuggestionsEnabled = false;
  snapped(first, 0);
  EXPECT_FALSE(suggestions->isShowing());
  settings.windowSuggestionsEnabled = true;
  suggestions->suggestWindows(first, quad[0], {quad[0]}, desktop.screens.screens().front());
  EXPECT_FALSE(suggestions->isShowing());
  // Every other window already fills a zone: no candidates.
  other->setFrame(quad[1]);
  snapped(first, 0);
  EXPECT_FALSE(suggestions->isShowing());
  EXPECT_EQ(panel->shown, 0);
}

TEST_F(WindowSuggestionsTest, EscapeOrAClickElsewhereEndsButAClickOnThePanelDoesNot) {
  auto first = window(notesApp, "Plan", {50, 50, 300, 200});
  window(mailApp, "Inbox", {350, 250, 300, 300});
  snapped(first, 0);
  ASSERT_TRUE(suggestions->isShowing());
  // Screen space is y up from the bottom of the 800-point screen.
  desktop.screens.setPointerLocation({panel->frame.midX(), 800 - panel->frame.midY()});
  desktop.eventMonitors.mouseDown();
  EXPECT_TRUE(suggestions->isShowing());
  desktop.screens.setPointerLocation({10, 10});
  desktop.eventMonitors.mouseDown(mouseButtons::right);
  EXPECT_FALSE(suggestions->isShowing());

  snapped(first, 0);
  ASSERT_TRUE(suggestions->isShowing());
  desktop.eventMonitors.keyDown(0);
  EXPECT_TRUE(suggestions->isShowing());
  desktop.eventMonitors.keyDown(WindowSuggestions::escapeKey);
  EXPECT_FALSE(suggestions->isShowing());
}

TEST_F(WindowSuggestionsTest, AZoneTooSmallForThePanelIsPassedOver) {
  EXPECT_FALSE(WindowSuggestions::panelFrameFor({0, 0, 144, 500}, 3));  // 120 wide
  EXPECT_FALSE(WindowSuggestions::panelFrameFor({0, 0, 500, 114}, 3));  // 90 high
  auto first = window(notesApp, "Plan", {50, 50, 300, 200});
  auto other = window(mailApp, "Inbox", {350, 250, 300, 300});
  suggestions->start({{0, 0, 100, 100}, quad[3]}, {other});
  EXPECT_EQ(suggestions->remaining(), (std::vector<TRect>{quad[3]}));
  EXPECT_EQ(panel->shown, 1);
}

}  // namespace
}  // namespace tavorin
