#include <gtest/gtest.h>
#include <stdlib.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <filesystem>

#include "platform/sim/sim_desktop.hpp"
#include "platform/x11/qt/qt_desktop.hpp"
#include "tiling/kit/tiling_manager.hpp"
#include "tiling/kit/window_suggestions.hpp"
#include "x11_qt_support.hpp"
#include "x11_test_support.hpp"

namespace tavorin {
namespace {

using x11::Connection;
using x11::X11Desktop;
using x11::testing::overlaysOfSize;
using x11::testing::TestClient;
using x11::testing::waitUntil;

using x11::testing::displayApplication;

// A person's hands on the test display, through the XTest extension of a connection of its own.
class Hands {
 public:
  explicit Hands(X11Desktop& desktop) : desktop_(desktop) {}

  void key(std::string_view name, bool down) {
    auto keycode = desktop_.keyboard().keycode(name);
    ASSERT_TRUE(keycode) << name;
    fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, static_cast<std::uint8_t>(*keycode));
  }
  void button(bool down) { fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1); }
  void moveTo(TPoint p) {
    fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y));
  }
  // Moves in steps, giving `pause` a moment after each so that everyone sees every position.
  void glide(TPoint from, TPoint to, int steps, const std::function<void()>& pause) {
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      pause();
    }
  }

 private:
  void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0) {
    Connection& c = desktop_.connection();
    xcb_test_fake_input(c.xcb(), type, detail, XCB_CURRENT_TIME, c.root(), x, y, 0);
    c.sync(x11::deadlineIn(2));
  }
  X11Desktop& desktop_;
};

// The test client's window of that title, raised and focused, as `services` see it.
std::shared_ptr<AXWindow> raised(X11Desktop& desktop,
                                 const std::shared_ptr<WindowServices>& services,
                                 const TestClient& client, const std::string& title,
                                 const std::function<void()>& pump = {}) {
  std::shared_ptr<AXWindow> found;
  waitUntil(desktop, [&] {
    if (pump) pump();
    for (auto& window : AXWindow::allStandardWindows(services)) {
      if (window->pid() == client.pid() && window->title() == title) found = window;
    }
    return found != nullptr;
  });
  if (!found) return nullptr;
  desktop.accessibility().performAction(found->element(), ax::raiseAction);
  const bool focused = waitUntil(desktop, [&] {
    if (pump) pump();
    auto now = AXWindow::focused(services);
    return now && *now == *found;
  });
  return focused ? found : nullptr;
}

// The zones of the two-column layout on the screen that shows most of `frame`.
std::vector<TRect> halves(X11Desktop& desktop, const TRect& frame) {
  ScreenGeometry geometry(desktop.screens());
  auto screen = geometry.screen(frame);
  if (!screen) return {};
  return LayoutTemplate::defaults()[0].frames(geometry.zoneArea(*screen), 8);
}

// Snapping by dragging on the real desktop: windows, screens and the mouse and keyboard come
// from the X server, time and the overlays from the simulated desktop, so the test decides when
// the release's delayed snap runs. Openbox moves a window dragged with Alt held.
class X11DragSnapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(desktop->eventMonitors().isAvailable());
    desktop->installInto(sim.platform());
    manager = TilingManager::create(sim.platform(), std::make_unique<TemplateStore>());
  }
  void TearDown() override {
    manager.reset();
    if (desktop) {
      EXPECT_TRUE(x11::testing::syncWithWindowManager(*desktop));
    }
  }

  sim::SimDesktop sim;
  std::unique_ptr<X11Desktop> desktop;
  std::shared_ptr<TilingManager> manager;
};

TEST_F(X11DragSnapTest, DraggingWithTheZoneKeyHeldSnapsTheWindowIntoTheZoneUnderThePointer) {
  // Alt is the key that shows zones here, so the window manager's Alt drag holds it throughout.
  manager->store().updateSettings([](TilingSettings& s) {
    s.dragModifier = DragModifier::option;
    s.spanModifier = DragModifier::command;
  });
  auto client = TestClient::start({"--at=200,200,500,400", "Drag me"});
  ASSERT_TRUE(client);
  auto window = raised(*desktop, manager->windowServices(), *client, "Drag me");
  ASSERT_TRUE(window);
  const auto zones = halves(*desktop, *window->frame());
  ASSERT_EQ(zones.size(), 2u);
  manager->start(false);
  ASSERT_EQ(manager->dragSnap().monitorCount(), 4u);

  auto input = X11Desktop::open();
  ASSERT_TRUE(input);
  Hands hands(*input);
  auto pause = [&] {
    waitUntil(
        *desktop, [] { return false; }, 0.03);
  };
  const TPoint grip{450, 400};
  hands.moveTo(grip);
  hands.key("LALT", true);
  hands.button(true);
  const TPoint over{zones[1].x + 300, zones[1].y + 400};
  hands.glide(grip, over, 16, pause);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return manager->dragSnap().target() == zones[1]; }))
      << "moving: " << manager->dragSnap().isWindowMoving();
  const auto* preview = manager->dragSnap().preview(manager->dragSnap().targetScreen()->displayID);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->view().highlighted, std::set<int>{1});

  hands.button(false);
  hands.key("LALT", false);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return !manager->dragSnap().isWindowMoving(); }));
  EXPECT_FALSE(preview->isVisible());
  // The window manager ends its move before the snap comes.
  ASSERT_TRUE(x11::testing::syncWithWindowManager(*desktop));
  EXPECT_NE(window->frame(), zones[1]);
  sim.advance(DragSnapController::snapDelay);
  EXPECT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[1]; }))
      << window->frame()->description();
}

