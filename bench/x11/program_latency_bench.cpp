// The running tray program on a real X server: what pointer motion costs it while no button is
// held, how long its zone preview takes to appear after the button press of a modifier drag and
// its layout editor after the hot key, next to the time a bare frameless Qt window of the same
// size takes to be mapped (the floor).
//
//   program_latency_bench [moves]  (needs an X server with an EWMH window manager; the
//                                   program's hot keys must be free)

#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/child_process.hpp"
#include "tests/x11/x11_test_support.hpp"
#include "tiling/core/template_store.hpp"

using namespace tavorin;
using Stopwatch = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double milliseconds(Stopwatch::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// User and system processor time of a process, in seconds.
double processorSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) utime = std::stoull(field);
    if (index == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits for the next map of a top-level window of `width` × `height`; the time it was seen.
std::optional<Stopwatch::time_point> waitForMap(x11::Connection& c, int width, int height,
                                                double seconds) {
  const auto deadline = Stopwatch::now() + std::chrono::duration<double>(seconds);
  while (Stopwatch::now() < deadline) {
    xcb_generic_event_t* event = xcb_poll_for_event(c.xcb());
    if (event == nullptr) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    const auto now = Stopwatch::now();
    bool found = false;
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      auto geometry = c.reply<xcb_get_geometry_reply_t>(
          xcb_get_geometry(c.xcb(), map->window).sequence, x11::deadlineIn(1));
      found = geometry && geometry->width == width && geometry->height == height;
    }
    std::free(event);
    if (found) return now;
  }
  return std::nullopt;
}

