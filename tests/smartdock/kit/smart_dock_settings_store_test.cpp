#include "smartdock/kit/smart_dock_settings_store.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.hpp"

namespace tavorin {
namespace {

class SmartDockSettingsStoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<SmartDockSettingsStore> make() {
    return SmartDockSettingsStore::create(desktop.standardDefaults, desktop.notifications,
                                          desktop.runLoop);
  }
  std::optional<double> stored(std::string_view key) {
    return desktop.standardDefaults.getDouble(key);
  }
  sim::SimDesktop desktop;
};

TEST_F(SmartDockSettingsStoreTest, ValuesAreWrittenToOneDecimal) {
  auto store = make();
  store->setHideDelay(12 * 0.1);  // what the slider's twelfth step gives: 1.2000000000000002
  store->setShowDelay(0.25);
  store->setDistance(37);
  EXPECT_EQ(stored(SmartDockSettings::Keys::hideDelay), 1.2);
  EXPECT_EQ(stored(SmartDockSettings::Keys::showDelay), 0.3) << "halves away from zero";
  EXPECT_EQ(stored(SmartDockSettings::Keys::distance), 37);
  desktop.settle();
  EXPECT_EQ(SmartDockSettings::load(desktop.standardDefaults).hideDelay, 1.2);
}

TEST_F(SmartDockSettingsStoreTest, OutsideChangesAreShownLimitedWithoutBeingWrittenBack) {
  auto store = make();
  int changes = 0;
  auto observer = store->observe([&] { ++changes; });
  desktop.standardDefaults.setDouble(SmartDockSettings::Keys::distance, 250);
  desktop.standardDefaults.setString(SmartDockSettings::Keys::hideDelay, "soon");
  desktop.settle();
  EXPECT_EQ(store->distance(), 100);
  EXPECT_EQ(store->hideDelay(), 0.3);
  EXPECT_GE(changes, 1);
  EXPECT_EQ(stored(SmartDockSettings::Keys::distance), 250) << "not written back";
  EXPECT_EQ(desktop.standardDefaults.getString(SmartDockSettings::Keys::hideDelay), "soon");
}

TEST_F(SmartDockSettingsStoreTest, RestoreDefaultsWritesAllThree) {
  desktop.standardDefaults.setDouble(SmartDockSettings::Keys::distance, 40);
  desktop.standardDefaults.setDouble(SmartDockSettings::Keys::showDelay, 2);
  auto store = make();
  EXPECT_EQ(store->distance(), 40);
  store->restoreDefaults();
  EXPECT_EQ(stored(SmartDockSettings::Keys::distance), 0);
  EXPECT_EQ(stored(SmartDockSettings::Keys::hideDelay), 0.3);
  EXPECT_EQ(stored(SmartDockSettings::Keys::showDelay), 0.5);
}

}  // namespace
}  // namespace tavorin
