#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/x11/docks/dock_adapter.hpp"

namespace tavorin::x11 {

// A dock that keeps one GSettings key per dock or panel: the list of them is a string array of
// a main schema, each one's settings a relocatable schema at a path made from its name. Schemas
// are looked up before use: a missing schema or key means no targets, never a crash.
struct GSettingsDockKeys {
  std::string name;        // "plank"
  std::string listSchema;  // "net.launchpad.plank"
  std::string listKey;     // "enabled-docks"
  std::string itemSchema;  // "net.launchpad.plank.dock.settings"
  std::string pathPrefix;  // "/net/launchpad/plank/docks/" (the name and "/" follow)
  std::string key;         // "hide-mode"
  // The key of each one's screen edge, an enumeration of "top", "bottom", "left", "right".
  std::string edgeKey;  // "position"
  // The stored texts (GVariant text form) for on and off, and the one text meaning off.
  std::string onValue;   // "'autohide'"
  std::string offValue;  // "'none'"
};

// plank: "hide-mode" of each enabled dock ('none' is off; any other mode hides).
GSettingsDockKeys plankKeys();
// mate-panel: "auto-hide" of each toplevel.
GSettingsDockKeys matePanelKeys();

// Only the docks along `edge` are switched (see `panelsAlong`).
std::unique_ptr<DockAdapter> makeGSettingsDock(GSettingsDockKeys keys, std::string edge = {});

// xfce4-panel: "autohide-behavior" (a uint: 0 never, 1 intelligently, 2 always) of each panel in
// the xfconf channel "xfce4-panel" along `edge`, through xfconf-query.
class XfcePanelDock final : public DockAdapter {
 public:
  explicit XfcePanelDock(std::string edge = {}) : edge_(std::move(edge)) {}
  std::string name() const override { return "xfce4-panel"; }
  std::vector<std::string> targets() override;
  std::optional<DockRawValue> read(const std::string& target) override;
  bool write(const std::string& target, const DockRawValue& value) override;
  bool means(const DockRawValue& value) const override;
  DockRawValue switched(const DockRawValue& current, bool on) const override;

  // The edges a panel whose "position" is `position` ("p=10;x=0;y=0") and whose "mode" is `mode`
  // (0 horizontal, else vertical) sits along.
  static std::vector<std::string> edgesOf(const std::string& position, unsigned mode);

 private:
  std::string edge_;
};

}  // namespace tavorin::x11
