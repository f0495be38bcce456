#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cutpaste/kit/cut_paste_controller.hpp"

namespace tavorin {

// What the Cut & Paste settings edit: the controller's options and its two shortcuts, with the
// message that refuses a recorded shortcut and the warning that the shortcuts in force take a key
// of the file manager's own commands. The feature switch is the shell's; recording itself is the
// recorder's, which hands every pressed combination to `record`.
class CutPasteSettingsModel {
 public:
  enum class Target { cut, paste };
  enum class Outcome { applied, refused, ignored };
  // Whether another program holds a combination (virtual key code, event flags); without it no
  // combination counts as held.
  using HeldElsewhere = std::function<bool(std::uint16_t keyCode, std::uint64_t modifiers)>;

  CutPasteSettingsModel(std::shared_ptr<CutPasteController> controller,
                        NotificationCenter& notifications, HeldElsewhere heldElsewhere = {});

  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& warning() const { return warning_; }
  const CutPasteShortcut& cutShortcut() const { return controller_->cutShortcut(); }
  const CutPasteShortcut& pasteShortcut() const { return controller_->pasteShortcut(); }
  // Both shortcuts are the built-in ones (a recorded ⌘X is not: it names the physical key).
  bool isDefault() const;

  bool dimsCutItems() const { return controller_->dimsCutItems(); }
  bool playsSounds() const { return controller_->playsSounds(); }
  bool escapeCancelsCut() const { return controller_->escapeCancelsCut(); }
  void setDimsCutItems(bool on);
  void setPlaysSounds(bool on);
  void setEscapeCancelsCut(bool on);

  // A new recording starts without the old message.
  void clearError();
  // One key-down while `target` is recorded: a shortcut the pair rules or another program
  // refuse sets `error` and recording goes on; an accepted one is applied.
  Outcome record(Target target, const KeyEvent& event);
  // The built-in pair, applied; the message goes.
  void restoreDefaults();

  // After any change above.
  std::function<void()> onChange;

 private:
  void apply(CutPasteShortcut cut, CutPasteShortcut paste);
  void updateWarning();
  void changed();

  std::shared_ptr<CutPasteController> controller_;
  NotificationCenter& notifications_;
  HeldElsewhere heldElsewhere_;
  std::optional<std::string> error_;
  std::optional<std::string> warning_;
};

}  // namespace tavorin
