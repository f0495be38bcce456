#include "platform/x11/x11_accessibility.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/x11/ewmh_messages.hpp"
#include "platform/x11/window_frame.hpp"
#include "platform/x11/x11_stacking_order.hpp"

namespace tavorin::x11 {

namespace {

constexpr std::uint64_t applicationTag = std::uint64_t{1} << 40;
constexpr std::uint64_t systemWideIdentity = std::uint64_t{1} << 41;

}  // namespace

X11Accessibility::X11Accessibility(Connection& connection, std::function<Point()> origin)
    : connection_(connection), origin_(std::move(origin)) {
  events_ = connection_.addEventHandler([this](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
      const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      watched_.erase(destroyed.window);
    }
  });
}

X11Accessibility::~X11Accessibility() = default;

X11Accessibility::Kind X11Accessibility::kindOf(const AXElement& element) {
  if (element.identity() == systemWideIdentity) return Kind::systemWide;
  if ((element.identity() & applicationTag) != 0) return Kind::application;
  return Kind::window;
}

Deadline X11Accessibility::deadlineFor(const AXElement& element) {
  const Seconds timeout = element.messagingTimeout();
  return deadlineIn(timeout > 0 ? timeout : defaultTimeout);
}

AXError X11Accessibility::errorFrom(int xError) {
  switch (xError) {
    case 0:  // no answer in time, or the connection is gone
      return AXError::cannotComplete;
    case XCB_WINDOW:
    case XCB_DRAWABLE:
      return AXError::invalidUIElement;
    default:
      return AXError::failure;
  }
}

// --- Reading windows -------------------------------------------------------------------------

std::optional<X11Accessibility::Frame> X11Accessibility::frameOf(xcb_window_t window,
                                                                 Deadline deadline,
                                                                 AXError& error) {
  int xError = 0;
  auto frame = collectFrame(connection_, requestFrame(connection_, window), deadline, &xError);
  if (!frame) error = errorFrom(xError);
  return frame;
}

std::optional<std::vector<xcb_atom_t>> X11Accessibility::statesOf(xcb_window_t window,
                                                                  Deadline deadline,
                                                                  AXError& error) {
  int xError = 0;
  auto reply =
      getProperty(connection_, window, connection_.atom(Atom::_NET_WM_STATE), deadline, &xError);
  if (!reply) {
    error = errorFrom(xError);
    return std::nullopt;
  }
  return propertyValues32(reply.get()).value_or(std::vector<xcb_atom_t>{});
}

std::optional<std::string> X11Accessibility::titleOf(xcb_window_t window, Deadline deadline,
                                                     AXError& error) {
  auto netName = requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_NAME));
  auto wmName = requestProperty(connection_, window, XCB_ATOM_WM_NAME);
  int xError = 0;
  auto netReply = connection_.reply<xcb_get_property_reply_t>(netName.sequence, deadline, &xError);
  auto wmReply = connection_.reply<xcb_get_property_reply_t>(wmName.sequence, deadline, nullptr);
  if (!netReply) {
    error = errorFrom(xError);
    return std::nullopt;
  }
  if (auto text = propertyText(netReply.get())) return text;
  // Clients without _NET_WM_NAME (xterm among them) have only WM_NAME, as Latin-1 text.
  if (auto text = propertyText(wmReply.get())) {
    return wmReply->type == connection_.atom(Atom::UTF8_STRING) ? *text : latin1ToUtf8(*text);
  }
  return std::string();
}

