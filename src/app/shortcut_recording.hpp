#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hot_keys.hpp"
#include "platform/key_event.hpp"

namespace tavorin {

// Tavorin's own hot keys, held back while any shortcut is recorded: pressing one of them must
// record it, not act on it. Each feature adds the way it holds back and gives back its keys;
// holds may overlap (two panes, or a pane replaced while it records).
class OwnHotKeys {
 public:
  // `suspend(true)` releases the feature's hot keys, `suspend(false)` registers them again. A
  // feature added while a hold is in force is held back at once. `feature` names it for
  // `takenWithOwnHotKeys`.
  void add(std::function<void(bool suspended)> suspend, std::string feature = {});
  void hold();
  void release();
  bool isSuspended() const { return holds_ > 0; }
  // Whether `isTaken` (a probe of one combination) finds it taken once the program's own hot
  // keys are registered: while they are held back, the probe is run with them given back for a
  // moment, so that a combination one of Tavorin's features uses is not handed to another. The
  // keys of `exceptFeature` stay held back: a feature may move a combination among its own keys.
  bool takenWithOwnHotKeys(const std::function<bool()>& isTaken,
                           std::string_view exceptFeature = {});

 private:
  struct Feature {
    std::string name;
    std::function<void(bool)> suspend;
  };
  std::vector<Feature> features_;
  int holds_ = 0;
};

// What the owner of a recorder answers for a pressed combination: take it (recording ends and
// the owner has stored it), refuse it with a message (recording goes on, so the user can try
// another one), or let it pass unnoticed.
struct RecordVerdict {
  enum class Kind { accept, refuse, ignore };
  Kind kind = Kind::ignore;
  std::string message;

  static RecordVerdict accept() { return {Kind::accept, {}}; }
  static RecordVerdict refuse(std::string message) { return {Kind::refuse, std::move(message)}; }
  static RecordVerdict ignore() { return {Kind::ignore, {}}; }
};

// Recording one shortcut: started by the user, fed with key presses, ended by a combination the
// owner accepts, by Escape (nothing changes), or by the user. While it records the program's own
// hot keys are held back. Main loop only.
class ShortcutRecording {
 public:
  static constexpr std::uint16_t escapeKeyCode = 53;

  explicit ShortcutRecording(std::shared_ptr<OwnHotKeys> ownHotKeys = nullptr)
      : ownHotKeys_(std::move(ownHotKeys)) {}
  ~ShortcutRecording();
  ShortcutRecording(const ShortcutRecording&) = delete;
  ShortcutRecording& operator=(const ShortcutRecording&) = delete;

  // Escape ends recording also with modifiers held (otherwise ⌃Esc and the like can be
  // recorded).
  bool anyEscapeCancels = false;
  // Decides on every combination pressed while recording; without it every key is ignored.
  std::function<RecordVerdict(const KeyEvent&)> validate;
  // After recording started or stopped, or the error changed.
  std::function<void()> onChange;
  std::function<void()> onStarted;
  // `accepted` tells whether a combination was taken, rather than recording being cancelled.
  std::function<void(bool accepted)> onStopped;

  bool isRecording() const { return recording_; }
  // Why the last combination was refused; cleared when recording starts or a combination is
  // taken.
  const std::optional<std::string>& error() const { return error_; }

  void start();
  // Ends recording without taking anything.
  void stop();
  void toggle();
  // A key-down while recording: Escape with none of ⇧⌃⌥⌘ held (any Escape with
  // `anyEscapeCancels`) cancels; anything else goes to
  // `validate`. Answers whether the press was used up by the recording (every press is, while
  // it records).
  bool keyDown(const KeyEvent& event);

 private:
  void end(bool accepted);
  void changed();

  std::shared_ptr<OwnHotKeys> ownHotKeys_;
  bool recording_ = false;
  std::optional<std::string> error_;
};

// Whether another program holds the combination (hot key modifier bits), found by registering it
// for a moment. Tavorin's own hot keys must be held back first, or they count as taken.
bool isHotKeyHeldElsewhere(HotKeys& hotKeys, std::uint32_t keyCode, std::uint32_t modifiers);
// The hot key modifier bits of a set of event flags (⌘⇧⌥⌃ only).
std::uint32_t hotKeyModifiersOfEventFlags(std::uint64_t flags);
// The message that refuses a combination another program holds.
std::string heldElsewhereMessage();
// The message that refuses a combination another feature of Tavorin uses.
std::string usedByTavorinMessage();

}  // namespace tavorin
