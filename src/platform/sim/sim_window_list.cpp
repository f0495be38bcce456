#include "platform/sim/sim_window_list.hpp"

#include <algorithm>
#include <map>

namespace tavorin::sim {

SimWindowList::EntryId SimWindowList::addWindow(WindowInfo info) {
  const EntryId id = nextId_++;
  if (!info.number) info.number = id;
  added_.insert(added_.begin(), {id, std::move(info)});
  return id;
}

void SimWindowList::setBounds(EntryId id, std::optional<Rect> bounds) {
  for (auto& [entry, info] : added_) {
    if (entry == id) info.bounds = bounds;
  }
}

void SimWindowList::removeWindow(EntryId id) {
  std::erase_if(added_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<WindowInfo> SimWindowList::onScreenWindows() {
  std::vector<WindowInfo> result;
  if (auto frame = dock_.shownFrame()) {
    result.push_back({windowLayer::dock, SimDock::processId, "Dock", 1.0, *frame});
  }
  for (const auto& [id, info] : added_)
    result.push_back(info);
  std::map<ProcessId, std::string> names;
  for (const RunningApplication& app : accessibility_.runningApplications()) {
    names.emplace(app.pid, app.name);
  }
  for (const AXElement& window : accessibility_.stackingOrder()) {
    if (!accessibility_.isOnScreen(window)) continue;
    WindowInfo info;
    info.layer = windowLayer::normal;
    info.ownerPID = accessibility_.pid(window);
    if (info.ownerPID) {
      if (auto name = names.find(*info.ownerPID); name != names.end())
        info.ownerName = name->second;
    }
    info.alpha = 1.0;
    info.bounds = accessibility_.frame(window);
    result.push_back(std::move(info));
  }
  return result;
}

}  // namespace tavorin::sim
