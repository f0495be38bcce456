#include "smartdock/kit/smart_dock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sim/sim_desktop.hpp"
#include "platform/system_log.hpp"

namespace tavorin {
namespace {

using Kind = sim::SimDock::Call::Kind;

constexpr std::string_view savedKey = "smartdock.savedAutoHide";
// Time is stepped this finely while waiting for something to happen.
constexpr Seconds step = 0.01;
constexpr Seconds slack = 1e-6;

// A desktop with one 1440×900 screen (menu bar 25, a Dock strip of 70 at the bottom), the Dock's
// item list in the middle of that strip, the Accessibility permission granted, the pointer in
// the middle of the screen and an editor with one window well above the Dock.
struct Scene {
  static constexpr Rect screenFrame{0, 0, 1440, 900};
  static constexpr Rect list{400, 834, 640, 62};
  static constexpr Rect awayFromDock{100, 100, 600, 400};
  // Global coordinates: its bottom edge 66 points into the Dock's list.
  static constexpr Rect onDock{500, 500, 400, 400};

  Scene() {
    desktop.screens.setScreens({sim::SimScreens::make(1, screenFrame, 25, 70)});
    desktop.screens.setPointerLocation({720, 450});
    desktop.permissions.accessibilityTrusted = true;
    desktop.dock.setItemListFrame(list);
    editor = desktop.accessibility.addApplication("Editor");
    window = desktop.accessibility.addWindow(editor, {"Notes", awayFromDock});
  }

  void moveWindow(Rect frame) {
    desktop.accessibility.setAttributeValue(window, std::string(ax::position),
                                            AXValue(frame.origin()));
    desktop.accessibility.setAttributeValue(window, std::string(ax::size), AXValue(frame.size()));
  }

  // The pointer at a global point (top-left origin).
  void pointAt(Point global) {
    desktop.screens.setPointerLocation({global.x, screenFrame.height - global.y});
  }

  std::shared_ptr<SmartDock> started() {
    auto dock = SmartDock::create(desktop.platform());
    dock->start();
    return dock;
  }

  // Lets time pass until `condition` holds; the seconds that took, or nothing within `limit`.
  std::optional<Seconds> secondsUntil(const std::function<bool()>& condition, Seconds limit = 4) {
    const Seconds start = desktop.clock.uptime();
    while (!condition()) {
      if (desktop.clock.uptime() - start > limit) return std::nullopt;
      desktop.advance(step);
    }
    return desktop.clock.uptime() - start;
  }

  bool hidden() const { return desktop.dock.isAutoHideOn(); }

