#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
using x11::testing::TestClient;
using x11::testing::waitUntil;

// The tray program as a user runs it: its Window Layout hot keys move another program's window.
TEST(X11TavorinProgramTest, WindowLayoutHotKeysOfTheRunningProgramMoveTheFocusedWindow) {
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);

  const x11::testing::ProgramHome home;

  auto client = TestClient::start({"--at=700,150,500,400", "Move me"});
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

  {
    testing::ChildProcess program(TAVORIN_PROGRAM, {}, home.environment());
    ASSERT_TRUE(program.started());
    // The program grabs its keys once it has started: press until the window moves.
    bool snapped = false;
    for (int attempt = 0; attempt < 20 && !snapped; ++attempt) {
      x11::testing::pressChord(*desktop, {"LCTL", "LALT", "RGHT"});
      snapped = waitUntil(
          *desktop, [&] { return window->frame() == zones[0]; }, 1.0);
    }
    EXPECT_TRUE(snapped) << "the window did not snap into the left half";
    x11::testing::pressChord(*desktop, {"LCTL", "LALT", "RGHT"});
    EXPECT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[1]; }))
        << window->frame()->description();

    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
  }
}

// The stuck modifier: the program's Ctrl+Alt hot key holds the keyboard until its own key goes
// up, and a person lets go of Alt and Control first. The next Control double tap must still read
// as Control alone and show the Pointer Locator.
TEST(X11TavorinProgramTest, AControlDoubleTapAfterACtrlAltHotKeyShowsThePointerLocator) {
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);
  const x11::testing::ProgramHome home;

  auto client = TestClient::start({"--at=700,150,500,400", "Move me"});
  ASSERT_TRUE(client);
  auto services = WindowServices::create(desktop->accessibility(), desktop->accessibility());
  const auto window = x11::testing::windowOfProcess(*desktop, services, client->pid());
  ASSERT_TRUE(window);
  desktop->accessibility().performAction(window->element(), ax::raiseAction);
  const auto before = window->frame();
  ASSERT_TRUE(before);

  Connection& c = desktop->connection();
  auto key = [&](std::string_view name, bool down) {
    auto keycode = desktop->keyboard().keycode(name);
    ASSERT_TRUE(keycode) << name;
    xcb_test_fake_input(c.xcb(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                        static_cast<std::uint8_t>(*keycode), XCB_CURRENT_TIME, c.root(), 0, 0, 0);
    c.sync(x11::deadlineIn(2));
  };
  // The ring panel: 2 · 90 + 16 points square with the default settings.
  constexpr int ring = 196;
  auto ringShown = [&] { return x11::testing::overlaysOfSize(c, ring, ring) == 1; };

  testing::ChildProcess program(TAVORIN_PROGRAM, {}, home.environment());
  ASSERT_TRUE(program.started());
  // The program grabs its keys once it has started: press until the window moves.
  bool moved = false;
  for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
    key("LCTL", true);
    key("LALT", true);
    key("LEFT", true);
    key("LALT", false);
    key("LCTL", false);
    key("LEFT", false);
    moved = waitUntil(
        *desktop, [&] { return window->frame() != before; }, 1.0);
  }
  ASSERT_TRUE(moved) << "Ctrl+Alt+Left did not move the window";
  EXPECT_FALSE(ringShown());

  xcb_test_fake_input(c.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.root(), 500, 400, 0);
  for (int tap = 0; tap < 2; ++tap) {
    key("LCTL", true);
    key("LCTL", false);
  }
  EXPECT_TRUE(waitUntil(*desktop, ringShown)) << "the Pointer Locator did not show";

  program.signal(SIGTERM);
  EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace tavorin
