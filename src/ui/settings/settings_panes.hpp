#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/defaults_store.hpp"
#include "platform/platform.hpp"
#include "platform/signal.hpp"

namespace tavorin::ui {

// Which pane the settings window shows, shared by the window and its views. It survives closing
// and re-opening the window.
class SettingsSelection {
 public:
  const std::string& pane() const { return pane_; }
  // Selects `pane` and tells the observers (only when it changes).
  void setPane(std::string pane);
  [[nodiscard]] Subscription observe(std::function<void()> onChange) {
    return changed_.connect(std::move(onChange));
  }

 private:
  std::string pane_ = "general";
  Signal<> changed_;
};

// One pane of the settings window: its identifier ("general", "pointer", ...), its title in the
// current language, its sidebar symbol, and how to build its content. The content is built each
// time the pane is shown and owned by the window from then on.
struct SettingsPane {
  std::string id;
  std::string title;
  std::string symbol;
  std::function<QWidget*()> makeContent;
};

// What a feature's settings view is handed when its pane is shown.
struct SettingsPaneContext {
  Platform& platform;
  // The standard preferences, observed: the feature switches' bindings write through it.
  std::shared_ptr<DefaultsStore> standardStore;
  // Switches the window to the Permissions pane.
  std::function<void()> openPermissions;

  // The feature switch under `key` (one of the "tavorin.…Enabled" keys), on when not stored.
  Binding<bool> featureSwitch(std::string_view key) const {
    return standardStore->binding(std::string(key), true);
  }
};

// A feature's own pane, plugged into the window by whoever wires the program: the window shows
// the features that are built in, each where the standard order puts it.
struct FeaturePaneEntry {
  // "cutpaste", "tiling", "pointer" or "smartdock"; other identifiers follow those, in the order
  // they were added.
  std::string id;
  // The English title, looked up in the interface language each time the sidebar is built.
  std::string titleKey;
  std::string symbol;
  std::function<QWidget*(const SettingsPaneContext&)> makeContent;
};

class SettingsPaneRegistry {
 public:
  // Adds a pane; one with the same identifier is replaced.
  void add(FeaturePaneEntry entry);
  const FeaturePaneEntry* find(std::string_view id) const;
  const std::vector<FeaturePaneEntry>& entries() const { return entries_; }

 private:
  std::vector<FeaturePaneEntry> entries_;
};

}  // namespace tavorin::ui
