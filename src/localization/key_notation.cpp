#include "localization/key_notation.hpp"

#include <array>
#include <atomic>
#include <cctype>
#include <optional>
#include <vector>

namespace tavorin {

namespace {

std::atomic<bool> linuxNotation{false};

struct Modifier {
  std::string_view symbol;
  std::string_view name;     // how Linux desktops write it
  std::string_view macWord;  // the word that may follow the symbol ("⌥ Option")
  int order;                 // Ctrl, Alt, Shift, Super
};
constexpr std::array<Modifier, 4> modifiers{{
    {"⌃", "Ctrl", "Control", 0},
    {"⌥", "Alt", "Option", 1},
    {"⇧", "Shift", "Shift", 2},
    {"⌘", "Super", "Command", 3},
}};

struct KeySymbol {
  std::string_view symbol;
  std::string_view name;
};
constexpr std::array<KeySymbol, 13> keySymbols{{
    {"←", "Left"},
    {"→", "Right"},
    {"↑", "Up"},
    {"↓", "Down"},
    {"↩", "Return"},
    {"⇥", "Tab"},
    {"⌫", "Backspace"},
    {"⌦", "Delete"},
    {"↖", "Home"},
    {"↘", "End"},
    {"⇞", "Page Up"},
    {"⇟", "Page Down"},
    {"⎋", "Esc"},
}};

const Modifier* modifierAt(std::string_view text) {
  for (const Modifier& modifier : modifiers) {
    if (text.starts_with(modifier.symbol)) return &modifier;
  }
  return nullptr;
}

std::size_t codePointLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size());
}

// The modifiers at the start of `text`: their Linux names joined in Linux order, and how many
// bytes they took.
std::pair<std::string, std::size_t> readModifiers(std::string_view text) {
  std::array<bool, 4> held{};
  std::size_t used = 0;
  while (const Modifier* modifier = modifierAt(text.substr(used))) {
    held[static_cast<std::size_t>(modifier->order)] = true;
    used += modifier->symbol.size();
  }
  std::string names;
  for (const Modifier& modifier : modifiers) {
    if (!held[static_cast<std::size_t>(modifier.order)]) continue;
    if (!names.empty()) names += '+';
    names += modifier.name;
  }
  return {names, used};
}

std::optional<std::string_view> keySymbolName(std::string_view text, std::size_t* length) {
  for (const KeySymbol& key : keySymbols) {
    if (text.starts_with(key.symbol)) {
      *length = key.symbol.size();
      return key.name;
    }
  }
  return std::nullopt;
}

bool isAsciiWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

void setLinuxKeyNotation(bool on) {
  linuxNotation = on;
}

bool usesLinuxKeyNotation() {
  return linuxNotation;
}

std::string shortcutNotation(std::string_view display) {
  return linuxNotation ? linuxShortcutNotation(display) : std::string(display);
}

std::string keyWordsInText(std::string_view text) {
  return linuxNotation ? linuxKeyWordsInText(text) : std::string(text);
}

std::string linuxShortcutNotation(std::string_view display) {
  auto [names, used] = readModifiers(display);
  std::string_view key = display.substr(used);
  std::size_t length = 0;
  std::string keyName;
  if (auto name = keySymbolName(key, &length); name && length == key.size()) {
    keyName = *name;
  } else {
    keyName = key;
  }
  if (names.empty()) return keyName;
  if (keyName.empty()) return names;
  return names + "+" + keyName;
}

std::string linuxKeyWordsInText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    if (!modifierAt(rest)) {
      const std::size_t length = codePointLength(rest);
      out.append(rest.substr(0, length));
      at += length;
      continue;
    }
    auto [names, used] = readModifiers(rest);
    std::string_view after = rest.substr(used);
    // "⌥ Option": the symbol with its own word is one modifier's name.
    if (const Modifier* single = modifierAt(rest); single && used == single->symbol.size()) {
      std::string word(1, ' ');
      word += single->macWord;
      if (after.starts_with(word) &&
          (after.size() == word.size() || !isAsciiWordCharacter(after[word.size()]))) {
        out += single->name;
        at += used + word.size();
        continue;
      }
    }
    std::size_t keyLength = 0;
    std::string keyName;
    if (auto name = keySymbolName(after, &keyLength)) {
      keyName = *name;
    } else {
      while (keyLength < after.size() && isAsciiWordCharacter(after[keyLength]))
        ++keyLength;
      // A letter or digit key, or an F key; a longer word is a word of the text ("⌃ arrows").
      const std::string_view word = after.substr(0, keyLength);
      const bool fKey = word.size() >= 2 && word.size() <= 3 && word[0] == 'F' &&
                        std::isdigit(static_cast<unsigned char>(word[1])) != 0;
      if (keyLength == 1 || fKey) {
        keyName = word;
      } else {
        keyLength = 0;
      }
    }
    out += names;
    if (!keyName.empty()) out += "+" + keyName;
    at += used + keyLength;
  }
  return out;
}

}  // namespace tavorin
