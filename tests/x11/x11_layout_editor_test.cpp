#include <gtest/gtest.h>
#include <xcb/xtest.h>

#include <filesystem>

#include "tests/apps/child_process.hpp"
#include "tiling/core/template_store.hpp"
#include "tiling/kit/ax_window.hpp"
#include "tiling/kit/screen_geometry.hpp"
#include "x11_program_support.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using x11::X11Desktop;
using x11::testing::TestClient;
using x11::testing::waitUntil;

// Whether a window of the program covers the whole root window (the open editor).
bool editorShown(x11::Connection& c, int width, int height) {
  auto tree = c.reply<xcb_query_tree_reply_t>(xcb_query_tree(c.xcb(), c.root()).sequence,
                                              x11::deadlineIn(2));
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    auto attributes = c.reply<xcb_get_window_attributes_reply_t>(
        xcb_get_window_attributes(c.xcb(), children[i]).sequence, x11::deadlineIn(2));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->override_redirect == 0) {
      continue;
    }
    auto geometry = c.reply<xcb_get_geometry_reply_t>(
        xcb_get_geometry(c.xcb(), children[i]).sequence, x11::deadlineIn(2));
    if (geometry && geometry->width == width && geometry->height == height) return true;
  }
  return false;
}

// A layout drawn in the running program's editor is saved into the state file and used: the
// arrange command puts the window into one of its zones.
TEST(X11LayoutEditorTest, ALayoutDrawnAndSavedInTheEditorIsStoredAndArrangesWindows) {
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);
  x11::Connection& c = desktop->connection();

  const x11::testing::ProgramHome programHome;
  const fs::path& home = programHome.path;

  auto client = TestClient::start({"--at=700,150,500,400", "Arrange me"});
  ASSERT_TRUE(client);
  auto services = WindowServices::create(desktop->accessibility(), desktop->accessibility());
  const auto window = x11::testing::windowOfProcess(*desktop, services, client->pid());
  ASSERT_TRUE(window);
  ScreenGeometry geometry(desktop->screens());
  const auto screen = geometry.screen(*window->frame());
  ASSERT_TRUE(screen);
  const int width = static_cast<int>(screen->frame.width);
  const int height = static_cast<int>(screen->frame.height);
  auto fake = [&](std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0) {
    xcb_test_fake_input(c.xcb(), type, detail, XCB_CURRENT_TIME, c.root(),
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    c.sync(x11::deadlineIn(2));
  };
  fake(XCB_MOTION_NOTIFY, 0, width / 2, height / 2);

  {
    testing::ChildProcess program(TAVORIN_PROGRAM, {}, programHome.environment());
    ASSERT_TRUE(program.started());
    // The program grabs its keys once it has started: press until the editor shows.
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
      x11::testing::pressChord(*desktop, {"LCTL", "LALT", "AB06"});  // N
      shown = waitUntil(
          *desktop, [&] { return editorShown(c, width, height); }, 1.0);
    }
    ASSERT_TRUE(shown) << "Control+Option+N opens the editor";
    // The desktop shows through the dimmed sheet with or without a compositor: the white window
    // of the client, away from the zone's number, is tinted by the zone but not black.
    const auto bright = [&] {
      const auto pixel = x11::testing::rootPixel(c, 800, 300);
      if (!pixel) return false;
      const auto [red, green, blue] = *pixel;
      return red > 50 && green > 50 && red < 230 && blue > red + 10;
    };
    if (!x11::testing::compositorRuns(c)) {
      EXPECT_TRUE(waitUntil(*desktop, bright)) << "without a compositor";
      x11::testing::saveScreenshot("layout_editor_without_compositor.png");
      if (auto compositor = x11::testing::Background::start({"xcompmgr"})) {
        ASSERT_TRUE(waitUntil(*desktop, [&] { return x11::testing::compositorRuns(c); }));
        EXPECT_TRUE(waitUntil(*desktop, bright)) << "with a compositor";
        x11::testing::saveScreenshot("layout_editor_with_compositor.png");
        compositor->stop();
        ASSERT_TRUE(waitUntil(*desktop, [&] { return !x11::testing::compositorRuns(c); }));
        // The editor takes a new picture of the desktop without itself in it.
        waitUntil(
            *desktop, [] { return false; }, 0.5);
        EXPECT_TRUE(waitUntil(*desktop, bright)) << "after the compositor stopped";
        EXPECT_TRUE(editorShown(c, width, height));
      }
    }
    // A click at a quarter of the width splits the one zone; Return saves.
    const TRect area = geometry.zoneArea(*screen);
    fake(XCB_MOTION_NOTIFY, 0, static_cast<int>(area.x + area.width * 0.25),
         static_cast<int>(area.midY()));
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    // The editor asks the window manager for the keyboard focus as it shows; a key pressed
    // before the window manager gave it goes elsewhere, as it would for a user.
    bool closed = false;
    for (int attempt = 0; attempt < 5 && !closed; ++attempt) {
      x11::testing::pressChord(*desktop, {"RTRN"});
      closed = waitUntil(
          *desktop, [&] { return !editorShown(c, width, height); }, 1.0);
    }
    ASSERT_TRUE(closed) << "saving closes the editor";

    TemplateStore stored(home / "data" / "Tavorin" / "Tiling" / "state.json");
    const LayoutTemplate drawn = stored.templateForScreen(ScreenGeometry::tilingKey(*screen));
    ASSERT_EQ(drawn.root.zoneCount(), 2) << drawn.name;
    EXPECT_NEAR(drawn.root.ratio, 0.25, 0.01);

    // Arranging puts the window into a zone of the drawn layout.
    desktop->accessibility().performAction(window->element(), ax::raiseAction);
    const auto zones = drawn.frames(area, 8);
    bool arranged = false;
    for (int attempt = 0; attempt < 5 && !arranged; ++attempt) {
      x11::testing::pressChord(*desktop, {"LCTL", "LALT", "AC01"});  // A
      arranged = waitUntil(
          *desktop, [&] { return window->frame() == zones[0] || window->frame() == zones[1]; },
          1.0);
    }
    EXPECT_TRUE(arranged) << window->frame()->description();

    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
  }
}

}  // namespace
}  // namespace tavorin
