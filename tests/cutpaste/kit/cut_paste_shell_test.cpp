#include <gtest/gtest.h>

#include "app/app_delegate.hpp"
#include "apps/tavorin/cut_paste_feature.hpp"
#include "localization/localizer.hpp"
#include "tests/cutpaste/kit/cut_paste_fixture.hpp"

namespace tavorin::testing {
namespace {

// The tray program's side of Cut & Paste, with the real controller on the simulated desktop.
class CutPasteShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1440, 900})});
    desktop.permissions.grantAll();
    desktop.standardDefaults.setBool("tavorin.onboardingDone", true);
    tree.file("src/a.txt", 1);
    tree.folder("dest");
    window = desktop.fileManager.openWindow(tree / "src");
    AppDelegate::Parts parts;
    parts.features.cutPaste = feature = makeCutPasteFeature(
        desktop.platform(), [this](Seconds seconds) { desktop.runLoop.advance(seconds); });
    delegate = AppDelegate::install(desktop.platform(), std::move(parts));
    desktop.application.launch();
    desktop.settle();
  }
  void TearDown() override {
    delegate.reset();
    feature.reset();
    KeyboardLayout::setShared(nullptr);
    Localizer::setShared(nullptr);
  }
  sim::SimStatusItem& statusItem() { return *desktop.statusBar.items().at(0); }
  std::shared_ptr<MenuItem> line(const std::string& title) {
    Menu& menu = *statusItem().menu();
    menu.prepareToOpen();
    for (const auto& entry : menu.items) {
      if (entry->title == title) return entry;
    }
    return nullptr;
  }

  TempTree tree;
  sim::SimDesktop desktop;
  AXElement window;
  std::shared_ptr<CutPasteFeature> feature;
  std::shared_ptr<AppDelegate> delegate;
};

TEST_F(CutPasteShellTest, ScissorsAndTheCancelLineWhileCutItemsWait) {
  ASSERT_EQ(feature->state(), CutPasteState::running);
  ASSERT_NE(line("Cut & Paste"), nullptr);
  EXPECT_TRUE(line("Cut & Paste")->isChecked);
  EXPECT_EQ(line("Cut & Paste")->toolTip, "Cut ⌘X · Move ⌘V");
  EXPECT_TRUE(line("Cancel cut (Esc)")->isHidden);

  desktop.fileManager.select(window, {"a.txt"});
  EXPECT_FALSE(desktop.keyboardTaps.press(keyX, command));
  desktop.advance(0.2);
  EXPECT_EQ(statusItem().symbol(), "scissors.circle.fill");
  const auto cancel = line("Cancel cut (Esc)");
  EXPECT_FALSE(cancel->isHidden);
  cancel->action();
  EXPECT_FALSE(feature->hasPendingCut());
  EXPECT_NE(statusItem().symbol(), "scissors.circle.fill");
  EXPECT_TRUE(line("Cancel cut (Esc)")->isHidden);

  // A paste moves the file and the icon stays plain.
  desktop.keyboardTaps.press(keyX, command);
  desktop.advance(0.2);
  const AXElement dest = desktop.fileManager.openWindow(tree / "dest");
  desktop.keyboardTaps.press(keyV, command);
  desktop.advance(0.2);
  EXPECT_EQ(listing(tree / "dest"), std::vector<std::string>{"a.txt"});
  EXPECT_NE(statusItem().symbol(), "scissors.circle.fill");
  (void)dest;

  // Switched off from the menu: the controller stops and the switch follows.
  line("Cut & Paste")->action();
  desktop.settle();
  EXPECT_EQ(feature->state(), CutPasteState::stopped);
  EXPECT_EQ(desktop.standardDefaults.getBool("tavorin.cutPasteEnabled"), false);
  EXPECT_EQ(desktop.keyboardTaps.tapCount(), 0u);
}

TEST(CutPasteAvailability, ADesktopWithoutADrivableFileManagerGetsTheUnavailableFeature) {
  sim::SimDesktop desktop;
  desktop.platform().fileManagerBundleIdentifier = {};
  const auto feature = makeCutPasteFeature(desktop.platform());
  EXPECT_FALSE(feature->isAvailable());
  feature->start(true);
  EXPECT_EQ(feature->state(), CutPasteState::stopped);
  EXPECT_EQ(desktop.permissions.accessibilityPrompts, 0);
}

}  // namespace
}  // namespace tavorin::testing
