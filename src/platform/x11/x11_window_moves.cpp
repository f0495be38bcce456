// Moving and sizing other clients' windows. Window managers differ in how they take a move from a
// program that is not the window's owner: the EWMH request `_NET_MOVERESIZE_WINDOW` comes first,
// and a window manager that lets it pass unanswered gets a configure request on the client window
// instead, as the ICCCM lets any client send. What worked is remembered per window manager (by
// the name its supporting window announces), so later moves take that way at once.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/x11/x11_accessibility.hpp"

namespace tavorin::x11 {

namespace {

// Source indication of EWMH client messages: a pager, that is a program acting for the user.
constexpr std::uint32_t sourcePager = 2;
// North-west gravity: the position given places the frame's top-left corner.
constexpr std::uint32_t northWestGravity = 1;

// After the window manager has reconfigured a window, further changes of the same request (a
// move after an un-maximise, the frame after the client) follow within this time.
constexpr double settleGraceSeconds = 0.03;
// A window manager that has not touched the window this long after the EWMH request ignores it.
constexpr double ignoredRequestSeconds = 0.3;

bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace

std::string X11Accessibility::windowManagerName(Deadline deadline) {
  auto check = rootWindows(Atom::_NET_SUPPORTING_WM_CHECK, deadline);
  if (!check || check->empty() || (*check)[0] == XCB_WINDOW_NONE) return {};
  AXError error = AXError::success;
  return titleOf((*check)[0], deadline, error).value_or(std::string());
}

std::optional<X11Accessibility::MoveRoute> X11Accessibility::rememberedMoveRoute(
    const std::string& windowManager) const {
  auto it = moveRoutes_.find(windowManager);
  if (it == moveRoutes_.end()) return std::nullopt;
  return it->second;
}

AXError X11Accessibility::unmaximize(xcb_window_t window, const std::vector<xcb_atom_t>& states,
                                     Deadline deadline) {
  const xcb_atom_t vertical = connection_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT);
  const xcb_atom_t horizontal = connection_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ);
  auto maximized = [&](const std::vector<xcb_atom_t>& now) {
    return contains(now, vertical) || contains(now, horizontal);
  };
  if (!maximized(states)) return AXError::success;
  sendToRoot(window, connection_.atom(Atom::_NET_WM_STATE),
             {0 /* remove */, vertical, horizontal, sourcePager, 0});
  // The decorations may change with the state, so the caller measures only afterwards.
  for (;;) {
    const std::uint64_t seen = connection_.eventSerial();
    AXError error = AXError::success;
    auto now = statesOf(window, deadline, error);
    if (!now) return error;
    if (!maximized(*now)) return AXError::success;
    if (!connection_.waitForEventsSince(seen, deadline)) return AXError::cannotComplete;
  }
}

