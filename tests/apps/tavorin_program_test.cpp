// The real program on the test desktop (Xvfb, openbox and the trayer system tray).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/apps/child_process.hpp"

// Xlib's macros (None, Bool, Status) must come after GoogleTest, which uses those names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include "tests/apps/window_tree.hpp"
// clang-format on

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;

// Polls `condition` until it holds or `timeout` passes.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return condition();
}

std::pair<std::string, std::string> windowClass(Display* display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return {};
  std::pair<std::string, std::string> result{hint.res_name ? hint.res_name : "",
                                             hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return result;
}

// The tray icon: a viewable window of class "Tavorin" inside the tray's window tree.
Window trayIconWindow(Display* display) {
  return testing::findInWindowTree(
      display, DefaultRootWindow(display),
      [&](Window window, bool insideTray) {
        return insideTray && windowClass(display, window).second == "Tavorin" &&
               testing::isViewable(display, window);
      },
      [&](Window window) { return windowClass(display, window).second == "trayer"; });
}

// The viewable window titled `title`; 0 when there is none.
Window viewableWindowNamed(Display* display, const std::string& title) {
  return testing::findInWindowTree(
      display, DefaultRootWindow(display),
      [&](Window window, bool) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
        const bool same = title == name;
        XFree(name);
        return same && testing::isViewable(display, window);
      },
      [](Window) { return false; });
}

// Windows of other programs come and go while the tree is walked; a vanished one is no error.
int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

int lastXError = 0;
int recordXError(Display*, XErrorEvent* error) {
  lastXError = error->error_code;
  return 0;
}

// Whether another client grabs Ctrl+Alt+`keysym` on the root window: grabbing it here fails.
bool heldByAnotherClient(Display* display, KeySym keysym) {
  const int keycode = XKeysymToKeycode(display, keysym);
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  lastXError = 0;
  XSetErrorHandler(recordXError);
  XGrabKey(display, keycode, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  const bool held = lastXError == BadAccess;
  if (!held) XUngrabKey(display, keycode, ControlMask | Mod1Mask, root);
  XSync(display, False);
  XSetErrorHandler(ignoreXErrors);
  return held;
}

class TavorinProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (run scripts/test)";
    XSetErrorHandler(ignoreXErrors);
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) GTEST_SKIP() << "the X server does not answer";
    std::string pattern = (fs::temp_directory_path() / "tavorin-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    fs::create_directories(home_ / "runtime");
    fs::permissions(home_ / "runtime", fs::perms::owner_all);
    environment_ = {{"XDG_CONFIG_HOME", (home_ / "config").string()},
                    {"XDG_DATA_HOME", (home_ / "data").string()},
                    {"XDG_RUNTIME_DIR", (home_ / "runtime").string()},
                    {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}};
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (!home_.empty()) fs::remove_all(home_);
  }

  std::unique_ptr<ChildProcess> start(std::vector<std::string> arguments = {},
                                      const std::string& output = "/dev/null") {
    return std::make_unique<ChildProcess>(TAVORIN_PROGRAM, std::move(arguments), environment_,
                                          output);
  }
  bool iconShown() { return trayIconWindow(display_) != 0; }
  std::optional<int> xdotool(std::vector<std::string> arguments) {
    return ChildProcess("/usr/bin/xdotool", std::move(arguments), environment_).waitForExit(10s);
  }
  // Opens the tray menu and walks it with `keys` (a menu opens with nothing selected; Up from
  // there selects the last line); true once a window titled `opens` shows.
  bool chooseFromTrayMenu(const std::vector<std::string>& keys, const std::string& opens) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const Window icon = trayIconWindow(display_);
      if (icon == 0) return false;
      int x = 0;
      int y = 0;
      Window child = 0;
      XTranslateCoordinates(display_, icon, DefaultRootWindow(display_), 4, 4, &x, &y, &child);
      xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
      for (const std::string& key : keys) {
        std::this_thread::sleep_for(500ms);
        xdotool({"key", key});
      }
      if (eventually([&] { return viewableWindowNamed(display_, opens) != 0; }, 5s)) return true;
      xdotool({"key", "Escape", "Escape", "Escape"});
    }
    return false;
  }
  // Types `text` into the window titled `title` and presses Return.
  void typeInto(const std::string& title, const std::string& text) {
    const Window window = viewableWindowNamed(display_, title);
    xdotool({"windowactivate", "--sync", std::to_string(window)});
    xdotool({"type", "--delay", "10", text});
    xdotool({"key", "Return"});
  }

  Display* display_ = nullptr;
  fs::path home_;
  std::map<std::string, std::string> environment_;
};