// Keeps what the suggestions panel was asked to show; the test presses its buttons.
struct OfferedPanel final : SuggestionsPanel {
  explicit OfferedPanel(std::vector<SuggestionItem>* items, std::function<void(std::size_t)>* pick)
      : items_(items), pick_(pick) {}
  void show(const TRect&, const std::vector<SuggestionItem>& items,
            std::function<void(std::size_t)> pick, std::function<void()>,
            std::function<void()>) override {
    *items_ = items;
    *pick_ = std::move(pick);
  }
  void hide() override { items_->clear(); }
  std::vector<SuggestionItem>* items_;
  std::function<void(std::size_t)>* pick_;
};

TEST_F(X11DragSnapTest, AfterADragSnapTheOtherWindowIsOfferedForTheEmptyZoneAndMovesThere) {
  manager->store().updateSettings([](TilingSettings& s) {
    s.dragModifier = DragModifier::option;
    s.spanModifier = DragModifier::command;
  });
  std::vector<SuggestionItem> offered;
  std::function<void(std::size_t)> pick;
  // "Other" straddles the middle of the screen: it lies in neither half.
  manager->setWindowSuggestions(WindowSuggestions::create(
      sim.platform(), manager->windowServices(), [this] { return manager->store().settings(); },
      [&] { return std::make_unique<OfferedPanel>(&offered, &pick); }));
  auto client =
      TestClient::start({"--at=200,200,500,400", "Drag me", "--at=760,300,400,400", "Other"});
  ASSERT_TRUE(client);
  auto other = raised(*desktop, manager->windowServices(), *client, "Other");
  ASSERT_TRUE(other);
  auto window = raised(*desktop, manager->windowServices(), *client, "Drag me");
  ASSERT_TRUE(window);
  const auto zones = halves(*desktop, *window->frame());
  ASSERT_EQ(zones.size(), 2u);
  manager->start(false);

  auto input = X11Desktop::open();
  ASSERT_TRUE(input);
  Hands hands(*input);
  auto pause = [&] {
    waitUntil(
        *desktop, [] { return false; }, 0.03);
  };
  const TPoint grip{450, 400};
  hands.moveTo(grip);
  hands.key("LALT", true);
  hands.button(true);
  const TPoint over{zones[1].x + 300, zones[1].y + 400};
  hands.glide(grip, over, 16, pause);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return manager->dragSnap().target() == zones[1]; }));
  hands.button(false);
  hands.key("LALT", false);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return !manager->dragSnap().isWindowMoving(); }));
  ASSERT_TRUE(x11::testing::syncWithWindowManager(*desktop));
  sim.advance(DragSnapController::snapDelay);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[1]; }));
  ASSERT_EQ(offered.size(), 1u) << "the other window, for the empty left zone";
  EXPECT_EQ(offered[0].pid, client->pid());
  EXPECT_NE(offered[0].title.find("Other"), std::string::npos) << offered[0].title;
  pick(0);
  EXPECT_TRUE(waitUntil(*desktop, [&] { return other->frame() == zones[0]; }))
      << other->frame()->description();
  EXPECT_TRUE(offered.empty());
}

