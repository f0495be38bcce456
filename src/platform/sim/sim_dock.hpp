#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/clock.hpp"
#include "platform/dock.hpp"
#include "platform/sim/sim_shell_services.hpp"

namespace tavorin::sim {

// A Dock a test sets up: its own auto-hide setting, tile size, preference domain and item list
// frame, with every call recorded and each route able to go missing or fail. Like the real one,
// it keeps "autohide" in its preference domain in step with its setting, and its list can only
// be read with the Accessibility permission. It answers exactly the two System Events scripts
// that read and switch its hiding.
class SimDock final : public Dock {
 public:
  struct Call {
    enum class Kind { getAutoHide, setAutoHide, getTileSize, setTileSize, script };
    Kind kind;
    // The Boolean or the tile size passed, where there is one.
    double value = 0;
    // The script's source.
    std::string source;
    // The uptime of the call.
    Seconds at = 0;
  };

  enum class ScriptBehaviour { works, fails, cannotBeCreated };

  SimDock(const SimPermissions& permissions, const Clock& clock)
      : permissions_(permissions), clock_(clock) {}

  // The Dock's own state.
  bool isAutoHideOn() const { return autoHide_; }
  // Changes the setting as the user would (no call is recorded).
  void setUserAutoHide(bool on);
  float currentTileSize() const { return tileSize_; }
  void setCurrentTileSize(float size) { tileSize_ = size; }

  // Sets or removes a value of the preference domain (one of "autohide" also switches hiding).
  void setPreference(const std::string& key, std::optional<PreferenceValue> value);
  // "orientation": "bottom", "left" or "right" (absent means bottom).
  void setOrientation(std::string orientation) {
    setPreference("orientation", std::move(orientation));
  }
  void setMagnification(bool on) { setPreference("magnification", on); }
  // The item list's frame (global, top-left origin); nothing: the Dock shows no list.
  void setItemListFrame(std::optional<Rect> frame) { itemListFrame_ = frame; }
  // The frame as it is, whatever the permission.
  std::optional<Rect> shownFrame() const { return itemListFrame_; }

  // The Dock's process.
  static constexpr ProcessId processId = 97;

  // Which routes exist (all of them by default) and how scripts behave.
  DockCapabilities available{true, true, true, true, true};
  // Changes the routes as a dock that starts or quits does, and announces it.
  void setAvailable(DockCapabilities capabilities) {
    available = capabilities;
    docksChanged_.emit();
  }
  ScriptBehaviour scriptBehaviour = ScriptBehaviour::works;
  std::string scriptError = "System Events got an error: Access not allowed.";

  const std::vector<Call>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<Call> calls(Call::Kind kind) const;
  void clearCalls() { calls_.clear(); }

  // Dock
  DockCapabilities capabilities() override { return available; }
  bool autoHideEnabled() override;
  void setAutoHideEnabled(bool on) override;
  float tileSize() override;
  void setTileSize(float size) override;
  DockScriptResult runAppleScript(std::string_view source) override;
  std::optional<PreferenceValue> preference(std::string_view key) override;
  std::optional<Rect> itemListFrame() override;
  Subscription observeDocks(std::function<void()> onChange) override {
    return docksChanged_.connect(std::move(onChange));
  }

  // The scripts System Events understands for the Dock's hiding.
  static constexpr std::string_view getAutoHideScript =
      "tell application \"System Events\" to get autohide of dock preferences";
  static constexpr std::string_view setAutoHideScriptPrefix =
      "tell application \"System Events\" to set autohide of dock preferences to ";

 private:
  void record(Call::Kind kind, double value = 0, std::string source = {});

  const SimPermissions& permissions_;
  const Clock& clock_;
  bool autoHide_ = false;
  float tileSize_ = 0.5f;
  std::map<std::string, PreferenceValue, std::less<>> domain_{{"autohide", false}};
  std::optional<Rect> itemListFrame_;
  std::vector<Call> calls_;
  Signal<> docksChanged_;
};

}  // namespace tavorin::sim
