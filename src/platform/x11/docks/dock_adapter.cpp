#include "platform/x11/docks/dock_adapter.hpp"

#include <algorithm>
#include <cctype>

#include "platform/file_io.hpp"
#include "platform/x11/docks/file_docks.hpp"
#include "platform/x11/docks/settings_docks.hpp"

namespace tavorin::x11 {

std::unique_ptr<DockAdapter> makeDockAdapter(std::string_view className,
                                             std::optional<ProcessId> pid, std::string_view edge) {
  std::string name(className);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "tint2") return std::make_unique<Tint2Dock>(pid);
  if (name == "lxpanel") return std::make_unique<LxpanelDock>(pid, std::string(edge));
  if (name == "plank") return makeGSettingsDock(plankKeys(), std::string(edge));
  if (name == "mate-panel") return makeGSettingsDock(matePanelKeys(), std::string(edge));
  if (name == "xfce4-panel") return std::make_unique<XfcePanelDock>(std::string(edge));
  return nullptr;
}

std::vector<std::string> panelsAlong(
    std::vector<std::string> targets, std::string_view edge,
    const std::function<std::vector<std::string>(const std::string&)>& edgesOf) {
  if (edge.empty() || targets.size() < 2) return targets;
  std::vector<std::string> along;
  for (const std::string& target : targets) {
    const auto edges = edgesOf(target);
    if (std::find(edges.begin(), edges.end(), edge) != edges.end()) along.push_back(target);
  }
  return along.empty() ? targets : along;
}

std::vector<std::string> commandLineOf(ProcessId pid) {
  if (pid <= 0) return {};
  const auto text = readFile("/proc/" + std::to_string(pid) + "/cmdline");
  if (!text) return {};
  std::vector<std::string> arguments;
  std::size_t begin = 0;
  while (begin < text->size()) {
    std::size_t end = text->find('\0', begin);
    if (end == std::string::npos) end = text->size();
    arguments.push_back(text->substr(begin, end - begin));
    begin = end + 1;
  }
  return arguments;
}

}  // namespace tavorin::x11
