#include "smartdock/kit/smart_dock_settings.hpp"

#include <algorithm>
#include <cmath>

namespace tavorin {

namespace {

double number(const PreferenceStore& defaults, std::string_view key, double fallback,
              SmartDockSettings::ClosedRange range) {
  const auto value = defaults.getDouble(key);
  // Not a number would slip through the limits and leave the delays never elapsing.
  if (!value || std::isnan(*value)) return fallback;
  return std::min(std::max(*value, range.lowerBound), range.upperBound);
}

}  // namespace

SmartDockSettings SmartDockSettings::load(const PreferenceStore& defaults) {
  SmartDockSettings settings;
  settings.distance = number(defaults, Keys::distance, defaultDistance, distanceRange);
  settings.hideDelay = number(defaults, Keys::hideDelay, defaultHideDelay, delayRange);
  settings.showDelay = number(defaults, Keys::showDelay, defaultShowDelay, delayRange);
  return settings;
}

}  // namespace tavorin
