#include "platform/x11/x11_window_list.hpp"

#include <algorithm>
#include <limits>

#include "platform/x11/x11_stacking_order.hpp"

namespace tavorin::x11 {

namespace {

bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
  return atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

constexpr std::uint32_t allDesktops = 0xffffffffu;

}  // namespace

X11WindowList::X11WindowList(Connection& connection, std::function<Point()> origin)
    : connection_(connection), origin_(std::move(origin)) {
  opacity_ = connection_.internAtom("_NET_WM_WINDOW_OPACITY", deadlineIn(timeout));
  stateBelow_ = connection_.internAtom("_NET_WM_STATE_BELOW", deadlineIn(timeout));
  events_ = connection_.addEventHandler([this](const xcb_generic_event_t& event) {
    if (const TopLevel* moved = movedTopLevel(event); moved != nullptr && !changed_ && cache_) {
      const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      TopLevel& topLevel = topLevels_[notify.window];
      const double dx = notify.x - topLevel.x;
      const double dy = notify.y - topLevel.y;
      topLevel.x = notify.x;
      topLevel.y = notify.y;
      for (std::size_t index : topLevel.clients) {
        (*cache_)[index].frame.x += dx;
        (*cache_)[index].frame.y += dy;
      }
      ++generation_;
      return;
    }
    if (changesWindows(event)) changed_ = true;
  });
}

const X11WindowList::TopLevel* X11WindowList::movedTopLevel(
    const xcb_generic_event_t& event) const {
  if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return nullptr;
  const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
  // Only what the root window hears of its own children: the frames.
  if (notify.event != connection_.root()) return nullptr;
  const auto it = topLevels_.find(notify.window);
  if (it == topLevels_.end()) return nullptr;
  const TopLevel& known = it->second;
  // A change of size (the decorations or the client in it may change too) or a restack (the
  // same place) is read afresh.
  const bool moved = notify.x != known.x || notify.y != known.y;
  const bool sameSize = notify.width == known.width && notify.height == known.height &&
                        notify.border_width == known.border;
  return moved && sameSize ? &known : nullptr;
}

bool X11WindowList::needsReading(const xcb_generic_event_t& event) const {
  return changesWindows(event) && movedTopLevel(event) == nullptr;
}

bool X11WindowList::changesWindows(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_PROPERTY_NOTIFY:
      return true;
    default:
      return false;
  }
}

std::vector<X11WindowList::Client> X11WindowList::clients() {
  const auto now = std::chrono::steady_clock::now();
  const bool fresh =
      cache_ && !changed_ && now - cachedAt_ < std::chrono::duration<double>(maxAge) &&
      !connection_.hasQueuedEventSince(
          cacheSerial_, [this](const xcb_generic_event_t& event) { return needsReading(event); });
  if (fresh) return *cache_;
  // Taken before the requests, so that a change while they are answered counts next time.
  changed_ = false;
  cacheSerial_ = connection_.eventSerial();
  cachedAt_ = now;
  cache_ = readClients();
  rememberTopLevels();
  ++generation_;
  ++readings_;
  return *cache_;
}

void X11WindowList::rememberTopLevels() {
  topLevels_.clear();
  std::vector<xcb_window_t> windows;
  windows.reserve(cache_->size());
  for (const Client& client : *cache_)
    windows.push_back(client.window);
  const Deadline deadline = deadlineIn(timeout);
  const auto topLevels = topLevelsOf(connection_, windows, deadline);
  std::vector<std::pair<xcb_window_t, xcb_get_geometry_cookie_t>> cookies;
  for (std::size_t i = 0; i < topLevels.size(); ++i) {
    if (!topLevels[i]) continue;
    auto [it, added] = topLevels_.try_emplace(*topLevels[i]);
    it->second.clients.push_back(i);
    if (added)
      cookies.emplace_back(*topLevels[i], xcb_get_geometry(connection_.xcb(), *topLevels[i]));
  }
  for (const auto& [window, cookie] : cookies) {
    auto geometry = connection_.reply<xcb_get_geometry_reply_t>(cookie.sequence, deadline);
    if (!geometry) {
      topLevels_.erase(window);
      continue;
    }
    TopLevel& topLevel = topLevels_[window];
    topLevel.x = geometry->x;
    topLevel.y = geometry->y;
    topLevel.width = geometry->width;
    topLevel.height = geometry->height;
    topLevel.border = geometry->border_width;
  }
}

