// Random bytes as the preference file the features read their settings from: Pointer Locator's
// and Smart Dock's loaders and the stored cut and paste shortcuts always give complete settings
// within their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "cutpaste/shortcut_storage.hpp"
#include "pointer/core/pointer_locator_settings.hpp"
#include "preference_file.hpp"
#include "smartdock/kit/smart_dock_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavorin::fuzzing::PreferenceFile file({reinterpret_cast<const char*>(data), size});
  auto store = file.open();

  const auto pointer = tavorin::PointerLocatorSettings::load(*store);
  (void)pointer.color();
  if (!std::isfinite(pointer.size) || !std::isfinite(pointer.duration)) __builtin_trap();
  if (!(pointer == tavorin::PointerLocatorSettings::load(*store))) __builtin_trap();

  const auto dock = tavorin::SmartDockSettings::load(*store);
  if (!std::isfinite(dock.hideDelay) || !std::isfinite(dock.showDelay)) __builtin_trap();

  for (const auto* key : {&tavorin::prefs::cutShortcut, &tavorin::prefs::pasteShortcut}) {
    if (const auto shortcut = tavorin::readStoredShortcut(*store, *key)) {
      (void)shortcut->json();
    }
  }
  return 0;
}
