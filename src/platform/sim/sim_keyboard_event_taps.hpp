#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/keyboard_event_tap.hpp"
#include "platform/running_applications.hpp"
#include "platform/sim/sim_shell_services.hpp"

namespace tavorin::sim {

// The keyboard of the simulated desktop with its event taps. A key event goes through the
// enabled taps, the newest first (each is inserted at the head); unless one swallows it, it
// reaches the frontmost application. Making a tap needs the Accessibility grant, as an active tap
// does on the original platform.
class SimKeyboardEventTaps final : public KeyboardEventTaps {
 public:
  struct Delivered {
    std::optional<ProcessId> pid;  // the application it reached; none when none was in front
    TapEvent event;
  };

  SimKeyboardEventTaps(SimPermissions& permissions, RunningApplications& applications);

  std::unique_ptr<KeyboardEventTap> createKeyboardTap(Callback callback) override;

  // Typing. Answers whether the event reached the frontmost application.
  bool keyDown(std::uint16_t keyCode, std::uint64_t flags = 0, bool isAutoRepeat = false);
  bool keyUp(std::uint16_t keyCode, std::uint64_t flags = 0);
  // Down and up; answers whether the key-down reached the application.
  bool press(std::uint16_t keyCode, std::uint64_t flags = 0);

  // The system switches every enabled tap off and tells each one why.
  void disableTaps(TapEventType reason);

  // Where key events that reach application `pid` go.
  void setReceiver(ProcessId pid, std::function<void(const TapEvent&)> receiver);

  // The system refuses to make taps.
  bool refusesTaps = false;

  // Taps that exist now, and how many of them are enabled.
  std::size_t tapCount() const;
  std::size_t enabledTapCount() const;
  // The keys the newest tap watches.
  std::vector<WatchedKey> watchedKeys() const;
  const std::vector<Delivered>& delivered() const { return delivered_; }
  void clearDelivered() { delivered_.clear(); }

 private:
  struct TapState {
    Callback callback;
    bool enabled = true;
    bool alive = true;
    std::vector<WatchedKey> watched;
  };
  class SimTap;

  bool send(const TapEvent& event);
  std::vector<std::shared_ptr<TapState>> liveTaps() const;

  SimPermissions& permissions_;
  RunningApplications& applications_;
  std::vector<std::weak_ptr<TapState>> taps_;  // newest first
  std::map<ProcessId, std::function<void(const TapEvent&)>> receivers_;
  std::vector<Delivered> delivered_;
};

}  // namespace tavorin::sim
