// The folder previewer on the test desktop (Xvfb and openbox).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/folder_preview_registration.hpp"
#include "tests/apps/child_process.hpp"

// Xlib's macros (None, Bool, Status) must come after GoogleTest, which uses those names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include "tests/apps/window_tree.hpp"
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
  return testing::findInWindowTree(
      display, window,
      [&](Window candidate, bool) {
        return windowTitle(display, candidate) == title && testing::isViewable(display, candidate);
      },
      [](Window) { return false; });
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
  // A private session bus that starts services from the user's folder, as a desktop's does.
  std::unique_ptr<ChildProcess> startBus() {
    const std::string address = "unix:path=" + (home_ / "bus").string();
    environment_["DBUS_SESSION_BUS_ADDRESS"] = address;
    busOutput_ = (home_ / "bus.txt").string();
    auto bus = std::make_unique<ChildProcess>(
        "/usr/bin/dbus-daemon",
        std::vector<std::string>{"--session", "--nofork", "--address=" + address}, environment_,
        busOutput_);
    if (!eventually([&] { return fs::exists(home_ / "bus"); }, 10s)) return nullptr;
    return bus;
  }
  // Calls `method` on the bus with gdbus; its exit code, its output in `callOutput_`.
  std::optional<int> call(const std::string& method, std::vector<std::string> arguments,
                          const std::string& destination = "org.nemo.Preview",
                          const std::string& path = "/org/nemo/Preview") {
    std::vector<std::string> command{"call",          "--session", "--dest",   destination,
                                     "--object-path", path,        "--method", method};
    command.insert(command.end(), arguments.begin(), arguments.end());
    callOutput_ = (home_ / "call.txt").string();
    ChildProcess gdbus("/usr/bin/gdbus", command, environment_, callOutput_);
    return gdbus.waitForExit(60s);
  }
  // The process that owns `name` on the bus, or 0.
  pid_t ownerOf(const std::string& name) {
    if (call("org.freedesktop.DBus.GetConnectionUnixProcessID", {name}, "org.freedesktop.DBus",
             "/org/freedesktop/DBus") != 0) {
      return 0;
    }
    const std::string answer = readText(callOutput_);  // "(uint32 1234,)"
    const auto digits = answer.find_first_of("0123456789", answer.find("uint32 ") + 7);
    return digits == std::string::npos ? 0 : std::stoi(answer.substr(digits));
  }
  static std::string uri(const fs::path& path) {
    std::string text = "file://";
    for (char c : path.string())
      text += c == ' ' ? std::string("%20") : std::string(1, c);
    return text;
  }
  Window windowTitled(const std::string& title) {
    return findWindow(display_, DefaultRootWindow(display_), title);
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
  std::string busOutput_;
  std::string callOutput_;
};

// Ended, or ended and waiting to be reaped by whoever adopted it.
bool hasEnded(pid_t process) {
  const std::string stat = readText("/proc/" + std::to_string(process) + "/stat");
  const auto state = stat.rfind(')');
  return stat.empty() || (state != std::string::npos && stat.substr(state + 2, 1) == "Z");
}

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

TEST_F(QuillonProgramTest, AFolderOfHundredsOfFilesShowsAsListAndGrid) {
  if (!openDisplay()) GTEST_SKIP() << "no X display (run scripts/test)";
  const fs::path big = home_ / "Album";
  fs::create_directories(big / "Scans");
  fs::create_directories(big / "Prints");
  for (int i = 0; i < 300; ++i)
    std::ofstream(big / ("note " + std::to_string(i) + ".txt")) << "entry " << i << "\n";
  const char* colours[] = {"#d1495b", "#edae49", "#00798c", "#30638e", "#003d5b", "#8f2d56"};
  for (int i = 0; i < 6; ++i) {
    ChildProcess picture("/usr/bin/convert",
                         {"-size", "240x160", std::string("gradient:") + colours[i] + "-white",
                          (big / ("a-picture " + std::to_string(i) + ".png")).string()},
                         {});
    picture.waitForExit(20s);
  }
  const std::string output = std::string(TEST_OUTPUT_DIR) + "/quillon-output-album.txt";
  auto program = start({big.string()}, output);
  Window window = 0;
  ASSERT_TRUE(eventually(
      [&] { return (window = findWindow(display_, DefaultRootWindow(display_), "Album")) != 0; },
      20s))
      << readText(output);
  std::this_thread::sleep_for(2s);
  auto capture = [&](const std::string& name) {
    ChildProcess shot("/usr/bin/import",
                      {"-window", hex(window), std::string(TEST_OUTPUT_DIR) + "/" + name}, {});
    return shot.waitForExit(20s);
  };
  EXPECT_EQ(capture("quillon-album-list.png"), 0);

  // The grid half of the view picker, at the right end of the header.
  ChildProcess click("/usr/bin/xdotool",
                     {"mousemove", "--window", hex(window), "726", "32", "click", "1"}, {});
  EXPECT_EQ(click.waitForExit(20s), 0);
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(capture("quillon-album-grid.png"), 0);
  EXPECT_TRUE(program->running()) << readText(output);
  program->signal(SIGTERM);
  EXPECT_EQ(program->waitForExit(20s), 0) << readText(output);
}

