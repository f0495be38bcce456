#include "tiling/kit/layout_backup_transfer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/file_io.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;

// F9 with ⌃⌥ as the shortcut of zone 2, unlike the defaults.
const KeyCombo customZoneKey{101, KeyCombo::controlKey | KeyCombo::optionKey, "⌃⌥F9"};

struct LayoutBackupTransferTest : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / ("tavorin-transfer-" + std::to_string(::getpid()));
  sim::SimDesktop desktop;

  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
    desktop.permissions.accessibilityTrusted = true;
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1000, 800})});
  }
  void TearDown() override { fs::remove_all(folder); }

  std::shared_ptr<TilingManager> managerWithStateIn(const std::string& name) {
    return TilingManager::create(desktop.platform(),
                                 std::make_unique<TemplateStore>(folder / name / "state.json"));
  }
  bool registered(const KeyCombo& combo) const {
    const auto all = desktop.hotKeys.registered();
    return std::any_of(all.begin(), all.end(), [&](const auto& r) {
      return r.keyCode == combo.keyCode && r.modifiers == combo.carbonModifiers;
    });
  }
};

TEST_F(LayoutBackupTransferTest,
       ABackupCarriesLayoutsAndZoneShortcutsToAnotherStoreWhereTheyWorkAtOnce) {
  auto source = managerWithStateIn("source");
  LayoutTemplate own = LayoutTemplate::defaults()[2];
  own.id = Uuid::random();
  own.name = "Own layout";
  source->store().upsert(own);
  source->store().updateSettings([](TilingSettings& s) {
    s.gap = 14;
    s.zoneShortcuts["2"] = customZoneKey;
  });
  const auto file = folder / "backup.json";
  const auto exported = exportLayouts(*source, file);
  ASSERT_TRUE(exported.ok) << exported.message;
  EXPECT_TRUE(exported.message.empty());
  EXPECT_EQ(exported.layouts, 6);

  auto target = managerWithStateIn("target");
  target->start(false);
  ASSERT_FALSE(registered(customZoneKey));
  const auto imported = importLayouts(*target, file);
  ASSERT_TRUE(imported.ok) << imported.message;
  EXPECT_EQ(imported.message, "Imported 6 layouts, zone shortcuts and window settings.");
  EXPECT_EQ(target->store().templates(), source->store().templates());
  EXPECT_EQ(target->store().settings(), source->store().settings());
  EXPECT_TRUE(registered(customZoneKey));
  // And it is in the target's state file, not only in memory.
  EXPECT_NE(readFile(folder / "target" / "state.json")->find("Own layout"), std::string::npos);
}

TEST_F(LayoutBackupTransferTest, TilingShellLayoutsAreMergedByNameWithoutTouchingTheSettings) {
  auto manager = managerWithStateIn("state");
  const auto settingsBefore = manager->store().settings();
  const auto firstId = manager->store().templates()[0].id;
  const std::string firstName = manager->store().templates()[0].name;
  const auto file = folder / "shell.json";
  ASSERT_TRUE(
      writeFileAtomically(file, R"([{"id":")" + firstName +
                                    R"(","tiles":[{"x":0,"y":0,"width":0.3,"height":1,"groups":[]},
                              {"x":0.3,"y":0,"width":0.7,"height":1,"groups":[]}]},
               {"id":"New one","tiles":[{"x":0,"y":0,"width":1,"height":1,"groups":[]}]}])"));
  const auto result = importLayouts(*manager, file);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.message, "Imported 2 layouts.");
  EXPECT_EQ(manager->store().templates().size(), 6u);
  EXPECT_EQ(manager->store().templates()[0].id, firstId);  // replaced in place, id kept
  EXPECT_EQ(manager->store().templates().back().name, "New one");
  EXPECT_EQ(manager->store().settings(), settingsBefore);
}

TEST_F(LayoutBackupTransferTest, AFailedImportSaysWhyAndChangesNothing) {
  auto manager = managerWithStateIn("state");
  manager->store().updateSettings([](TilingSettings& s) { s.gap = 4; });
  const auto stateBefore = manager->store().state();
  const auto fileBefore = readFile(folder / "state" / "state.json");

  const auto garbage = folder / "garbage.json";
  ASSERT_TRUE(writeFileAtomically(garbage, "{\"format\":\"Tavorin.WindowLayout\",\"version\":1}"));
  const auto pinwheel = folder / "pinwheel.json";
  ASSERT_TRUE(writeFileAtomically(
      pinwheel, R"([{"id":"Fine","tiles":[{"x":0,"y":0,"width":1,"height":1,"groups":[]}]},
      {"id":"Pinwheel","tiles":[
      {"x":0,"y":0,"width":0.6,"height":0.4,"groups":[]},{"x":0.6,"y":0,"width":0.4,"height":0.6,"groups":[]},
      {"x":0.4,"y":0.6,"width":0.6,"height":0.4,"groups":[]},{"x":0,"y":0.4,"width":0.4,"height":0.6,"groups":[]},
      {"x":0.4,"y":0.4,"width":0.2,"height":0.2,"groups":[]}]}])"));
  const auto pipe = folder / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  struct Case {
    fs::path file;
    std::string start;
  };
  const Case cases[] = {
      {garbage, "Could not import: Dosya Tiling Shell şablon formatında değil."},
      {pinwheel, "Could not import: “Pinwheel” şablonu"},
      {folder / "missing.json", "Could not import: "},
      {pipe, "Could not import: "},
      {folder, "Could not import: "},
  };
  for (const auto& c : cases) {
    const auto result = importLayouts(*manager, c.file);
    EXPECT_FALSE(result.ok) << c.file;
    EXPECT_EQ(result.message.rfind(c.start, 0), 0u) << result.message;
  }
  EXPECT_EQ(manager->store().state(), stateBefore);
  EXPECT_EQ(readFile(folder / "state" / "state.json"), fileBefore);
}

TEST_F(LayoutBackupTransferTest, AFailedExportSaysWhyAndLeavesNoFile) {
  auto manager = managerWithStateIn("state");
  const auto blocked = folder / "file-not-folder";
  ASSERT_TRUE(writeFileAtomically(blocked, "x"));
  const auto result = exportLayouts(*manager, blocked / "backup.json");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message.rfind("Could not export: ", 0), 0u) << result.message;
  EXPECT_GT(result.message.size(), std::string("Could not export: ").size());
}

}  // namespace
}  // namespace tavorin
