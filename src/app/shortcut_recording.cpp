#include "app/shortcut_recording.hpp"

#include <utility>

#include "localization/localizer.hpp"

namespace tavorin {

void OwnHotKeys::add(std::function<void(bool suspended)> suspend, std::string feature) {
  if (!suspend) return;
  if (isSuspended()) suspend(true);
  features_.push_back({std::move(feature), std::move(suspend)});
}

void OwnHotKeys::hold() {
  if (holds_++ > 0) return;
  for (const Feature& feature : features_)
    feature.suspend(true);
}

void OwnHotKeys::release() {
  if (holds_ == 0 || --holds_ > 0) return;
  for (const Feature& feature : features_)
    feature.suspend(false);
}

bool OwnHotKeys::takenWithOwnHotKeys(const std::function<bool()>& isTaken,
                                     std::string_view exceptFeature) {
  if (!isSuspended()) return isTaken();
  const auto giveBack = [&](bool suspended) {
    for (const Feature& feature : features_) {
      if (exceptFeature.empty() || feature.name != exceptFeature) feature.suspend(suspended);
    }
  };
  giveBack(false);
  const bool taken = isTaken();
  giveBack(true);
  return taken;
}

ShortcutRecording::~ShortcutRecording() {
  // Whoever goes away while recording gives the held-back hot keys back.
  if (recording_ && ownHotKeys_) ownHotKeys_->release();
}

void ShortcutRecording::start() {
  if (recording_) return;
  recording_ = true;
  error_.reset();
  if (ownHotKeys_) ownHotKeys_->hold();
  if (onStarted) onStarted();
  changed();
}

void ShortcutRecording::stop() {
  if (recording_) end(false);
}

void ShortcutRecording::toggle() {
  if (recording_) {
    stop();
  } else {
    start();
  }
}

void ShortcutRecording::end(bool accepted) {
  recording_ = false;
  if (ownHotKeys_) ownHotKeys_->release();
  if (onStopped) onStopped(accepted);
  changed();
}

void ShortcutRecording::changed() {
  if (onChange) onChange();
}

bool ShortcutRecording::keyDown(const KeyEvent& event) {
  if (!recording_ || event.type != KeyEventType::keyDown) return false;
  const bool bareKey = (event.modifierFlags & eventFlags::modifierMask) == 0;
  if (event.keyCode == escapeKeyCode && (bareKey || anyEscapeCancels)) {
    end(false);
    return true;
  }
  const RecordVerdict verdict = validate ? validate(event) : RecordVerdict::ignore();
  switch (verdict.kind) {
    case RecordVerdict::Kind::ignore:
      break;
    case RecordVerdict::Kind::refuse:
      error_ = verdict.message;
      changed();
      break;
    case RecordVerdict::Kind::accept:
      error_.reset();
      end(true);
      break;
  }
  return true;
}

bool isHotKeyHeldElsewhere(HotKeys& hotKeys, std::uint32_t keyCode, std::uint32_t modifiers) {
  static constexpr HotKeyID probe{fourCharCode("TVrp"), 0};
  const HotKeyRegistration registration = hotKeys.registerHotKey(keyCode, modifiers, probe);
  if (registration.succeeded()) {
    hotKeys.unregisterHotKey(registration.ref);
    return false;
  }
  // A combination the keyboard cannot make is no one's; only a refusal for being taken counts.
  return registration.status == hotKeyStatus::alreadyTaken;
}

std::uint32_t hotKeyModifiersOfEventFlags(std::uint64_t flags) {
  std::uint32_t modifiers = 0;
  if ((flags & eventFlags::command) != 0) modifiers |= hotKeyModifiers::command;
  if ((flags & eventFlags::shift) != 0) modifiers |= hotKeyModifiers::shift;
  if ((flags & eventFlags::option) != 0) modifiers |= hotKeyModifiers::option;
  if ((flags & eventFlags::control) != 0) modifiers |= hotKeyModifiers::control;
  return modifiers;
}

std::string heldElsewhereMessage() {
  return L("This shortcut is used by another app or by macOS. Pick a different one.");
}

std::string usedByTavorinMessage() {
  return L("Tavorin already uses this shortcut for something else. Pick a different one.");
}

}  // namespace tavorin
