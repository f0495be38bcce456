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

}  // namespace
}  // namespace tavorin
