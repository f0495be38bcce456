#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/file_io.hpp"
#include "tests/apps/child_process.hpp"
#include "x11_test_support.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using x11::X11Desktop;
using x11::testing::TestClient;
using x11::testing::waitUntil;

// The user's own tint2rc: a bottom panel that never set "autohide", with a comment, odd spacing
// and a last line without its line end, all of which must come back as they were.
constexpr std::string_view userTint2rc =
    "# my panel\r\n"
    "panel_items = T\n"
    "panel_position = bottom center horizontal\n"
    "panel_size   = 100% 40\n"
    "strut_policy = follow_size\n"
    "autohide_show_timeout = 0.1\n"
    "autohide_hide_timeout = 0.1\n"
    "autohide_height = 2";

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin";
  std::size_t begin = 0;
  while (begin <= folders.size()) {
    std::size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    if (::access((fs::path(folders.substr(begin, end - begin)) / program).c_str(), X_OK) == 0) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

class X11SmartDockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    if (!onPath("tint2")) GTEST_SKIP() << "tint2 is not installed (scripts/install-deps)";
    desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    std::string pattern = (fs::temp_directory_path() / "tavorin-smartdock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    tint2rc = home / "tint2rc";
    ASSERT_TRUE(writeFileAtomically(tint2rc, userTint2rc));
  }
  void startTint2() {
    tint2 = std::make_unique<testing::ChildProcess>("/usr/bin/tint2",
                                                    std::vector<std::string>{"-c", tint2rc},
                                                    std::map<std::string, std::string>{});
    ASSERT_TRUE(waitUntil(
        *desktop, [&] { return panel().has_value(); }, 10.0))
        << "tint2 showed no panel";
    shownHeight = panel()->height;
  }
  void TearDown() override {
    tint2.reset();
    if (!home.empty()) fs::remove_all(home);
  }

  // tint2's panel window, once it shows.
  std::optional<Rect> panel() {
    for (const auto& client : desktop->windowList().clients()) {
      if (client.className == "Tint2" && client.onScreen) return client.frame;
    }
    return std::nullopt;
  }
  bool panelHidden() {
    const auto frame = panel();
    return frame && frame->height < shownHeight;
  }
  bool panelShown() {
    const auto frame = panel();
    return frame && frame->height == shownHeight;
  }

  std::unique_ptr<testing::ChildProcess> startTavorin() {
    auto program = std::make_unique<testing::ChildProcess>(
        TAVORIN_PROGRAM, std::vector<std::string>{},
        std::map<std::string, std::string>{{"XDG_CONFIG_HOME", (home / "config").string()},
                                           {"XDG_DATA_HOME", (home / "data").string()},
                                           {"XDG_RUNTIME_DIR", (home / "runtime").string()},
                                           {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}},
        (home / "tavorin.log").string());
    EXPECT_TRUE(program->started());
    return program;
  }

  void moveTo(xcb_window_t window, int y) {
    const std::uint32_t values[] = {300, static_cast<std::uint32_t>(y)};
    xcb_configure_window(desktop->connection().xcb(), window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    desktop->connection().flush();
  }

  std::string file() { return readFile(tint2rc).value_or("(missing)"); }

  std::unique_ptr<X11Desktop> desktop;
  fs::path home;
  fs::path tint2rc;
  std::unique_ptr<testing::ChildProcess> tint2;
  double shownHeight = 0;
};

TEST_F(X11SmartDockTest, Tint2HidesWhileAWindowTouchesItAndQuittingLeavesTheUsersFileAsItWas) {
  ASSERT_NO_FATAL_FAILURE(startTint2());
  const Rect shown = *panel();
  auto program = startTavorin();
  // 60 points of the window lie on the panel.
  const int touching = static_cast<int>(shown.y) + 60 - 300;
  auto client = TestClient::start({"--at=300," + std::to_string(touching) + ",600,300", "Touch"});
  ASSERT_TRUE(client);
  const xcb_window_t window = client->window("Touch");

  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelHidden(); }, 10.0))
      << "tint2 did not hide";
  EXPECT_NE(file().find("autohide = 1"), std::string::npos) << file();

  moveTo(window, 100);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelShown(); }, 10.0))
      << "tint2 did not show";
  // Shown again is the user's own setting again: their file as it was.
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return file() == userTint2rc; }, 5.0))
      << file();

  moveTo(window, touching);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelHidden(); }, 10.0));
  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(std::chrono::seconds(20)), 0);
  EXPECT_EQ(file(), userTint2rc);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelShown(); }, 10.0));
}

TEST_F(X11SmartDockTest, AfterACrashWhileTint2HidesTheNextStartGivesTheUsersFileBack) {
  ASSERT_NO_FATAL_FAILURE(startTint2());
  const Rect shown = *panel();
  auto client = TestClient::start(
      {"--at=300," + std::to_string(static_cast<int>(shown.y) + 60 - 300) + ",600,300", "Touch"});
  ASSERT_TRUE(client);
  {
    auto program = startTavorin();
    ASSERT_TRUE(waitUntil(
        *desktop, [&] { return panelHidden(); }, 10.0));
    program->signal(SIGKILL);
    program->waitForExit(std::chrono::seconds(5));
  }
  ASSERT_NE(file(), userTint2rc);

  // The next start puts the user's file back before anything else; the window still touches the
  // panel, so the running feature then hides it again, and quitting gives the file back.
  auto program = startTavorin();
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return file() == userTint2rc; }, 10.0))
      << file();
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelShown(); }, 10.0));
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelHidden(); }, 10.0));
  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(std::chrono::seconds(20)), 0)
      << readFile(home / "tavorin.log").value_or("");
  EXPECT_EQ(file(), userTint2rc);
  EXPECT_FALSE(fs::exists(home / "data" / "Tavorin" / "SmartDock" / "dock-settings.json"))
      << readFile(home / "data" / "Tavorin" / "SmartDock" / "dock-settings.json").value_or("");
}

TEST_F(X11SmartDockTest, APanelStartedAfterTheProgramIsTakenUpFromTheWindowManagersClientList) {
  auto program = startTavorin();
  // The program has found no panel and waits for one.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(program->running()) << readFile(home / "tavorin.log").value_or("");
  ASSERT_NO_FATAL_FAILURE(startTint2());
  const Rect shown = *panel();
  auto client = TestClient::start(
      {"--at=300," + std::to_string(static_cast<int>(shown.y) + 60 - 300) + ",600,300", "Touch"});
  ASSERT_TRUE(client);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return panelHidden(); }, 10.0))
      << "tint2 did not hide" << readFile(home / "tavorin.log").value_or("");
  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(std::chrono::seconds(20)), 0);
  EXPECT_EQ(file(), userTint2rc);
}

}  // namespace
}  // namespace tavorin
