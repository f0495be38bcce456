#pragma once

// What the desktop tests of the real tray program share: a private home for it, and the window of
// a test client.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "tiling/kit/ax_window.hpp"
#include "x11_test_support.hpp"

namespace tavorin::x11::testing {

// Configuration, data and runtime folders of the program's own, removed at the end; the
// environment that points the program at them. Unless it is to be a first launch, the welcome
// window (which would take the focus from the windows a test moves) is marked as shown.
class ProgramHome {
 public:
  explicit ProgramHome(bool firstLaunch = false) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavorin-program-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    std::filesystem::create_directories(path / "runtime");
    std::filesystem::permissions(path / "runtime", std::filesystem::perms::owner_all);
    if (!firstLaunch) {
      std::filesystem::create_directories(path / "config/tavorin");
      std::ofstream(path / "config/tavorin/org.tavorin.Tavorin.json")
          << R"({"tavorin.onboardingDone": true})";
    }
  }
  ~ProgramHome() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

  std::map<std::string, std::string> environment() const {
    return {{"XDG_CONFIG_HOME", (path / "config").string()},
            {"XDG_DATA_HOME", (path / "data").string()},
            {"XDG_RUNTIME_DIR", (path / "runtime").string()},
            {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}};
  }

  std::filesystem::path path;
};

// Saves a picture of the whole screen as `name` in the screenshot folder of the build.
inline void saveScreenshot(const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(SCREENSHOT_DIR, ec);
  runToEnd({"import", "-window", "root", (std::filesystem::path(SCREENSHOT_DIR) / name).string()});
}

// The standard window of process `pid` once the window manager shows it; null when none shows.
inline std::shared_ptr<AXWindow> windowOfProcess(X11Desktop& desktop,
                                                 const std::shared_ptr<WindowServices>& services,
                                                 pid_t pid) {
  std::shared_ptr<AXWindow> window;
  waitUntil(desktop, [&] {
    for (auto& candidate : AXWindow::allStandardWindows(services)) {
      if (candidate->pid() == pid) window = candidate;
    }
    return window != nullptr;
  });
  return window;
}

}  // namespace tavorin::x11::testing
