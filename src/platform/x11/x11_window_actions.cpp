// Changing other clients' windows through the window manager: their states (minimised, full
// screen), activation and raising, and the attribute writes that lead to these and to moves.

#include "platform/x11/ewmh_messages.hpp"
#include "platform/x11/x11_accessibility.hpp"
#include "platform/x11/x11_stacking_order.hpp"

namespace tavorin::x11 {

namespace {

// WM_STATE's value for a minimised (iconic) window.
constexpr std::uint32_t iconicState = 3;
// A window manager that has not raised an activated window this long after the request will not.
constexpr double ignoredActivationSeconds = 0.3;

}  // namespace

void X11Accessibility::sendToRoot(xcb_window_t window, xcb_atom_t type,
                                  std::array<std::uint32_t, 5> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  for (std::size_t i = 0; i < data.size(); ++i)
    message.data.data32[i] = data[i];
  xcb_send_event(connection_.xcb(), 0, connection_.root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  connection_.flush();
}

void X11Accessibility::watch(xcb_window_t window) {
  if (!watched_.insert(window).second) return;
  // Only this connection's interest in the window changes; the owner's stays as it was.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_.xcb(), window, XCB_CW_EVENT_MASK, &mask);
}

AXError X11Accessibility::changeState(xcb_window_t window, Atom state, bool on, Deadline deadline) {
  AXError error = AXError::success;
  auto states = statesOf(window, deadline, error);
  if (!states) return error;
  const xcb_atom_t atom = connection_.atom(state);
  if (contains(*states, atom) == on) return AXError::success;
  watch(window);
  sendToRoot(window, connection_.atom(Atom::_NET_WM_STATE),
             {on ? 1u : 0u, atom, 0, sourcePager, 0});
  for (;;) {
    const std::uint64_t seen = connection_.eventSerial();
    states = statesOf(window, deadline, error);
    if (!states) return error;
    if (contains(*states, atom) == on) return AXError::success;
    if (!connection_.waitForEventsSince(seen, deadline)) return AXError::cannotComplete;
  }
}

AXError X11Accessibility::minimize(xcb_window_t window, Deadline deadline) {
  AXError error = AXError::success;
  auto states = statesOf(window, deadline, error);
  if (!states) return error;
  const xcb_atom_t hidden = connection_.atom(Atom::_NET_WM_STATE_HIDDEN);
  if (contains(*states, hidden)) return AXError::success;
  watch(window);
  sendToRoot(window, connection_.atom(Atom::WM_CHANGE_STATE), {iconicState, 0, 0, 0, 0});
  for (;;) {
    const std::uint64_t seen = connection_.eventSerial();
    states = statesOf(window, deadline, error);
    if (!states) return error;
    if (contains(*states, hidden)) return AXError::success;
    if (!connection_.waitForEventsSince(seen, deadline)) return AXError::cannotComplete;
  }
}

bool X11Accessibility::isTopOfItsLayer(xcb_window_t window, Deadline deadline) {
  auto stacking = stackingOrder(connection_, deadline);
  if (!stacking) return false;
  auto position = std::find(stacking->begin(), stacking->end(), window);
  if (position == stacking->end()) return false;
  // Only panels and windows kept above the others may stay on top of a raised window.
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
  for (auto it = std::next(position); it != stacking->end(); ++it) {
    cookies.emplace_back(
        requestProperty(connection_, *it, connection_.atom(Atom::_NET_WM_WINDOW_TYPE)),
        requestProperty(connection_, *it, connection_.atom(Atom::_NET_WM_STATE)));
  }
  bool top = true;
  for (const auto& [typeCookie, stateCookie] : cookies) {
    auto type = connection_.reply<xcb_get_property_reply_t>(typeCookie.sequence, deadline);
    auto state = connection_.reply<xcb_get_property_reply_t>(stateCookie.sequence, deadline);
    const auto types = propertyValues32(type.get()).value_or(std::vector<xcb_atom_t>{});
    const auto states = propertyValues32(state.get()).value_or(std::vector<xcb_atom_t>{});
    if (!contains(types, connection_.atom(Atom::_NET_WM_WINDOW_TYPE_DOCK)) &&
        !contains(states, connection_.atom(Atom::_NET_WM_STATE_ABOVE))) {
      top = false;
    }
  }
  return top;
}

AXError X11Accessibility::activate(xcb_window_t window, Deadline deadline) {
  AXError error = AXError::success;
  if (!exists(window, deadline, error)) return error;
  watch(window);
  sendToRoot(window, connection_.atom(Atom::_NET_ACTIVE_WINDOW),
             {sourcePager, XCB_CURRENT_TIME, 0, 0, 0});
  // Done when the window is the active one, no longer minimised (a minimised window can stay
  // the active one) and raised: the window manager publishes these one after the other.
  // Property changes of the root window and of the window end each wait.
  const xcb_atom_t hidden = connection_.atom(Atom::_NET_WM_STATE_HIDDEN);
  // Some window managers (fluxbox, icewm) focus the window without raising it: it is then
  // raised the ICCCM way, with a configure request on the client.
  std::optional<Deadline> restackAfter = std::min(deadline, deadlineIn(ignoredActivationSeconds));
  for (;;) {
    const std::uint64_t seen = connection_.eventSerial();
    auto states = statesOf(window, deadline, error);
    if (!states) return error;
    const bool active = activeWindow(deadline) == window && !contains(*states, hidden);
    if (active && isTopOfItsLayer(window, deadline)) return AXError::success;
    if (restackAfter && SteadyClock::now() >= *restackAfter) {
      restackAfter.reset();
      const std::uint32_t above = XCB_STACK_MODE_ABOVE;
      xcb_configure_window(connection_.xcb(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
      connection_.flush();
      continue;
    }
    if (!connection_.waitForEventsSince(seen, restackAfter.value_or(deadline)) &&
        SteadyClock::now() >= deadline) {
      return AXError::cannotComplete;
    }
  }
}

AXError X11Accessibility::setAttribute(const AXElement& element, std::string_view name,
                                       const AXValue& value) {
  if (element.isNull()) return AXError::invalidUIElement;
  // Applications and the system-wide element have nothing to set here.
  if (kindOf(element) != Kind::window) return AXError::attributeUnsupported;
  const auto window = static_cast<xcb_window_t>(element.identity());
  const Deadline deadline = deadlineFor(element);
  if (name == ax::position) {
    auto point = value.asPoint();
    if (!point) return AXError::illegalArgument;
    return moveResize(window, *point, std::nullopt, deadline);
  }
  if (name == ax::size) {
    auto size = value.asSize();
    if (!size || size->width <= 0 || size->height <= 0) return AXError::illegalArgument;
    return moveResize(window, std::nullopt, *size, deadline);
  }
  auto flag = value.asBool();
  if (name == ax::minimized) {
    if (!flag) return AXError::illegalArgument;
    return *flag ? minimize(window, deadline) : activate(window, deadline);
  }
  if (name == ax::fullScreen) {
    if (!flag) return AXError::illegalArgument;
    return changeState(window, Atom::_NET_WM_STATE_FULLSCREEN, *flag, deadline);
  }
  if (name == ax::main || name == ax::focused) {
    if (!flag) return AXError::illegalArgument;
    // Focus can be given, not taken away.
    return *flag ? activate(window, deadline) : AXError::success;
  }
  return AXError::attributeUnsupported;
}

bool X11Accessibility::isAttributeSettable(const AXElement& element, std::string_view name) {
  if (element.isNull() || kindOf(element) != Kind::window) return false;
  const auto window = static_cast<xcb_window_t>(element.identity());
  const Deadline deadline = deadlineFor(element);
  if (name == ax::position || name == ax::size) {
    int xError = 0;
    auto reply = getProperty(connection_, window, connection_.atom(Atom::_NET_WM_ALLOWED_ACTIONS),
                             deadline, &xError);
    if (!reply) return false;
    auto allowed = propertyValues32(reply.get());
    // A window manager that does not publish the allowed actions allows everything.
    if (!allowed) return true;
    return contains(*allowed, connection_.atom(name == ax::position ? Atom::_NET_WM_ACTION_MOVE
                                                                    : Atom::_NET_WM_ACTION_RESIZE));
  }
  if (name == ax::minimized || name == ax::fullScreen || name == ax::main || name == ax::focused) {
    AXError error = AXError::success;
    return exists(window, deadline, error);
  }
  return false;
}

AXError X11Accessibility::performAction(const AXElement& element, std::string_view action) {
  if (element.isNull()) return AXError::invalidUIElement;
  if (kindOf(element) != Kind::window || action != ax::raiseAction) {
    return AXError::actionUnsupported;
  }
  return activate(static_cast<xcb_window_t>(element.identity()), deadlineFor(element));
}

}  // namespace tavorin::x11
