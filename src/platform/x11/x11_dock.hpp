#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/dock.hpp"
#include "platform/screens.hpp"
#include "platform/x11/docks/auto_hide_switch.hpp"
#include "platform/x11/docks/dock_adapter.hpp"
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
// no common way to switch their automatic hiding: each program has its own, so the panel's
// WM_CLASS chooses an adapter (tint2, plank, xfce4-panel, mate-panel, lxpanel) that stands for
// the Dock's get and set functions. The user's own values are saved in `backupFile` before the
// first change and given back exactly. There are no scripts, no tile size and no "autohide" or
// "magnification" preference.
class X11Dock final : public Dock {
 public:
  enum class Edge { top, bottom, left, right };
  struct Panel {
    xcb_window_t window = 0;
    // Global coordinates: origin at the top-left of the primary screen, y down.
    Rect frame;
    Edge edge = Edge::bottom;
    std::string className;
    std::optional<ProcessId> pid;
  };

  X11Dock(Connection& connection, X11WindowList& windows, Screens& screens,
          std::filesystem::path backupFile = defaultBackupFile());

  // $XDG_DATA_HOME/Tavorin/SmartDock/dock-settings.json.
  static std::filesystem::path defaultBackupFile();

  // The panel that is the Dock now, if any.
  std::optional<Panel> panel();
  static std::string edgeName(Edge edge);

  // The adapter of the panel that is the Dock now; null without a supported one.
  DockAdapter* adapter();

  DockCapabilities capabilities() override;
  bool autoHideEnabled() override;
  void setAutoHideEnabled(bool on) override;
  float tileSize() override { return 0; }
  void setTileSize(float) override {}
  DockScriptResult runAppleScript(std::string_view) override { return {}; }
  std::optional<PreferenceValue> preference(std::string_view key) override;
  std::optional<Rect> itemListFrame() override;
  // Every change of the window manager's client list: a panel is a client like any other.
  Subscription observeDocks(std::function<void()> onChange) override {
    return docksChanged_.connect(std::move(onChange));
  }

 private:
  std::optional<Panel> findPanel(std::vector<X11WindowList::Client> clients);
  std::optional<Edge> edgeOf(const X11WindowList::Client& client,
                             const xcb_get_property_reply_t* partial,
                             const xcb_get_property_reply_t* strut);

  Connection& connection_;
  X11WindowList& windows_;
  Screens& screens_;
  std::filesystem::path backupFile_;
  // The last answer of `panel()` and the window list reading it came from.
  std::optional<Panel> panel_;
  std::optional<std::uint64_t> panelGeneration_;
  std::unique_ptr<DockAdapter> adapter_;
  // The panel the adapter was made for: its class and process.
  std::string adapterClass_;
  std::optional<ProcessId> adapterPid_;
  Edge adapterEdge_ = Edge::bottom;
  Signal<> docksChanged_;
  Subscription events_;
};

}  // namespace tavorin::x11
