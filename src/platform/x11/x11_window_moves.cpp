// Moving and sizing other clients' windows. Window managers differ in how they take a move from a
// program that is not the window's owner: the EWMH request `_NET_MOVERESIZE_WINDOW` comes first,
// and a window manager that lets it pass unanswered gets a configure request on the client window
// instead, as the ICCCM lets any client send. What worked is remembered per window manager (by
// the name its supporting window announces), so later moves take that way at once.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/x11/ewmh_messages.hpp"
#include "platform/x11/window_frame.hpp"
#include "platform/x11/x11_accessibility.hpp"

namespace tavorin::x11 {

namespace {

// North-west gravity: the position given places the frame's top-left corner.
constexpr std::uint32_t northWestGravity = 1;

// After the window manager has reconfigured a window, further changes of the same request (a
// move after an un-maximise, the frame after the client) follow within this time.
constexpr double settleGraceSeconds = 0.03;
// The longest a window under way goes unmeasured while other windows' events come in.
constexpr double recheckSeconds = 0.01;
// A window manager that has not touched the window this long after the EWMH request ignores it.
constexpr double ignoredRequestSeconds = 0.3;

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

// One window on its way to a new frame. Targets are in root window coordinates.
struct X11Accessibility::PendingMove {
  xcb_window_t window = 0;
  bool moves = false;
  bool sizes = false;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  Deadline deadline;
  Frame initial;
  // The decorations the request was computed with.
  Frame measured;
  MoveRoute route = MoveRoute::moveResizeMessage;
  bool routeKnown = false;
  // The event serial when the latest request was sent.
  std::uint64_t mark = 0;
  Deadline ignoredAfter;
  std::optional<Deadline> settled;
  bool touched = false;
  int resent = 0;
  // The event serial when the frame was last measured, and when it is measured again at the
  // latest while no event about the window comes.
  std::optional<std::uint64_t> checkedAt;
  Deadline recheckAt;
  std::optional<AXError> result;

  bool reached(const Rect& outer) const {
    return (!moves || (outer.x == x && outer.y == y)) &&
           (!sizes || (outer.width == width && outer.height == height));
  }
};

void X11Accessibility::beginMove(PendingMove& move, const std::string& windowManager,
                                 const MoveStart& start) {
  auto finish = [&](AXError error) { move.result = error; };
  // Both replies are collected before anything else, so that none is left behind.
  int statesError = 0;
  int frameError = 0;
  auto statesReply = connection_.reply<xcb_get_property_reply_t>(start.states.sequence,
                                                                 move.deadline, &statesError);
  auto frame = collectFrame(connection_, start.frame, move.deadline, &frameError);
  if (!statesReply) return finish(errorFrom(statesError));
  const auto states = propertyValues32(statesReply.get()).value_or(std::vector<xcb_atom_t>{});
  watch(move.window);
  if (contains(states, connection_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT)) ||
      contains(states, connection_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ))) {
    if (AXError unmaximized = unmaximize(move.window, states, move.deadline);
        unmaximized != AXError::success) {
      return finish(unmaximized);
    }
    // The decorations may have changed with the state.
    AXError error = AXError::success;
    frame = frameOf(move.window, move.deadline, error);
    if (!frame) return finish(error);
  }
  if (!frame) return finish(errorFrom(frameError));
  // Every request names the size, also one that only moves: some window managers (fluxbox)
  // change the size on a request without one. The position is left out of a resize, since the
  // window manager may still be placing a window that was just mapped.
  if (!move.moves) {
    move.x = static_cast<std::int32_t>(frame->outer.x);
    move.y = static_cast<std::int32_t>(frame->outer.y);
  }
  if (!move.sizes) {
    move.width = static_cast<std::int32_t>(frame->outer.width);
    move.height = static_cast<std::int32_t>(frame->outer.height);
  }
  // Already there: nothing to ask of the window manager.
  if (move.reached(frame->outer)) return finish(AXError::success);

  move.initial = *frame;
  move.measured = *frame;
  const auto remembered = rememberedMoveRoute(windowManager);
  move.routeKnown = remembered.has_value();
  move.route = remembered.value_or(MoveRoute::moveResizeMessage);
  sendMove(move);
  move.ignoredAfter = std::min(move.deadline, deadlineIn(ignoredRequestSeconds));
}