std::optional<std::string> X11Accessibility::subroleOf(xcb_window_t window, Deadline deadline,
                                                       AXError& error) {
  auto typeCookie =
      requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_WINDOW_TYPE));
  auto transientCookie = requestProperty(connection_, window, XCB_ATOM_WM_TRANSIENT_FOR, 1);
  int xError = 0;
  auto types = connection_.reply<xcb_get_property_reply_t>(typeCookie.sequence, deadline, &xError);
  auto transient =
      connection_.reply<xcb_get_property_reply_t>(transientCookie.sequence, deadline, nullptr);
  if (!types) {
    error = errorFrom(xError);
    return std::nullopt;
  }
  // The first type the window lists that is known decides.
  for (xcb_atom_t type : propertyValues32(types.get()).value_or(std::vector<xcb_atom_t>{})) {
    auto is = [&](Atom atom) { return type == connection_.atom(atom); };
    if (is(Atom::_NET_WM_WINDOW_TYPE_NORMAL)) return std::string(ax::standardWindowSubrole);
    if (is(Atom::_NET_WM_WINDOW_TYPE_DIALOG)) return std::string(ax::dialogSubrole);
    if (is(Atom::_NET_WM_WINDOW_TYPE_UTILITY) || is(Atom::_NET_WM_WINDOW_TYPE_TOOLBAR) ||
        is(Atom::_NET_WM_WINDOW_TYPE_MENU) || is(Atom::_NET_WM_WINDOW_TYPE_DROPDOWN_MENU) ||
        is(Atom::_NET_WM_WINDOW_TYPE_POPUP_MENU) || is(Atom::_NET_WM_WINDOW_TYPE_TOOLTIP) ||
        is(Atom::_NET_WM_WINDOW_TYPE_NOTIFICATION) || is(Atom::_NET_WM_WINDOW_TYPE_COMBO) ||
        is(Atom::_NET_WM_WINDOW_TYPE_DND)) {
      return std::string(ax::floatingWindowSubrole);
    }
    if (is(Atom::_NET_WM_WINDOW_TYPE_SPLASH) || is(Atom::_NET_WM_WINDOW_TYPE_DOCK) ||
        is(Atom::_NET_WM_WINDOW_TYPE_DESKTOP)) {
      return std::string(ax::unknownSubrole);
    }
  }
  // Without a type, a transient window is a dialog and any other a normal window.
  auto owner = propertyValues32(transient.get());
  if (owner && !owner->empty() && (*owner)[0] != XCB_WINDOW_NONE) {
    return std::string(ax::dialogSubrole);
  }
  return std::string(ax::standardWindowSubrole);
}

std::optional<ProcessId> X11Accessibility::pidOf(xcb_window_t window, Deadline deadline) {
  auto reply =
      getProperty(connection_, window, connection_.atom(Atom::_NET_WM_PID), deadline, nullptr);
  auto values = propertyValues32(reply.get());
  if (!values || values->empty() || (*values)[0] == 0) return std::nullopt;
  return static_cast<ProcessId>((*values)[0]);
}

bool X11Accessibility::exists(xcb_window_t window, Deadline deadline, AXError& error) {
  auto cookie = xcb_get_geometry(connection_.xcb(), window);
  int xError = 0;
  if (connection_.reply<xcb_get_geometry_reply_t>(cookie.sequence, deadline, &xError)) {
    return true;
  }
  error = errorFrom(xError);
  return false;
}

std::optional<std::vector<xcb_window_t>> X11Accessibility::rootWindows(Atom property,
                                                                       Deadline deadline) {
  auto reply = getProperty(connection_, connection_.root(), connection_.atom(property), deadline);
  if (!reply) return std::nullopt;
  return propertyValues32(reply.get()).value_or(std::vector<xcb_window_t>{});
}

std::optional<xcb_window_t> X11Accessibility::activeWindow(Deadline deadline) {
  auto windows = rootWindows(Atom::_NET_ACTIVE_WINDOW, deadline);
  if (!windows || windows->empty() || (*windows)[0] == XCB_WINDOW_NONE) return std::nullopt;
  return (*windows)[0];
}

