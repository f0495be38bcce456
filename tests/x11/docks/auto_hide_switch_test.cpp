#include "platform/x11/docks/auto_hide_switch.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/file_io.hpp"
#include "platform/x11/docks/file_docks.hpp"
#include "platform/x11/docks/settings_docks.hpp"

namespace tavorin::x11 {
namespace {

namespace fs = std::filesystem;

// A value that was read: the raw value, or never set.
std::optional<DockRawValue> readAs(DockRawValue value) {
  return value;
}

// A private configuration and data folder for one test.
class DockFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavorin-docks-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    tint2rc = root / "config" / "tint2" / "tint2rc";
    backup = root / "data" / "dock-settings.json";
  }
  void TearDown() override { fs::remove_all(root); }

  std::optional<std::string> file() const { return readFile(tint2rc); }

  fs::path root;
  fs::path tint2rc;
  fs::path backup;
};

TEST_F(DockFolders, Tint2GetsItsFileBackByteForByteAlsoAfterACrash) {
  struct Case {
    const char* name;
    std::optional<std::string> original;  // nothing: no file at all
    bool userOn;
  };
  const Case cases[] = {
      {"off, odd spacing", std::string("# mine\nautohide =0 \r\npanel_items = T\n"), false},
      {"on", std::string("autohide = 1\n# end"), true},
      {"never set", std::string("panel_items = TSC\n"), false},
      {"no file", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "config");
    if (c.original) {
      ASSERT_TRUE(writeFileAtomically(tint2rc, *c.original));
    }
    Tint2Dock dock(std::nullopt);
    EXPECT_EQ(AutoHideSwitch(dock, backup).isOn(), c.userOn);

    // Hidden and shown by the feature, then the user's own value given back.
    for (bool crashed : {false, true}) {
      SCOPED_TRACE(crashed ? "given back by a later run" : "given back by the same run");
      ASSERT_TRUE(AutoHideSwitch(dock, backup).set(!c.userOn));
      EXPECT_EQ(AutoHideSwitch(dock, backup).isOn(), !c.userOn);
      EXPECT_TRUE(fs::exists(backup));
      if (crashed) {
        Tint2Dock later(std::nullopt);
        ASSERT_TRUE(AutoHideSwitch(later, backup).set(c.userOn));
      } else {
        ASSERT_TRUE(AutoHideSwitch(dock, backup).set(!c.userOn));  // again: nothing changes
        ASSERT_TRUE(AutoHideSwitch(dock, backup).set(c.userOn));
      }
      EXPECT_EQ(file(), c.original);
      EXPECT_FALSE(fs::exists(backup));
    }
  }
}

TEST_F(DockFolders, AFileTheUserChangedMeanwhileKeepsTheirChangeAndADamagedBackupIsHarmless) {
  const std::string original = "autohide = 0\n";
  ASSERT_TRUE(writeFileAtomically(tint2rc, original));
  Tint2Dock dock(std::nullopt);
  ASSERT_TRUE(AutoHideSwitch(dock, backup).set(true));
  // The user edits the file while it hides.
  ASSERT_TRUE(writeFileAtomically(tint2rc, "autohide = 1\npanel_items = LTSC\n"));
  ASSERT_TRUE(AutoHideSwitch(dock, backup).set(false));
  EXPECT_EQ(file(), "autohide = 0\npanel_items = LTSC\n");
  EXPECT_FALSE(fs::exists(backup));

  ASSERT_TRUE(writeFileAtomically(backup, "{ not json"));
  ASSERT_TRUE(AutoHideSwitch(dock, backup).set(true));
  ASSERT_TRUE(AutoHideSwitch(dock, backup).set(false));
  EXPECT_EQ(file(), "autohide = 0\npanel_items = LTSC\n");
}

// plank's own schema with settings kept in memory; the dock "dock1" is enabled by default.
class GSettingsDockTest : public DockFolders {
 protected:
  void SetUp() override {
    DockFolders::SetUp();
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
  }
};

TEST_F(GSettingsDockTest, PlankGetsItsOwnHideModeBackAndANeverSetOneIsReset) {
  auto plank = makeGSettingsDock(plankKeys());
  if (plank->targets().empty()) GTEST_SKIP() << "plank's settings schema is not installed";
  ASSERT_EQ(plank->targets(), std::vector<std::string>{"dock1"});
  const std::string dock = "dock1";

  // Never set: plank's default mode hides by itself.
  ASSERT_EQ(plank->read(dock), readAs(std::nullopt));
  EXPECT_TRUE(AutoHideSwitch(*plank, backup).isOn());
  ASSERT_TRUE(AutoHideSwitch(*plank, backup).set(false));
  EXPECT_EQ(plank->read(dock), readAs("'none'"));
  ASSERT_TRUE(AutoHideSwitch(*plank, backup).set(true));
  EXPECT_EQ(plank->read(dock), readAs(std::nullopt)) << "reset, not written";

  // The user's own mode comes back as it was.
  ASSERT_TRUE(plank->write(dock, "'dodge-maximized'"));
  ASSERT_TRUE(AutoHideSwitch(*plank, backup).set(false));
  ASSERT_TRUE(AutoHideSwitch(*plank, backup).set(true));
  EXPECT_EQ(plank->read(dock), readAs("'dodge-maximized'"));
  EXPECT_FALSE(fs::exists(backup));
}

TEST_F(GSettingsDockTest, AMissingSchemaIsNotAvailableNeverACrash) {
  GSettingsDockKeys keys = plankKeys();
  keys.listSchema = "org.example.NoSuchDock";
  auto missing = makeGSettingsDock(keys);
  EXPECT_TRUE(missing->targets().empty());
  EXPECT_FALSE(AutoHideSwitch(*missing, backup).isOn());
  EXPECT_FALSE(AutoHideSwitch(*missing, backup).set(true));
  keys = plankKeys();
  keys.key = "no-such-key";
  EXPECT_TRUE(makeGSettingsDock(keys)->targets().empty());
  EXPECT_EQ(makeGSettingsDock(keys)->read("dock1"), std::nullopt);
}

}  // namespace
}  // namespace tavorin::x11
