#include "ui/settings/settings_panes.hpp"

#include <algorithm>

namespace tavorin::ui {

void SettingsSelection::setPane(std::string pane) {
  if (pane == pane_) return;
  pane_ = std::move(pane);
  changed_.emit();
}

void SettingsPaneRegistry::add(FeaturePaneEntry entry) {
  auto same = std::find_if(entries_.begin(), entries_.end(),
                           [&](const FeaturePaneEntry& known) { return known.id == entry.id; });
  if (same != entries_.end()) {
    *same = std::move(entry);
  } else {
    entries_.push_back(std::move(entry));
  }
}

const FeaturePaneEntry* SettingsPaneRegistry::find(std::string_view id) const {
  for (const auto& entry : entries_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace tavorin::ui
