#include "pane_fixture.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/smartdock/smart_dock_settings_view.hpp"

namespace tavorin::ui::testing {
namespace {

class SmartDockPaneTest : public PaneFixture {
 protected:
  SmartDockSettingsView* openPane() {
    open(smartDockPane(dock));
    return content<SmartDockSettingsView>();
  }
  std::shared_ptr<SmartDock> dock = SmartDock::create(desktop.platform());
};

TEST_F(SmartDockPaneTest, StatusFollowsTheRunningDock) {
  ASSERT_TRUE(dock->isAvailable());
  auto* view = openPane();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->statusRow()->isVisibleTo(view)) << "not running yet";
  dock->start();
  settle();
  EXPECT_TRUE(view->statusRow()->isVisibleTo(view));
  EXPECT_EQ(view->statusLabel()->text().toStdString(),
            "Status: no window is touching the panel, so it is shown.");
  EXPECT_FALSE(view->unavailableNote()->isVisibleTo(view));
  view->enabledSwitch()->click();
  settle();
  EXPECT_EQ(desktop.standardDefaults.getBool(prefs::smartDockEnabled.name), false);
  EXPECT_FALSE(view->statusRow()->isVisibleTo(view));
  dock->stop();
}

TEST_F(SmartDockPaneTest, WithoutADockItSaysWhyNothingHappens) {
  desktop.platform().dock = nullptr;
  auto* view = openPane();
  EXPECT_TRUE(view->unavailableNote()->isVisibleTo(view));
  EXPECT_FALSE(view->statusRow()->isVisibleTo(view));
}

TEST_F(SmartDockPaneTest, SlidersWriteAndFollowThePreferences) {
  auto* view = openPane();
  view->hideDelaySlider()->setValue(12);
  EXPECT_EQ(desktop.standardDefaults.getDouble(prefs::smartDockHideDelay.name), 1.2);
  EXPECT_EQ(view->hideDelayLabel()->text().toStdString(), "1.2 s");
  desktop.standardDefaults.setDouble(prefs::smartDockDistance.name, 250);
  settle();
  EXPECT_EQ(view->distanceSlider()->value(), 100);
  EXPECT_EQ(view->distanceLabel()->text().toStdString(), "100 pt");
  EXPECT_EQ(desktop.standardDefaults.getDouble(prefs::smartDockDistance.name), 250)
      << "not written back";
  view->restoreButton()->click();
  settle();
  EXPECT_EQ(view->distanceSlider()->value(), 0);
  EXPECT_EQ(desktop.standardDefaults.getDouble(prefs::smartDockShowDelay.name), 0.5);
}

TEST_F(SmartDockPaneTest, PermissionNoteFollowsTheGrantWithinItsRefresh) {
  auto* view = openPane();
  EXPECT_FALSE(view->permissionSection()->isVisibleTo(view));
  desktop.permissions.accessibilityTrusted = false;
  desktop.advance(SmartDockSettingsView::trustRefreshInterval);
  settle();
  EXPECT_TRUE(view->permissionSection()->isVisibleTo(view));
  desktop.permissions.grantAll();
  desktop.advance(SmartDockSettingsView::trustRefreshInterval);
  settle();
  EXPECT_FALSE(view->permissionSection()->isVisibleTo(view));
}

TEST_F(SmartDockPaneTest, DrawnInEnglishAndGerman) {
  dock->start();
  for (const char* code : {"en", "de"}) {
    localizer->setPreference(code);
    openPane();
    saveScreenshot(std::string("smartdock-") + code);
  }
  desktop.permissions.accessibilityTrusted = false;
  desktop.platform().dock = nullptr;
  for (const char* code : {"en", "de"}) {
    localizer->setPreference(code);
    openPane();
    saveScreenshot(std::string("smartdock-no-dock-no-permission-") + code);
  }
  dock->stop();
}

}  // namespace
}  // namespace tavorin::ui::testing
