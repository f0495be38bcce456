#include "platform/sim/sim_keyboard_event_taps.hpp"

namespace tavorin::sim {

class SimKeyboardEventTaps::SimTap final : public KeyboardEventTap {
 public:
  explicit SimTap(std::shared_ptr<TapState> state) : state_(std::move(state)) {}
  ~SimTap() override {
    state_->enabled = false;
    state_->alive = false;
  }
  void setEnabled(bool enabled) override { state_->enabled = enabled; }
  bool isEnabled() const override { return state_->enabled; }
  void setWatchedKeys(std::vector<WatchedKey> keys) override { state_->watched = std::move(keys); }

 private:
  std::shared_ptr<TapState> state_;
};

SimKeyboardEventTaps::SimKeyboardEventTaps(SimPermissions& permissions,
                                           RunningApplications& applications)
    : permissions_(permissions), applications_(applications) {}

std::unique_ptr<KeyboardEventTap> SimKeyboardEventTaps::createKeyboardTap(Callback callback) {
  if (refusesTaps || !permissions_.isAccessibilityTrusted() || !callback) return nullptr;
  auto state = std::make_shared<TapState>();
  state->callback = std::move(callback);
  std::erase_if(taps_, [](const auto& weak) { return weak.expired(); });
  taps_.insert(taps_.begin(), state);
  return std::make_unique<SimTap>(std::move(state));
}

std::vector<std::shared_ptr<SimKeyboardEventTaps::TapState>> SimKeyboardEventTaps::liveTaps()
    const {
  std::vector<std::shared_ptr<TapState>> live;
  for (const auto& weak : taps_) {
    auto tap = weak.lock();
    if (tap && tap->alive) live.push_back(std::move(tap));
  }
  return live;
}

bool SimKeyboardEventTaps::send(const TapEvent& event) {
  // A callback may remove or add taps; the event goes through those there were when it came.
  for (const auto& tap : liveTaps()) {
    if (!tap->alive || !tap->enabled) continue;
    if (tap->callback(event) == TapDecision::swallow) return false;
  }
  std::optional<ProcessId> pid;
  if (auto front = applications_.frontmostApplication()) pid = front->pid;
  delivered_.push_back({pid, event});
  if (pid) {
    if (auto receiver = receivers_.find(*pid); receiver != receivers_.end()) {
      const auto handler = receiver->second;
      handler(event);
    }
  }
  return true;
}

bool SimKeyboardEventTaps::keyDown(std::uint16_t keyCode, std::uint64_t flags, bool isAutoRepeat) {
  return send({TapEventType::keyDown, keyCode, flags, isAutoRepeat});
}

bool SimKeyboardEventTaps::keyUp(std::uint16_t keyCode, std::uint64_t flags) {
  return send({TapEventType::keyUp, keyCode, flags, false});
}

bool SimKeyboardEventTaps::press(std::uint16_t keyCode, std::uint64_t flags) {
  const bool reached = keyDown(keyCode, flags);
  keyUp(keyCode, flags);
  return reached;
}

void SimKeyboardEventTaps::disableTaps(TapEventType reason) {
  for (const auto& tap : liveTaps()) {
    if (!tap->enabled) continue;
    tap->enabled = false;
    tap->callback({reason, 0, 0, false});
  }
}

void SimKeyboardEventTaps::setReceiver(ProcessId pid,
                                       std::function<void(const TapEvent&)> receiver) {
  if (receiver) {
    receivers_.insert_or_assign(pid, std::move(receiver));
  } else {
    receivers_.erase(pid);
  }
}

std::size_t SimKeyboardEventTaps::tapCount() const {
  return liveTaps().size();
}

std::size_t SimKeyboardEventTaps::enabledTapCount() const {
  std::size_t count = 0;
  for (const auto& tap : liveTaps())
    count += tap->enabled ? 1 : 0;
  return count;
}

std::vector<WatchedKey> SimKeyboardEventTaps::watchedKeys() const {
  const auto live = liveTaps();
  return live.empty() ? std::vector<WatchedKey>{} : live.front()->watched;
}

}  // namespace tavorin::sim