  sim::SimDesktop desktop;
  ProcessId editor = 0;
  AXElement window;
};

class SmartDockTest : public ::testing::Test, public Scene {};

// The time a decision takes once the window moved: up to one sampling interval until the change
// is first seen, then its delay rounded up to whole sampling intervals (0.5 s is decided at the
// fourth sample, 0.6 s after the first).
void expectDelay(const std::optional<Seconds>& took, Seconds delay) {
  ASSERT_TRUE(took.has_value());
  EXPECT_GE(*took, delay - slack);
  const Seconds sampled =
      std::ceil(delay / SmartDock::tickInterval - slack) * SmartDock::tickInterval;
  EXPECT_LE(*took, sampled + SmartDock::tickInterval + step + slack);
}

TEST_F(SmartDockTest, AWindowOnTheDockHidesItAfterTheHideDelayAndLeavingShowsItAfterTheShowDelay) {
  struct Case {
    const char* name;
    std::optional<double> hideDelay, showDelay;
    Seconds expectedHide, expectedShow;
  };
  const Case cases[] = {
      {"defaults", std::nullopt, std::nullopt, 0.3, 0.5},
      {"own delays", 1.2, 0.0, 1.2, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    auto dock = scene.started();
    int changes = 0;
    auto token = dock->observeChanges([&] { ++changes; });
    // A running controller takes new delays from the next preference notice on.
    if (c.hideDelay) scene.desktop.standardDefaults.setDouble("smartdock.hideDelay", *c.hideDelay);
    if (c.showDelay) scene.desktop.standardDefaults.setDouble("smartdock.showDelay", *c.showDelay);
    scene.desktop.advance(1.0);
    EXPECT_EQ(dock->decider().hideDelay, c.hideDelay.value_or(0.3));
    ASSERT_EQ(dock->dockFrame(), Scene::list);
    EXPECT_TRUE(dock->usesExactDockFrame());
    EXPECT_FALSE(scene.hidden());
    const int changesBefore = changes;

    scene.moveWindow(Scene::onDock);
    expectDelay(scene.secondsUntil([&] { return scene.hidden(); }), c.expectedHide);
    EXPECT_TRUE(dock->isDockHidden());
    EXPECT_EQ(changes, changesBefore + 1);

    scene.moveWindow(Scene::awayFromDock);
    expectDelay(scene.secondsUntil([&] { return !scene.hidden(); }), c.expectedShow);
    EXPECT_FALSE(dock->isDockHidden());
    EXPECT_EQ(changes, changesBefore + 2);
    // Every switch went through the Dock's own function, once each way.
    auto switches = scene.desktop.dock.calls(Kind::setAutoHide);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].value, 1);
    EXPECT_EQ(switches[1].value, 0);
  }
}

TEST_F(SmartDockTest, NothingIsDecidedBeforeTheDockHasBeenShownForAWhile) {
  moveWindow(onDock);
  auto dock = started();
  EXPECT_FALSE(dock->dockFrame().has_value());
  desktop.advance(0.8);
  EXPECT_FALSE(dock->dockFrame().has_value());
  EXPECT_FALSE(hidden());
  // Measured at the first sample after 0.8 s, hidden 0.3 s later.
  const auto took = secondsUntil([&] { return hidden(); });
  ASSERT_TRUE(took.has_value());
  EXPECT_NEAR(0.8 + *took, 0.9 + 0.3, SmartDock::tickInterval);
}

TEST_F(SmartDockTest, ThePointerOnOrNearTheDockHoldsEveryDecision) {
  auto dock = started();
  desktop.advance(1.0);

  // Resting 3 points above the Dock: a window on it does not hide it.
  pointAt({700, list.y - 3});
  moveWindow(onDock);
  desktop.advance(2.0);
  EXPECT_FALSE(hidden());
  // 6 points above is far enough: the wait starts now.
  pointAt({700, list.y - 6});
  expectDelay(secondsUntil([&] { return hidden(); }), 0.3);

  // The Dock stays while the pointer is on it, also after the window has gone.
  pointAt({700, 860});
  moveWindow(awayFromDock);
  desktop.advance(2.0);
  EXPECT_TRUE(hidden());
  pointAt({700, 450});
  expectDelay(secondsUntil([&] { return !hidden(); }), 0.5);
}

TEST_F(SmartDockTest, TheOuterTwoPointsOfTheDockDoNotCountAndTheDistanceWidensTheReach) {
  struct Case {
    const char* name;
    double bottom;  // of the window, in global coordinates
    double distance;
    bool hides;
  };
  const Case cases[] = {
      {"on the outer 2 points", list.y + 2, 0, false},
      {"1 point further", list.y + 3, 0, true},
      {"8 points short", list.y + 2 - 8, 0, false},
      {"8 points short, distance 10", list.y + 2 - 8, 10, true},
      {"12 points short, distance 10", list.y + 2 - 12, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.desktop.standardDefaults.setDouble("smartdock.distance", c.distance);
    auto dock = scene.started();
    scene.desktop.advance(1.0);
    scene.moveWindow({500, c.bottom - 300, 400, 300});
    scene.desktop.advance(1.0);
    EXPECT_EQ(scene.hidden(), c.hides);
  }
}

TEST_F(SmartDockTest, OnlyOrdinaryVisibleWindowsOfOtherProgramsHideTheDock) {
  // The editor is this program.
  desktop.accessibility.setCurrentProcess(editor);
  auto dock = started();
  desktop.advance(1.0);
  const Rect bounds = onDock;
  // None of these hides the Dock.
  desktop.windowList.addWindow({windowLayer::floating, 555, "Palette", 1.0, bounds});
  desktop.windowList.addWindow({windowLayer::normal, 556, "Dock", 1.0, bounds});
  desktop.windowList.addWindow({windowLayer::normal, 557, "Window Server", 1.0, bounds});
  desktop.windowList.addWindow({windowLayer::normal, 558, "Ghost", 0.05, bounds});
  desktop.windowList.addWindow({windowLayer::normal, 559, "Tiny", 1.0, Rect{500, 850, 60, 300}});
  desktop.windowList.addWindow({windowLayer::normal, 560, "Flat", 1.0, Rect{500, 850, 300, 40}});
  moveWindow(onDock);
  // Another program's window, but minimised.
  const ProcessId viewer = desktop.accessibility.addApplication("Viewer");
  const AXElement photo =
      desktop.accessibility.addWindow(viewer, {"Photo", onDock, "AXStandardWindow", true});
  desktop.advance(2.0);
  EXPECT_FALSE(hidden());

  desktop.accessibility.setAttributeValue(photo, std::string(ax::minimized), AXValue(false));
  expectDelay(secondsUntil([&] { return hidden(); }), 0.3);
}

TEST_F(SmartDockTest, AWindowThatOnlyGrewIntoTheStripTheHiddenDockFreedDoesNotKeepItHidden) {
  struct Case {
    const char* name;
    Rect whileHidden;  // where the maximised window is once the Dock hid
    bool staysHidden;
  };
  // Maximised above the Dock's strip (which starts at 830).
  const Rect maximised{0, 25, 1440, 805};
  const Case cases[] = {
      {"grown into the freed strip", {0, 25, 1440, 875}, false},
      {"moved onto the Dock", {0, 95, 1440, 805}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    const auto browser =
        scene.desktop.windowList.addWindow({windowLayer::normal, 600, "Browser", 1.0, maximised});
    auto dock = scene.started();
    scene.desktop.advance(1.0);
    scene.moveWindow(Scene::onDock);
    ASSERT_TRUE(scene.secondsUntil([&] { return scene.hidden(); }));
    // The window manager hands the strip to the maximised window.
    scene.desktop.windowList.setBounds(browser, c.whileHidden);
    scene.moveWindow(Scene::awayFromDock);
    const auto shown = scene.secondsUntil([&] { return !scene.hidden(); }, 2.0);
    EXPECT_EQ(!shown.has_value(), c.staysHidden);
    if (c.staysHidden) continue;
    // Shown again, the window is maximised above the strip again and nothing flaps.
    scene.desktop.windowList.setBounds(browser, maximised);
    scene.desktop.dock.clearCalls();
    scene.desktop.advance(3.0);
    EXPECT_TRUE(scene.desktop.dock.calls(Kind::setAutoHide).empty());
  }
}

TEST(SmartDockWindowFramesTest, EachRuleOfTheWindowListIsAppliedAtItsLimit) {
  const Rect big{0, 0, 500, 400};
  struct Case {
    const char* name;
    WindowInfo window;
    bool kept;
  };
  const Case cases[] = {
      {"ordinary", {0, 10, "Editor", 1.0, big}, true},
      {"no layer", {std::nullopt, 10, "Editor", 1.0, big}, false},
      {"layer 3", {3, 10, "Editor", 1.0, big}, false},
      {"layer -1", {-1, 10, "Editor", 1.0, big}, false},
      {"own process", {0, 42, "Editor", 1.0, big}, false},
      {"no owner", {0, std::nullopt, std::nullopt, 1.0, big}, true},
      {"WindowManager", {0, 10, "WindowManager", 1.0, big}, false},
      {"Dock", {0, 10, "Dock", 1.0, big}, false},
      {"Window Server", {0, 10, "Window Server", 1.0, big}, false},
      {"Control Center", {0, 10, "Control Center", 1.0, big}, false},
      {"Notification Center", {0, 10, "Notification Center", 1.0, big}, false},
      {"alpha 0.05", {0, 10, "Editor", 0.05, big}, false},
      {"alpha 0.06", {0, 10, "Editor", 0.06, big}, true},
      {"no alpha", {0, 10, "Editor", std::nullopt, big}, true},
      {"no bounds", {0, 10, "Editor", 1.0, std::nullopt}, false},
      {"60 wide", {0, 10, "Editor", 1.0, Rect{0, 0, 60, 400}}, false},
      {"61 wide", {0, 10, "Editor", 1.0, Rect{0, 0, 61, 400}}, true},
      {"40 high", {0, 10, "Editor", 1.0, Rect{0, 0, 500, 40}}, false},
      {"41 high", {0, 10, "Editor", 1.0, Rect{0, 0, 500, 41}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SmartDock::windowFrames({c.window}, 42).size(), c.kept ? 1u : 0u);
  }
  // The order of the list is kept.
  const Rect other{10, 10, 300, 300};
  EXPECT_EQ(SmartDock::windowFrames({{0, 1, "A", 1.0, big}, {0, 2, "B", 1.0, other}}, 42),
            (std::vector<Rect>{big, other}));
}

TEST_F(SmartDockTest, TheDockFrameIsTheListWithinTheStripOrWithoutThePermissionTheWholeStrip) {
  const Rect strip{0, 830, 1440, 70};
  const Rect full{0, 0, 1440, 900};
  struct Case {
    const char* name;
    bool trusted;
    std::optional<Rect> list;
    Rect visible;  // of the screen, bottom-left origin
    std::optional<Rect> expected;
    bool exact;
  };
  const Case cases[] = {
      {"list within the strip", true, list, {0, 70, 1440, 805}, list, true},
      {"list reaching above the strip",
       true,
       Rect{400, 800, 640, 100},
       {0, 70, 1440, 805},
       Rect{400, 830, 640, 70},
       true},
      {"no strip", true, list, full, list, true},
      {"no permission", false, list, {0, 70, 1440, 805}, strip, false},
      {"list too small", true, Rect{400, 890, 640, 8}, {0, 70, 1440, 805}, strip, false},
      {"neither", false, list, full, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.desktop.permissions.accessibilityTrusted = c.trusted;
    scene.desktop.dock.setItemListFrame(c.list);
    scene.desktop.screens.setScreens({[&] {
      Screen screen = sim::SimScreens::make(1, full);
      screen.visibleFrame = c.visible;
      return screen;
    }()});
    auto dock = scene.started();
    scene.desktop.advance(1.0);
    EXPECT_EQ(dock->dockFrame(), c.expected);
    EXPECT_EQ(dock->usesExactDockFrame(), c.exact);

    // A window over the left end of the screen's bottom edge, outside the Dock's list: it counts
    // only where the whole strip is the Dock. Without any frame nothing is decided.
    scene.moveWindow({20, 500, 300, 398});
    scene.desktop.advance(1.0);
    EXPECT_EQ(scene.hidden(), c.expected == strip);
  }
}

TEST_F(SmartDockTest, TheDockIsFoundAtEachEdgeItCanSitAt) {
  const Rect full{0, 0, 1440, 900};
  struct Case {
    const char* orientation;
    Rect visible;    // bottom-left origin
    Rect list;       // global
    Rect touching;   // a window at that edge
    Rect elsewhere;  // a window at another edge
    Rect expectedFrame;
  };
  const Case cases[] = {
      {"bottom", {0, 70, 1440, 805}, list, onDock, {0, 300, 400, 300}, list},
      {"left",
       {70, 0, 1370, 875},
       {4, 200, 62, 500},
       {30, 300, 400, 300},
       {1000, 300, 440, 300},
       {4, 200, 62, 500}},
      {"right",
       {0, 0, 1370, 875},
       {1374, 200, 62, 500},
       {1000, 300, 400, 300},
       {0, 300, 400, 300},
       {1374, 200, 62, 500}},
  };
  for (const Case& c : cases) {
    for (bool trusted : {true, false}) {
      SCOPED_TRACE(std::string(c.orientation) + (trusted ? " measured" : " estimated"));
      Scene scene;
      scene.desktop.permissions.accessibilityTrusted = trusted;
      scene.desktop.dock.setOrientation(c.orientation);
      scene.desktop.dock.setItemListFrame(c.list);
      Screen screen = sim::SimScreens::make(1, full);
      screen.visibleFrame = c.visible;
      scene.desktop.screens.setScreens({screen});
      auto dock = scene.started();
      scene.desktop.advance(1.0);
      if (trusted) {
        EXPECT_EQ(dock->dockFrame(), c.expectedFrame);
      }

      scene.moveWindow(c.elsewhere);
      scene.desktop.advance(1.0);
      EXPECT_FALSE(scene.hidden());
      scene.moveWindow(c.touching);
      scene.desktop.advance(1.0);
      EXPECT_TRUE(scene.hidden());
    }
  }
}

TEST_F(SmartDockTest, TheDockIsMeasuredAgainOnlyWhileItShows) {
  auto dock = started();
  desktop.advance(1.0);
  ASSERT_EQ(dock->dockFrame(), list);

  // The Dock grew: seen within a second and a sample.
  const Rect wider{300, 834, 840, 62};
  desktop.dock.setItemListFrame(wider);
  EXPECT_TRUE(secondsUntil([&] { return dock->dockFrame() == wider; }, 1.0 + 0.15 + step));

  // While it is hidden, what the Dock shows is not looked at.
  moveWindow(onDock);
  ASSERT_TRUE(secondsUntil([&] { return hidden(); }));
  desktop.dock.setItemListFrame(list);
  desktop.advance(3.0);
  EXPECT_EQ(dock->dockFrame(), wider);
  // Shown again, it is measured once it has settled.
  moveWindow(awayFromDock);
  ASSERT_TRUE(secondsUntil([&] { return !hidden(); }));
  desktop.advance(0.7);
  EXPECT_EQ(dock->dockFrame(), wider);
  EXPECT_TRUE(secondsUntil([&] { return dock->dockFrame() == list; }, 0.3));
}

TEST_F(SmartDockTest, WithMagnificationTheTileSizeIsSetAgainOnceAfterTheDockCameBack) {
  for (bool magnification : {true, false}) {
    SCOPED_TRACE(magnification);
    Scene scene;
    scene.desktop.dock.setMagnification(magnification);
    scene.desktop.dock.setCurrentTileSize(0.42f);
    auto dock = scene.started();
    scene.desktop.advance(1.0);
    scene.moveWindow(Scene::onDock);
    ASSERT_TRUE(scene.secondsUntil([&] { return scene.hidden(); }));
    scene.moveWindow(Scene::awayFromDock);
    ASSERT_TRUE(scene.secondsUntil([&] { return !scene.hidden(); }));
    const Seconds shownAt = scene.desktop.dock.calls(Kind::setAutoHide).back().at;
    scene.desktop.advance(3.0);

    auto sizes = scene.desktop.dock.calls(Kind::setTileSize);
    ASSERT_EQ(sizes.size(), magnification ? 1u : 0u);
    if (!magnification) continue;
    EXPECT_FLOAT_EQ(static_cast<float>(sizes[0].value), 0.42f);
    EXPECT_GE(sizes[0].at - shownAt, 0.6 - slack);
    EXPECT_LE(sizes[0].at - shownAt, 0.6 + SmartDock::tickInterval + slack);
  }
}

TEST_F(SmartDockTest, StartingKeepsTheUsersSettingAndStoppingPutsItBack) {
  for (bool userAutoHide : {false, true}) {
    for (bool stopWhileHidden : {false, true}) {
      SCOPED_TRACE(std::to_string(userAutoHide) + std::to_string(stopWhileHidden));
      Scene scene;
      scene.desktop.dock.setUserAutoHide(userAutoHide);
      auto dock = scene.started();
      EXPECT_TRUE(dock->isRunning());
      // The Dock starts shown; the user's own setting waits in the preferences.
      EXPECT_FALSE(scene.hidden());
      EXPECT_EQ(scene.desktop.standardDefaults.getBool(savedKey), userAutoHide);
      scene.desktop.advance(1.0);
      if (stopWhileHidden) {
        scene.moveWindow(Scene::onDock);
        ASSERT_TRUE(scene.secondsUntil([&] { return scene.hidden(); }));
      }

      dock->stop();
      EXPECT_FALSE(dock->isRunning());
      EXPECT_FALSE(dock->isDockHidden());
      EXPECT_EQ(scene.hidden(), userAutoHide);
      EXPECT_FALSE(scene.desktop.standardDefaults.value(savedKey).has_value());
      // Stopped means stopped: the Dock is left alone from now on.
      scene.desktop.dock.clearCalls();
      scene.moveWindow(stopWhileHidden ? Scene::awayFromDock : Scene::onDock);
      scene.desktop.advance(2.0);
      EXPECT_TRUE(scene.desktop.dock.calls().empty());
      EXPECT_EQ(scene.desktop.runLoop.scheduledTimerCount(), 0u);
    }
  }
}

TEST_F(SmartDockTest, ASecondStartAfterStoppingBeginsAfresh) {
  auto dock = started();
  desktop.advance(1.0);
  moveWindow(onDock);
  ASSERT_TRUE(secondsUntil([&] { return hidden(); }));
  dock->stop();
  dock->start();
  dock->start();  // already running: nothing happens
  EXPECT_FALSE(dock->isDockHidden());
  EXPECT_FALSE(dock->dockFrame().has_value());
  EXPECT_EQ(desktop.runLoop.scheduledTimerCount(), 1u);
  const auto took = secondsUntil([&] { return hidden(); });
  ASSERT_TRUE(took.has_value());
  EXPECT_GT(*took, 0.8 + 0.3);
}

TEST_F(SmartDockTest, ASettingLeftBehindByACrashIsPutBackWhenTheControllerIsMade) {
  struct Case {
    const char* name;
    std::optional<PreferenceValue> saved;
    bool dockBefore;
    bool dockAfter;
    bool switched;
  };
  const Case cases[] = {
      {"hidden by us, the user's own is on", PreferenceValue(true), false, true, true},
      {"hidden by us, the user's own is off", PreferenceValue(false), true, false, true},
      {"already as the user had it", PreferenceValue(true), true, true, false},
      {"nothing saved", std::nullopt, true, true, false},
      {"not a Boolean", PreferenceValue(std::string("yes")), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimDesktop desktop;
    desktop.dock.setUserAutoHide(c.dockBefore);
    if (c.saved) desktop.standardDefaults.set(savedKey, *c.saved);
    auto dock = SmartDock::create(desktop.platform());
    EXPECT_FALSE(dock->isRunning());
    EXPECT_EQ(desktop.dock.isAutoHideOn(), c.dockAfter);
    EXPECT_EQ(desktop.dock.calls(Kind::setAutoHide).size(), c.switched ? 1u : 0u);
    EXPECT_FALSE(desktop.standardDefaults.value(savedKey).has_value());
  }
}

TEST_F(SmartDockTest, AStrayValueWhereTheSettingIsKeptIsReplacedByTheUsersSettingAtStart) {
  auto dock = SmartDock::create(desktop.platform());
  desktop.dock.setUserAutoHide(true);
  desktop.standardDefaults.setString(savedKey, "yes");
  dock->start();
  EXPECT_EQ(desktop.standardDefaults.getBool(savedKey), true);
  dock->stop();
  EXPECT_TRUE(hidden());
}

TEST_F(SmartDockTest, WithoutTheDocksFunctionsTheScriptSwitchesItAndAFailingScriptIsLogged) {
  desktop.dock.available = {false, false, false, false, true};
  auto dock = started();
  desktop.advance(1.0);
  moveWindow(onDock);
  ASSERT_TRUE(secondsUntil([&] { return hidden(); }));
  auto scripts = desktop.dock.calls(Kind::script);
  ASSERT_FALSE(scripts.empty());
  EXPECT_EQ(scripts.back().source,
            "tell application \"System Events\" to set autohide of dock preferences to true");

  // Scripts refused from now on: nothing changes on the Dock, yet the decisions go on.
  desktop.dock.scriptBehaviour = sim::SimDock::ScriptBehaviour::fails;
  std::vector<std::string> logged;
  auto log = SystemLog::observe([&](const LogEntry& entry) { logged.push_back(entry.message); });
  moveWindow(awayFromDock);
  ASSERT_TRUE(secondsUntil([&] { return !dock->isDockHidden(); }));
  EXPECT_TRUE(hidden());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0],
            "SmartDock: AppleScript failed: System Events got an error: Access not allowed.");
}

TEST_F(SmartDockTest, ADesktopThatCannotSwitchTheDockLeavesTheFeatureUnavailableAndHarmless) {
  desktop.dock.available = {};
  desktop.dock.setUserAutoHide(true);
  auto dock = SmartDock::create(desktop.platform());
  EXPECT_FALSE(dock->isAvailable());
  dock->start();
  EXPECT_FALSE(dock->isRunning());
  EXPECT_FALSE(desktop.standardDefaults.value(savedKey).has_value());
  EXPECT_EQ(desktop.runLoop.scheduledTimerCount(), 0u);
  dock->stop();
  EXPECT_TRUE(hidden());
  EXPECT_TRUE(desktop.dock.calls().empty());

  // No Dock at all.
  desktop.platform().dock = nullptr;
  auto without = SmartDock::create(desktop.platform());
  EXPECT_FALSE(without->isAvailable());
  without->start();
  EXPECT_FALSE(without->isRunning());
}

TEST_F(SmartDockTest, SwitchedOnWithoutADockItStartsWhenOneAppearsAndNotOnceStopped) {
  desktop.dock.available = {};
  desktop.dock.setUserAutoHide(true);
  auto dock = SmartDock::create(desktop.platform());
  dock->start();
  ASSERT_FALSE(dock->isRunning());
  // Something else changed on the desktop: still nothing to switch, still waiting.
  desktop.dock.setAvailable({});
  desktop.advance(1.0);
  EXPECT_FALSE(dock->isRunning());
  EXPECT_TRUE(desktop.dock.calls().empty());

  // The panel starts: the feature runs, with the user's setting kept and put back at the end.
  desktop.dock.setAvailable({true, true, false, false, false});
  desktop.advance(0.01);
  ASSERT_TRUE(dock->isRunning());
  EXPECT_EQ(desktop.standardDefaults.getBool(savedKey), true);
  EXPECT_FALSE(hidden());
  dock->stop();
  EXPECT_TRUE(hidden());

  // Stopped while waiting: a dock that appears later is left alone.
  desktop.dock.setAvailable({});
  dock->start();
  dock->stop();
  desktop.dock.clearCalls();
  desktop.dock.setAvailable({true, true, false, false, false});
  desktop.advance(1.0);
  EXPECT_FALSE(dock->isRunning());
  EXPECT_TRUE(desktop.dock.calls().empty());
}

TEST_F(SmartDockTest, SettingsAreTakenAsNumbersWithinTheirLimitsOrAsTheirDefaults) {
  struct Case {
    const char* name;
    std::optional<PreferenceValue> distance, hideDelay, showDelay;
    SmartDockSettings expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"nothing stored", std::nullopt, std::nullopt, std::nullopt, {0, 0.3, 0.5}},
      {"within the limits", 12.5, 1.0, std::int64_t{2}, {12.5, 1.0, 2.0}},
      {"beyond the limits", 500.0, -1.0, 9.0, {100, 0, 3}},
      {"not numbers", std::string("10"), true, nan, {0, 0.3, 0.5}},
      {"infinite", inf, -inf, inf, {100, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimDesktop desktop;
    auto store = [&](std::string_view key, const std::optional<PreferenceValue>& value) {
      if (value) desktop.standardDefaults.set(key, *value);
    };
    store("smartdock.distance", c.distance);
    store("smartdock.hideDelay", c.hideDelay);
    store("smartdock.showDelay", c.showDelay);
    EXPECT_EQ(SmartDockSettings::load(desktop.standardDefaults), c.expected);
    // The controller reads the same, and hands the delays to its decider.
    auto dock = SmartDock::create(desktop.platform());
    dock->start();
    EXPECT_EQ(dock->settings(), c.expected);
    EXPECT_EQ(dock->decider().hideDelay, c.expected.hideDelay);
    EXPECT_EQ(dock->decider().showDelay, c.expected.showDelay);
  }
}

TEST_F(SmartDockTest, AControllerThatIsGoneLeavesItsTimerAndObserverIdle) {
  auto dock = started();
  desktop.advance(1.0);
  moveWindow(onDock);
  dock.reset();
  desktop.standardDefaults.setDouble("smartdock.hideDelay", 0.1);
  desktop.advance(2.0);
  EXPECT_FALSE(hidden());
  EXPECT_EQ(desktop.runLoop.scheduledTimerCount(), 0u);
}

}  // namespace
}  // namespace tavorin
