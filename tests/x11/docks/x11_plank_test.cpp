#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "platform/file_io.hpp"
#include "platform/x11/docks/run_command.hpp"
#include "tests/apps/child_process.hpp"
#include "x11_test_support.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using x11::X11Desktop;
using x11::testing::TestClient;
using x11::testing::waitUntil;

constexpr const char* hideModeKey = "/net/launchpad/plank/docks/dock1/hide-mode";

// plank on a D-Bus session of its own (its settings go through dconf), with the user's
// "hide-mode" never set: plank's default mode already hides it now and then.
class X11PlankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    for (const char* program : {"/usr/bin/plank", "/usr/bin/dbus-daemon", "/usr/bin/dconf"}) {
      if (::access(program, X_OK) != 0) {
        GTEST_SKIP() << program << " is not installed (scripts/install-deps)";
      }
    }
    std::string pattern = (fs::temp_directory_path() / "tavorin-plank-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    // The bus, the dconf service it starts and every program here share these folders (dconf
    // tells its readers of a change through a file in the runtime folder).
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) savedRuntime = runtime;
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    auto bus = x11::runCommand(
        {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
    ASSERT_TRUE(bus && bus->exitStatus == 0);
    std::istringstream lines(bus->output);
    std::string address;
    lines >> address >> busPid;
    ASSERT_FALSE(address.empty());
    ASSERT_GT(busPid, 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    plank = std::make_unique<testing::ChildProcess>("/usr/bin/plank", std::vector<std::string>{},
                                                    std::map<std::string, std::string>{});
    ASSERT_TRUE(waitUntil(
        *desktop, [&] { return dock().has_value(); }, 15.0))
        << "plank showed no dock";
  }
  void TearDown() override {
    plank.reset();
    if (busPid > 0) ::kill(busPid, SIGTERM);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (savedRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    if (!home.empty()) fs::remove_all(home);
  }

  std::optional<Rect> dock() {
    for (const auto& client : desktop->windowList().clients()) {
      if (client.className == "Plank" && client.onScreen) return client.frame;
    }
    return std::nullopt;
  }
  // The user's own value as dconf holds it; empty when never set.
  std::string hideMode() {
    auto result = x11::runCommand({"dconf", "read", hideModeKey});
    if (!result) return "(unreadable)";
    std::string text = result->output;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
      text.pop_back();
    return text;
  }

  std::unique_ptr<X11Desktop> desktop;
  fs::path home;
  pid_t busPid = 0;
  std::optional<std::string> savedRuntime;
  std::unique_ptr<testing::ChildProcess> plank;
};

TEST_F(X11PlankTest, PlankIsSwitchedThroughItsSettingsAndItsNeverSetHideModeIsResetAtQuit) {
  EXPECT_EQ(hideMode(), "");
  testing::ChildProcess program(TAVORIN_PROGRAM, {},
                                {{"XDG_RUNTIME_DIR", (home / "runtime").string()},
                                 {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}},
                                (home / "tavorin.log").string());
  ASSERT_TRUE(program.started());
  // plank's own mode hides it, so the feature starts by showing it.
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return hideMode() == "'none'"; }, 15.0))
      << hideMode();

  const Rect frame = *dock();
  auto client = TestClient::start({"--at=" + std::to_string(int(frame.x) - 100) + "," +
                                       std::to_string(int(frame.y) - 200) + ",400,240",
                                   "Touch"});
  ASSERT_TRUE(client);
  // Hiding again is the user's own mode again: reset, not written.
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return hideMode().empty(); }, 10.0))
      << hideMode();
  client.reset();
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return hideMode() == "'none'"; }, 10.0))
      << hideMode();

  program.signal(SIGTERM);
  EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return hideMode().empty(); }, 10.0))
      << readFile(home / "tavorin.log").value_or("")
      << readFile(home / "data/Tavorin/SmartDock/dock-settings.json").value_or("(no saved values)")
      << readFile(home / "config/tavorin/org.tavorin.Tavorin.json").value_or("");
}

}  // namespace
}  // namespace tavorin