std::vector<xcb_window_t> X11Accessibility::windowsOf(ProcessId pid, Deadline deadline) {
  auto stacking = stackingOrder(connection_, deadline);
  if (!stacking) return {};
  std::vector<xcb_get_property_cookie_t> cookies;
  for (xcb_window_t window : *stacking) {
    cookies.push_back(requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_PID), 1));
  }
  std::vector<xcb_window_t> result;
  for (std::size_t i = stacking->size(); i-- > 0;) {
    auto reply = connection_.reply<xcb_get_property_reply_t>(cookies[i].sequence, deadline);
    auto values = propertyValues32(reply.get());
    if (values && !values->empty() && static_cast<ProcessId>((*values)[0]) == pid) {
      result.push_back((*stacking)[i]);
    }
  }
  return result;
}

std::vector<X11Accessibility::ClientFacts> X11Accessibility::clients(Deadline deadline) {
  auto list = rootWindows(Atom::_NET_CLIENT_LIST, deadline);
  if (!list) return {};
  struct Cookies {
    xcb_get_property_cookie_t pid, wmClass, type, state;
  };
  std::vector<Cookies> cookies;
  for (xcb_window_t window : *list) {
    cookies.push_back(
        {requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_PID), 1),
         requestProperty(connection_, window, XCB_ATOM_WM_CLASS, 64),
         requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_WINDOW_TYPE)),
         requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_STATE))});
  }
  std::vector<ClientFacts> result;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto pid = connection_.reply<xcb_get_property_reply_t>(cookies[i].pid.sequence, deadline);
    auto wmClass =
        connection_.reply<xcb_get_property_reply_t>(cookies[i].wmClass.sequence, deadline);
    auto type = connection_.reply<xcb_get_property_reply_t>(cookies[i].type.sequence, deadline);
    auto state = connection_.reply<xcb_get_property_reply_t>(cookies[i].state.sequence, deadline);
    if (!pid) continue;  // the window is gone
    ClientFacts facts;
    facts.window = (*list)[i];
    if (auto values = propertyValues32(pid.get()); values && !values->empty() && (*values)[0]) {
      facts.pid = static_cast<ProcessId>((*values)[0]);
    }
    if (auto text = propertyText(wmClass.get())) {
      // "instance\0class\0": the class names the application.
      const auto separator = text->find('\0');
      facts.className = separator == std::string::npos ? *text : text->substr(separator + 1);
    }
    const auto types = propertyValues32(type.get()).value_or(std::vector<xcb_atom_t>{});
    const auto states = propertyValues32(state.get()).value_or(std::vector<xcb_atom_t>{});
    const bool ordinaryType = types.empty() ||
                              contains(types, connection_.atom(Atom::_NET_WM_WINDOW_TYPE_NORMAL)) ||
                              contains(types, connection_.atom(Atom::_NET_WM_WINDOW_TYPE_DIALOG));
    facts.regular =
        ordinaryType && !contains(states, connection_.atom(Atom::_NET_WM_STATE_SKIP_TASKBAR));
    result.push_back(std::move(facts));
  }
  return result;
}

// --- Elements --------------------------------------------------------------------------------

AXElement X11Accessibility::systemWide() {
  return AXElement(systemWideIdentity);
}

AXElement X11Accessibility::application(ProcessId pid) {
  return AXElement(applicationTag | static_cast<std::uint32_t>(pid));
}

