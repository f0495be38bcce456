#include "cutpaste/kit/cut_paste_settings_model.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.hpp"

namespace tavorin {
namespace {

constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyX = 7;
constexpr std::uint16_t keyC = 8;
constexpr std::uint16_t keyF5 = 96;
constexpr std::uint64_t command = eventFlags::command;
constexpr std::uint64_t control = eventFlags::control;
constexpr std::uint64_t shift = eventFlags::shift;

KeyEvent press(std::uint16_t keyCode, std::uint64_t flags, std::string characters) {
  KeyEvent event;
  event.keyCode = keyCode;
  event.modifierFlags = flags;
  event.charactersIgnoringModifiers = std::move(characters);
  return event;
}

// The settings over a controller of the simulated desktop, with the shortcut-change notices
// counted and one combination held by another program.
class CutPasteSettingsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notices = desktop.notifications.addObserver(std::string(cutPasteShortcutsDidChange), nullptr,
                                                [this](const Notification& notice) {
                                                  EXPECT_EQ(notice.object, controller.get());
                                                  ++noticeCount;
                                                });
  }
  void TearDown() override { KeyboardLayout::setShared(nullptr); }

  std::optional<CutPasteShortcut> stored(const DataPreferenceKey& key) {
    return readStoredShortcut(desktop.standardDefaults, key);
  }

  sim::SimDesktop desktop;
  std::shared_ptr<CutPasteController> controller = CutPasteController::create(desktop.platform());
  CutPasteSettingsModel model{controller, desktop.notifications,
                              [](std::uint16_t keyCode, std::uint64_t modifiers) {
                                return keyCode == keyA && modifiers == (control | shift);
                              }};
  Subscription notices;
  int noticeCount = 0;
};

TEST_F(CutPasteSettingsModelTest, RefusedCombinationsLeaveTheShortcutsAsTheyWere) {
  struct Case {
    CutPasteSettingsModel::Target target;
    KeyEvent event;
    std::string message;
  };
  const std::vector<Case> cases{
      {CutPasteSettingsModel::Target::cut, press(keyA, 0, "a"),
       "Cut: Needs at least one modifier key (⌘, ⌥, ⌃ or ⇧); only F keys work on their own."},
      {CutPasteSettingsModel::Target::paste, press(keyA, shift, "a"),
       "Move here: A ⇧-only shortcut would block typing capital letters; add ⌘, ⌥ or ⌃."},
      // The built-in cut shortcut names the letter x, which the key X types.
      {CutPasteSettingsModel::Target::paste, press(keyX, command, "x"),
       "Cut and Move here can't use the same shortcut."},
      {CutPasteSettingsModel::Target::cut, press(keyA, control | shift, "a"),
       "This shortcut is used by another app or by macOS. Pick a different one."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model.record(c.target, c.event), CutPasteSettingsModel::Outcome::refused)
        << c.message;
    EXPECT_EQ(model.error(), c.message);
  }
  EXPECT_EQ(model.cutShortcut(), CutPasteShortcut::defaultCut());
  EXPECT_EQ(model.pasteShortcut(), CutPasteShortcut::defaultPaste());
  EXPECT_EQ(noticeCount, 0);
  EXPECT_TRUE(model.isDefault());
}

TEST_F(CutPasteSettingsModelTest, AcceptedShortcutIsStoredAnnouncedAndWarnedAbout) {
  EXPECT_EQ(model.record(CutPasteSettingsModel::Target::cut, press(keyA, 0, "a")),
            CutPasteSettingsModel::Outcome::refused);
  EXPECT_EQ(model.record(CutPasteSettingsModel::Target::cut, press(keyC, command, "c")),
            CutPasteSettingsModel::Outcome::applied);
  EXPECT_FALSE(model.error()) << "taking a shortcut clears the last refusal";
  EXPECT_EQ(controller->cutShortcut().displayString, "⌘C");
  EXPECT_EQ(stored(prefs::cutShortcut), controller->cutShortcut());
  EXPECT_EQ(model.warning(),
            "Cut: This shortcut replaces ⌘C (Copy) in Finder; that command won't work with this "
            "key in Finder.");
  EXPECT_EQ(noticeCount, 1);
  EXPECT_FALSE(model.isDefault());

  // A bare F key works alone; ⌃⌘C collides with nothing.
  EXPECT_EQ(model.record(CutPasteSettingsModel::Target::paste, press(keyF5, 0, "")),
            CutPasteSettingsModel::Outcome::applied);
  EXPECT_EQ(model.record(CutPasteSettingsModel::Target::cut, press(keyC, control | command, "c")),
            CutPasteSettingsModel::Outcome::applied);
  EXPECT_FALSE(model.warning());
  EXPECT_EQ(stored(prefs::pasteShortcut)->displayString, "F5");
}

TEST_F(CutPasteSettingsModelTest, ReRecordedCommandXIsNotTheDefaultUntilRestored) {
  model.record(CutPasteSettingsModel::Target::cut, press(keyX, command, "x"));
  EXPECT_EQ(controller->cutShortcut().displayString, "⌘X");
  EXPECT_FALSE(controller->cutShortcut().character) << "recorded by the physical key";
  EXPECT_FALSE(model.isDefault());

  model.record(CutPasteSettingsModel::Target::cut, press(keyA, 0, "a"));
  model.restoreDefaults();
  EXPECT_TRUE(model.isDefault());
  EXPECT_FALSE(model.error());
  EXPECT_EQ(stored(prefs::cutShortcut), CutPasteShortcut::defaultCut());
  EXPECT_EQ(noticeCount, 2);
}

TEST_F(CutPasteSettingsModelTest, OptionsReachTheControllerAndThePreferences) {
  model.setDimsCutItems(false);
  model.setPlaysSounds(false);
  model.setEscapeCancelsCut(false);
  EXPECT_FALSE(controller->dimsCutItems());
  EXPECT_FALSE(controller->playsSounds());
  EXPECT_FALSE(controller->escapeCancelsCut());
  EXPECT_EQ(desktop.standardDefaults.getBool(prefs::playsSounds.name), false);
  EXPECT_EQ(desktop.standardDefaults.getBool(prefs::escapeCancelsCut.name), false);
}

}  // namespace
}  // namespace tavorin
