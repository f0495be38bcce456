#pragma once

#include <functional>
#include <memory>

#include "platform/notification_center.hpp"
#include "platform/preference_store.hpp"
#include "platform/run_loop.hpp"
#include "platform/signal.hpp"
#include "smartdock/kit/smart_dock_settings.hpp"

namespace tavorin {

// The Smart Dock's three settings as the settings pane edits them: each assignment is written to
// the preferences at once (to one decimal), and the values follow the preferences when they
// change elsewhere, without writing back what was read. The running Smart Dock picks changes up
// through its own preference observation. Main thread only.
class SmartDockSettingsStore : public std::enable_shared_from_this<SmartDockSettingsStore> {
 public:
  // Loads at once, then reloads (on the main loop) after every change of `defaults`. The store
  // must not outlive `defaults` and `notifications`.
  static std::shared_ptr<SmartDockSettingsStore> create(PreferenceStore& defaults,
                                                        NotificationCenter& notifications,
                                                        RunLoop& mainLoop);
  SmartDockSettingsStore(const SmartDockSettingsStore&) = delete;
  SmartDockSettingsStore& operator=(const SmartDockSettingsStore&) = delete;

  // Points.
  double distance() const { return values_.distance; }
  void setDistance(double value);
  // Seconds.
  double hideDelay() const { return values_.hideDelay; }
  void setHideDelay(double value);
  double showDelay() const { return values_.showDelay; }
  void setShowDelay(double value);
  // The defaults, written.
  void restoreDefaults();

  // Copies what the preferences hold (limited to the ranges) into the values that differ.
  void load();
  bool isLoading() const { return loading_; }
  // Called after any value changed.
  [[nodiscard]] Subscription observe(std::function<void()> onChange);

  // v × 10 to the nearest whole number (halves away from zero), divided by 10.
  static double oneDecimal(double value);

 private:
  explicit SmartDockSettingsStore(PreferenceStore& defaults) : defaults_(defaults) {}
  void assign(double& field, double value, std::string_view key);

  PreferenceStore& defaults_;
  Subscription observer_;
  bool loading_ = false;
  SmartDockSettings values_;
  Signal<> changed_;
};

}  // namespace tavorin
