#include "tiling/kit/command_modifiers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/key_notation.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "preferences/preference_keys.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {
namespace {

constexpr std::uint32_t super = KeyCombo::commandKey;
constexpr std::uint32_t control = KeyCombo::controlKey;
constexpr std::uint32_t alt = KeyCombo::optionKey;
constexpr std::uint32_t shift = KeyCombo::shiftKey;
constexpr std::uint32_t leftArrow = 123;
constexpr std::uint32_t rightArrow = 124;

TEST(CommandModifiersTest, EverySetKeepsMoveAndExtendApartAndReadsInLinuxNotation) {
  struct Case {
    CommandModifierSet set;
    std::uint32_t move;
    std::uint32_t extend;
    std::string hint;
  };
  const std::vector<Case> cases{
      {CommandModifierSet::controlAlt, control | alt, control | alt | shift,
       "Ctrl+Alt+arrows: next zone · Ctrl+Alt+Shift+arrows: extend · Ctrl+Alt+T: next layout"},
      {CommandModifierSet::superAlt, super | alt, super | alt | shift,
       "Super+Alt+arrows: next zone · Super+Alt+Shift+arrows: extend · Super+Alt+T: next layout"},
      {CommandModifierSet::superControl, super | control, super | control | shift,
       "Super+Ctrl+arrows: next zone · Super+Ctrl+Shift+arrows: extend · Super+Ctrl+T: next "
       "layout"},
      // Shift is in the set already: extending adds Alt.
      {CommandModifierSet::superShift, super | shift, super | alt | shift,
       "Super+Shift+arrows: next zone · Super+Alt+Shift+arrows: extend · Super+Shift+T: next "
       "layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(storageName(c.set)));
    EXPECT_EQ(commandModifierSetNamed(storageName(c.set)), c.set);
    EXPECT_EQ(hotKeyHintLine(c.set), c.hint);
    // Where the localizer itself writes keys by name (the Linux desktop), the same line.
    setLinuxKeyNotation(true);
    EXPECT_EQ(hotKeyHintLine(c.set), c.hint);
    setLinuxKeyNotation(false);
    const auto shortcuts = commandShortcuts(c.set);
    ASSERT_EQ(shortcuts.size(), commandShortcuts().size());
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
      EXPECT_EQ(shortcuts[i].keyCode, commandShortcuts()[i].keyCode);
      EXPECT_EQ(shortcuts[i].modifiers,
                shortcuts[i].command == TilingCommand::extend ? c.extend : c.move);
    }
  }
  EXPECT_FALSE(commandModifierSetNamed("Ctrl+Alt"));
  // The table itself stays as it is.
  EXPECT_EQ(commandShortcuts()[0].modifiers, controlOption);
}

TEST(CommandModifiersTest, WhenNoSetIsFreeTheLeastTakenIsRegisteredAgainAndChosen) {
  std::vector<CommandModifierSet> attempts;
  const auto choice = chooseCommandModifiers([&](CommandModifierSet set) {
    attempts.push_back(set);
    RefusedHotKeys refused;
    const auto shortcuts = commandShortcuts(set);
    // Two refusals for every set but Super+Ctrl, which has one.
    const std::size_t count = set == CommandModifierSet::superControl ? 1 : 2;
    refused.commands.assign(shortcuts.begin(), shortcuts.begin() + count);
    return refused;
  });
  EXPECT_EQ(choice.set, CommandModifierSet::superControl);
  EXPECT_EQ(choice.refused.commands.size(), 1u);
  EXPECT_EQ(choice.refusedControlAlt.size(), 2u);
  EXPECT_EQ(attempts, (std::vector<CommandModifierSet>{
                          CommandModifierSet::controlAlt, CommandModifierSet::superAlt,
                          CommandModifierSet::superControl, CommandModifierSet::superShift,
                          CommandModifierSet::superControl}));
}

struct CommandKeyChoiceTest : ::testing::Test {
  sim::SimDesktop desktop;
  std::shared_ptr<TilingManager> manager =
      TilingManager::create(desktop.platform(), std::make_unique<TemplateStore>());

  void SetUp() override {
    desktop.permissions.accessibilityTrusted = true;
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1000, 800})});
  }
  std::optional<std::string> stored() const {
    return desktop.standardDefaults.getString(prefs::tilingCommandModifiers.name);
  }
  bool registered(std::uint32_t keyCode, std::uint32_t modifiers) const {
    for (const auto& hotKey : desktop.hotKeys.registered()) {
      if (hotKey.keyCode == keyCode && hotKey.modifiers == modifiers) return true;
    }
    return false;
  }
  const auto& posted() const { return desktop.userNotifications.posted(); }
};

TEST_F(CommandKeyChoiceTest, AFreeDesktopKeepsControlAltAndSaysNothing) {
  manager->start(false);
  EXPECT_EQ(stored(), "ctrlAlt");
  EXPECT_EQ(manager->commandModifiers(), CommandModifierSet::controlAlt);
  EXPECT_TRUE(registered(rightArrow, controlOption));
  EXPECT_TRUE(posted().empty());
}