void key(x11::X11Desktop& desktop, std::string_view name, bool down) {
  x11::Connection& c = desktop.connection();
  if (auto keycode = desktop.keyboard().keycode(name)) {
    xcb_test_fake_input(c.xcb(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                        static_cast<xcb_keycode_t>(*keycode), XCB_CURRENT_TIME, c.root(), 0, 0, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  auto desktop = x11::X11Desktop::open();
  if (!desktop) {
    std::fprintf(stderr, "program_latency_bench: no X server\n");
    return 1;
  }
  x11::Connection& c = desktop->connection();
  const auto screen = desktop->screens().screens().front();
  const int width = static_cast<int>(screen.frame.width);
  const int height = static_cast<int>(screen.frame.height);
  // Maps of top-level windows reach this connection.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c.xcb(), c.root(), XCB_CW_EVENT_MASK, &mask);
  c.flush();

  std::string pattern = (fs::temp_directory_path() / "tavorin-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path home = pattern;
  fs::create_directories(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  // Past the first start: its settings window would lie under the pointer's path.
  fs::create_directories(home / "config" / "tavorin");
  std::ofstream(home / "config" / "tavorin" / "org.tavorin.Tavorin.json")
      << "{\"tavorin.onboardingDone\": true}\n";
  std::vector<double> editor;
  std::vector<double> preview;
  double cpuShare = 0;
  double idleShare = 0;
  // Alt shows the zones, so the window manager's Alt drag moves the window meanwhile.
  fs::create_directories(home / "data" / "Tavorin" / "Tiling");
  TemplateStore(home / "data" / "Tavorin" / "Tiling" / "state.json")
      .updateSettings([](TilingSettings& s) {
        s.dragModifier = DragModifier::option;
        s.spanModifier = DragModifier::command;
        s.snapAssistantEnabled = false;
        s.windowSuggestionsEnabled = false;
      });
  auto client = x11::testing::TestClient::start({"--at=300,300,500,400", "Drag me"});
  if (!client) return 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  {
    testing::ChildProcess program(TAVORIN_PROGRAM, {},
                                  {{"XDG_CONFIG_HOME", (home / "config").string()},
                                   {"XDG_DATA_HOME", (home / "data").string()},
                                   {"XDG_RUNTIME_DIR", (home / "runtime").string()},
                                   {"ASAN_OPTIONS", "detect_leaks=0"}});
    if (!program.started()) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // The program's share while nothing happens (its timers), for as long as the motion lasts.
    const double idleBefore = processorSeconds(program.pid());
    const auto idleStart = Stopwatch::now();
    std::this_thread::sleep_for(std::chrono::microseconds(5000) * moves);
    idleShare = (processorSeconds(program.pid()) - idleBefore) /
                std::chrono::duration<double>(Stopwatch::now() - idleStart).count();

    // Pointer motion, no button held, 200 movements a second.
    const double before = processorSeconds(program.pid());
    const auto start = Stopwatch::now();
    for (int i = 0; i < moves; ++i) {
      xcb_test_fake_input(c.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.root(),
                          static_cast<std::int16_t>(200 + (i * 7) % 800),
                          static_cast<std::int16_t>(200 + (i * 3) % 500), 0);
      c.flush();
      std::this_thread::sleep_until(start + std::chrono::microseconds(5000) * (i + 1));
    }
    const double wall = std::chrono::duration<double>(Stopwatch::now() - start).count();
    cpuShare = (processorSeconds(program.pid()) - before) / wall;

    // The editor: Control+Option+N, mapped; Escape closes it again.
    for (int round = 0; round < 6; ++round) {
      const auto pressed = Stopwatch::now();
      key(*desktop, "LCTL", true);
      key(*desktop, "LALT", true);
      key(*desktop, "AB06", true);
      key(*desktop, "AB06", false);
      key(*desktop, "LALT", false);
      key(*desktop, "LCTL", false);
      c.flush();
      auto mapped = waitForMap(c, width, height, 5);
      if (mapped && round > 0) editor.push_back(milliseconds(*mapped - pressed));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      key(*desktop, "ESC", true);
      key(*desktop, "ESC", false);
      c.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // A modifier drag: from the button press to the zone preview on screen.
    for (int round = 0; round < 6; ++round) {
      xcb_test_fake_input(c.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.root(), 550, 500, 0);
      key(*desktop, "LALT", true);
      c.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const auto pressed = Stopwatch::now();
      xcb_test_fake_input(c.xcb(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, c.root(), 0, 0, 0);
      c.flush();
      std::optional<Stopwatch::time_point> mapped;
      // The pointer moves a pixel every millisecond, as a quick hand does.
      for (int step = 1; step <= 200 && !mapped; ++step) {
        xcb_test_fake_input(c.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.root(),
                            static_cast<std::int16_t>(550 + step), 500, 0);
        c.flush();
        mapped = waitForMap(c, width, height, 0.001);
      }
      if (!mapped) mapped = waitForMap(c, width, height, 2);
      if (mapped && round > 0) preview.push_back(milliseconds(*mapped - pressed));
      xcb_test_fake_input(c.xcb(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, c.root(), 0, 0, 0);
      key(*desktop, "LALT", false);
      c.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    program.signal(SIGTERM);
    program.waitForExit(std::chrono::seconds(20));
  }
  fs::remove_all(home);

  // The floor: a frameless Qt window of the screen's size, shown and mapped.
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc = 1;
  char name[] = "program_latency_bench";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  std::vector<double> floor;
  for (int round = 0; round < 6; ++round) {
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setGeometry(0, 0, width, height);
    const auto shown = Stopwatch::now();
    window.show();
    QApplication::processEvents();
    auto mapped = waitForMap(c, width, height, 5);
    if (mapped && round > 0) floor.push_back(milliseconds(*mapped - shown));
    window.hide();
    QApplication::processEvents();
  }

  auto median = [](std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "pointer motion, no button held: %d moves at 200/s, program used %.3f %% of a core"
      " (target < 0.1 %%); %.3f %% as long without motion, so the motion cost %.3f %%\n",
      moves, cpuShare * 100, idleShare * 100, (cpuShare - idleShare) * 100);
  std::printf("zone preview: modifier drag's button press to mapped %.2f ms (median of %zu)\n",
              median(preview), preview.size());
  std::printf("layout editor: hot key to mapped %.2f ms (median of %zu)\n", median(editor),
              editor.size());
  std::printf("floor: a frameless Qt window shown to mapped %.2f ms (median of %zu)\n",
              median(floor), floor.size());
  return 0;
}
