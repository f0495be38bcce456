#include <charconv>

#include "platform/x11/docks/run_command.hpp"
#include "platform/x11/docks/settings_docks.hpp"

namespace tavorin::x11 {

namespace {

constexpr const char* channel = "xfce4-panel";

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool isWhole(const std::string& s) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

std::vector<std::string> XfcePanelDock::targets() {
  // "Value is an array with 2 items:\n\n1\n2\n"
  const auto result = runCommand({"xfconf-query", "-c", channel, "-p", "/panels"});
  if (!result || result->exitStatus != 0) return {};
  std::vector<std::string> panels;
  std::size_t begin = 0;
  while (begin < result->output.size()) {
    std::size_t end = result->output.find('\n', begin);
    if (end == std::string::npos) end = result->output.size();
    const std::string line = trimmed(result->output.substr(begin, end - begin));
    if (isWhole(line)) panels.push_back("/panels/panel-" + line + "/autohide-behavior");
    begin = end + 1;
  }
  return panels;
}

std::optional<DockRawValue> XfcePanelDock::read(const std::string& target) {
  const auto result = runCommand({"xfconf-query", "-c", channel, "-p", target});
  if (!result) return std::nullopt;
  if (result->exitStatus == 0) {
    const std::string value = trimmed(result->output);
    if (!isWhole(value)) return std::nullopt;
    return DockRawValue(value);
  }
  if (result->output.find("does not exist") != std::string::npos) return DockRawValue();
  return std::nullopt;
}

bool XfcePanelDock::write(const std::string& target, const DockRawValue& value) {
  if (value && !isWhole(*value)) return false;
  const auto result = value ? runCommand({"xfconf-query", "-c", channel, "-p", target, "-n", "-t",
                                          "uint", "-s", *value})
                            : runCommand({"xfconf-query", "-c", channel, "-p", target, "-r"});
  return result && result->exitStatus == 0;
}

bool XfcePanelDock::means(const DockRawValue& value) const {
  return value && *value != "0";
}

DockRawValue XfcePanelDock::switched(const DockRawValue&, bool on) const {
  return std::string(on ? "2" : "0");
}

}  // namespace tavorin::x11