TEST_F(TavorinProgramTest, ShowsItsTrayIconHandsOverSecondStartsAndQuitsOnSigterm) {
  auto program = start({}, std::string(TEST_OUTPUT_DIR) + "/tavorin-output.txt");
  ASSERT_TRUE(program->started());
  ASSERT_TRUE(eventually([&] { return iconShown(); }, 20s)) << "no tray icon appeared";
  const std::string screenshot = std::string(TEST_OUTPUT_DIR) + "/tavorin-tray.png";
  ChildProcess capture("/usr/bin/import", {"-window", "root", screenshot}, {});
  EXPECT_EQ(capture.waitForExit(20s), 0);

  // First launch: the onboarding marker is written.
  EXPECT_TRUE(eventually(
      [&] {
        std::ifstream prefs(home_ / "config/tavorin/org.tavorin.Tavorin.json");
        std::string text((std::istreambuf_iterator<char>(prefs)), {});
        return text.find("\"tavorin.onboardingDone\": true") != std::string::npos;
      },
      10s));

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--open-settings"}}) {
    auto second = start(arguments);
    EXPECT_EQ(second->waitForExit(20s), 0) << "a second start must hand over and end";
    EXPECT_TRUE(program->running());
  }

  // A preference written by another process reaches the running program: the icon hides and
  // comes back.
  const fs::path prefs = home_ / "config/tavorin/org.tavorin.Tavorin.json";
  auto writePrefs = [&](const std::string& text) {
    const fs::path temporary = prefs.string() + ".new";
    std::ofstream(temporary) << text;
    fs::rename(temporary, prefs);
  };
  writePrefs(R"({"tavorin.onboardingDone": true, "tavorin.showMenuBarIcon": false})");
  EXPECT_TRUE(eventually([&] { return !iconShown(); }, 10s)) << "the icon did not hide";
  writePrefs(R"({"tavorin.onboardingDone": true, "tavorin.showMenuBarIcon": true})");
  EXPECT_TRUE(eventually([&] { return iconShown(); }, 10s)) << "the icon did not come back";

  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(20s), 0);
}

TEST_F(TavorinProgramTest, SettingsOpenOnASecondStartAndFromTheMenuAndClosingKeepsItRunning) {
  fs::create_directories(home_ / "config/tavorin");
  std::ofstream(home_ / "config/tavorin/org.tavorin.Tavorin.json")
      << R"({"tavorin.onboardingDone": true})";
  environment_["LC_ALL"] = "C";
  auto program = start();
  ASSERT_TRUE(program->started());
  ASSERT_TRUE(eventually([&] { return iconShown(); }, 20s)) << "no tray icon appeared";
  auto settingsWindow = [&] { return viewableWindowNamed(display_, "Tavorin Settings"); };
  EXPECT_EQ(settingsWindow(), 0u) << "no welcome after the first launch";

  // Starting it again opens the settings of the running copy.
  EXPECT_EQ(start()->waitForExit(20s), 0);
  ASSERT_TRUE(eventually([&] { return settingsWindow() != 0; }, 10s)) << "no settings window";
  const std::string screenshot = std::string(TEST_OUTPUT_DIR) + "/tavorin-settings.png";
  EXPECT_EQ(ChildProcess("/usr/bin/import", {"-window", "root", screenshot}, {}).waitForExit(20s),
            0);

  // Closing the window (as its close button does) keeps the program running.
  EXPECT_EQ(
      ChildProcess("/usr/bin/wmctrl", {"-c", "Tavorin Settings"}, environment_).waitForExit(10s),
      0);
  EXPECT_TRUE(eventually([&] { return settingsWindow() == 0; }, 10s)) << "it did not close";
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(program->running());

  // The tray menu's Settings line: the last line but one (Quit is last).
  const Window icon = trayIconWindow(display_);
  ASSERT_NE(icon, 0u);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, icon, DefaultRootWindow(display_), 4, 4, &x, &y, &child);
  auto xdotool = [&](std::vector<std::string> arguments) {
    return ChildProcess("/usr/bin/xdotool", std::move(arguments), environment_).waitForExit(10s);
  };
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    std::this_thread::sleep_for(700ms);
    xdotool({"key", "Up", "Up", "Return"});
    opened = eventually([&] { return settingsWindow() != 0; }, 5s);
    if (!opened) xdotool({"key", "Escape"});
  }
  EXPECT_TRUE(opened) << "the Settings line did not open the window";
  EXPECT_TRUE(program->running());

  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(20s), 0);
}