void X11Accessibility::sendMove(PendingMove& move) {
  move.mark = connection_.eventSerial();
  // Both requests size the client; the frame adds the decorations measured around it. With
  // north-west gravity, the position of either places the frame's top-left corner.
  const Frame& measured = move.measured;
  const auto decorationWidth =
      static_cast<std::int32_t>(measured.left + measured.right + 2 * measured.border);
  const auto decorationHeight =
      static_cast<std::int32_t>(measured.top + measured.bottom + 2 * measured.border);
  const auto clientWidth = static_cast<std::uint32_t>(std::max(1, move.width - decorationWidth));
  const auto clientHeight = static_cast<std::uint32_t>(std::max(1, move.height - decorationHeight));
  if (move.route == MoveRoute::moveResizeMessage) {
    const std::uint32_t flags =
        northWestGravity | (move.moves ? 0x3u << 8 : 0) | (0xcu << 8) | (sourcePager << 12);
    sendToRoot(move.window, connection_.atom(Atom::_NET_MOVERESIZE_WINDOW),
               {flags, static_cast<std::uint32_t>(move.x), static_cast<std::uint32_t>(move.y),
                clientWidth, clientHeight});
    return;
  }
  std::uint16_t mask = XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
  std::vector<std::uint32_t> values;
  if (move.moves) {
    mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
    values.push_back(static_cast<std::uint32_t>(move.x));
    values.push_back(static_cast<std::uint32_t>(move.y));
  }
  values.push_back(clientWidth);
  values.push_back(clientHeight);
  xcb_configure_window(connection_.xcb(), move.window, mask, values.data());
  connection_.flush();
}

std::optional<Deadline> X11Accessibility::checkMove(PendingMove& move,
                                                    const std::string& windowManager,
                                                    const FrameRequest& request) {
  auto worked = [&] {
    if (!move.routeKnown) moveRoutes_[windowManager] = move.route;
    move.result = AXError::success;
    return std::nullopt;
  };
  const xcb_window_t window = move.window;
  auto configured = [window](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == window;
  };
  std::optional<FrameRequest> sent = request;
  for (;;) {
    int xError = 0;
    auto now = collectFrame(connection_, sent ? *sent : requestFrame(connection_, move.window),
                            move.deadline, &xError);
    sent.reset();
    if (!now) {
      move.result = errorFrom(xError);
      return std::nullopt;
    }
    if (move.reached(now->outer)) return worked();
    move.touched = move.touched || now->outer != move.initial.outer;
    // The decorations changed under the request (they follow the window's state): ask again
    // with the new ones.
    if (move.resent < 2 && !now->sameDecorations(move.measured)) {
      move.measured = *now;
      ++move.resent;
      move.settled.reset();
      sendMove(move);
      continue;
    }
    // When the window manager applied something else (a client's minimum size, size
    // increments), the frame it chose is final once it reconfigured the window and nothing
    // followed for a moment.
    if (!move.settled && connection_.hasQueuedEventSince(move.mark, configured)) {
      move.touched = true;
      move.settled = std::min(move.deadline, deadlineIn(settleGraceSeconds));
    }
    // Not a sign from the window manager in a while: it lets the EWMH request pass, so the
    // window is asked for the ICCCM way.
    const bool mayFallBack =
        !move.touched && !move.routeKnown && move.route == MoveRoute::moveResizeMessage;
    const Deadline until = move.settled  ? *move.settled
                           : mayFallBack ? move.ignoredAfter
                                         : move.deadline;
    if (SteadyClock::now() < until) return until;
    if (move.settled) return worked();
    if (!mayFallBack) {
      move.result = AXError::cannotComplete;
      return std::nullopt;
    }
    move.route = MoveRoute::configureRequest;
    sendMove(move);
  }
}

