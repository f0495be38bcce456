// The folder previewer on the test desktop (Xvfb and openbox).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/apps/child_process.hpp"

// Xlib's macros (None, Bool, Status) must come after GoogleTest, which uses those names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;

std::string readText(const fs::path& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return condition();
}

std::string windowTitle(Display* display, Window window) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

// The viewable window titled `title`, searched through the whole tree below `window`.
Window findWindow(Display* display, Window window, const std::string& title) {
  if (windowTitle(display, window) == title) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      return window;
    }
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    found = findWindow(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

class QuillonProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    fs::create_directories(home_ / "runtime");
    fs::permissions(home_ / "runtime", fs::perms::owner_all);
    folder_ = home_ / "Holiday Photos";
    fs::create_directories(folder_ / "Beach");
    for (const char* name : {"itinerary.txt", "notes.txt", "Beach/shell.txt"})
      std::ofstream(folder_ / name) << "a few words\n";
    // A picture, so that the preview has a thumbnail to make.
    ChildProcess picture(
        "/usr/bin/convert",
        {"-size", "320x200", "gradient:#f4a259-#5b8e7d", (folder_ / "sunset.png").string()}, {});
    picture.waitForExit(20s);
    environment_ = {{"XDG_CONFIG_HOME", (home_ / "config").string()},
                    {"XDG_DATA_HOME", (home_ / "data").string()},
                    {"XDG_CACHE_HOME", (home_ / "cache").string()},
                    {"XDG_RUNTIME_DIR", (home_ / "runtime").string()},
                    {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS},
                    // The test desktop has no session bus. Left to find one, the D-Bus library
                    // forks a launcher from the threaded program, and under AddressSanitizer
                    // that child can hang before it gets to run the launcher.
                    {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (!home_.empty()) fs::remove_all(home_);
  }

  bool openDisplay() {
    if (std::getenv("DISPLAY") == nullptr) return false;
    XSetErrorHandler(ignoreXErrors);
    display_ = XOpenDisplay(nullptr);
    return display_ != nullptr;
  }
  std::unique_ptr<ChildProcess> start(std::vector<std::string> arguments,
                                      const std::string& output = "/dev/null") {
    return std::make_unique<ChildProcess>(QUILLON_PROGRAM, std::move(arguments), environment_,
                                          output);
  }
  Window previewWindow() {
    return findWindow(display_, DefaultRootWindow(display_), folder_.filename().string());
  }
  static std::string hex(Window window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
  }

  Display* display_ = nullptr;
  fs::path home_;
  fs::path folder_;
  std::map<std::string, std::string> environment_;
};

TEST_F(QuillonProgramTest, ShowsTheFolderAndClosesCleanlyOnSigtermEscapeAndSpace) {
  if (!openDisplay()) GTEST_SKIP() << "no X display (run scripts/test)";
  const std::string ways[] = {"SIGTERM", "Escape", "space"};
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    const std::string output = std::string(TEST_OUTPUT_DIR) + "/quillon-output-" + way + ".txt";
    auto program = start({folder_.string()}, output);
    ASSERT_TRUE(program->started());
    Window window = 0;
    ASSERT_TRUE(eventually([&] { return (window = previewWindow()) != 0; }, 20s))
        << "no window titled with the folder's name appeared\n"
        << readText(output);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display_, window, &attributes), 0);
    EXPECT_EQ(attributes.width, 760);
    EXPECT_EQ(attributes.height, 520);

    if (way == "SIGTERM") {
      // Time for the listing and the thumbnails to arrive before the picture is taken.
      std::this_thread::sleep_for(1500ms);
      const std::string screenshot = std::string(TEST_OUTPUT_DIR) + "/quillon-window.png";
      ChildProcess capture("/usr/bin/import", {"-window", hex(window), screenshot}, {});
      EXPECT_EQ(capture.waitForExit(20s), 0);
      program->signal(SIGTERM);
    } else {
      ChildProcess activate("/usr/bin/xdotool", {"windowactivate", "--sync", hex(window)}, {});
      EXPECT_EQ(activate.waitForExit(20s), 0);
      ChildProcess press("/usr/bin/xdotool", {"key", "--clearmodifiers", way}, {});
      EXPECT_EQ(press.waitForExit(20s), 0);
    }
    EXPECT_EQ(program->waitForExit(20s), 0) << readText(output);
    EXPECT_TRUE(eventually([&] { return previewWindow() == 0; }, 5s));
  }
}

TEST_F(QuillonProgramTest, AsksForOneFolderAndAnswersHelpAndVersionWithoutADesktop) {
  environment_["DISPLAY"] = "";
  environment_["WAYLAND_DISPLAY"] = "";
  const std::string output = (home_ / "out.txt").string();

  EXPECT_EQ(start({"--version"}, output)->waitForExit(10s), 0);
  EXPECT_EQ(readText(output).rfind("Quillon ", 0), 0u) << readText(output);
  EXPECT_EQ(start({"--help"}, output)->waitForExit(10s), 0);
  EXPECT_NE(readText(output).find("Usage: quillon FOLDER"), std::string::npos);

  EXPECT_EQ(start({}, output)->waitForExit(10s), 2);
  EXPECT_NE(readText(output).find("Usage"), std::string::npos);
  EXPECT_EQ(start({folder_.string(), folder_.string()}, output)->waitForExit(10s), 2);

  for (const fs::path& path : {folder_ / "notes.txt", folder_ / "missing"}) {
    EXPECT_EQ(start({path.string()}, output)->waitForExit(10s), 1) << path;
    EXPECT_NE(readText(output).find("is not a folder"), std::string::npos) << readText(output);
  }
  // A folder, but nowhere to show it.
  EXPECT_EQ(start({folder_.string()}, output)->waitForExit(10s), 1);
  EXPECT_NE(readText(output).find("DISPLAY"), std::string::npos) << readText(output);
}

TEST_F(QuillonProgramTest, ItsDesktopEntryOffersItForFolders) {
  std::map<std::string, std::string> entry;
  std::ifstream file(QUILLON_DESKTOP_ENTRY);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  while (std::getline(file, line)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) entry[line.substr(0, equals)] = line.substr(equals + 1);
  }
  EXPECT_EQ(entry["Type"], "Application");
  EXPECT_EQ(entry["Name"], "Quillon");
  // One folder at a time, handed over as a path.
  EXPECT_EQ(entry["Exec"], "quillon %f");
  EXPECT_NE(entry["MimeType"].find("inode/directory;"), std::string::npos);
}

}  // namespace
}  // namespace tavorin
