#include "smartdock/kit/smart_dock_settings_store.hpp"

#include <cmath>
#include <string>

namespace tavorin {

std::shared_ptr<SmartDockSettingsStore> SmartDockSettingsStore::create(
    PreferenceStore& defaults, NotificationCenter& notifications, RunLoop& mainLoop) {
  std::shared_ptr<SmartDockSettingsStore> store(new SmartDockSettingsStore(defaults));
  store->load();
  store->observer_ = notifications.addObserver(
      std::string(PreferenceStore::didChangeNotification), &defaults,
      [weak = std::weak_ptr<SmartDockSettingsStore>(store), &mainLoop](const Notification&) {
        mainLoop.post([weak] {
          if (auto self = weak.lock()) self->load();
        });
      });
  return store;
}

double SmartDockSettingsStore::oneDecimal(double value) {
  return std::round(value * 10) / 10;
}

void SmartDockSettingsStore::setDistance(double value) {
  assign(values_.distance, value, SmartDockSettings::Keys::distance);
}

void SmartDockSettingsStore::setHideDelay(double value) {
  assign(values_.hideDelay, value, SmartDockSettings::Keys::hideDelay);
}

void SmartDockSettingsStore::setShowDelay(double value) {
  assign(values_.showDelay, value, SmartDockSettings::Keys::showDelay);
}

void SmartDockSettingsStore::restoreDefaults() {
  setDistance(SmartDockSettings::defaultDistance);
  setHideDelay(SmartDockSettings::defaultHideDelay);
  setShowDelay(SmartDockSettings::defaultShowDelay);
}

void SmartDockSettingsStore::load() {
  const SmartDockSettings stored = SmartDockSettings::load(defaults_);
  loading_ = true;
  if (stored.distance != values_.distance) setDistance(stored.distance);
  if (stored.hideDelay != values_.hideDelay) setHideDelay(stored.hideDelay);
  if (stored.showDelay != values_.showDelay) setShowDelay(stored.showDelay);
  loading_ = false;
}

Subscription SmartDockSettingsStore::observe(std::function<void()> onChange) {
  return changed_.connect(std::move(onChange));
}

void SmartDockSettingsStore::assign(double& field, double value, std::string_view key) {
  field = value;
  if (!loading_) defaults_.setDouble(key, oneDecimal(value));
  changed_.emit();
}

}  // namespace tavorin
