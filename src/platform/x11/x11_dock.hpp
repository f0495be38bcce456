#pragma once

#include <optional>
#include <string>

#include "platform/dock.hpp"
#include "platform/screens.hpp"
#include "platform/x11/x11_connection.hpp"
#include "platform/x11/x11_window_list.hpp"

namespace tavorin::x11 {

// The desktop's panel that stands for the Dock: a window of type _NET_WM_WINDOW_TYPE_DOCK on
// screen along the bottom, left or right edge (a panel along the top is this desktop's menu bar,
// not its Dock). Its edge comes from the strut it reserves (_NET_WM_STRUT_PARTIAL, _NET_WM_STRUT)
// or, without one, from where it sits on its screen. With several, a bottom one wins over a left
// one over a right one, and a larger one over a smaller one.
//
// Its frame is the Dock's item list frame and its edge the "orientation" preference. Panels have
// no common way to switch their automatic hiding or their size: there are no private functions,
// no scripts and no "autohide" or "magnification" preference, so switching does nothing.
class X11Dock final : public Dock {
 public:
  enum class Edge { top, bottom, left, right };
  struct Panel {
    xcb_window_t window = 0;
    // Global coordinates: origin at the top-left of the primary screen, y down.
    Rect frame;
    Edge edge = Edge::bottom;
  };

  X11Dock(Connection& connection, X11WindowList& windows, Screens& screens)
      : connection_(connection), windows_(windows), screens_(screens) {}

  // The panel that is the Dock now, if any.
  std::optional<Panel> panel();
  static std::string edgeName(Edge edge);

  DockCapabilities capabilities() override { return {}; }
  bool autoHideEnabled() override { return false; }
  void setAutoHideEnabled(bool) override {}
  float tileSize() override { return 0; }
  void setTileSize(float) override {}
  DockScriptResult runAppleScript(std::string_view) override { return {}; }
  std::optional<PreferenceValue> preference(std::string_view key) override;
  std::optional<Rect> itemListFrame() override;

 private:
  std::optional<Edge> edgeOf(const X11WindowList::Client& client,
                             const xcb_get_property_reply_t* partial,
                             const xcb_get_property_reply_t* strut);

  Connection& connection_;
  X11WindowList& windows_;
  Screens& screens_;
};

}  // namespace tavorin::x11
