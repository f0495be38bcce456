// The processor time the running tray program takes with Smart Dock Hiding on, a tint2 panel at
// the bottom and 30 windows open: first while nothing moves, then while one window is dragged
// back and forth (moved every 16 ms, as a pointer drag moves it), each for the given seconds.
// Printed as a share of one core (user and system time of the program over the wall time).
//
//   smart_dock_cpu_bench [seconds] [--without-smart-dock]
//
// (needs an X server with an EWMH window manager and tint2). With --without-smart-dock the
// feature is switched off, which gives the program's own share for comparison.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/file_io.hpp"
#include "tests/apps/child_process.hpp"
#include "x11_test_support.hpp"

using namespace tavorin;
using Stopwatch = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int windowCount = 30;

// User plus system time of a process so far, in seconds; nothing once it is gone.
std::optional<double> processorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return std::nullopt;
  // Fields after the command name (which may hold spaces) in parentheses.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stoull(field);
    if (index == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The share of one core the process used while `during` ran for `seconds`.
template <typename During>
std::optional<double> share(pid_t pid, double seconds, During during) {
  const auto before = processorSeconds(pid);
  const auto start = Stopwatch::now();
  during(start +
         std::chrono::duration_cast<Stopwatch::duration>(std::chrono::duration<double>(seconds)));
  const auto after = processorSeconds(pid);
  const double wall = std::chrono::duration<double>(Stopwatch::now() - start).count();
  if (!before || !after) return std::nullopt;
  return (*after - *before) / wall * 100.0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const bool withSmartDock = !(argc > 2 && std::string(argv[2]) == "--without-smart-dock");
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
    std::fprintf(stderr, "smart_dock_cpu_bench: %s\n", reason.c_str());
    return 1;
  }
  auto desktop = x11::X11Desktop::open();
  if (!desktop) return 1;

  std::string pattern = (fs::temp_directory_path() / "tavorin-dock-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path home = pattern;
  fs::create_directories(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  writeFileAtomically(home / "tint2rc",
                      "panel_items = T\npanel_position = bottom center horizontal\n"
                      "panel_size = 100% 40\nstrut_policy = follow_size\n");
  // Past the first start, whose settings window would be part of the measurement.
  writeFileAtomically(home / "config" / "tavorin" / "org.tavorin.Tavorin.json",
                      withSmartDock ? "{\"tavorin.onboardingDone\": true}\n"
                                    : "{\"tavorin.onboardingDone\": true, "
                                      "\"tavorin.smartDockEnabled\": false}\n");
  int status = 0;
  {
    testing::ChildProcess tint2("/usr/bin/tint2", {"-c", (home / "tint2rc").string()}, {});
    // 30 windows in a 6×5 grid, all well above the panel.
    std::vector<std::string> arguments;
    for (int i = 0; i < windowCount; ++i) {
      arguments.push_back("--at=" + std::to_string(20 + i % 6 * 300) + "," +
                          std::to_string(40 + i / 6 * 150) + ",280,130");
      arguments.push_back("Window " + std::to_string(i + 1));
    }
    auto client = x11::testing::TestClient::start(arguments, 20.0);
    testing::ChildProcess program(TAVORIN_PROGRAM, {},
                                  {{"XDG_CONFIG_HOME", (home / "config").string()},
                                   {"XDG_DATA_HOME", (home / "data").string()},
                                   {"XDG_RUNTIME_DIR", (home / "runtime").string()}});
    if (!client || !program.started() || !tint2.started()) {
      std::fprintf(stderr, "smart_dock_cpu_bench: could not start tint2, the windows or tavorin\n");
      status = 1;
    } else {
      // Let the program settle after its start.
      std::this_thread::sleep_for(std::chrono::seconds(3));
      const pid_t pid = program.pid();
      const auto idle = share(
          pid, seconds, [](Stopwatch::time_point end) { std::this_thread::sleep_until(end); });
      const xcb_window_t dragged = client->windows().front().id;
      const auto dragging = share(pid, seconds, [&](Stopwatch::time_point end) {
        for (int step = 0; Stopwatch::now() < end; ++step) {
          const int phase = step % 200;
          const std::uint32_t values[] = {
              static_cast<std::uint32_t>(100 + 4 * (phase < 100 ? phase : 200 - phase)), 300};
          xcb_configure_window(desktop->connection().xcb(), dragged,
                               XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
          desktop->connection().flush();
          std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
      });
      if (!idle || !dragging || !program.running()) {
        std::fprintf(stderr, "smart_dock_cpu_bench: the program ended during the measurement\n");
        status = 1;
      } else {
        std::printf("Smart Dock %s, tint2 panel, %d windows, %.0f s each:\n",
                    withSmartDock ? "on" : "off", windowCount, seconds);
        std::printf("  idle:             %6.3f %% of one core (target < 0.2 %%)\n", *idle);
        std::printf("  dragging a window: %6.3f %% of one core (target < 1 %%)\n", *dragging);
      }
      program.signal(SIGTERM);
      program.waitForExit(std::chrono::seconds(10));
    }
  }
  fs::remove_all(home);
  return status;
}
