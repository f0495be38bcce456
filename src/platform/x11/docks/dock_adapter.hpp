#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.hpp"

namespace tavorin::x11 {

// A value exactly as a dock keeps it: the bytes of a file or the text of a stored setting.
// Nothing means "never set" (no file, no user value): putting that back means removing or
// resetting, never writing a default.
using DockRawValue = std::optional<std::string>;

// One dock or panel program whose own automatic hiding can be switched from outside. Each keeps
// the setting in one or more places (a configuration file, one GSettings key per dock, one
// xfconf property per panel); each place is a target, named by a text of the adapter's own.
class DockAdapter {
 public:
  virtual ~DockAdapter() = default;
  // The program, as it is known ("tint2").
  virtual std::string name() const = 0;
  // The places the setting lives in now; empty when none can be found.
  virtual std::vector<std::string> targets() = 0;
  // The raw value of a target; nothing when it cannot be read (unlike a value never set).
  virtual std::optional<DockRawValue> read(const std::string& target) = 0;
  // Writes a raw value (a value never set removes or resets). Answers whether it was stored.
  virtual bool write(const std::string& target, const DockRawValue& value) = 0;
  // Whether a raw value means the dock hides itself.
  virtual bool means(const DockRawValue& value) const = 0;
  // `current` with the automatic hiding switched on or off; the rest of it kept.
  virtual DockRawValue switched(const DockRawValue& current, bool on) const = 0;
  // Makes the program take up what was written, where it does not notice by itself.
  virtual void reload() {}
};

// The adapter for a dock window of WM_CLASS class `className` run by process `pid` (for the
// command line it was started with) along screen edge `edge` ("bottom", "left", "right"; empty
// when not known); null for a program no adapter knows. Matched without regard to case:
// "Tint2", "Plank", "Xfce4-panel", "Mate-panel", "Lxpanel".
std::unique_ptr<DockAdapter> makeDockAdapter(std::string_view className,
                                             std::optional<ProcessId> pid,
                                             std::string_view edge = {});

// Of a program's several panels, the ones along `edge`: only the panel that stands for the Dock
// is switched, never the one along the top that stands for the menu bar. `edgesOf` names the
// edges a panel may sit along (a corner has two). With no edge, or when no panel is known to be
// along it, every panel.
std::vector<std::string> panelsAlong(
    std::vector<std::string> targets, std::string_view edge,
    const std::function<std::vector<std::string>(const std::string&)>& edgesOf);

// The command line of a running process, one argument per entry; empty when it cannot be read.
std::vector<std::string> commandLineOf(ProcessId pid);

}  // namespace tavorin::x11