AXError X11Accessibility::moveResize(xcb_window_t window, std::optional<Point> outerOrigin,
                                     std::optional<Size> outerSize, Deadline deadline) {
  AXError error = AXError::success;
  auto states = statesOf(window, deadline, error);
  if (!states) return error;
  watch(window);
  if (AXError unmaximized = unmaximize(window, *states, deadline);
      unmaximized != AXError::success) {
    return unmaximized;
  }
  auto frame = frameOf(window, deadline, error);
  if (!frame) return error;
  const Point origin = origin_();
  // Every request names the size, also one that only moves: some window managers (fluxbox)
  // change the size on a request without one. The position is left out of a resize, since the
  // window manager may still be placing a window that was just mapped.
  auto x = static_cast<std::int32_t>(frame->outer.x);
  auto y = static_cast<std::int32_t>(frame->outer.y);
  auto targetWidth = static_cast<std::int32_t>(frame->outer.width);
  auto targetHeight = static_cast<std::int32_t>(frame->outer.height);
  if (outerOrigin) {
    x = static_cast<std::int32_t>(std::lround(outerOrigin->x + origin.x));
    y = static_cast<std::int32_t>(std::lround(outerOrigin->y + origin.y));
  }
  if (outerSize) {
    targetWidth = static_cast<std::int32_t>(std::lround(outerSize->width));
    targetHeight = static_cast<std::int32_t>(std::lround(outerSize->height));
  }
  auto reached = [&](const Rect& outer) {
    return (!outerOrigin || (outer.x == x && outer.y == y)) &&
           (!outerSize || (outer.width == targetWidth && outer.height == targetHeight));
  };
  // Already there: nothing to ask of the window manager.
  if (reached(frame->outer)) return AXError::success;

  const std::string windowManager = windowManagerName(deadline);
  MoveRoute route = rememberedMoveRoute(windowManager).value_or(MoveRoute::moveResizeMessage);
  // Both requests size the client; the frame adds the decorations measured around it. With
  // north-west gravity, the position of either places the frame's top-left corner.
  Frame measured = *frame;
  auto send = [&] {
    const auto decorationWidth =
        static_cast<std::int32_t>(measured.left + measured.right + 2 * measured.border);
    const auto decorationHeight =
        static_cast<std::int32_t>(measured.top + measured.bottom + 2 * measured.border);
    const auto clientWidth = static_cast<std::uint32_t>(std::max(1, targetWidth - decorationWidth));
    const auto clientHeight =
        static_cast<std::uint32_t>(std::max(1, targetHeight - decorationHeight));
    if (route == MoveRoute::moveResizeMessage) {
      const std::uint32_t flags =
          northWestGravity | (outerOrigin ? 0x3u << 8 : 0) | (0xcu << 8) | (sourcePager << 12);
      sendToRoot(window, connection_.atom(Atom::_NET_MOVERESIZE_WINDOW),
                 {flags, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), clientWidth,
                  clientHeight});
      return;
    }
    std::uint16_t mask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    std::vector<std::uint32_t> values;
    if (outerOrigin) {
      mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
      values.push_back(static_cast<std::uint32_t>(x));
      values.push_back(static_cast<std::uint32_t>(y));
    }
    values.push_back(clientWidth);
    values.push_back(clientHeight);
    xcb_configure_window(connection_.xcb(), window, mask, values.data());
    connection_.flush();
  };
  std::uint64_t mark = connection_.eventSerial();
  send();
  const Deadline ignoredAfter = std::min(deadline, deadlineIn(ignoredRequestSeconds));
  const bool routeKnown = rememberedMoveRoute(windowManager).has_value();

  auto sameDecorations = [](const Frame& a, const Frame& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
           a.border == b.border;
  };
  auto configured = [window](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == window;
  };
  auto worked = [&] {
    if (!routeKnown) moveRoutes_[windowManager] = route;
    return AXError::success;
  };
  // Wait until the window manager has applied the request. When it applied something else (a
  // client's minimum size, size increments), the frame it chose is final once it reconfigured
  // the window and nothing followed for a moment.
  std::optional<Deadline> settled;
  bool touched = false;
  int resent = 0;
  for (;;) {
    const std::uint64_t seen = connection_.eventSerial();
    auto now = frameOf(window, deadline, error);
    if (!now) return error;
    if (reached(now->outer)) return worked();
    touched = touched || now->outer != frame->outer;
    // The decorations changed under the request (they follow the window's state): ask again
    // with the new ones.
    if (resent < 2 && !sameDecorations(*now, measured)) {
      measured = *now;
      ++resent;
      settled.reset();
      mark = connection_.eventSerial();
      send();
      continue;
    }
    if (!settled && connection_.hasQueuedEventSince(mark, configured)) {
      touched = true;
      settled = std::min(deadline, deadlineIn(settleGraceSeconds));
    }
    // Not a sign from the window manager in a while: it lets the EWMH request pass, so the
    // window is asked for the ICCCM way.
    const bool mayFallBack = !touched && !routeKnown && route == MoveRoute::moveResizeMessage;
    const Deadline until = settled ? *settled : mayFallBack ? ignoredAfter : deadline;
    if (SteadyClock::now() >= until) {
      if (settled) return worked();
      if (!mayFallBack) return AXError::cannotComplete;
      route = MoveRoute::configureRequest;
      mark = connection_.eventSerial();
      send();
      continue;
    }
    connection_.waitForEventsSince(seen, until);
  }
}

}  // namespace tavorin::x11
