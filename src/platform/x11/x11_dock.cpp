#include "platform/x11/x11_dock.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tavorin::x11 {

namespace {

int preferenceOf(X11Dock::Edge edge) {
  switch (edge) {
    case X11Dock::Edge::bottom:
      return 0;
    case X11Dock::Edge::left:
      return 1;
    case X11Dock::Edge::right:
      return 2;
    case X11Dock::Edge::top:
      break;
  }
  return 3;
}

double overlapArea(const Rect& a, const Rect& b) {
  const double width = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const double height = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

X11Dock::X11Dock(Connection& connection, X11WindowList& windows, Screens& screens,
                 std::filesystem::path backupFile)
    : connection_(connection),
      windows_(windows),
      screens_(screens),
      backupFile_(std::move(backupFile)) {
  // Only announced here: reading the new clients waits for whoever listens, outside the
  // handling of events.
  events_ = connection_.addEventHandler([this](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (property.window == connection_.root() &&
        property.atom == connection_.atom(Atom::_NET_CLIENT_LIST)) {
      docksChanged_.emit();
    }
  });
}

std::string X11Dock::edgeName(Edge edge) {
  switch (edge) {
    case Edge::top:
      return "top";
    case Edge::bottom:
      return "bottom";
    case Edge::left:
      return "left";
    case Edge::right:
      return "right";
  }
  return "bottom";
}

std::optional<X11Dock::Edge> X11Dock::edgeOf(const X11WindowList::Client& client,
                                             const xcb_get_property_reply_t* partial,
                                             const xcb_get_property_reply_t* strut) {
  // left, right, top, bottom: the edge it reserves the most of.
  auto values = propertyValues32(partial);
  if (!values || values->size() < 4) values = propertyValues32(strut);
  if (values && values->size() >= 4) {
    constexpr std::array<Edge, 4> order{Edge::left, Edge::right, Edge::top, Edge::bottom};
    std::size_t largest = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
      if ((*values)[i] > (*values)[largest]) largest = i;
    }
    if ((*values)[largest] > 0) return order[largest];
  }

  // No strut (panels that hide themselves reserve nothing): the nearest edge of the screen that
  // shows most of it, along its longer side.
  const std::vector<Screen> screens = screens_.screens();
  if (screens.empty()) return std::nullopt;
  const double height = screens.front().frame.height;
  std::optional<Rect> best;
  double bestArea = 0;
  for (const Screen& screen : screens) {
    const Rect global{screen.frame.x, height - screen.frame.maxY(), screen.frame.width,
                      screen.frame.height};
    const double area = overlapArea(client.frame, global);
    if (area > bestArea) {
      best = global;
      bestArea = area;
    }
  }
  if (!best) return std::nullopt;
  const Rect& f = client.frame;
  if (f.width >= f.height) {
    return f.minY() - best->minY() <= best->maxY() - f.maxY() ? Edge::top : Edge::bottom;
  }
  return f.minX() - best->minX() <= best->maxX() - f.maxX() ? Edge::left : Edge::right;
}

std::optional<X11Dock::Panel> X11Dock::panel() {
  std::vector<X11WindowList::Client> clients = windows_.clients();
  // The windows have not changed since the last answer: it stands.
  if (panelGeneration_ == windows_.generation()) return panel_;
  panelGeneration_ = windows_.generation();
  panel_ = findPanel(std::move(clients));
  return panel_;
}

std::optional<X11Dock::Panel> X11Dock::findPanel(std::vector<X11WindowList::Client> clients) {
  const xcb_atom_t dockType = connection_.atom(Atom::_NET_WM_WINDOW_TYPE_DOCK);
  std::vector<X11WindowList::Client> panels;
  for (X11WindowList::Client& client : clients) {
    if (client.onScreen &&
        std::find(client.types.begin(), client.types.end(), dockType) != client.types.end()) {
      panels.push_back(std::move(client));
    }
  }
  if (panels.empty()) return std::nullopt;

  const Deadline deadline = deadlineIn(X11WindowList::timeout);
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
  for (const auto& client : panels) {
    cookies.emplace_back(
        requestProperty(connection_, client.window, connection_.atom(Atom::_NET_WM_STRUT_PARTIAL),
                        12),
        requestProperty(connection_, client.window, connection_.atom(Atom::_NET_WM_STRUT), 4));
  }
  std::optional<Panel> chosen;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    auto partial = connection_.reply<xcb_get_property_reply_t>(cookies[i].first.sequence, deadline);
    auto strut = connection_.reply<xcb_get_property_reply_t>(cookies[i].second.sequence, deadline);
    const auto edge = edgeOf(panels[i], partial.get(), strut.get());
    if (!edge || *edge == Edge::top) continue;
    const Panel candidate{panels[i].window, panels[i].frame, *edge,
                          panels[i].className.value_or(""), panels[i].pid};
    auto better = [&](const Panel& a, const Panel& b) {
      if (preferenceOf(a.edge) != preferenceOf(b.edge)) {
        return preferenceOf(a.edge) < preferenceOf(b.edge);
      }
      return a.frame.width * a.frame.height > b.frame.width * b.frame.height;
    };
    if (!chosen || better(candidate, *chosen)) chosen = candidate;
  }
  return chosen;
}

std::filesystem::path X11Dock::defaultBackupFile() {
  std::filesystem::path data;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && *xdg == '/') {
    data = xdg;
  } else {
    data = std::filesystem::path(home != nullptr ? home : "/") / ".local" / "share";
  }
  return data / "Tavorin" / "SmartDock" / "dock-settings.json";
}

DockAdapter* X11Dock::adapter() {
  const auto found = panel();
  if (!found) return nullptr;
  if (!adapter_ || found->className != adapterClass_ || found->pid != adapterPid_ ||
      found->edge != adapterEdge_) {
    adapter_ = makeDockAdapter(found->className, found->pid, edgeName(found->edge));
    adapterClass_ = found->className;
    adapterPid_ = found->pid;
    adapterEdge_ = found->edge;
  }
  return adapter_.get();
}

DockCapabilities X11Dock::capabilities() {
  DockAdapter* chosen = adapter();
  const bool switchable = chosen != nullptr && !chosen->targets().empty();
  DockCapabilities result;
  result.getAutoHide = switchable;
  result.setAutoHide = switchable;
  return result;
}

bool X11Dock::autoHideEnabled() {
  DockAdapter* chosen = adapter();
  return chosen != nullptr && AutoHideSwitch(*chosen, backupFile_).isOn();
}

void X11Dock::setAutoHideEnabled(bool on) {
  if (DockAdapter* chosen = adapter()) AutoHideSwitch(*chosen, backupFile_).set(on);
}

std::optional<PreferenceValue> X11Dock::preference(std::string_view key) {
  if (key != "orientation") return std::nullopt;
  auto found = panel();
  if (!found) return std::nullopt;
  return PreferenceValue(edgeName(found->edge));
}

std::optional<Rect> X11Dock::itemListFrame() {
  auto found = panel();
  if (!found) return std::nullopt;
  return found->frame;
}

}  // namespace tavorin::x11
