#include "cutpaste/kit/cut_paste_controller.hpp"

#include <gtest/gtest.h>

#include "tests/cutpaste/kit/cut_paste_fixture.hpp"

namespace tavorin::testing {
namespace {

using Strings = std::vector<std::string>;

class CutPasteControllerTest : public CutPasteFixture {};

TEST_F(CutPasteControllerTest, CutDimsTheItemsAndPasteMovesTheRealFilesIntoTheShownFolder) {
  ASSERT_EQ(controller->state(), CutPasteController::State::running);
  cut(source, {"a.txt", "b.txt"});
  EXPECT_EQ(journal, Strings{"cut 2"});
  ASSERT_TRUE(controller->hasPendingCut());
  EXPECT_EQ(controller->pendingCut()->changeCount, desktop.pasteboard.changeCount());
  EXPECT_TRUE(ran("Copy"));
  // The file manager never saw ⌘X nor its key-up: only the copy it was asked for.
  for (const auto& delivered : keyboard.delivered())
    EXPECT_NE(delivered.event.keyCode, keyX);

  // The two name cells are dimmed, and follow the list when it scrolls.
  desktop.advance(0.2);
  auto panels = desktop.overlays.visiblePanels();
  ASSERT_EQ(panels.size(), 2u);
  const Rect a = *fm.nameFrame(source, "a.txt");
  EXPECT_EQ(panels[0]->frame(), (Rect{a.x, 900 - a.maxY(), a.width, a.height}));
  EXPECT_TRUE(panels[0]->ignoresMouseEvents());
  fm.scrollTo(source, 10);
  desktop.advance(0.2);
  const Rect scrolled = *fm.nameFrame(source, "a.txt");
  EXPECT_EQ(desktop.overlays.visiblePanels()[0]->frame().y, 900 - scrolled.maxY());

  const AXElement dest = fm.openWindow(tree / "dest", {300, 150, 800, 500});
  EXPECT_FALSE(paste(dest));
  EXPECT_TRUE(ran("Move Item Here"));
  EXPECT_EQ(listing(tree / "dest"), (Strings{"a.txt", "b.txt", "inbox", "notes.txt"}));
  EXPECT_EQ(listing(tree / "src"), Strings{"box"});
  EXPECT_EQ(journal, (Strings{"cut 2", "move 2"}));
  EXPECT_FALSE(controller->hasPendingCut());
  EXPECT_TRUE(desktop.overlays.visiblePanels().empty());
  EXPECT_EQ(soundsPlayed(), (Strings{"cut", "paste"}));
}

TEST_F(CutPasteControllerTest, ShortcutsPassWhereTheyAreNotMeant) {
  // A rename field has the focus: ⌘X reaches the file manager.
  fm.select(source, {"a.txt"});
  fm.setFocus(source, sim::SimFileManager::Focus::renameField);
  EXPECT_TRUE(keyboard.press(keyX, command));
  fm.setFocus(source, sim::SimFileManager::Focus::list);
  // ⌘V without a pending cut is an ordinary paste.
  EXPECT_TRUE(keyboard.press(keyV, command));
  // Another application in front: nothing is taken.
  const ProcessId editor = desktop.accessibility.addApplication("Editor");
  desktop.accessibility.setFrontmost(editor);
  EXPECT_TRUE(keyboard.press(keyX, command));
  desktop.advance(0.5);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(controller->hasPendingCut());
}

TEST_F(CutPasteControllerTest, HoldingTheCutShortcutActsOnceAndSwallowsRepeatsAndTheKeyUp) {
  fm.select(source, {"a.txt"});
  EXPECT_FALSE(keyboard.keyDown(keyX, command));
  EXPECT_FALSE(keyboard.keyDown(keyX, command, true));
  EXPECT_FALSE(keyboard.keyUp(keyX, command));
  desktop.advance(0.2);
  EXPECT_EQ(journal, Strings{"cut 1"});
  EXPECT_EQ(std::count(fm.commands().begin(), fm.commands().end(), "Copy"), 1);
}

TEST_F(CutPasteControllerTest, EscapeCancelsAPendingCutAndStillReachesTheFileManager) {
  cut(source, {"a.txt"});
  EXPECT_TRUE(keyboard.press(keyEscape, eventFlags::shift));
  EXPECT_TRUE(controller->hasPendingCut()) << "⇧Esc cancelled the cut";
  EXPECT_TRUE(keyboard.press(keyEscape));
  EXPECT_FALSE(controller->hasPendingCut());
  EXPECT_EQ(journal, (Strings{"cut 1", "cancelled"}));
  EXPECT_EQ(soundsPlayed(), (Strings{"cut", "cancel"}));
  desktop.advance(0.3);
  EXPECT_TRUE(desktop.overlays.visiblePanels().empty());

  // With Escape switched off the cut stays.
  controller->setEscapeCancelsCut(false);
  cut(source, {"a.txt"});
  EXPECT_TRUE(keyboard.press(keyEscape));
  EXPECT_TRUE(controller->hasPendingCut());
}

TEST_F(CutPasteControllerTest, SomethingElseCopiedDropsTheCut) {
  // Found by the watchdog within half a second.
  cut(source, {"a.txt"});
  desktop.pasteboard.writeString("hello");
  desktop.advance(0.5);
  EXPECT_FALSE(controller->hasPendingCut());
  EXPECT_EQ(journal, (Strings{"cut 1", "cancelled"}));

  // Or by the paste itself, which then reaches the file manager as an ordinary paste.
  cut(source, {"b.txt"});
  desktop.pasteboard.writeString("again");
  EXPECT_TRUE(keyboard.press(keyV, command));
  EXPECT_EQ(journal, (Strings{"cut 1", "cancelled", "cut 1", "cancelled"}));
  EXPECT_EQ(listing(tree / "src"), (Strings{"a.txt", "b.txt", "box"}));
}

TEST_F(CutPasteControllerTest, PermissionsComeAndGo) {
  desktop.permissions.accessibilityTrusted = false;
  desktop.advance(0.5);
  EXPECT_EQ(controller->state(), CutPasteController::State::waitingForPermission);
  EXPECT_FALSE(controller->isTapInstalled());
  EXPECT_TRUE(keyboard.press(keyX, command));

  desktop.accessibility.setTrusted(true);
  desktop.settle();
  EXPECT_EQ(controller->state(), CutPasteController::State::running);
  desktop.advance(1);

  // Accessibility granted, posting still refused: a relaunch is asked for once, at the fourth
  // check in a row.
  desktop.permissions.postEventsAllowed = false;
  int ticks = 0;
  while (journal.empty() && ticks < 10) {
    desktop.advance(CutPasteController::watchdogInterval);
    ++ticks;
  }
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(journal, Strings{"relaunch"});
  desktop.advance(2);
  EXPECT_EQ(journal, Strings{"relaunch"});
  EXPECT_TRUE(loggedLine(LogLevel::error, "relaunch needed"));

  // Stopping drops a pending cut without reporting it.
  desktop.permissions.grantAll();
  desktop.advance(0.5);
  cut(source, {"a.txt"});
  controller->stop();
  EXPECT_EQ(controller->state(), CutPasteController::State::stopped);
  EXPECT_FALSE(controller->hasPendingCut());
  EXPECT_EQ(journal, (Strings{"relaunch", "cut 1"}));
  EXPECT_EQ(keyboard.tapCount(), 0u);
}

TEST_F(CutPasteControllerTest, TheDimmingFollowsTheFileManagerAndItsViews) {
  cut(source, {"a.txt", "b.txt"});
  desktop.advance(0.2);
  ASSERT_EQ(desktop.overlays.visiblePanels().size(), 2u);
  // Another application in front hides the panels; back in the file manager they return.
  const ProcessId editor = desktop.accessibility.addApplication("Editor");
  desktop.accessibility.setFrontmost(editor);
  desktop.advance(0.1);
  EXPECT_TRUE(desktop.overlays.visiblePanels().empty());
  fm.focus(source);
  desktop.advance(0.2);
  EXPECT_EQ(desktop.overlays.visiblePanels().size(), 2u);
  // A view change makes the items stale; they are found again by name within half a second.
  fm.setViewStyle(source, sim::SimFileManager::ViewStyle::icons);
  desktop.advance(0.1);
  EXPECT_TRUE(desktop.overlays.visiblePanels().empty());
  for (int tick = 0; tick < CutOverlay::researchEvery; ++tick)
    desktop.advance(CutOverlay::tickInterval);
  ASSERT_EQ(desktop.overlays.visiblePanels().size(), 2u);
  const Rect icon = *fm.nameFrame(source, "a.txt");
  EXPECT_EQ(desktop.overlays.visiblePanels()[0]->frame().y, 900 - icon.maxY());
  // Switching the dimming off ends it at once.
  controller->setDimsCutItems(false);
  EXPECT_TRUE(desktop.overlays.visiblePanels().empty());
  EXPECT_TRUE(controller->hasPendingCut());
}

TEST_F(CutPasteControllerTest, ASecondCutReplacesTheFirstAndAnOffTapIsSwitchedBackOn) {
  cut(source, {"a.txt"});
  cut(source, {"b.txt"});
  EXPECT_EQ(journal, (Strings{"cut 1", "cancelled", "cut 1"}));
  EXPECT_EQ(desktop.pasteboard.fileURLs(), std::vector<std::filesystem::path>{tree / "src/b.txt"});

  // The tap watches the two shortcuts and Escape, and follows a new shortcut.
  EXPECT_EQ(keyboard.watchedKeys(),
            (std::vector<WatchedKey>{{keyX, command}, {keyV, command}, {keyEscape, 0}}));
  controller->setCutShortcut({40, std::nullopt, command | eventFlags::shift, "⇧⌘K"});
  EXPECT_EQ(keyboard.watchedKeys().front(), (WatchedKey{40, command | eventFlags::shift}));

  keyboard.disableTaps(TapEventType::tapDisabledByTimeout);
  EXPECT_EQ(keyboard.enabledTapCount(), 1u);
  EXPECT_TRUE(loggedLine(LogLevel::error, "tap disabled by system"));
}

TEST_F(CutPasteControllerTest, SoundsFollowTheSwitchAndTheDesktopSetting) {
  controller->setPlaysSounds(false);
  cut(source, {"a.txt"});
  desktop.soundPlayer.setEventSoundsEnabled(false);
  controller->setPlaysSounds(true);
  controller->cancelCut();
  cut(source, {"a.txt"});
  EXPECT_TRUE(soundsPlayed().empty());
  EXPECT_EQ(desktop.standardDefaults.getBool("cutpaste.playsSounds"), true);
}

}  // namespace
}  // namespace tavorin::testing
