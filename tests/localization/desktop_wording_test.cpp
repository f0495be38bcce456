#include "localization/desktop_wording.hpp"

#include <gtest/gtest.h>

#include "localization/key_notation.hpp"
#include "localization/localizer.hpp"
#include "platform/sim/sim_desktop.hpp"

namespace tavorin {
namespace {

TEST(KeyNotationTest, LinuxNotationNamesEveryModifierAndSymbolKey) {
  const std::vector<std::pair<std::string, std::string>> shortcuts{
      {"⌃⌥←", "Ctrl+Alt+Left"},
      {"⌃⌥⇧→", "Ctrl+Alt+Shift+Right"},
      {"⌘X", "Super+X"},
      {"⌘⌃P", "Ctrl+Super+P"},
      {"⌥⇞", "Alt+Page Up"},
      {"F13", "F13"},
      {"⌃", "Ctrl"},
      {"⌃⌥Space", "Ctrl+Alt+Space"},
      {"", ""},
  };
  for (const auto& [display, linux] : shortcuts) {
    EXPECT_EQ(linuxShortcutNotation(display), linux) << display;
  }
  const std::vector<std::pair<std::string, std::string>> texts{
      {"Press ⌃ twice to show where the pointer is",
       "Press Ctrl twice to show where the pointer is"},
      {"⌃⌥ arrows: next zone · ⌃⌥⇧ arrows: extend · ⌃⌥T: next layout",
       "Ctrl+Alt arrows: next zone · Ctrl+Alt+Shift arrows: extend · Ctrl+Alt+T: next layout"},
      {"Needs at least one modifier key (⌘, ⌥ or ⌃); only F keys work on their own.",
       "Needs at least one modifier key (Super, Alt or Ctrl); only F keys work on their own."},
      {"for example ⌃-dragging", "for example Ctrl-dragging"},
      {"⌥ Option", "Alt"},
      {"⌘ Command and ⇧ Shift", "Super and Shift"},
      {"Move with ⌘X / ⌘V (or ⌃⌥F13)", "Move with Super+X / Super+V (or Ctrl+Alt+F13)"},
      {"Kes ⌘X · Taşı ⌘V", "Kes Super+X · Taşı Super+V"},
      {"no keys here: ← stays", "no keys here: ← stays"},
  };
  for (const auto& [text, linux] : texts)
    EXPECT_EQ(linuxKeyWordsInText(text), linux) << text;
}

class DesktopWordingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Localizer::useDesktopWording(nullptr);
    Localizer::setShared(nullptr);
  }
  sim::SimDesktop desktop;
};

TEST_F(DesktopWordingTest, EveryEntryHasATextInEveryLanguage) {
  for (const auto& entry : linuxDesktopWording().entries()) {
    for (std::size_t i = 0; i < entry.texts.size(); ++i) {
      EXPECT_FALSE(entry.texts[i].empty()) << entry.key << " in " << Language::all()[i].code;
      // Placeholders stay what the key has.
      EXPECT_EQ(entry.key.find("%@") != std::string_view::npos,
                entry.texts[i].find("%@") != std::string_view::npos)
          << entry.key << " in " << Language::all()[i].code;
    }
  }
}

TEST_F(DesktopWordingTest, TheChosenWordingReplacesPlacesAndKeysInEveryTextShown) {
  auto& localizer = Localizer::install(desktop.platform());
  localizer.setPreference("de");
  const std::string tables = L("Show menu bar icon");
  EXPECT_EQ(L("Press ⌃ twice to show where the pointer is"),
            "⌃ zweimal drücken, um zu sehen, wo der Zeiger ist")
      << "the tables alone keep their symbols";

  Localizer::useDesktopWording(&linuxDesktopWording());
  EXPECT_EQ(L("Show menu bar icon"), "Symbol im Systembereich anzeigen");
  EXPECT_NE(L("Show menu bar icon"), tables);
  EXPECT_EQ(L("Cut %@ · Move %@", "⌘X", "⌘V").find("⌘"), std::string::npos);
  EXPECT_NE(L("Press ⌃ twice to show where the pointer is").find("Ctrl"), std::string::npos);
  EXPECT_EQ(shortcutNotation("⌃⌥←"), "Ctrl+Alt+Left");

  // English has its own words too, and a language switch keeps them.
  localizer.setPreference("en");
  EXPECT_EQ(L("Show menu bar icon"), "Show tray icon");
  EXPECT_EQ(L("Off"), "Off");

  Localizer::useDesktopWording(nullptr);
  EXPECT_EQ(L("Show menu bar icon"), "Show menu bar icon");
  EXPECT_EQ(shortcutNotation("⌃⌥←"), "⌃⌥←");
}

}  // namespace
}  // namespace tavorin
