#include "smartdock/kit/dock_control.hpp"

#include <cmath>
#include <string>

#include "platform/system_log.hpp"

namespace tavorin {

namespace {

// Runs a script; a failure is written to the system log and, like a script that could not be
// made, answers nothing.
std::optional<DockScriptResult> runScript(Dock& dock, std::string_view source) {
  DockScriptResult result = dock.runAppleScript(source);
  switch (result.status) {
    case DockScriptResult::Status::notCreated:
      return std::nullopt;
    case DockScriptResult::Status::failed:
      SystemLog::line("SmartDock: AppleScript failed: " + result.errorDescription);
      return std::nullopt;
    case DockScriptResult::Status::ran:
      return result;
  }
  return std::nullopt;
}

}  // namespace

bool DockControl::isAutoHideEnabled(Dock* dock) {
  if (dock == nullptr) return false;
  if (dock->capabilities().getAutoHide) return dock->autoHideEnabled();
  if (auto result = runScript(*dock, getAutoHideScript)) return result->booleanValue;
  return boolPreference(dock, "autohide").value_or(false);
}

bool DockControl::setAutoHide(Dock* dock, bool on) {
  if (dock == nullptr) return false;
  if (dock->capabilities().setAutoHide) {
    dock->setAutoHideEnabled(on);
    return true;
  }
  return runScript(*dock, std::string(setAutoHideScript) + (on ? "true" : "false")).has_value();
}

bool DockControl::canSwitchAutoHide(Dock* dock) {
  if (dock == nullptr) return false;
  const DockCapabilities capabilities = dock->capabilities();
  return capabilities.setAutoHide || capabilities.appleScript;
}

bool DockControl::refreshLayout(Dock* dock) {
  if (dock == nullptr || boolPreference(dock, "magnification") != true) return false;
  const DockCapabilities capabilities = dock->capabilities();
  if (!capabilities.getTileSize || !capabilities.setTileSize) return false;
  const float size = dock->tileSize();
  if (!(size > 0 && size <= 1)) return false;
  dock->setTileSize(size);
  return true;
}

std::optional<bool> DockControl::boolPreference(Dock* dock, std::string_view key) {
  if (dock == nullptr) return std::nullopt;
  const auto value = dock->preference(key);
  if (!value) return std::nullopt;
  if (const bool* flag = std::get_if<bool>(&*value)) return *flag;
  if (const auto* whole = std::get_if<std::int64_t>(&*value)) return *whole != 0;
  if (const double* real = std::get_if<double>(&*value)) {
    if (std::isnan(*real)) return std::nullopt;
    return *real != 0;
  }
  return std::nullopt;
}

}  // namespace tavorin
