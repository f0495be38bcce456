#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_io.hpp"
#include "platform/x11/docks/run_command.hpp"
#include "tests/apps/child_process.hpp"
#include "x11_test_support.hpp"

namespace tavorin::testing {

// A desktop panel program and the tray program on the private desktop, in a session of their
// own: a home, configuration, data and runtime folders and a D-Bus session bus (which starts
// xfconfd and dconf on demand) that the test, the panel and the program all share. Every
// variable the session changes is put back afterwards.
class PanelSessionTest : public ::testing::Test {
 protected:
  // Skips the test unless the display and every one of `programs` are there.
  void startSession(const std::vector<std::string>& programs) {
    if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    for (const std::string& program : programs) {
      if (::access(program.c_str(), X_OK) != 0) {
        GTEST_SKIP() << program << " is not installed (scripts/install-deps)";
      }
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavorin-panel-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setVariable("HOME", home.string());
    setVariable("XDG_RUNTIME_DIR", (home / "runtime").string());
    setVariable("XDG_CONFIG_HOME", (home / "config").string());
    setVariable("XDG_DATA_HOME", (home / "data").string());
    setVariable("XDG_CACHE_HOME", (home / "cache").string());
    auto bus = x11::runCommand(
        {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
    ASSERT_TRUE(bus && bus->exitStatus == 0);
    std::istringstream lines(bus->output);
    std::string address;
    lines >> address >> busPid;
    ASSERT_FALSE(address.empty());
    ASSERT_GT(busPid, 0);
    setVariable("DBUS_SESSION_BUS_ADDRESS", address);
    desktop = x11::X11Desktop::open();
    ASSERT_TRUE(desktop);
  }

  void TearDown() override {
    if (program) {
      program->signal(SIGTERM);
      program->waitForExit(std::chrono::seconds(10));
      program.reset();
    }
    if (panel) {
      panel->signal(SIGTERM);
      panel->waitForExit(std::chrono::seconds(5));
      panel.reset();
    }
    if (busPid > 0) ::kill(busPid, SIGTERM);
    for (const auto& [name, value] : savedVariables) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    // The panel's helpers (xfconfd, dconf, a restarted lxpanel) may still write there a moment.
    for (int attempt = 0; !home.empty() && attempt < 20; ++attempt) {
      std::error_code error;
      std::filesystem::remove_all(home, error);
      if (!error) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  void startPanel(const std::string& path, std::vector<std::string> arguments = {}) {
    panel = std::make_unique<ChildProcess>(path, std::move(arguments),
                                           std::map<std::string, std::string>{},
                                           (home / "panel.log").string());
    ASSERT_TRUE(panel->started());
  }

  void startProgram() {
    program = std::make_unique<ChildProcess>(
        TAVORIN_PROGRAM, std::vector<std::string>{},
        std::map<std::string, std::string>{{"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}},
        (home / "tavorin.log").string());
    ASSERT_TRUE(program->started());
  }

  // Quits the program as the session does; answers its exit status.
  std::optional<int> quitProgram() {
    program->signal(SIGTERM);
    auto status = program->waitForExit(std::chrono::seconds(20));
    program.reset();
    return status;
  }

  std::string programLog() const { return readFile(home / "tavorin.log").value_or(""); }

  // The panel window of WM_CLASS class `className` on screen whose frame `matches`.
  template <typename Matches>
  std::optional<Rect> panelWindow(const std::string& className, Matches matches) {
    for (const auto& client : desktop->windowList().clients()) {
      if (client.className == className && client.onScreen && matches(client.frame)) {
        return client.frame;
      }
    }
    return std::nullopt;
  }

  // A test window whose lower 60 points lie on a panel whose top edge is at `panelTop`.
  std::unique_ptr<x11::testing::TestClient> touchingWindow(double panelTop) {
    return x11::testing::TestClient::start(
        {"--at=700," + std::to_string(static_cast<int>(panelTop) + 60 - 300) + ",600,300",
         "Touch"});
  }

  // Text of a command's output without its trailing line end; "(failed)" when it did not run.
  static std::string output(const std::vector<std::string>& command) {
    auto result = x11::runCommand(command);
    if (!result) return "(failed)";
    std::string text = result->output;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
      text.pop_back();
    return text;
  }

  std::unique_ptr<x11::X11Desktop> desktop;
  std::filesystem::path home;
  std::unique_ptr<ChildProcess> panel;
  std::unique_ptr<ChildProcess> program;

 private:
  void setVariable(const std::string& name, const std::string& value) {
    if (!savedVariables.count(name)) {
      const char* old = std::getenv(name.c_str());
      savedVariables[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  pid_t busPid = 0;
  std::map<std::string, std::optional<std::string>> savedVariables;
};

}  // namespace tavorin::testing