std::optional<AXElement> X11Accessibility::elementAtPosition(const AXElement& root, Point point) {
  const Deadline deadline = deadlineFor(root);
  std::optional<ProcessId> onlyPid;
  if (kindOf(root) == Kind::application) {
    onlyPid = static_cast<ProcessId>(root.identity() & 0xffffffffu);
  } else if (kindOf(root) != Kind::systemWide) {
    return std::nullopt;
  }
  auto stacking = stackingOrder(connection_, deadline);
  if (!stacking) return std::nullopt;
  auto currentDesktop = rootWindows(Atom::_NET_CURRENT_DESKTOP, deadline);
  const Point origin = origin_();
  const Point rootPoint{point.x + origin.x, point.y + origin.y};

  struct Cookies {
    FrameRequest frame;
    xcb_get_property_cookie_t state, desktop, pid;
  };
  std::vector<Cookies> cookies;
  for (xcb_window_t window : *stacking) {
    cookies.push_back(
        {requestFrame(connection_, window),
         requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_STATE)),
         requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_DESKTOP), 1),
         requestProperty(connection_, window, connection_.atom(Atom::_NET_WM_PID), 1)});
  }
  // Every reply is collected so that none is left behind; the topmost hit wins.
  std::optional<AXElement> hit;
  for (std::size_t i = stacking->size(); i-- > 0;) {
    const Cookies& c = cookies[i];
    auto frame = collectFrame(connection_, c.frame, deadline);
    auto state = connection_.reply<xcb_get_property_reply_t>(c.state.sequence, deadline);
    auto desktop = connection_.reply<xcb_get_property_reply_t>(c.desktop.sequence, deadline);
    auto pid = connection_.reply<xcb_get_property_reply_t>(c.pid.sequence, deadline);
    if (hit || !frame) continue;
    const auto states = propertyValues32(state.get()).value_or(std::vector<xcb_atom_t>{});
    if (contains(states, connection_.atom(Atom::_NET_WM_STATE_HIDDEN))) continue;
    if (auto onDesktop = propertyValues32(desktop.get());
        onDesktop && !onDesktop->empty() && currentDesktop && !currentDesktop->empty() &&
        (*onDesktop)[0] != 0xffffffffu && (*onDesktop)[0] != (*currentDesktop)[0]) {
      continue;
    }
    if (onlyPid) {
      auto values = propertyValues32(pid.get());
      if (!values || values->empty() || static_cast<ProcessId>((*values)[0]) != *onlyPid) continue;
    }
    if (frame->outer.contains(rootPoint)) hit = AXElement((*stacking)[i]);
  }
  return hit;
}

std::optional<ProcessId> X11Accessibility::pid(const AXElement& element) {
  switch (kindOf(element)) {
    case Kind::systemWide:
      return std::nullopt;
    case Kind::application:
      return static_cast<ProcessId>(element.identity() & 0xffffffffu);
    case Kind::window:
      return pidOf(static_cast<xcb_window_t>(element.identity()), deadlineFor(element));
  }
  return std::nullopt;
}

std::optional<ApplicationIcon> X11Accessibility::applicationIcon(const AXElement& window) {
  if (window.isNull() || kindOf(window) != Kind::window) return std::nullopt;
  return readWindowIcon(connection_, static_cast<xcb_window_t>(window.identity()), entryIcons_,
                        deadlineFor(window));
}

std::optional<AXValue> X11Accessibility::attribute(const AXElement& element,
                                                   std::string_view name) {
  if (element.isNull()) return std::nullopt;
  const Deadline deadline = deadlineFor(element);
  switch (kindOf(element)) {
    case Kind::systemWide:
      if (name == ax::role) return AXValue(std::string(ax::systemWideRole));
      if (name == ax::focusedApplication) {
        auto active = activeWindow(deadline);
        if (!active) return std::nullopt;
        auto owner = pidOf(*active, deadline);
        if (!owner) return std::nullopt;
        return AXValue(application(*owner));
      }
      return std::nullopt;
    case Kind::application:
      return applicationAttribute(static_cast<ProcessId>(element.identity() & 0xffffffffu), name,
                                  deadline);
    case Kind::window:
      return windowAttribute(static_cast<xcb_window_t>(element.identity()), name, deadline);
  }
  return std::nullopt;
}