TEST_F(X11DragSnapTest, AWindowDraggedOutOfItsZoneKeepsItsOldSizeAfterTheWindowManagersMove) {
  // Alt moves windows in the window manager and shows no zones here.
  manager->store().updateSettings([](TilingSettings& s) {
    s.dragModifier = DragModifier::command;
    s.restoreSizeOnUnsnap = true;
  });
  auto client = TestClient::start({"--at=200,200,500,400", "Unsnap me"});
  ASSERT_TRUE(client);
  auto window = raised(*desktop, manager->windowServices(), *client, "Unsnap me");
  ASSERT_TRUE(window);
  const auto before = window->frame();
  ASSERT_TRUE(before);
  const auto zones = halves(*desktop, *before);
  ASSERT_EQ(zones.size(), 2u);
  window->setFrame(zones[0]);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[0]; }));
  manager->start(false);

  auto input = X11Desktop::open();
  ASSERT_TRUE(input);
  Hands hands(*input);
  auto pause = [&] {
    waitUntil(
        *desktop, [] { return false; }, 0.03);
  };
  const TPoint grip{zones[0].x + zones[0].width / 4, zones[0].y + 40};
  hands.moveTo(grip);
  hands.key("LALT", true);
  hands.button(true);
  const TPoint out{grip.x + 500, grip.y + 200};
  hands.glide(grip, out, 16, pause);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return manager->dragSnap().isWindowMoving(); }));
  hands.button(false);
  hands.key("LALT", false);
  ASSERT_TRUE(waitUntil(*desktop, [&] { return !manager->dragSnap().isWindowMoving(); }));
  ASSERT_TRUE(x11::testing::syncWithWindowManager(*desktop));
  sim.advance(DragSnapController::snapDelay);
  const auto restored = [&] {
    const auto now = window->frame();
    return now && now->width == before->width && now->height == before->height;
  };
  EXPECT_TRUE(waitUntil(*desktop, restored)) << window->frame()->description();
  // It stays: the window manager has nothing left to put back.
  waitUntil(
      *desktop, [] { return false; }, 0.3);
  EXPECT_TRUE(restored()) << window->frame()->description();
  const auto now = window->frame();
  EXPECT_TRUE(now && now->contains(out)) << "under the pointer";
}

TEST(X11DragSnapProgramTest, TheZoneKeyPressedDuringADragShowsTheZonesOnScreenAndTheWindowSnaps) {
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  // The program's own preferences stay out of it.
  const auto home =
      std::filesystem::temp_directory_path() / ("tavorin-drag-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);

  // The real program's desktop: Qt overlays, the X server's monitors, real time.
  QApplication& app = displayApplication();
  static char name[] = "tavorin-x11-test";
  char* argv[] = {name, nullptr};
  auto program = std::make_unique<qt::QtDesktop>(app, 1, argv);
  ASSERT_NE(program->x11(), nullptr);
  auto manager = TilingManager::create(program->platform(), std::make_unique<TemplateStore>());
  // Control shows the zones (the default); spanning is on another key.
  manager->store().updateSettings(
      [](TilingSettings& s) { s.spanModifier = DragModifier::command; });
  manager->start(false);

  auto input = X11Desktop::open();
  ASSERT_TRUE(input);
  auto pump = [&] { app.processEvents(QEventLoop::AllEvents, 10); };
  auto spinUntil = [&](const std::function<bool()>& condition, double seconds = 5) {
    return waitUntil(
        *input,
        [&] {
          pump();
          return condition();
        },
        seconds);
  };
  auto services = WindowServices::create(input->accessibility(), input->accessibility());
  auto client = TestClient::start({"--at=1100,300,500,400", "Drag me too"});
  ASSERT_TRUE(client);
  auto window = raised(*input, services, *client, "Drag me too", pump);
  ASSERT_TRUE(window);
  const auto zones = halves(*input, *window->frame());
  ASSERT_EQ(zones.size(), 2u);
  const Screen screen = input->screens().screens().front();
  const int width = static_cast<int>(screen.frame.width);
  const int height = static_cast<int>(screen.frame.height);

  Hands hands(*input);
  auto pause = [&] { spinUntil([] { return false; }, 0.03); };
  const TPoint grip{1300, 500};
  const TPoint over{zones[0].x + 300, zones[0].y + 500};
  hands.moveTo(grip);
  hands.key("LALT", true);
  hands.button(true);
  hands.glide(grip, {900, 500}, 8, pause);
  EXPECT_TRUE(spinUntil([&] { return manager->dragSnap().isWindowMoving(); }));
  EXPECT_EQ(overlaysOfSize(input->connection(), width, height), 0u) << "no zones without the key";
  hands.key("LCTL", true);
  hands.glide({900, 500}, over, 8, pause);
  EXPECT_TRUE(spinUntil([&] { return overlaysOfSize(input->connection(), width, height) == 1; }))
      << "the zone preview covers the screen";
  EXPECT_EQ(manager->dragSnap().target(), zones[0]);

  hands.button(false);
  hands.key("LCTL", false);
  hands.key("LALT", false);
  EXPECT_TRUE(spinUntil([&] { return window->frame() == zones[0]; }))
      << window->frame()->description();
  EXPECT_TRUE(spinUntil([&] { return overlaysOfSize(input->connection(), width, height) == 0; }));

  manager->stop();
  manager.reset();
  program.reset();
  std::filesystem::remove_all(home);
  EXPECT_TRUE(x11::testing::syncWithWindowManager(*input));
}

}  // namespace
}  // namespace tavorin
