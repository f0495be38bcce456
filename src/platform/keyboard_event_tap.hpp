#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/key_event.hpp"

namespace tavorin {

// What a keyboard event tap is handed, numbered as the original platform numbers it
// (`CGEventType`): key down 10, key up 11, and the two notices that the system switched the tap
// off (`kCGEventTapDisabledByTimeout`, `kCGEventTapDisabledByUserInput`).
enum class TapEventType : std::uint32_t {
  keyDown = 10,
  keyUp = 11,
  tapDisabledByTimeout = 0xFFFFFFFE,
  tapDisabledByUserInput = 0xFFFFFFFF,
};

struct TapEvent {
  TapEventType type = TapEventType::keyDown;
  // The virtual key code (`kCGKeyboardEventKeycode`).
  std::uint16_t keyCode = 0;
  // Bits of `eventFlags` (`CGEventGetFlags`).
  std::uint64_t flags = 0;
  // A key-down made by holding the key (`kCGKeyboardEventAutorepeat`).
  bool isAutoRepeat = false;
  bool operator==(const TapEvent&) const = default;
};

// What the tap's callback answers: let the event go on to its application, or drop it.
enum class TapDecision { pass, swallow };

// A key press a tap must be shown: the key and the exact modifiers (`eventFlags` bits).
struct WatchedKey {
  std::uint16_t keyCode = 0;
  std::uint64_t modifiers = 0;
  bool operator==(const WatchedKey&) const = default;
};

// One installed tap (`CFMachPort` of `CGEventTapCreate` with its run-loop source). Destroying it
// disables it, removes its source from the main loop and invalidates it.
class KeyboardEventTap {
 public:
  virtual ~KeyboardEventTap() = default;
  // `CGEventTapEnable`.
  virtual void setEnabled(bool enabled) = 0;
  // `CGEventTapIsEnabled`.
  virtual bool isEnabled() const = 0;
  // The presses the tap's owner acts on. A desktop whose taps see every key ignores this; one
  // that can intercept only chosen combinations watches exactly these (with any lock keys), and
  // hands over their repeats and key-ups too.
  virtual void setWatchedKeys(std::vector<WatchedKey> keys) { (void)keys; }
};

// Active keyboard taps that see key presses meant for any application and may swallow them
// (`CGEventTapCreate` at the session event location, inserted at the head, with the default
// option, for key down and key up; its source added to the main run loop in the common modes).
class KeyboardEventTaps {
 public:
  using Callback = std::function<TapDecision(const TapEvent&)>;

  virtual ~KeyboardEventTaps() = default;
  // An enabled tap whose callback runs on the main loop for every event and must answer at once.
  // Null when the system refuses to make one.
  virtual std::unique_ptr<KeyboardEventTap> createKeyboardTap(Callback callback) = 0;
};

}  // namespace tavorin