TEST_F(CommandKeyChoiceTest, FirstStartWithRefusedCombosPicksTheFirstFreeSetAndTellsTheUserOnce) {
  // The window manager holds Ctrl+Alt+Left, and Super+Alt+A belongs to another program.
  desktop.hotKeys.takeByOtherApplication(leftArrow, control | alt);
  desktop.hotKeys.takeByOtherApplication(0, super | alt);
  manager->start(false);

  EXPECT_EQ(manager->commandModifiers(), CommandModifierSet::superControl);
  EXPECT_EQ(stored(), "superCtrl");
  EXPECT_TRUE(manager->refusedHotKeys().empty());
  EXPECT_TRUE(registered(leftArrow, super | control));
  EXPECT_TRUE(registered(leftArrow, super | control | shift));
  EXPECT_FALSE(registered(rightArrow, control | alt));
  ASSERT_EQ(posted().size(), 1u);
  EXPECT_NE(posted()[0].body.find("Ctrl+Alt+Left"), std::string::npos) << posted()[0].body;
  EXPECT_NE(posted()[0].body.find("Super+Ctrl+arrows: next zone"), std::string::npos);

  // A press of the keys in use runs the command; the hint shows them.
  const ProcessId app = desktop.accessibility.addApplication("Editor");
  const AXElement window =
      desktop.accessibility.addWindow(app, {.title = "Notes", .frame = {600, 100, 300, 300}});
  desktop.accessibility.focusWindow(window);
  EXPECT_TRUE(desktop.hotKeys.press(leftArrow, super | control));
  EXPECT_NE(desktop.accessibility.frame(window), (Rect{600, 100, 300, 300}));
  Menu menu("Window Layout");
  manager->menuNeedsUpdate(menu);
  EXPECT_EQ(menu.items.back()->title, hotKeyHintLine(CommandModifierSet::superControl));
  EXPECT_EQ(menu.items[0]->keyEquivalent, "⌃⌘E");

  // Registering again finds nothing new to tell.
  manager->settingsDidChange();
  EXPECT_EQ(posted().size(), 1u);
}

TEST_F(CommandKeyChoiceTest, ASuperKeyHeldAloneRulesOutEverySuperSet) {
  // Another program grabs Super by itself: Super combinations never arrive, although their own
  // grabs succeed. Control+Alt, with one key refused, is the least taken set.
  desktop.hotKeys.takeByOtherApplication(leftArrow, control | alt);
  desktop.hotKeys.takeByOtherApplication(55, 0);
  manager->start(false);

  EXPECT_EQ(manager->commandModifiers(), CommandModifierSet::controlAlt);
  EXPECT_EQ(stored(), "ctrlAlt");
  EXPECT_EQ(manager->refusedHotKeyNames(), (std::vector<std::string>{"Ctrl+Alt+Left"}));
  ASSERT_EQ(posted().size(), 1u);
  EXPECT_NE(posted()[0].body.find("Ctrl+Alt+Left"), std::string::npos);
  EXPECT_TRUE(registered(rightArrow, control | alt));
  EXPECT_FALSE(registered(55, 0));
}

TEST_F(CommandKeyChoiceTest, AStoredChoiceIsKeptWhenItsKeysBecomeRefusedAndTheWarningNamesThem) {
  desktop.standardDefaults.setString(prefs::tilingCommandModifiers.name, "superAlt");
  desktop.hotKeys.takeByOtherApplication(rightArrow, super | alt);
  manager->store().updateSettings([](TilingSettings& s) {
    s.zoneShortcuts["2"] = KeyCombo{19, control | alt, "⌃⌥2"};
  });
  desktop.hotKeys.takeByOtherApplication(19, control | alt);
  manager->start(false);

  EXPECT_EQ(manager->commandModifiers(), CommandModifierSet::superAlt);
  EXPECT_EQ(stored(), "superAlt");
  EXPECT_EQ(manager->refusedHotKeyNames(),
            (std::vector<std::string>{"Super+Alt+Right", "Ctrl+Alt+2"}));
  EXPECT_EQ(manager->zoneShortcutFailures(), (std::set<int>{2}));
  ASSERT_EQ(posted().size(), 1u);
  EXPECT_NE(posted()[0].body.find("Super+Alt+Right, Ctrl+Alt+2"), std::string::npos)
      << posted()[0].body;

  // The user's own choice replaces it at once.
  manager->setCommandModifiers(CommandModifierSet::superShift);
  EXPECT_EQ(stored(), "superShift");
  EXPECT_TRUE(registered(rightArrow, super | shift));
  EXPECT_EQ(manager->refusedHotKeyNames(), (std::vector<std::string>{"Ctrl+Alt+2"}));
}

}  // namespace
}  // namespace tavorin