TEST_F(QuillonProgramTest, NemosSpaceOnTheSessionBusStartsThePreviewerAndReusesItsWindow) {
  if (!openDisplay()) GTEST_SKIP() << "no X display (run scripts/test)";
  // Registered as the Tavorin program does it, with Nemo on the machine.
  fs::create_directories(home_ / "bin");
  std::ofstream(home_ / "bin" / "nemo") << "";
  const FolderPreviewRegistration registration({home_ / "data", home_ / "config", {home_ / "bin"}},
                                               QUILLON_PROGRAM);
  ASSERT_EQ(registration.setEnabled(true), std::nullopt);

  const auto bus = startBus();
  ASSERT_NE(bus, nullptr) << readText(busOutput_);

  ASSERT_EQ(call("org.nemo.Preview.ShowFile", {uri(folder_), "0", "false"}), 0)
      << readText(callOutput_) << readText(busOutput_);
  Window first = 0;
  ASSERT_TRUE(eventually([&] { return (first = windowTitled("Holiday Photos")) != 0; }, 20s));

  // A second folder takes the place of the first, in the same window.
  ASSERT_EQ(call("org.nemo.Preview.ShowFile", {uri(folder_ / "Beach"), "0", "false"}), 0);
  ASSERT_TRUE(eventually([&] { return windowTitled("Beach") != 0; }, 10s));
  EXPECT_EQ(windowTitled("Beach"), first);
  EXPECT_EQ(windowTitled("Holiday Photos"), 0u);

  // Space again on what is shown closes it; a file is shown by the same service.
  ASSERT_EQ(call("org.nemo.Preview.ShowFile", {uri(folder_ / "Beach"), "0", "true"}), 0);
  EXPECT_TRUE(eventually([&] { return windowTitled("Beach") == 0; }, 10s));
  ASSERT_EQ(call("org.nemo.Preview.ShowFile", {uri(folder_ / "notes.txt"), "0", "true"}), 0);
  EXPECT_TRUE(eventually([&] { return windowTitled("notes.txt") != 0; }, 10s));
  ASSERT_EQ(call("org.nemo.Preview.Close", {}), 0);
  EXPECT_TRUE(eventually([&] { return windowTitled("notes.txt") == 0; }, 10s));

  // The service ends with the bus it served.
  const pid_t service = ownerOf("org.nemo.Preview");
  ASSERT_NE(service, 0) << readText(callOutput_);
  bus->signal(SIGTERM);
  bus->waitForExit(10s);
  EXPECT_TRUE(eventually([&] { return hasEnded(service); }, 10s))
      << readText("/proc/" + std::to_string(service) + "/stat");
}

TEST_F(QuillonProgramTest, TheServiceEndsWhenNoPreviewIsShownAndTheBusStartsItAgain) {
  if (!openDisplay()) GTEST_SKIP() << "no X display (run scripts/test)";
  fs::create_directories(home_ / "bin");
  std::ofstream(home_ / "bin" / "nemo") << "";
  const FolderPreviewRegistration registration({home_ / "data", home_ / "config", {home_ / "bin"}},
                                               QUILLON_PROGRAM);
  ASSERT_EQ(registration.setEnabled(true), std::nullopt);
  const auto bus = startBus();
  ASSERT_NE(bus, nullptr) << readText(busOutput_);

  // Started the way the bus starts it, with a short idle time.
  const std::string output = (home_ / "service.txt").string();
  auto service = start({"--service", "--idle-exit", "2"}, output);
  ASSERT_TRUE(eventually([&] { return ownerOf("org.nemo.Preview") == service->pid(); }, 20s))
      << readText(output);
  ASSERT_EQ(call("org.nemo.Preview.ShowFile", {uri(folder_), "0", "false"}), 0)
      << readText(callOutput_);
  ASSERT_TRUE(eventually([&] { return windowTitled("Holiday Photos") != 0; }, 20s));
  // A preview on screen keeps it, however long it stays.
  std::this_thread::sleep_for(3500ms);
  EXPECT_TRUE(service->running());
  EXPECT_NE(windowTitled("Holiday Photos"), 0u);

  ASSERT_EQ(call("org.nemo.Preview.Close", {}), 0);
  EXPECT_EQ(service->waitForExit(15s), 0) << readText(output);

  // The next Space starts the previewer again, from the registration's service file.
  ASSERT_EQ(call("org.nemo.Preview.ShowFile", {uri(folder_ / "Beach"), "0", "false"}), 0)
      << readText(callOutput_) << readText(busOutput_);
  EXPECT_TRUE(eventually([&] { return windowTitled("Beach") != 0; }, 20s));
  const pid_t again = ownerOf("org.nemo.Preview");
  EXPECT_NE(again, 0);
  EXPECT_NE(again, service->pid());
  bus->signal(SIGTERM);
  bus->waitForExit(10s);
  if (again != 0) {
    EXPECT_TRUE(eventually([&] { return hasEnded(again); }, 10s));
  }
}

