#include "platform/sim/sim_dock.hpp"

namespace tavorin::sim {

void SimDock::setUserAutoHide(bool on) {
  autoHide_ = on;
  domain_.insert_or_assign("autohide", on);
}

void SimDock::setPreference(const std::string& key, std::optional<PreferenceValue> value) {
  if (!value) {
    domain_.erase(key);
    return;
  }
  if (key == "autohide") {
    if (const bool* on = std::get_if<bool>(&*value)) autoHide_ = *on;
  }
  domain_.insert_or_assign(key, std::move(*value));
}

std::vector<SimDock::Call> SimDock::calls(Call::Kind kind) const {
  std::vector<Call> result;
  for (const Call& call : calls_) {
    if (call.kind == kind) result.push_back(call);
  }
  return result;
}

void SimDock::record(Call::Kind kind, double value, std::string source) {
  calls_.push_back({kind, value, std::move(source), clock_.uptime()});
}

bool SimDock::autoHideEnabled() {
  if (!available.getAutoHide) return false;
  record(Call::Kind::getAutoHide);
  return autoHide_;
}

void SimDock::setAutoHideEnabled(bool on) {
  if (!available.setAutoHide) return;
  record(Call::Kind::setAutoHide, on ? 1 : 0);
  setUserAutoHide(on);
}

float SimDock::tileSize() {
  if (!available.getTileSize) return 0;
  record(Call::Kind::getTileSize);
  return tileSize_;
}

void SimDock::setTileSize(float size) {
  if (!available.setTileSize) return;
  record(Call::Kind::setTileSize, size);
  tileSize_ = size;
}

DockScriptResult SimDock::runAppleScript(std::string_view source) {
  if (!available.appleScript || scriptBehaviour == ScriptBehaviour::cannotBeCreated) {
    return {};
  }
  record(Call::Kind::script, 0, std::string(source));
  if (scriptBehaviour == ScriptBehaviour::fails) {
    return {DockScriptResult::Status::failed, false, scriptError};
  }
  if (source == getAutoHideScript) return {DockScriptResult::Status::ran, autoHide_, {}};
  if (source.starts_with(setAutoHideScriptPrefix)) {
    const std::string_view argument = source.substr(setAutoHideScriptPrefix.size());
    if (argument == "true" || argument == "false") {
      setUserAutoHide(argument == "true");
      return {DockScriptResult::Status::ran, false, {}};
    }
  }
  return {DockScriptResult::Status::failed, false,
          "System Events got an error: Can’t make sense of the script."};
}

std::optional<PreferenceValue> SimDock::preference(std::string_view key) {
  auto it = domain_.find(key);
  if (it == domain_.end()) return std::nullopt;
  return it->second;
}

std::optional<Rect> SimDock::itemListFrame() {
  if (!permissions_.isAccessibilityTrusted()) return std::nullopt;
  return itemListFrame_;
}

}  // namespace tavorin::sim
