#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_list.hpp"
#include "platform/x11/x11_connection.hpp"

namespace tavorin::x11 {

// The window manager's clients as a window list: the stacking list (_NET_CLIENT_LIST_STACKING)
// with each window's type and state (_NET_WM_WINDOW_TYPE, _NET_WM_STATE) for its layer, its
// process (_NET_WM_PID) and class (WM_CLASS) for its owner, _NET_WM_WINDOW_OPACITY for its alpha
// and its outer frame (decorations included, _NET_FRAME_EXTENTS) for its bounds. A window is on
// screen when it is viewable, not minimised and on the current desktop (_NET_WM_DESKTOP); the
// desktop's own window (type desktop) is left out. Windows the window manager does not manage
// (override-redirect menus and tooltips) are not listed.
class X11WindowList final : public WindowList {
 public:
  struct Client {
    xcb_window_t window = 0;
    std::vector<xcb_atom_t> types;
    std::vector<xcb_atom_t> states;
    std::optional<ProcessId> pid;
    // The class part of WM_CLASS.
    std::optional<std::string> className;
    // 0 … 1; nothing when the window sets no opacity (it is opaque).
    std::optional<double> opacity;
    // Global coordinates: origin at the top-left of the primary screen, y down.
    Rect frame;
    bool onScreen = false;
  };

  // `origin` gives the primary screen's top-left in root window coordinates.
  X11WindowList(Connection& connection, std::function<Point()> origin);

  // Every client, front to back; windows that went away meanwhile are left out. Read from the
  // server only after the windows changed (as the events of the root window and of the windows
  // tell) or when the last reading is `maxAge` old; otherwise the last reading, at no cost. A
  // window that only moved (a drag) is moved in the last reading from the event that tells of
  // it, without reading anything.
  std::vector<Client> clients();
  // Counts the changes of the answer of `clients()` (readings and moves followed from events):
  // unchanged, the last `clients()` are still current.
  std::uint64_t generation() const { return generation_; }
  // Counts the readings from the server, the cost of `clients()`.
  std::uint64_t readings() const { return readings_; }
  // The layer of a window of these types and states, as the window server numbers layers.
  std::int64_t layerOf(const Client& client) const;

  std::vector<WindowInfo> onScreenWindows() override;

  static constexpr double timeout = 2.0;
  static constexpr double maxAge = 5.0;

 private:
  std::vector<Client> readClients();
  static bool changesWindows(const xcb_generic_event_t& event);
  // Whether the event changes the windows in a way the last reading cannot follow by itself.
  bool needsReading(const xcb_generic_event_t& event) const;
  // The top-level window a move event is about, when it only moved a known one.
  struct TopLevel {
    // The window's position and size as the root window's child.
    std::int16_t x = 0, y = 0;
    std::uint16_t width = 0, height = 0, border = 0;
    // The clients it holds, as indices into the last reading.
    std::vector<std::size_t> clients;
  };
  const TopLevel* movedTopLevel(const xcb_generic_event_t& event) const;
  void rememberTopLevels();

  Connection& connection_;
  std::function<Point()> origin_;
  xcb_atom_t opacity_ = XCB_ATOM_NONE;
  xcb_atom_t stateBelow_ = XCB_ATOM_NONE;
  Subscription events_;
  std::optional<std::vector<Client>> cache_;
  bool changed_ = true;
  std::uint64_t cacheSerial_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t readings_ = 0;
  std::chrono::steady_clock::time_point cachedAt_;
  std::map<xcb_window_t, TopLevel> topLevels_;
};

}  // namespace tavorin::x11
