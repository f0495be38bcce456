// Docks that keep their settings in a text file: tint2 (tint2rc, reloaded on SIGUSR1) and
// lxpanel (one file per panel, reloaded by "lxpanelctl restart").
#include "platform/x11/docks/file_docks.hpp"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/file_io.hpp"
#include "platform/x11/docks/config_text.hpp"
#include "platform/x11/docks/run_command.hpp"

namespace tavorin::x11 {

namespace {

std::filesystem::path home() {
  const char* value = std::getenv("HOME");
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path("/");
}

std::filesystem::path configHome() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  if (value != nullptr && *value == '/') return value;
  return home() / ".config";
}

// The value after `option` on a command line ("-c FILE", "--profile=NAME").
std::optional<std::string> optionValue(const std::vector<std::string>& commandLine,
                                       std::initializer_list<std::string_view> options) {
  for (std::size_t i = 1; i < commandLine.size(); ++i) {
    for (std::string_view option : options) {
      if (commandLine[i] == option && i + 1 < commandLine.size()) return commandLine[i + 1];
      const std::string prefix = std::string(option) + "=";
      if (commandLine[i].starts_with(prefix)) return commandLine[i].substr(prefix.size());
    }
  }
  return std::nullopt;
}

bool isOne(const std::optional<std::string>& value) {
  return value && std::atoi(value->c_str()) != 0;
}

}  // namespace

// --- the text file every file dock shares ------------------------------------------------------

std::optional<DockRawValue> FileDock::read(const std::string& target) {
  std::error_code ec;
  if (!std::filesystem::exists(target, ec)) {
    if (ec) return std::nullopt;
    return DockRawValue();
  }
  auto text = readFile(target);
  if (!text) return std::nullopt;
  return DockRawValue(std::move(*text));
}

bool FileDock::write(const std::string& target, const DockRawValue& value) {
  if (!value) {
    std::error_code ec;
    std::filesystem::remove(target, ec);
    return !ec;
  }
  return writeFileAtomically(target, *value);
}

bool FileDock::means(const DockRawValue& value) const {
  const std::string text = value ? *value : fallbackText();
  return isOne(configValue(text, section_, key_));
}

DockRawValue FileDock::switched(const DockRawValue& current, bool on) const {
  const std::string text = current ? *current : fallbackText();
  return withConfigValue(text, section_, key_, separator_, on ? "1" : "0");
}

std::string FileDock::fallbackText() const {
  for (const auto& path : fallbacks_) {
    if (auto text = readFile(path)) return *text;
  }
  return {};
}

// --- tint2 -------------------------------------------------------------------------------------

Tint2Dock::Tint2Dock(std::optional<ProcessId> pid) : FileDock("", "autohide", " = "), pid_(pid) {
  std::optional<std::string> file;
  if (pid) file = optionValue(commandLineOf(*pid), {"-c", "--config"});
  config_ = file ? std::filesystem::path(*file) : configHome() / "tint2" / "tint2rc";
  fallbacks_ = {"/etc/xdg/tint2/tint2rc"};
}

void Tint2Dock::reload() {
  if (pid_) kill(*pid_, SIGUSR1);
}

// --- lxpanel -----------------------------------------------------------------------------------

LxpanelDock::LxpanelDock(std::optional<ProcessId> pid, std::string edge)
    : FileDock("Global", "autohide", "="), pid_(pid), edge_(std::move(edge)) {
  std::optional<std::string> profile;
  if (pid) profile = optionValue(commandLineOf(*pid), {"-p", "--profile"});
  profile_ = profile.value_or("default");
  // The usual single panel of the system's profile.
  fallbacks_ = {std::filesystem::path("/etc/xdg/lxpanel") / profile_ / "panels" / "panel"};
}

std::vector<std::string> LxpanelDock::targets() {
  // The user's panels; without any, lxpanel runs the system's, and a user copy is made of each.
  const std::filesystem::path own = configHome() / "lxpanel" / profile_ / "panels";
  std::vector<std::string> result;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(own, ec)) {
    if (entry.is_regular_file(ec)) result.push_back(entry.path().string());
  }
  if (result.empty()) {
    const std::filesystem::path system =
        std::filesystem::path("/etc/xdg/lxpanel") / profile_ / "panels";
    for (const auto& entry : std::filesystem::directory_iterator(system, ec)) {
      if (entry.is_regular_file(ec)) result.push_back((own / entry.path().filename()).string());
    }
  }
  std::sort(result.begin(), result.end());
  return panelsAlong(std::move(result), edge_, [&](const std::string& target) {
    const auto text = readFile(target);
    const auto panelEdge =
        configValue(text ? *text : fallbackText(), section_, "edge").value_or("");
    return panelEdge.empty() ? std::vector<std::string>{} : std::vector<std::string>{panelEdge};
  });
}

void LxpanelDock::reload() {
  // lxpanelctl talks to the panel running on this display; it takes no profile.
  runCommand({"lxpanelctl", "restart"});
}

}  // namespace tavorin::x11
