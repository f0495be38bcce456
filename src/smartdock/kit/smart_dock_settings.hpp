#pragma once

#include <string_view>

#include "platform/preference_store.hpp"
#include "preferences/preference_keys.hpp"

namespace tavorin {

// The Smart Dock's three settings, read from the application's standard preferences. A record
// built without arguments holds the defaults.
struct SmartDockSettings {
  struct Keys {
    static constexpr std::string_view distance = prefs::smartDockDistance.name;
    static constexpr std::string_view hideDelay = prefs::smartDockHideDelay.name;
    static constexpr std::string_view showDelay = prefs::smartDockShowDelay.name;
  };

  struct ClosedRange {
    double lowerBound;
    double upperBound;
  };

  static constexpr double defaultDistance = prefs::smartDockDistance.defaultValue;
  static constexpr double defaultHideDelay = prefs::smartDockHideDelay.defaultValue;
  static constexpr double defaultShowDelay = prefs::smartDockShowDelay.defaultValue;
  // Points.
  static constexpr ClosedRange distanceRange{0, 100};
  // Seconds, for both delays.
  static constexpr ClosedRange delayRange{0, 3};

  // How close (points) a window may come to the Dock before it counts as touching.
  double distance = defaultDistance;
  // Seconds a window must touch the Dock before it hides.
  double hideDelay = defaultHideDelay;
  // Seconds the Dock waits after the last window moved away before it shows.
  double showDelay = defaultShowDelay;

  bool operator==(const SmartDockSettings&) const = default;

  // A complete record whatever is stored: a value stored as a number is taken and limited to its
  // range; anything else (absent, another type, not a number) reads as the default. Writes
  // nothing.
  static SmartDockSettings load(const PreferenceStore& defaults);
};

}  // namespace tavorin