std::vector<X11WindowList::Client> X11WindowList::readClients() {
  const Deadline deadline = deadlineIn(timeout);
  Connection& c = connection_;
  auto stackingCookie = requestProperty(c, c.root(), c.atom(Atom::_NET_CLIENT_LIST_STACKING), 4096);
  auto desktopCookie = requestProperty(c, c.root(), c.atom(Atom::_NET_CURRENT_DESKTOP), 1);
  auto stackingReply = c.reply<xcb_get_property_reply_t>(stackingCookie.sequence, deadline);
  auto desktopReply = c.reply<xcb_get_property_reply_t>(desktopCookie.sequence, deadline);
  const auto stacking =
      propertyValues32(stackingReply.get()).value_or(std::vector<std::uint32_t>{});
  std::optional<std::uint32_t> currentDesktop;
  if (auto values = propertyValues32(desktopReply.get()); values && !values->empty()) {
    currentDesktop = (*values)[0];
  }

  struct Cookies {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    xcb_get_property_cookie_t extents, type, state, desktop, pid, wmClass, opacity;
  };
  std::vector<Cookies> cookies;
  cookies.reserve(stacking.size());
  for (xcb_window_t window : stacking) {
    cookies.push_back({xcb_get_window_attributes(c.xcb(), window),
                       xcb_get_geometry(c.xcb(), window),
                       xcb_translate_coordinates(c.xcb(), window, c.root(), 0, 0),
                       requestProperty(c, window, c.atom(Atom::_NET_FRAME_EXTENTS), 4),
                       requestProperty(c, window, c.atom(Atom::_NET_WM_WINDOW_TYPE), 32),
                       requestProperty(c, window, c.atom(Atom::_NET_WM_STATE), 32),
                       requestProperty(c, window, c.atom(Atom::_NET_WM_DESKTOP), 1),
                       requestProperty(c, window, c.atom(Atom::_NET_WM_PID), 1),
                       requestProperty(c, window, XCB_ATOM_WM_CLASS, 64),
                       requestProperty(c, window, opacity_, 1)});
  }

  const Point origin = origin_();
  std::vector<Client> result;
  // Every reply is collected, also those of windows that are gone, so that none is left behind.
  for (std::size_t i = 0; i < stacking.size(); ++i) {
    const Cookies& k = cookies[i];
    auto attributes = c.reply<xcb_get_window_attributes_reply_t>(k.attributes.sequence, deadline);
    auto geometry = c.reply<xcb_get_geometry_reply_t>(k.geometry.sequence, deadline);
    auto position = c.reply<xcb_translate_coordinates_reply_t>(k.position.sequence, deadline);
    auto extents = c.reply<xcb_get_property_reply_t>(k.extents.sequence, deadline);
    auto type = c.reply<xcb_get_property_reply_t>(k.type.sequence, deadline);
    auto state = c.reply<xcb_get_property_reply_t>(k.state.sequence, deadline);
    auto desktop = c.reply<xcb_get_property_reply_t>(k.desktop.sequence, deadline);
    auto pid = c.reply<xcb_get_property_reply_t>(k.pid.sequence, deadline);
    auto wmClass = c.reply<xcb_get_property_reply_t>(k.wmClass.sequence, deadline);
    auto opacity = c.reply<xcb_get_property_reply_t>(k.opacity.sequence, deadline);
    if (!attributes || !geometry || !position) continue;  // gone

    Client client;
    client.window = stacking[i];
    client.types = propertyValues32(type.get()).value_or(std::vector<xcb_atom_t>{});
    client.states = propertyValues32(state.get()).value_or(std::vector<xcb_atom_t>{});
    if (auto values = propertyValues32(pid.get()); values && !values->empty() && (*values)[0]) {
      client.pid = static_cast<ProcessId>((*values)[0]);
    }
    if (auto text = propertyText(wmClass.get())) {
      // "instance\0class\0": the class names the application.
      const auto separator = text->find('\0');
      std::string name = separator == std::string::npos ? *text : text->substr(separator + 1);
      if (const auto end = name.find('\0'); end != std::string::npos) name.erase(end);
      client.className = std::move(name);
    }
    if (auto values = propertyValues32(opacity.get()); values && !values->empty()) {
      client.opacity = double((*values)[0]) / double(std::numeric_limits<std::uint32_t>::max());
    }
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    if (auto values = propertyValues32(extents.get()); values && values->size() == 4) {
      left = (*values)[0];
      right = (*values)[1];
      top = (*values)[2];
      bottom = (*values)[3];
    }
    const double border = geometry->border_width;
    client.frame = Rect{
        position->dst_x - border - left - origin.x, position->dst_y - border - top - origin.y,
        geometry->width + 2 * border + left + right, geometry->height + 2 * border + top + bottom};

    bool onCurrentDesktop = true;
    if (auto values = propertyValues32(desktop.get());
        values && !values->empty() && currentDesktop) {
      onCurrentDesktop = (*values)[0] == allDesktops || (*values)[0] == *currentDesktop;
    }
    client.onScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE && onCurrentDesktop &&
                      !contains(client.states, c.atom(Atom::_NET_WM_STATE_HIDDEN));
    result.push_back(std::move(client));
  }
  // The stacking list runs from the bottom up.
  std::reverse(result.begin(), result.end());
  return result;
}