TEST_F(TavorinProgramTest, RunsWithoutASystemTrayAndSaysSoOnce) {
  // A display of its own with no tray: the program keeps running until told to stop.
  const std::string output = (home_ / "no-tray.txt").string();
  ChildProcess run("/usr/bin/xvfb-run",
                   {"-a", "/usr/bin/timeout", "-s", "TERM", "4", TAVORIN_PROGRAM}, environment_,
                   output);
  EXPECT_EQ(run.waitForExit(60s), 124) << "it should still run when the time is up";
  std::ifstream log(output);
  std::string text((std::istreambuf_iterator<char>(log)), {});
  const std::string notice = "has no system tray";
  const auto first = text.find(notice);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(notice, first + 1), std::string::npos) << text;
}

TEST_F(TavorinProgramTest, AnswersHelpAndVersionWithoutADesktop) {
  environment_["DISPLAY"] = "";
  const std::string output = (home_ / "out.txt").string();
  EXPECT_EQ(start({"--version"}, output)->waitForExit(10s), 0);
  std::ifstream version(output);
  std::string text((std::istreambuf_iterator<char>(version)), {});
  EXPECT_EQ(text.rfind("Tavorin ", 0), 0u) << text;

  EXPECT_EQ(start({"--help"})->waitForExit(10s), 0);
  EXPECT_EQ(start({}, output)->waitForExit(10s), 1);
  std::ifstream refusal(output);
  std::string message((std::istreambuf_iterator<char>(refusal)), {});
  EXPECT_NE(message.find("DISPLAY"), std::string::npos) << message;
}

TEST_F(TavorinProgramTest, SaysPlainlyWhyItCannotStart) {
  struct Case {
    const char* variable;
    std::string value;
    std::string message;
  };
  const std::vector<Case> cases{
      {"DISPLAY", ":987", "cannot open the X11 display \":987\""},
      // A folder that cannot even be created (a file stands in the way).
      {"XDG_RUNTIME_DIR", (home_ / "file" / "runtime").string(),
       "cannot create the single-instance lock " +
           (home_ / "file" / "runtime" / "tavorin.lock").string() + ": Not a directory"},
  };
  std::ofstream(home_ / "file") << "in the way";
  for (const auto& [variable, value, message] : cases) {
    SCOPED_TRACE(variable);
    auto environment = environment_;
    environment_[variable] = value;
    const std::string output = (home_ / "refusal.txt").string();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(start({}, output)->waitForExit(20s), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    std::ifstream refusal(output);
    std::string text((std::istreambuf_iterator<char>(refusal)), {});
    EXPECT_NE(text.find("tavorin: " + message), std::string::npos) << text;
    environment_ = environment;
  }
}

TEST_F(TavorinProgramTest, StartsWhenTheTemporaryFolderNamedIsMissing) {
  environment_["TMPDIR"] = (home_ / "no-such-folder").string();
  auto program = start({}, (home_ / "output.txt").string());
  ASSERT_TRUE(program->started());
  ASSERT_TRUE(eventually([&] { return iconShown(); }, 20s)) << "no tray icon appeared";
  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(20s), 0);
}

