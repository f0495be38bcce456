#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <optional>

#include "platform/key_event.hpp"
#include "platform/keyboard_layout_service.hpp"

namespace tavorin::x11 {
class Keyboard;
}

namespace tavorin::ui {

// Turns the program's own key presses, as Qt delivers them, into the key events that shortcut
// recorders read: the virtual key code of the physical key, the event modifier flags (Command is
// the Super key, Option is Alt), and what the key types with no modifier held.
class KeyEventTranslator {
 public:
  // `keyboard` (the X server's keymap) names the physical key of a press; `layout` tells what a
  // key types. Without them, the key's place and text on a US keyboard stand in.
  explicit KeyEventTranslator(const x11::Keyboard* keyboard = nullptr,
                              KeyboardLayoutService* layout = nullptr)
      : keyboard_(keyboard), layout_(layout) {}

  // Nothing for a modifier key pressed on its own, or a key that has no virtual key code.
  std::optional<KeyEvent> translate(const QKeyEvent& event) const;

  static std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers);

 private:
  const x11::Keyboard* keyboard_;
  KeyboardLayoutService* layout_;
};

}  // namespace tavorin::ui
