#include "ui/settings/key_event_translation.hpp"

#include <string_view>

#include "platform/key_names.hpp"
#include "platform/x11/key_table.hpp"
#include "platform/x11/x11_keyboard.hpp"

namespace tavorin::ui {

namespace {

struct UsKey {
  int qtKey;
  std::uint16_t keyCode;
  // What the key types unshifted.
  std::string_view text;
};

// The keys of a US keyboard by what Qt reports for them, shifted forms included.
constexpr UsKey usKeys[] = {
    {Qt::Key_A, 0, "a"},
    {Qt::Key_S, 1, "s"},
    {Qt::Key_D, 2, "d"},
    {Qt::Key_F, 3, "f"},
    {Qt::Key_H, 4, "h"},
    {Qt::Key_G, 5, "g"},
    {Qt::Key_Z, 6, "z"},
    {Qt::Key_X, 7, "x"},
    {Qt::Key_C, 8, "c"},
    {Qt::Key_V, 9, "v"},
    {Qt::Key_B, 11, "b"},
    {Qt::Key_Q, 12, "q"},
    {Qt::Key_W, 13, "w"},
    {Qt::Key_E, 14, "e"},
    {Qt::Key_R, 15, "r"},
    {Qt::Key_Y, 16, "y"},
    {Qt::Key_T, 17, "t"},
    {Qt::Key_1, 18, "1"},
    {Qt::Key_Exclam, 18, "1"},
    {Qt::Key_2, 19, "2"},
    {Qt::Key_At, 19, "2"},
    {Qt::Key_3, 20, "3"},
    {Qt::Key_NumberSign, 20, "3"},
    {Qt::Key_4, 21, "4"},
    {Qt::Key_Dollar, 21, "4"},
    {Qt::Key_6, 22, "6"},
    {Qt::Key_AsciiCircum, 22, "6"},
    {Qt::Key_5, 23, "5"},
    {Qt::Key_Percent, 23, "5"},
    {Qt::Key_Equal, 24, "="},
    {Qt::Key_Plus, 24, "="},
    {Qt::Key_9, 25, "9"},
    {Qt::Key_ParenLeft, 25, "9"},
    {Qt::Key_7, 26, "7"},
    {Qt::Key_Ampersand, 26, "7"},
    {Qt::Key_Minus, 27, "-"},
    {Qt::Key_Underscore, 27, "-"},
    {Qt::Key_8, 28, "8"},
    {Qt::Key_Asterisk, 28, "8"},
    {Qt::Key_0, 29, "0"},
    {Qt::Key_ParenRight, 29, "0"},
    {Qt::Key_BracketRight, 30, "]"},
    {Qt::Key_BraceRight, 30, "]"},
    {Qt::Key_O, 31, "o"},
    {Qt::Key_U, 32, "u"},
    {Qt::Key_BracketLeft, 33, "["},
    {Qt::Key_BraceLeft, 33, "["},
    {Qt::Key_I, 34, "i"},
    {Qt::Key_P, 35, "p"},
    {Qt::Key_Return, 36, "\r"},
    {Qt::Key_L, 37, "l"},
    {Qt::Key_J, 38, "j"},
    {Qt::Key_Apostrophe, 39, "'"},
    {Qt::Key_QuoteDbl, 39, "'"},
    {Qt::Key_K, 40, "k"},
    {Qt::Key_Semicolon, 41, ";"},
    {Qt::Key_Colon, 41, ";"},
    {Qt::Key_Backslash, 42, "\\"},
    {Qt::Key_Bar, 42, "\\"},
    {Qt::Key_Comma, 43, ","},
    {Qt::Key_Less, 43, ","},
    {Qt::Key_Slash, 44, "/"},
    {Qt::Key_Question, 44, "/"},
    {Qt::Key_N, 45, "n"},
    {Qt::Key_M, 46, "m"},
    {Qt::Key_Period, 47, "."},
    {Qt::Key_Greater, 47, "."},
    {Qt::Key_Tab, 48, "\t"},
    {Qt::Key_Backtab, 48, "\t"},
    {Qt::Key_Space, 49, " "},
    {Qt::Key_QuoteLeft, 50, "`"},
    {Qt::Key_AsciiTilde, 50, "`"},
    {Qt::Key_Backspace, 51, ""},
    {Qt::Key_Escape, 53, ""},
    {Qt::Key_Enter, 76, "\r"},
    {Qt::Key_Insert, 114, ""},
    {Qt::Key_Home, 115, ""},
    {Qt::Key_PageUp, 116, ""},
    {Qt::Key_Delete, 117, ""},
    {Qt::Key_End, 119, ""},
    {Qt::Key_PageDown, 121, ""},
    {Qt::Key_Left, 123, ""},
    {Qt::Key_Right, 124, ""},
    {Qt::Key_Down, 125, ""},
    {Qt::Key_Up, 126, ""},
};

// The number pad, by what its keys type.
constexpr UsKey keypadKeys[] = {
    {Qt::Key_Period, 65, "."}, {Qt::Key_Asterisk, 67, "*"}, {Qt::Key_Plus, 69, "+"},
    {Qt::Key_Slash, 75, "/"},  {Qt::Key_Enter, 76, "\r"},   {Qt::Key_Minus, 78, "-"},
    {Qt::Key_Equal, 81, "="},  {Qt::Key_0, 82, "0"},        {Qt::Key_1, 83, "1"},
    {Qt::Key_2, 84, "2"},      {Qt::Key_3, 85, "3"},        {Qt::Key_4, 86, "4"},
    {Qt::Key_5, 87, "5"},      {Qt::Key_6, 88, "6"},        {Qt::Key_7, 89, "7"},
    {Qt::Key_8, 91, "8"},      {Qt::Key_9, 92, "9"},
};

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

std::optional<UsKey> usKey(int qtKey, bool keypad) {
  if (keypad) {
    for (const UsKey& key : keypadKeys) {
      if (key.qtKey == qtKey) return key;
    }
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20) {
    return UsKey{qtKey, functionKeys[static_cast<std::size_t>(qtKey - Qt::Key_F1)].keyCode, ""};
  }
  for (const UsKey& key : usKeys) {
    if (key.qtKey == qtKey) return key;
  }
  return std::nullopt;
}

}  // namespace

std::uint64_t KeyEventTranslator::modifierFlags(Qt::KeyboardModifiers modifiers) {
  std::uint64_t flags = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) flags |= eventFlags::shift;
  if (modifiers.testFlag(Qt::ControlModifier)) flags |= eventFlags::control;
  if (modifiers.testFlag(Qt::AltModifier)) flags |= eventFlags::option;
  if (modifiers.testFlag(Qt::MetaModifier)) flags |= eventFlags::command;
  return flags;
}

std::optional<KeyEvent> KeyEventTranslator::translate(const QKeyEvent& event) const {
  if (isModifierKey(event.key())) return std::nullopt;
  const auto us = usKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));

  std::optional<std::uint32_t> keyCode;
  // The physical key, whatever the layout: its place decides the code, as hot keys expect.
  if (keyboard_ != nullptr && event.nativeScanCode() != 0) {
    if (auto name = keyboard_->keyName(event.nativeScanCode())) {
      keyCode = x11::virtualKeyCode(*name);
    }
  }
  if (!keyCode && us) keyCode = us->keyCode;
  if (!keyCode) return std::nullopt;

  KeyEvent translated;
  translated.type = KeyEventType::keyDown;
  translated.keyCode = static_cast<std::uint16_t>(*keyCode);
  translated.modifierFlags = modifierFlags(event.modifiers());
  translated.isRepeat = event.isAutoRepeat();
  std::optional<std::string> text;
  if (layout_ != nullptr) text = layout_->translateKey(translated.keyCode);
  if (!text && us && us->keyCode == *keyCode) text = std::string(us->text);
  translated.charactersIgnoringModifiers = text.value_or("");
  return translated;
}

}  // namespace tavorin::ui