std::int64_t X11WindowList::layerOf(const Client& client) const {
  // The first type the window lists that is known decides; without one it is a normal window.
  for (xcb_atom_t type : client.types) {
    auto was = [&](Atom atom) { return type == connection_.atom(atom); };
    if (was(Atom::_NET_WM_WINDOW_TYPE_DOCK)) return windowLayer::dock;
    if (was(Atom::_NET_WM_WINDOW_TYPE_MENU) || was(Atom::_NET_WM_WINDOW_TYPE_DROPDOWN_MENU) ||
        was(Atom::_NET_WM_WINDOW_TYPE_POPUP_MENU) || was(Atom::_NET_WM_WINDOW_TYPE_COMBO)) {
      return windowLayer::popUpMenu;
    }
    if (was(Atom::_NET_WM_WINDOW_TYPE_TOOLTIP)) return windowLayer::help;
    if (was(Atom::_NET_WM_WINDOW_TYPE_NOTIFICATION)) return windowLayer::status;
    if (was(Atom::_NET_WM_WINDOW_TYPE_DND)) return windowLayer::dragging;
    if (was(Atom::_NET_WM_WINDOW_TYPE_UTILITY) || was(Atom::_NET_WM_WINDOW_TYPE_TOOLBAR) ||
        was(Atom::_NET_WM_WINDOW_TYPE_SPLASH)) {
      return windowLayer::floating;
    }
    if (was(Atom::_NET_WM_WINDOW_TYPE_NORMAL) || was(Atom::_NET_WM_WINDOW_TYPE_DIALOG)) break;
  }
  // Windows kept above the others float over the ordinary ones.
  if (contains(client.states, connection_.atom(Atom::_NET_WM_STATE_ABOVE))) {
    return windowLayer::floating;
  }
  // Windows kept below the others sit with the desktop, under the ordinary ones.
  if (contains(client.states, stateBelow_)) return windowLayer::normal - 1;
  return windowLayer::normal;
}

std::vector<WindowInfo> X11WindowList::onScreenWindows() {
  std::vector<WindowInfo> result;
  const xcb_atom_t desktopType = connection_.atom(Atom::_NET_WM_WINDOW_TYPE_DESKTOP);
  for (const Client& client : clients()) {
    if (!client.onScreen || contains(client.types, desktopType)) continue;
    WindowInfo info;
    info.layer = layerOf(client);
    info.ownerPID = client.pid;
    info.ownerName = client.className;
    info.alpha = client.opacity.value_or(1.0);
    info.bounds = client.frame;
    info.number = client.window;
    result.push_back(std::move(info));
  }
  return result;
}

}  // namespace tavorin::x11