std::optional<AXValue> X11Accessibility::windowAttribute(xcb_window_t window, std::string_view name,
                                                         Deadline deadline) {
  AXError error = AXError::success;
  const Point origin = origin_();
  if (name == ax::position) {
    auto frame = frameOf(window, deadline, error);
    if (!frame) return std::nullopt;
    return AXValue(Point{frame->outer.x - origin.x, frame->outer.y - origin.y});
  }
  if (name == ax::size) {
    auto frame = frameOf(window, deadline, error);
    if (!frame) return std::nullopt;
    return AXValue(frame->outer.size());
  }
  if (name == ax::title) {
    auto title = titleOf(window, deadline, error);
    if (!title) return std::nullopt;
    return AXValue(std::move(*title));
  }
  if (name == ax::subrole) {
    auto subrole = subroleOf(window, deadline, error);
    if (!subrole) return std::nullopt;
    return AXValue(std::move(*subrole));
  }
  if (name == ax::minimized || name == ax::fullScreen) {
    auto states = statesOf(window, deadline, error);
    if (!states) return std::nullopt;
    const Atom state =
        name == ax::minimized ? Atom::_NET_WM_STATE_HIDDEN : Atom::_NET_WM_STATE_FULLSCREEN;
    return AXValue(contains(*states, connection_.atom(state)));
  }
  if (name == ax::focused || name == ax::main) {
    if (!exists(window, deadline, error)) return std::nullopt;
    return AXValue(activeWindow(deadline) == window);
  }
  if (name == ax::role || name == ax::window) {
    if (!exists(window, deadline, error)) return std::nullopt;
    if (name == ax::role) return AXValue(std::string(ax::windowRole));
    return AXValue(AXElement(window));
  }
  return std::nullopt;
}

std::optional<AXValue> X11Accessibility::applicationAttribute(ProcessId pid, std::string_view name,
                                                              Deadline deadline) {
  // Attributes an application here never has cost no round trip.
  if (name != ax::role && name != ax::windows && name != ax::title && name != ax::frontmost &&
      name != ax::focusedWindow) {
    return std::nullopt;
  }
  const auto windows = windowsOf(pid, deadline);
  // An application without windows is not known here (it may have quit).
  if (windows.empty()) return std::nullopt;
  if (name == ax::role) return AXValue(std::string(ax::applicationRole));
  if (name == ax::windows) {
    std::vector<AXElement> elements;
    for (xcb_window_t window : windows)
      elements.emplace_back(window);
    return AXValue(std::move(elements));
  }
  if (name == ax::title) {
    for (const ClientFacts& client : clients(deadline)) {
      if (client.pid == pid) return AXValue(client.className);
    }
    return std::nullopt;
  }
  auto active = activeWindow(deadline);
  const bool frontmost =
      active && std::find(windows.begin(), windows.end(), *active) != windows.end();
  if (name == ax::frontmost) return AXValue(frontmost);
  if (name == ax::focusedWindow) {
    if (frontmost) return AXValue(AXElement(*active));
    // In the background: the application's topmost window that is not minimised.
    for (xcb_window_t window : windows) {
      AXError error = AXError::success;
      auto states = statesOf(window, deadline, error);
      if (states && !contains(*states, connection_.atom(Atom::_NET_WM_STATE_HIDDEN))) {
        return AXValue(AXElement(window));
      }
    }
  }
  return std::nullopt;
}

// --- Running applications --------------------------------------------------------------------

std::vector<RunningApplication> X11Accessibility::runningApplications() {
  std::vector<RunningApplication> result;
  std::map<ProcessId, std::size_t> index;
  for (const ClientFacts& client : clients(deadlineIn(defaultTimeout))) {
    if (!client.pid) continue;
    auto [it, added] = index.emplace(*client.pid, result.size());
    if (added) {
      result.push_back(
          {*client.pid, client.className, Application::ActivationPolicy::accessory, false});
    }
    if (client.regular) {
      result[it->second].activationPolicy = Application::ActivationPolicy::regular;
    }
  }
  return result;
}

std::optional<RunningApplication> X11Accessibility::frontmostApplication() {
  const Deadline deadline = deadlineIn(defaultTimeout);
  auto active = activeWindow(deadline);
  if (!active) return std::nullopt;
  auto owner = pidOf(*active, deadline);
  if (!owner) return std::nullopt;
  for (RunningApplication& app : runningApplications()) {
    if (app.pid == *owner) return app;
  }
  return std::nullopt;
}

ProcessId X11Accessibility::currentProcessId() const {
  return ::getpid();
}

}  // namespace tavorin::x11
