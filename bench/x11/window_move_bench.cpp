// Moves 20 windows of another client to 20 target frames and waits until each has settled:
// through window layout's own path one window at a time (AXWindow::setFrame over the X11
// backend) and as an arrangement does, all 20 at once (AXWindow::setFrames), with
// `wmctrl -i -r <id> -e 0,x,y,w,h`, one process per window, as a script would, and through the
// floor: a bare xcb connection that sends `_NET_MOVERESIZE_WINDOW` and waits for the resulting
// `ConfigureNotify`. Rounds take turns with fresh targets; the times are per window.
//
//   window_move_bench [rounds]     (needs an X server with an EWMH window manager and wmctrl)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tiling/kit/ax_window.hpp"
#include "x11_test_support.hpp"

using namespace tavorin;
using Stopwatch = std::chrono::steady_clock;

namespace {

constexpr int windowCount = 20;

double milliseconds(Stopwatch::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

bool runWmctrl(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"wmctrl"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : all)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  // What it prints is not part of the measurement.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "wmctrl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// 20 frames in a 5×4 grid, shifted and sized differently in every round.
std::vector<TRect> targets(int round) {
  std::vector<TRect> result;
  for (int i = 0; i < windowCount; ++i) {
    const double column = i % 5;
    const double row = i / 5;
    result.push_back({10 + column * 370 + round % 7 * 3, 40 + row * 255 + round % 5 * 4,
                      300 + round % 3 * 20.0 + i, 200 + round % 4 * 10.0 + i});
  }
  return result;
}

// The least any program can do: one client message, then the window manager's configure.
class BareMover {
 public:
  BareMover() : c_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const char name[] = "_NET_MOVERESIZE_WINDOW";
    auto* atom = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
    atom_ = atom != nullptr ? atom->atom : 0;
    std::free(atom);
  }
  ~BareMover() { xcb_disconnect(c_); }
  void watch(xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  // Client geometry, the frame's top-left placed at (x, y) (north-west gravity); true once the
  // window has that size.
  bool move(xcb_window_t window, int x, int y, int width, int height) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom_;
    message.data.data32[0] = XCB_GRAVITY_NORTH_WEST | (0xF << 8) | (2 << 12);
    message.data.data32[1] = static_cast<std::uint32_t>(x);
    message.data.data32[2] = static_cast<std::uint32_t>(y);
    message.data.data32[3] = static_cast<std::uint32_t>(width);
    message.data.data32[4] = static_cast<std::uint32_t>(height);
    xcb_send_event(c_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
    const auto deadline = Stopwatch::now() + std::chrono::seconds(2);
    while (Stopwatch::now() < deadline) {
      xcb_generic_event_t* event = xcb_poll_for_event(c_);
      if (event == nullptr) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      bool done = false;
      if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        done =
            configure->window == window && configure->width == width && configure->height == height;
      }
      std::free(event);
      if (done) return true;
    }
    return false;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t atom_ = 0;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  if (!runWmctrl({"-m"})) {
    std::fprintf(stderr, "window_move_bench: wmctrl is missing or no window manager runs\n");
    return 1;
  }
  auto desktop = x11::X11Desktop::open();
  if (!desktop) {
    std::fprintf(stderr, "window_move_bench: no X server on $DISPLAY\n");
    return 1;
  }
  std::vector<std::string> titles;
  for (int i = 0; i < windowCount; ++i)
    titles.push_back("Bench " + std::to_string(i + 1));
  auto client = x11::testing::TestClient::start(titles);
  if (!client) {
    std::fprintf(stderr, "window_move_bench: the test client did not start\n");
    return 1;
  }
  auto services = WindowServices::create(desktop->accessibility(), desktop->accessibility());
  std::vector<std::shared_ptr<AXWindow>> windows;
  for (const auto& window : client->windows()) {
    windows.push_back(AXWindow::make(services, AXElement(window.id)));
  }

  std::vector<double> ours;
  std::vector<double> peer;
  std::vector<double> floor;
  std::vector<double> batched;
  BareMover bare;
  for (const auto& window : client->windows())
    bare.watch(window.id);
  int unsettled = 0;
  for (int round = 0; round < 4 * rounds; ++round) {
    const auto frames = targets(round);
    const bool usePeer = round % 4 == 1;
    const bool useFloor = round % 4 == 2;
    if (round % 4 == 3) {
      std::vector<AXWindow::FrameChange> changes;
      for (int i = 0; i < windowCount; ++i)
        changes.emplace_back(windows[i], frames[i]);
      const auto start = Stopwatch::now();
      AXWindow::setFrames(changes);
      batched.push_back(milliseconds(Stopwatch::now() - start) / windowCount);
      for (int i = 0; i < windowCount; ++i) {
        if (windows[i]->frame() != frames[i]) ++unsettled;
      }
      desktop->processPendingEvents();
      continue;
    }
    for (int i = 0; i < windowCount; ++i) {
      const TRect& target = frames[i];
      if (useFloor) {
        // The decorations are measured before the clock starts, as for wmctrl.
        const auto outer = windows[i]->frame().value_or(target);
        auto geometry = desktop->connection().reply<xcb_get_geometry_reply_t>(
            xcb_get_geometry(desktop->connection().xcb(), windows[i]->element().identity())
                .sequence,
            x11::deadlineIn(2));
        const int width =
            static_cast<int>(target.width - (geometry ? outer.width - geometry->width : 0));
        const int height =
            static_cast<int>(target.height - (geometry ? outer.height - geometry->height : 0));
        const auto start = Stopwatch::now();
        if (!bare.move(windows[i]->element().identity(), static_cast<int>(target.x),
                       static_cast<int>(target.y), width, height)) {
          ++unsettled;
        }
        floor.push_back(milliseconds(Stopwatch::now() - start));
        desktop->processPendingEvents();
        continue;
      }
      const auto start = Stopwatch::now();
      if (!usePeer) {
        windows[i]->setFrame(target);
      } else {
        // wmctrl sizes the client: take the decorations off the outer size.
        const auto& window = windows[i];
        const auto outer = window->frame().value_or(target);
        auto geometry = desktop->connection().reply<xcb_get_geometry_reply_t>(
            xcb_get_geometry(desktop->connection().xcb(), window->element().identity()).sequence,
            x11::deadlineIn(2));
        const double decorationWidth = geometry ? outer.width - geometry->width : 0;
        const double decorationHeight = geometry ? outer.height - geometry->height : 0;
        const auto measured = Stopwatch::now();
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "0,%d,%d,%d,%d", int(target.x), int(target.y),
                      int(target.width - decorationWidth), int(target.height - decorationHeight));
        runWmctrl({"-i", "-r", std::to_string(window->element().identity()), "-e", buffer});
        // The measuring above is not the peer's work.
        const auto offset = measured - start;
        const auto deadline = Stopwatch::now() + std::chrono::seconds(2);
        while (window->frame() != target && Stopwatch::now() < deadline) {
          desktop->connection().waitForEventsSince(desktop->connection().eventSerial(),
                                                   x11::deadlineIn(0.002));
        }
        peer.push_back(milliseconds(Stopwatch::now() - start - offset));
        if (window->frame() != target) ++unsettled;
        continue;
      }
      if (windows[i]->frame() != target) ++unsettled;
      ours.push_back(milliseconds(Stopwatch::now() - start));
      desktop->processPendingEvents();
    }
  }

  const double ourMedian = median(ours);
  const double peerMedian = median(peer);
  double ourMean = 0, peerMean = 0;
  for (double v : ours)
    ourMean += v / ours.size();
  for (double v : peer)
    peerMean += v / peer.size();
  std::printf("windows moved per round: %d, rounds each: %d\n", windowCount, rounds);
  std::printf("ours   (AXWindow::setFrame): median %.3f ms, mean %.3f ms per window\n", ourMedian,
              ourMean);
  std::printf("wmctrl (one process/window): median %.3f ms, mean %.3f ms per window\n", peerMedian,
              peerMean);
  std::printf("ratio (wmctrl / ours, medians): %.1fx\n", peerMedian / ourMedian);
  std::printf(
      "floor (bare xcb, one message and its configure): median %.3f ms per window;"
      " ours / floor %.2fx\n",
      median(floor), ourMedian / median(floor));
  std::printf(
      "ours, a whole arrangement at once (AXWindow::setFrames): median %.3f ms per window;"
      " ours / floor %.2fx\n",
      median(batched), median(batched) / median(floor));
  if (unsettled > 0) std::printf("windows that did not reach their frame: %d\n", unsettled);
  return unsettled == 0 ? 0 : 2;
}
