// How fast the folder previewer shows a folder of 10,000 files on the current X display:
// - `quillon FOLDER` from process start to its first painted frame, against a plain Qt window
//   of the same size (the floor), and on to the list's first rows;
// - a preview asked of the running service (`quillon --service`) over a private session bus,
//   from the D-Bus call to the first painted frame and to the rows.
// Prints medians and ratios.
//
//   quillon_startup <quillon> <floor_window> [runs]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Xlib last: its macros (Status, Bool, None) clash with Qt's names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

std::string titleOf(Display* display, Window window) {
  static const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, name, 0, 256, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

Window find(Display* display, Window window, const std::string& title) {
  if (titleOf(display, window) == title) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      return window;
    }
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    found = find(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// The lightest and darkest grey level in a rectangle of the window.
std::pair<int, int> levels(Display* display, Window window, int x, int y, int w, int h) {
  XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
  if (image == nullptr) return {0, 255};
  int lightest = 0, darkest = 255;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const unsigned long pixel = XGetPixel(image, i, j);
      const int level =
          static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3;
      lightest = std::max(lightest, level);
      darkest = std::min(darkest, level);
    }
  }
  XDestroyImage(image);
  return {lightest, darkest};
}

struct Frames {
  double firstFrameMs = -1;
  double rowsMs = -1;
};

// Waits for the window titled `title` to be painted (its corner in the light window colour) and,
// with `rows`, for text in the first row of the list; times are counted from `start`.
Frames watch(Display* display, const std::string& title, Clock::time_point start, bool rows) {
  Frames frames;
  Window window = 0;
  auto elapsed = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  while (Clock::now() - start < 20s) {
    if (window == 0) window = find(display, DefaultRootWindow(display), title);
    if (window != 0 && frames.firstFrameMs < 0 &&
        levels(display, window, 2, 2, 4, 4).second > 200) {
      frames.firstFrameMs = elapsed();
      if (!rows) return frames;
    }
    if (window != 0 && frames.firstFrameMs >= 0 &&
        levels(display, window, 42, 94, 140, 16).second < 110) {
      frames.rowsMs = elapsed();
      return frames;
    }
    // Often enough for a millisecond's precision, seldom enough not to take the processor
    // (and the X server) from the program being timed.
    std::this_thread::sleep_for(1ms);
  }
  return frames;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings)
    result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment) {
  auto argv = pointers(arguments);
  auto envp = pointers(environment);
  pid_t pid = 0;
  if (posix_spawn(&pid, arguments[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <quillon> <floor_window> [runs]\n", argv[0]);
    return 2;
  }
  const std::string quillon = argv[1], floorProgram = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
  XSetErrorHandler(ignoreXErrors);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "quillon_startup: no X display\n");
    return 1;
  }

  char pattern[] = "/tmp/quillon-startup-XXXXXX";
  const fs::path home = mkdtemp(pattern);
  const std::string name = "Ten Thousand";
  const fs::path folder = home / name;
  fs::create_directories(folder);
  for (int i = 0; i < 10'000; ++i)
    std::ofstream(folder / ("file " + std::to_string(i) + ".txt")) << i;
  fs::create_directories(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    environment.emplace_back(*entry);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    environment.push_back(std::string(variable) + "=" + (home / variable).string());
  }
  environment.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());

  // From a cold start, interleaved with the floor so that both see the same machine.
  std::vector<double> floorFrames, coldFrames, coldRows;
  auto cold = environment;
  cold.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    pid_t pid = spawn({floorProgram, name}, cold);
    const Frames floor = watch(display, name, start, false);
    stop(pid);
    start = Clock::now();
    pid = spawn({quillon, folder.string()}, cold);
    const Frames ours = watch(display, name, start, true);
    stop(pid);
    if (floor.firstFrameMs < 0 || ours.rowsMs < 0) {
      std::fprintf(stderr, "quillon_startup: no painted window in 20 s\n");
      fs::remove_all(home);
      return 1;
    }
    floorFrames.push_back(floor.firstFrameMs);
    coldFrames.push_back(ours.firstFrameMs);
    coldRows.push_back(ours.rowsMs);
  }

  // Through the running service on a private session bus.
  const std::string address = "unix:path=" + (home / "bus").string();
  auto withBus = environment;
  withBus.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
  const pid_t bus =
      spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + address}, withBus);
  for (int i = 0; i < 100 && !fs::exists(home / "bus"); ++i)
    std::this_thread::sleep_for(50ms);
  const pid_t service = spawn({quillon, "--service"}, withBus);
  int qtArgc = 1;
  QCoreApplication app(qtArgc, argv);
  QDBusConnection connection =
      QDBusConnection::connectToBus(QString::fromStdString(address), "bench");
  for (int i = 0; i < 200 && connection.isConnected() &&
                  !connection.interface()->isServiceRegistered("org.tavorin.Quillon").value();
       ++i) {
    std::this_thread::sleep_for(50ms);
  }
  auto call = [&](const char* method, QList<QVariant> arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        "org.tavorin.Quillon", "/org/nemo/Preview", "org.nemo.Preview", method);
    message.setArguments(arguments);
    connection.send(message);
  };
  const QString uri =
      QStringLiteral("file://") + QString::fromStdString(folder.string()).replace(' ', "%20");
  std::vector<double> serviceFrames, serviceRows;
  for (int i = 0; i <= runs; ++i) {  // the first run warms the service up and is not counted
    const auto start = Clock::now();
    call("ShowFile", {uri, 0, false});
    const Frames ours = watch(display, name, start, true);
    call("Close", {});
    for (int wait = 0; wait < 400 && find(display, DefaultRootWindow(display), name) != 0; ++wait)
      std::this_thread::sleep_for(5ms);
    if (ours.rowsMs < 0) {
      std::fprintf(stderr, "quillon_startup: the service showed nothing in 20 s\n");
      break;
    }
    if (i > 0) {
      serviceFrames.push_back(ours.firstFrameMs);
      serviceRows.push_back(ours.rowsMs);
    }
  }
  stop(service);
  stop(bus);
  fs::remove_all(home);
  XCloseDisplay(display);

  const double floor = median(floorFrames), frame = median(coldFrames);
  std::printf("quillon FOLDER (10,000 files), median of %d runs:\n", runs);
  std::printf(
      "  first painted frame %.1f ms, floor (plain Qt window) %.1f ms, ratio %.2f (target <= "
      "1.5)\n",
      frame, floor, frame / floor);
  std::printf(
      "  list rows shown %.1f ms after start (%.1f ms after the first frame; target <= 250)\n",
      median(coldRows), median(coldRows) - frame);
  std::printf("quillon --service, ShowFile over D-Bus to:\n");
  std::printf("  first painted frame %.1f ms (target < 50), list rows shown %.1f ms\n",
              median(serviceFrames), median(serviceRows));
  return 0;
}