// Window Layout's settings travel in a backup file: exported through the tray menu's file panel,
// imported through it into a fresh state, where the imported zone shortcut moves a window at once.
TEST_F(TavorinProgramTest, WindowLayoutBackupGoesThroughTheTrayMenusFilePanelsIntoAFreshState) {
  environment_["LC_ALL"] = "C";
  fs::create_directories(home_ / "config/tavorin");
  std::ofstream(home_ / "config/tavorin/org.tavorin.Tavorin.json")
      << R"({"tavorin.onboardingDone": true})";
  // Three columns, and Ctrl+Alt+K for the middle one.
  const std::string column = R"({"children": [], "ratio": 0.5})";
  const std::string layout =
      R"({"id": "5A1E0B2C-0000-4000-8000-00000000C0DE", "name": "Three columns", "root": )"
      R"({"axis": "vertical", "ratio": 0.3333333333, "children": [)" +
      column + R"(, {"axis": "vertical", "ratio": 0.5, "children": [)" + column + ", " + column +
      "]}]}}";
  const std::string zoneK = R"({"keyCode": 40, "carbonModifiers": 6144, "display": "⌃⌥K"})";
  fs::create_directories(home_ / "data/Tavorin/Tiling");
  std::ofstream(home_ / "data/Tavorin/Tiling/state.json")
      << R"({"templates": [)" << layout << R"(], "assignments": {}, "settings": {"gap": 0, )"
      << R"("zoneShortcuts": {"2": )" << zoneK << "}}}";
  const fs::path backup = home_ / "backup";  // the panel adds ".json"
  const std::string exportTitle =
      "Layouts, zone shortcuts and window settings are saved to one file.";
  const std::string importTitle = "Choose a window layout file you exported earlier";
  // Window Layout ▸ Settings ▸ the last line (Export…) or the one above it (Import…).
  const std::vector<std::string> toBackupLines{"Up", "Up", "Up", "Right", "Up", "Right", "Up"};

  {
    auto program = start();
    ASSERT_TRUE(eventually([&] { return iconShown(); }, 20s)) << "no tray icon appeared";
    ASSERT_TRUE(chooseFromTrayMenu(
        [&] {
          auto keys = toBackupLines;
          keys.push_back("Return");
          return keys;
        }(),
        exportTitle))
        << "Export… did not open the save panel";
    typeInto(exportTitle, backup.string());
    ASSERT_TRUE(eventually([&] { return fs::exists(backup.string() + ".json"); }, 10s));
    program->signal(SIGTERM);
    EXPECT_EQ(program->waitForExit(20s), 0);
  }

  // A fresh state: the built-in layouts and shortcuts.
  environment_["XDG_DATA_HOME"] = (home_ / "fresh").string();
  auto program = start();
  ASSERT_TRUE(eventually([&] { return iconShown(); }, 20s)) << "no tray icon appeared";
  EXPECT_FALSE(heldByAnotherClient(display_, XK_k)) << "not a zone shortcut of the fresh state";
  auto keys = toBackupLines;
  keys.push_back("Up");
  keys.push_back("Return");
  ASSERT_TRUE(chooseFromTrayMenu(keys, importTitle)) << "Import… did not open the open panel";
  typeInto(importTitle, backup.string() + ".json");
  ASSERT_TRUE(eventually([&] { return viewableWindowNamed(display_, "Window Layout") != 0; }, 10s))
      << "no alert after the import";
  xdotool({"key", "Return"});
  std::string state;
  EXPECT_TRUE(eventually(
      [&] {
        std::ifstream file(home_ / "fresh/Tavorin/Tiling/state.json");
        state.assign(std::istreambuf_iterator<char>(file), {});
        return state.find("Three columns") != std::string::npos;
      },
      10s))
      << state;
  EXPECT_NE(state.find("\"display\": \"⌃⌥K\""), std::string::npos) << state;

  // The imported zone shortcut is registered at once: the program holds Ctrl+Alt+K now.
  EXPECT_TRUE(eventually([&] { return heldByAnotherClient(display_, XK_k); }, 5s));
  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(20s), 0);
}

}  // namespace
}  // namespace tavorin