TEST_F(QuillonProgramTest, AnswersNautilusSpaceOnlyOnceTheUserHandedItOver) {
  if (!openDisplay()) GTEST_SKIP() << "no X display (run scripts/test)";
  fs::create_directories(home_ / "bin");
  for (const char* program : {"nemo", "nautilus"})
    std::ofstream(home_ / "bin" / program) << "";
  const FolderPreviewRegistration registration({home_ / "data", home_ / "config", {home_ / "bin"}},
                                               QUILLON_PROGRAM);
  ASSERT_EQ(registration.setEnabled(true), std::nullopt);
  const auto bus = startBus();
  ASSERT_NE(bus, nullptr) << readText(busOutput_);
  const std::vector<std::string> show{uri(folder_), "0", "false"};
  const std::string nautilus = FolderPreviewRegistration::nautilusPreviewerBusName;

  // Registered with Nautilus, the previewer leaves its Space key alone.
  ASSERT_EQ(call("org.nemo.Preview.ShowFile", show), 0) << readText(callOutput_);
  ASSERT_TRUE(eventually([&] { return windowTitled("Holiday Photos") != 0; }, 20s));
  EXPECT_EQ(ownerOf(nautilus), 0);
  EXPECT_NE(call(nautilus + ".ShowFile", show, nautilus, "/org/gnome/NautilusPreviewer"), 0);
  ASSERT_EQ(call("org.nemo.Preview.Close", {}), 0);

  // Handed over, Space in Nautilus reaches a previewer the bus starts for it.
  ASSERT_EQ(registration.setTakesNautilusSpace(true), std::nullopt);
  EXPECT_TRUE(eventually(
      [&] {
        return call(nautilus + ".ShowFile", show, nautilus, "/org/gnome/NautilusPreviewer") == 0;
      },
      20s))
      << readText(callOutput_) << readText(busOutput_);
  EXPECT_TRUE(eventually([&] { return windowTitled("Holiday Photos") != 0; }, 20s));
  const pid_t previewer = ownerOf(nautilus);
  EXPECT_NE(previewer, 0);
  bus->signal(SIGTERM);
  bus->waitForExit(10s);
  if (previewer != 0) {
    EXPECT_TRUE(eventually([&] { return hasEnded(previewer); }, 10s));
  }
}

TEST_F(QuillonProgramTest, RefusesAnIdleTimeThatIsNotAWholeNumberOfSeconds) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--service", "--idle-exit", "soon"},
        std::vector<std::string>{"--service", "--idle-exit=-5"},
        std::vector<std::string>{"--service", "--idle-exit"},
        std::vector<std::string>{"--idle-exit", "10", "/tmp"}}) {
    EXPECT_EQ(start(arguments)->waitForExit(20s), 2) << arguments.back();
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

  EXPECT_EQ(start({(folder_ / "missing").string()}, output)->waitForExit(10s), 1);
  EXPECT_NE(readText(output).find("does not exist"), std::string::npos) << readText(output);
  // Anything but a folder goes to the desktop's handler for its type (here one that reports
  // what it was given), and its answer is Quillon's.
  fs::create_directories(home_ / "bin");
  const fs::path handler = home_ / "bin" / "xdg-open";
  std::ofstream(handler) << "#!/bin/sh\necho \"handed: $1\"\nexit 3\n";
  fs::permissions(handler, fs::perms::owner_all);
  environment_["PATH"] = (home_ / "bin").string() + ":/usr/bin:/bin";
  EXPECT_EQ(start({(folder_ / "notes.txt").string()}, output)->waitForExit(10s), 3);
  EXPECT_EQ(readText(output), "handed: " + (folder_ / "notes.txt").string() + "\n");
  // A folder, but nowhere to show it.
  EXPECT_EQ(start({folder_.string()}, output)->waitForExit(10s), 1);
  EXPECT_NE(readText(output).find("DISPLAY"), std::string::npos) << readText(output);
}

TEST_F(QuillonProgramTest, ItsDesktopEntryNeverClaimsFolders) {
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
  // Listing folders among its types would let it become the default for opening them.
  EXPECT_EQ(entry.count("MimeType"), 0u);
}

}  // namespace
}  // namespace tavorin
