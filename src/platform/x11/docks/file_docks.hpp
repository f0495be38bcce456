#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/docks/dock_adapter.hpp"

namespace tavorin::x11 {

// A dock whose hiding is a "key = value" line (1 on, 0 off) of a text file. A file that does not
// exist is a value never set: switching it starts from the system's copy, and giving it back
// removes the file again.
class FileDock : public DockAdapter {
 public:
  std::optional<DockRawValue> read(const std::string& target) override;
  bool write(const std::string& target, const DockRawValue& value) override;
  bool means(const DockRawValue& value) const override;
  DockRawValue switched(const DockRawValue& current, bool on) const override;

 protected:
  FileDock(std::string section, std::string key, std::string separator)
      : section_(std::move(section)), key_(std::move(key)), separator_(std::move(separator)) {}
  std::string fallbackText() const;

  std::string section_;
  std::string key_;
  std::string separator_;
  // Where the program reads its settings from when the user's file is missing.
  std::vector<std::filesystem::path> fallbacks_;
};

// tint2: "autohide" in the configuration file it was started with ("-c FILE", else
// $XDG_CONFIG_HOME/tint2/tint2rc); SIGUSR1 makes it read the file again.
class Tint2Dock final : public FileDock {
 public:
  explicit Tint2Dock(std::optional<ProcessId> pid);
  std::string name() const override { return "tint2"; }
  std::vector<std::string> targets() override { return {config_.string()}; }
  void reload() override;

 private:
  std::optional<ProcessId> pid_;
  std::filesystem::path config_;
};

// lxpanel: "autohide" in the "Global" section of each panel file of its profile ("--profile
// NAME", else "default") along `edge` (its "edge" there); "lxpanelctl restart" makes it read them
// again.
class LxpanelDock final : public FileDock {
 public:
  explicit LxpanelDock(std::optional<ProcessId> pid, std::string edge = {});
  std::string name() const override { return "lxpanel"; }
  std::vector<std::string> targets() override;
  void reload() override;

 private:
  std::optional<ProcessId> pid_;
  std::string profile_;
  std::string edge_;
};

}  // namespace tavorin::x11
