#pragma once

#include <array>
#include <span>
#include <string_view>

#include "localization/tables/tables.hpp"

namespace tavorin {

// The words of one desktop for the texts of the translation tables that name places of another
// one ("Finder", "System Settings", "the Applications folder", "menu bar", "Launchpad"), and the
// texts only that desktop shows. The tables keep their wording; the program of a desktop
// chooses its wording (`Localizer::useDesktopWording`) and every text shown follows it.

// One text in every interface language, in the order of `Language::all()` (English first).
struct DesktopWordingEntry {
  std::string_view key;
  std::array<std::string_view, 12> texts;
};

class DesktopWording {
 public:
  constexpr DesktopWording(std::span<const DesktopWordingEntry> entries, bool linuxKeyNotation)
      : entries_(entries), linuxKeyNotation_(linuxKeyNotation) {}

  // The entries in `code` (English included), to lay over that language's table.
  TranslationTable table(std::string_view code) const;
  // Key combinations are shown as Ctrl+Alt+Left, Super, Alt.
  bool linuxKeyNotation() const { return linuxKeyNotation_; }
  std::span<const DesktopWordingEntry> entries() const { return entries_; }

 private:
  std::span<const DesktopWordingEntry> entries_;
  bool linuxKeyNotation_;
};

// Linux desktops (X11): the file manager, the desktop's settings, the system tray, the
// applications menu; keys by name.
const DesktopWording& linuxDesktopWording();

}  // namespace tavorin
