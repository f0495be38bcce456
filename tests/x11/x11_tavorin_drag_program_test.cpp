#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/file_io.hpp"
#include "tests/apps/child_process.hpp"
#include "tiling/core/templates.hpp"
#include "tiling/kit/ax_window.hpp"
#include "tiling/kit/screen_geometry.hpp"
#include "x11_program_support.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using x11::Connection;
using x11::X11Desktop;
using x11::testing::overlaysOfSize;
using x11::testing::runToEnd;
using x11::testing::TestClient;
using x11::testing::waitUntil;

// How the hand moves the pointer: absolute motion through XTest, which makes the raw events a
// mouse makes, or xdotool's absolute move, which warps the pointer and makes none.
enum class Motion { xtest, xdotool };

std::string motionName(const ::testing::TestParamInfo<Motion>& info) {
  return info.param == Motion::xtest ? "XTestMotion" : "XdotoolMousemove";
}

// The tray program as a user drags with it: the window manager's Alt move of another program's
// window, with Control (the zone key) pressed on the way.
class X11TavorinDragProgramTest : public ::testing::TestWithParam<Motion> {};

TEST_P(X11TavorinDragProgramTest, AWindowManagerMoveWithTheZoneKeyShowsTheZonesAndSnaps) {
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  if (GetParam() == Motion::xdotool && runToEnd({"xdotool", "version"}) != 0) {
    GTEST_SKIP() << "xdotool is not installed";
  }
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);
  const x11::testing::ProgramHome home;

  auto client = TestClient::start({"--at=1100,300,500,400", "Drag me"});
  ASSERT_TRUE(client);
  auto services = WindowServices::create(desktop->accessibility(), desktop->accessibility());
  const auto window = x11::testing::windowOfProcess(*desktop, services, client->pid());
  ASSERT_TRUE(window);
  desktop->accessibility().performAction(window->element(), ax::raiseAction);
  ScreenGeometry geometry(desktop->screens());
  const auto screen = geometry.screen(*window->frame());
  ASSERT_TRUE(screen);
  // A fresh state file: every screen uses the first built-in layout, two halves.
  const auto zones = LayoutTemplate::defaults()[0].frames(geometry.zoneArea(*screen), 8);
  ASSERT_EQ(zones.size(), 2u);
  const int width = static_cast<int>(screen->frame.width);
  const int height = static_cast<int>(screen->frame.height);

  testing::ChildProcess program(TAVORIN_PROGRAM, {}, home.environment(),
                                (home.path / "program.log").string());
  ASSERT_TRUE(program.started());
  // Window Layout watches drags once it runs.
  bool running = false;
  for (int attempt = 0; attempt < 100 && !running; ++attempt) {
    const fs::path answer = home.path / "features.txt";
    testing::ChildProcess features(TAVORIN_PROGRAM, {"features"}, home.environment(),
                                   answer.string());
    features.waitForExit(std::chrono::seconds(10));
    running = readFile(answer).value_or("").find("window-layout: on, running") != std::string::npos;
    if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(running) << readFile(home.path / "program.log").value_or("");

  Connection& c = desktop->connection();
  auto key = [&](std::string_view name, bool down) {
    auto keycode = desktop->keyboard().keycode(name);
    ASSERT_TRUE(keycode) << name;
    xcb_test_fake_input(c.xcb(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                        static_cast<std::uint8_t>(*keycode), XCB_CURRENT_TIME, c.root(), 0, 0, 0);
    c.sync(x11::deadlineIn(2));
  };
  auto button = [&](bool down) {
    xcb_test_fake_input(c.xcb(), down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
                        c.root(), 0, 0, 0);
    c.sync(x11::deadlineIn(2));
  };
  auto moveTo = [&](TPoint p) {
    const auto x = static_cast<std::int16_t>(p.x);
    const auto y = static_cast<std::int16_t>(p.y);
    if (GetParam() == Motion::xdotool) {
      ASSERT_EQ(runToEnd({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}), 0);
    } else {
      xcb_test_fake_input(c.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.root(), x, y, 0);
      c.sync(x11::deadlineIn(2));
    }
  };
  // In steps, each given a moment, as a hand moves.
  auto glide = [&](TPoint from, TPoint to) {
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      waitUntil(
          *desktop, [] { return false; }, 0.04);
    }
  };
  auto previewShown = [&] { return overlaysOfSize(c, width, height) == 1; };

  const TPoint grip{1300, 500};
  const TPoint midway{900, 500};
  const TPoint over{zones[0].x + 300, zones[0].y + 500};
  moveTo(grip);
  key("LALT", true);
  button(true);
  glide(grip, midway);
  EXPECT_FALSE(previewShown()) << "no zones without the zone key";
  key("LCTL", true);
  glide(midway, over);
  EXPECT_TRUE(waitUntil(*desktop, previewShown)) << "the zone preview covers the screen";
  if (GetParam() == Motion::xdotool) x11::testing::saveScreenshot("program_drag_zone_preview.png");

  button(false);
  key("LCTL", false);
  key("LALT", false);
  EXPECT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[0]; }))
      << window->frame()->description();
  EXPECT_TRUE(waitUntil(*desktop, [&] { return overlaysOfSize(c, width, height) == 0; }));
  if (GetParam() == Motion::xdotool) x11::testing::saveScreenshot("program_drag_snapped.png");

  program.signal(SIGTERM);
  EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
  // Synthetic key presses make openbox reload its keyboard: the next test finds it in place.
  // (Not every window manager answers the question this waits for.)
  x11::testing::syncWithWindowManager(*desktop);
}

INSTANTIATE_TEST_SUITE_P(Hands, X11TavorinDragProgramTest,
                         ::testing::Values(Motion::xtest, Motion::xdotool), motionName);

}  // namespace
}  // namespace tavorin