std::vector<AXError> X11Accessibility::moveResizeAll(std::vector<PendingMove>& moves) {
  const std::string windowManager =
      moves.empty() ? std::string() : windowManagerName(moves.front().deadline);
  // What every move starts from is asked for before any answer is read, and every request goes
  // out before any answer is awaited: the window manager works through them while we wait, so
  // a whole arrangement costs about one window's wait.
  std::vector<MoveStart> starts;
  starts.reserve(moves.size());
  for (const PendingMove& move : moves) {
    starts.push_back(
        {requestProperty(connection_, move.window, connection_.atom(Atom::_NET_WM_STATE)),
         requestFrame(connection_, move.window)});
  }
  for (std::size_t i = 0; i < moves.size(); ++i)
    beginMove(moves[i], windowManager, starts[i]);
  // A move is looked at again when an event about its window has arrived, when its own wait
  // ends, and at least every `recheckSeconds`, since a window manager need not tell the client of
  // every move of its frame.
  auto aboutWindow = [](xcb_window_t window) {
    return [window](const xcb_generic_event_t& event) {
      switch (event.response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
          return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == window;
        case XCB_PROPERTY_NOTIFY:
          return reinterpret_cast<const xcb_property_notify_event_t&>(event).window == window;
        default:
          return false;
      }
    };
  };
  std::vector<std::optional<FrameRequest>> requests(moves.size());
  for (;;) {
    const std::uint64_t seen = connection_.eventSerial();
    const Deadline now = SteadyClock::now();
    // The frames of all windows due are asked for together: one round trip.
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const PendingMove& move = moves[i];
      const bool due = !move.result &&
                       (!move.checkedAt || now >= move.recheckAt ||
                        connection_.hasQueuedEventSince(*move.checkedAt, aboutWindow(move.window)));
      requests[i] = due ? std::optional(requestFrame(connection_, move.window)) : std::nullopt;
    }
    std::optional<Deadline> next;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      PendingMove& move = moves[i];
      if (move.result) continue;
      if (requests[i]) {
        move.checkedAt = seen;
        auto until = checkMove(move, windowManager, *requests[i]);
        if (!until) continue;
        move.recheckAt = std::min(*until, deadlineIn(recheckSeconds));
      }
      next = next ? std::min(*next, move.recheckAt) : move.recheckAt;
    }
    if (!next) break;
    connection_.waitForEventsSince(seen, *next);
  }
  std::vector<AXError> results;
  results.reserve(moves.size());
  for (const PendingMove& move : moves)
    results.push_back(move.result.value_or(AXError::cannotComplete));
  return results;
}

AXError X11Accessibility::moveResize(xcb_window_t window, std::optional<Point> outerOrigin,
                                     std::optional<Size> outerSize, Deadline deadline) {
  std::vector<PendingMove> moves(1);
  moves[0] = target(window, outerOrigin, outerSize, deadline);
  return moveResizeAll(moves).front();
}

X11Accessibility::PendingMove X11Accessibility::target(xcb_window_t window,
                                                       std::optional<Point> outerOrigin,
                                                       std::optional<Size> outerSize,
                                                       Deadline deadline) {
  PendingMove move;
  move.window = window;
  move.deadline = deadline;
  const Point origin = origin_();
  if (outerOrigin) {
    move.moves = true;
    move.x = static_cast<std::int32_t>(std::lround(outerOrigin->x + origin.x));
    move.y = static_cast<std::int32_t>(std::lround(outerOrigin->y + origin.y));
  }
  if (outerSize) {
    move.sizes = true;
    move.width = static_cast<std::int32_t>(std::lround(outerSize->width));
    move.height = static_cast<std::int32_t>(std::lround(outerSize->height));
  }
  return move;
}

std::vector<AXError> X11Accessibility::setFrames(const std::vector<AXFrameChange>& changes) {
  // One request per window sets position and size together: the window manager places the
  // frame as a whole, so the size need not be set around the move.
  std::vector<PendingMove> moves;
  std::vector<std::size_t> index;
  std::vector<AXError> results(changes.size(), AXError::success);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const AXFrameChange& change = changes[i];
    if (change.window.isNull() || kindOf(change.window) != Kind::window) {
      results[i] =
          change.window.isNull() ? AXError::invalidUIElement : AXError::attributeUnsupported;
      continue;
    }
    if (!(change.frame.width > 0 && change.frame.height > 0)) {
      results[i] = AXError::illegalArgument;
      continue;
    }
    moves.push_back(target(static_cast<xcb_window_t>(change.window.identity()),
                           change.frame.origin(), change.frame.size(), deadlineFor(change.window)));
    index.push_back(i);
  }
  const std::vector<AXError> moved = moveResizeAll(moves);
  for (std::size_t k = 0; k < index.size(); ++k)
    results[index[k]] = moved[k];
  return results;
}

}  // namespace tavorin::x11
