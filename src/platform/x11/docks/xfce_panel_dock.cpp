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
  return panelsAlong(std::move(panels), edge_, [](const std::string& target) {
    const std::string panel = target.substr(0, target.rfind('/'));
    const auto position = runCommand({"xfconf-query", "-c", channel, "-p", panel + "/position"});
    if (!position || position->exitStatus != 0) return std::vector<std::string>{};
    const auto mode = runCommand({"xfconf-query", "-c", channel, "-p", panel + "/mode"});
    unsigned modeValue = 0;
    if (mode && mode->exitStatus == 0) {
      const std::string text = trimmed(mode->output);
      std::from_chars(text.data(), text.data() + text.size(), modeValue);
    }
    return edgesOf(trimmed(position->output), modeValue);
  });
}

std::vector<std::string> XfcePanelDock::edgesOf(const std::string& position, unsigned mode) {
  // "p=N;x=X;y=Y": N is where the panel snaps to: 0 nowhere (it floats), 1 right, 2 top right,
  // 3 right centre, 4 bottom right, 5 left, 6 top left, 7 left centre, 8 bottom left, 9 top
  // centre, 10 bottom centre, 11 top, 12 bottom. In a corner a horizontal panel lies along the
  // top or bottom and a vertical one along the side.
  unsigned snap = 0;
  const auto start = position.find("p=");
  if (start == std::string::npos) return {};
  const char* digits = position.data() + start + 2;
  const auto [end, error] = std::from_chars(digits, position.data() + position.size(), snap);
  if (error != std::errc() || end == digits) return {};
  const bool horizontal = mode == 0;
  switch (snap) {
    case 1:
    case 3:
      return {"right"};
    case 5:
    case 7:
      return {"left"};
    case 2:
      return {horizontal ? "top" : "right"};
    case 4:
      return {horizontal ? "bottom" : "right"};
    case 6:
      return {horizontal ? "top" : "left"};
    case 8:
      return {horizontal ? "bottom" : "left"};
    case 9:
    case 11:
      return {"top"};
    case 10:
    case 12:
      return {"bottom"};
    default:
      return {};
  }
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
