#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/shape.h>

#include <QApplication>
#include <filesystem>
#include <optional>

#include "platform/x11/qt/overlay_shape.hpp"
#include "platform/x11/qt/qt_overlays.hpp"
#include "x11_qt_support.hpp"
#include "x11_test_support.hpp"

namespace tavorin::x11 {
namespace {

using testing::Background;

// The mapped override-redirect top-level window of that size.
xcb_window_t overlayOfSize(Connection& c, int width, int height) {
  auto tree =
      c.reply<xcb_query_tree_reply_t>(xcb_query_tree(c.xcb(), c.root()).sequence, deadlineIn(2));
  if (!tree) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    auto attributes = c.reply<xcb_get_window_attributes_reply_t>(
        xcb_get_window_attributes(c.xcb(), children[i]).sequence, deadlineIn(2));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->override_redirect == 0) {
      continue;
    }
    auto geometry = c.reply<xcb_get_geometry_reply_t>(
        xcb_get_geometry(c.xcb(), children[i]).sequence, deadlineIn(2));
    if (geometry && geometry->width == width && geometry->height == height) return children[i];
  }
  return 0;
}

// The window's bounding shape as rectangles, or nothing when it is not shaped.
std::optional<std::vector<xcb_rectangle_t>> boundingShape(Connection& c, xcb_window_t window) {
  auto extents = c.reply<xcb_shape_query_extents_reply_t>(
      xcb_shape_query_extents(c.xcb(), window).sequence, deadlineIn(2));
  if (!extents || extents->bounding_shaped == 0) return std::nullopt;
  auto rectangles = c.reply<xcb_shape_get_rectangles_reply_t>(
      xcb_shape_get_rectangles(c.xcb(), window, XCB_SHAPE_SK_BOUNDING).sequence, deadlineIn(2));
  if (!rectangles) return std::nullopt;
  const xcb_rectangle_t* first = xcb_shape_get_rectangles_rectangles(rectangles.get());
  return std::vector<xcb_rectangle_t>(
      first, first + xcb_shape_get_rectangles_rectangles_length(rectangles.get()));
}

bool covers(const std::vector<xcb_rectangle_t>& shape, int x, int y) {
  for (const auto& r : shape) {
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  }
  return false;
}

bool touches(const std::vector<xcb_rectangle_t>& shape, xcb_rectangle_t area) {
  for (const auto& r : shape) {
    if (r.x < area.x + area.width && area.x < r.x + r.width && r.y < area.y + area.height &&
        area.y < r.y + r.height) {
      return true;
    }
  }
  return false;
}

TEST(X11OverlayShapeTest, WithoutACompositorAnOverlayKeepsOnlyWhatItDrawsAndWithOneAllOfIt) {
  if (auto reason = testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  QApplication& app = testing::displayApplication();
  auto look = X11Desktop::open();
  ASSERT_TRUE(look);
  Connection& c = look->connection();
  if (qt::CompositorWatch::shared().isActive()) GTEST_SKIP() << "a compositor already runs";

  // Two zones as the zone preview draws them: the left one highlighted, the right one faint.
  const Color accent{0, 122.0 / 255, 1, 1};
  Drawing zones;
  const Rect left{20, 20, 170, 260};
  const Rect right{210, 20, 170, 260};
  zones.fill(Path().addRoundedRect(left, 10), accent.withAlpha(0.45));
  zones.stroke(Path().addRoundedRect(left, 10), accent, 4);
  zones.fill(Path().addRoundedRect(right, 10), accent.withAlpha(0.18));
  zones.stroke(Path().addRoundedRect(right, 10), accent.withAlpha(0.8), 2);
  zones.text({"2", right, 48, FontWeight::bold, Color::white(), TextAlignment::center, {}});
  // A label's dark background, nearly opaque.
  zones.fill(Path().addRect({40, 240, 60, 20}), Color::black().withAlpha(0.65));
  qt::QtOverlays overlays;
  auto panel = overlays.createPanel();
  panel->setIgnoresMouseEvents(true);
  const double screenHeight = look->screens().screens().front().frame.height;
  panel->setFrame({100, screenHeight - 100 - 300, 400, 300});  // top-left at (100, 100)
  panel->setContent(zones);
  panel->orderFront();

  xcb_window_t window = 0;
  std::optional<std::vector<xcb_rectangle_t>> shape;
  const auto settle = [&](const std::function<bool()>& done) {
    const Deadline deadline = deadlineIn(5);
    for (;;) {
      app.processEvents(QEventLoop::AllEvents, 20);
      window = overlayOfSize(c, 400, 300);
      shape = window != 0 ? boundingShape(c, window) : std::nullopt;
      if (done() || SteadyClock::now() >= deadline) return done();
    }
  };
  ASSERT_TRUE(settle([&] { return shape.has_value(); })) << "without a compositor it is shaped";
  EXPECT_NE(covers(*shape, 100, 150), covers(*shape, 100, 151))
      << "the highlighted zone's tint keeps every other row: the desktop shows between them";
  EXPECT_TRUE(covers(*shape, 70, 250) && covers(*shape, 70, 251)) << "the label, whole";
  EXPECT_TRUE(covers(*shape, 300, 21)) << "on the faint zone's outline";
  EXPECT_TRUE(touches(*shape, {275, 120, 40, 60})) << "its number";
  EXPECT_FALSE(covers(*shape, 250, 100)) << "inside the faint zone the desktop shows";
  EXPECT_FALSE(covers(*shape, 200, 150)) << "between the zones";
  EXPECT_FALSE(covers(*shape, 5, 5)) << "outside the zones";
  const auto folder = std::filesystem::path(SCREENSHOT_DIR);
  std::filesystem::create_directories(folder);
  std::system(("import -window root " + (folder / "overlay_without_compositor.png").string() +
               " 2>/dev/null")
                  .c_str());

  // A compositor starts: the whole panel shows, translucent; it stops: shaped again.
  auto compositor = Background::start({"xcompmgr"});
  if (!compositor) GTEST_SKIP() << "xcompmgr is not installed";
  EXPECT_TRUE(settle([&] { return window != 0 && !shape; }));
  EXPECT_TRUE(qt::CompositorWatch::shared().isActive());
  compositor->stop();
  EXPECT_TRUE(settle([&] { return shape.has_value(); }));
  EXPECT_FALSE(qt::CompositorWatch::shared().isActive());
  panel->orderOut();
  app.processEvents();
}

}  // namespace
}  // namespace tavorin::x11
