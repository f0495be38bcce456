#include "tiling/kit/tiling_settings_model.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_io.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "tiling/kit/layout_backup_transfer.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t ctrlAlt = eventFlags::control | eventFlags::option;
constexpr std::uint32_t ctrlAltBits = KeyCombo::controlKey | KeyCombo::optionKey;

KeyEvent keyDown(std::uint16_t keyCode, std::uint64_t flags, std::string characters) {
  KeyEvent event;
  event.keyCode = keyCode;
  event.modifierFlags = flags;
  event.charactersIgnoringModifiers = std::move(characters);
  return event;
}

LayoutTemplate columns(int count, std::string name) {
  LayoutNode node = LayoutNode::leaf();
  for (int i = 1; i < count; ++i) {
    node = LayoutNode::split(SplitAxis::vertical, 1.0 / (i + 1), LayoutNode::leaf(), node);
  }
  return {Uuid::random(), std::move(name), node};
}

struct TilingSettingsModelTest : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / ("tavorin-pane-" + std::to_string(::getpid()));
  sim::SimDesktop desktop;
  std::shared_ptr<TilingManager> manager;
  std::unique_ptr<TilingSettingsModel> model;
  int changes = 0;
  Subscription observer;

  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
    desktop.permissions.accessibilityTrusted = true;
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1000, 800})});
    desktop.screens.setPointerLocation({500, 400});
    manager = TilingManager::create(desktop.platform(),
                                    std::make_unique<TemplateStore>(folder / "state.json"));
    manager->start(false);
    makeModel();
  }
  void TearDown() override {
    observer.reset();
    model.reset();
    fs::remove_all(folder);
  }
  void makeModel() {
    observer.reset();
    model = std::make_unique<TilingSettingsModel>(desktop.platform(), manager);
    observer = model->observe([this] { ++changes; });
  }
  bool registered(std::uint32_t keyCode, std::uint32_t modifiers) const {
    const auto all = desktop.hotKeys.registered();
    return std::any_of(all.begin(), all.end(), [&](const auto& r) {
      return r.keyCode == keyCode && r.modifiers == modifiers;
    });
  }
  std::optional<KeyCombo> storedShortcut(int zone) const {
    // What the state file holds, read back by a store of its own.
    return TemplateStore(folder / "state.json").settings().zoneShortcut(zone);
  }
};

TEST_F(TilingSettingsModelTest, ZoneRowsFollowTheLargestTemplateButAreAtLeastNine) {
  EXPECT_EQ(model->zoneRowCount(), 9);  // the built-in templates have at most 4 zones
  EXPECT_EQ(model->previewTemplate().id, manager->currentTemplate().id);

  manager->store().upsert(columns(12, "Twelve"));
  model->reload();
  EXPECT_EQ(model->zoneRowCount(), 12);
  EXPECT_EQ(model->templates().size(), 6u);

  // A previewed template that disappears falls back to the current screen's.
  const Uuid twelve = model->templates().back().id;
  model->setPreviewTemplateID(twelve);
  EXPECT_EQ(model->previewTemplate().name, "Twelve");
  ASSERT_TRUE(manager->store().deleteTemplate(twelve));
  model->reload();
  EXPECT_EQ(model->previewTemplateID(), manager->currentTemplate().id);
  EXPECT_EQ(model->zoneRowCount(), 9);

  // An imported file with hundreds of tiles does not make hundreds of rows.
  manager->store().upsert(columns(300, "Many"));
  model->reload();
  EXPECT_EQ(model->zoneRowCount(), TilingSettingsModel::maximumZoneRows);
}

TEST_F(TilingSettingsModelTest, RecordingSuspendsHotKeysAndTakesOnlyAllowedCombos) {
  struct Case {
    const char* what;
    KeyEvent press;
    // Empty: accepted.
    std::string message;
  };
  const Case refused[] = {
      {"a command shortcut", keyDown(17, ctrlAlt, "t"),
       "⌃⌥T is already used by Window Layout. Choose another one."},
      {"an extend shortcut", keyDown(123, ctrlAlt | eventFlags::shift, ""),
       "⌃⌥⇧← is already used by Window Layout. Choose another one."},
      {"a letter alone", keyDown(40, 0, "k"),
       "Use at least one of ⌘, ⌥ or ⌃. Only F keys work on their own."},
      {"Shift alone does not count", keyDown(40, eventFlags::shift, "k"),
       "Use at least one of ⌘, ⌥ or ⌃. Only F keys work on their own."},
  };
  model->startRecording(3);
  EXPECT_EQ(model->recordingZone(), 3);
  EXPECT_TRUE(manager->hotKeysSuspended());
  EXPECT_TRUE(desktop.hotKeys.registered().empty());
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    model->recordKeyDown(c.press);
    EXPECT_EQ(model->recordMessage(), c.message);
    EXPECT_EQ(model->recordingZone(), 3);
  }
  EXPECT_EQ(storedShortcut(3)->display, "⌃⌥3");

  // F5 alone is taken; the message goes, the hot keys come back with the new one.
  model->recordKeyDown(keyDown(96, 0, ""));
  EXPECT_FALSE(model->recordingZone());
  EXPECT_FALSE(model->recordMessage());
  EXPECT_FALSE(manager->hotKeysSuspended());
  EXPECT_EQ(storedShortcut(3), (KeyCombo{96, 0, "F5"}));
  EXPECT_EQ(model->settings().zoneShortcut(3), (KeyCombo{96, 0, "F5"}));
  EXPECT_TRUE(registered(96, 0));
  EXPECT_FALSE(registered(20, ctrlAltBits));  // ⌃⌥3 is gone
  EXPECT_TRUE(registered(17, ctrlAltBits));   // and the commands are back
}

TEST_F(TilingSettingsModelTest, EscapeOrAnotherRecordingEndsWithoutChangeAndKeepsTheMessage) {
  const auto before = manager->store().settings();
  model->startRecording(2);
  model->recordKeyDown(keyDown(40, 0, "k"));
  model->recordKeyDown(keyDown(53, 0, "\x1b"));
  EXPECT_FALSE(model->recordingZone());
  // The message stays until the next recording starts.
  EXPECT_TRUE(model->recordMessage());
  EXPECT_EQ(manager->store().settings(), before);
  EXPECT_TRUE(registered(19, ctrlAltBits));

  model->startRecording(2);
  EXPECT_FALSE(model->recordMessage());
  model->startRecording(5);  // clicking another zone ends the first recording
  EXPECT_EQ(model->recordingZone(), 5);
  EXPECT_TRUE(manager->hotKeysSuspended());
  model->stopRecording();
  EXPECT_FALSE(manager->hotKeysSuspended());
  EXPECT_EQ(manager->store().settings(), before);

  // The pane going away in the middle of a recording leaves the hot keys live.
  model->startRecording(1);
  model.reset();
  EXPECT_FALSE(manager->hotKeysSuspended());
  EXPECT_TRUE(registered(18, ctrlAltBits));
}

TEST_F(TilingSettingsModelTest, AComboTakesItsKeysFromTheZoneThatHadThem) {
  model->startRecording(3);
  model->recordKeyDown(keyDown(18, ctrlAlt, "1"));  // ⌃⌥1, zone 1's default
  EXPECT_EQ(storedShortcut(3), (KeyCombo{18, ctrlAltBits, "⌃⌥1"}));
  EXPECT_FALSE(storedShortcut(1));
  EXPECT_FALSE(model->settings().zoneShortcut(1));

  model->setShortcut(std::nullopt, 3);
  EXPECT_FALSE(storedShortcut(3));
  EXPECT_FALSE(registered(18, ctrlAltBits));

  model->resetShortcuts();
  EXPECT_EQ(model->settings().zoneShortcuts, defaultZoneShortcuts());
  EXPECT_TRUE(registered(18, ctrlAltBits));
}

TEST_F(TilingSettingsModelTest, ACombinationAnotherProgramHoldsIsRefusedNotStored) {
  desktop.hotKeys.takeByOtherApplication(101, ctrlAltBits);  // ⌃⌥F9
  model->startRecording(4);
  model->recordKeyDown(keyDown(101, ctrlAlt, ""));
  EXPECT_EQ(model->recordMessage(),
            "This shortcut is used by macOS or another app. Choose another one.");
  EXPECT_EQ(model->recordingZone(), 4);
  EXPECT_EQ(storedShortcut(4)->display, "⌃⌥4");
  // Its own shortcut is free while recording, so it can be recorded again.
  model->recordKeyDown(keyDown(21, ctrlAlt, "4"));
  EXPECT_FALSE(model->recordingZone());
  EXPECT_EQ(storedShortcut(4)->display, "⌃⌥4");
}

TEST_F(TilingSettingsModelTest, StoredShortcutsTheSystemRefusesAreListedAsFailures) {
  desktop.hotKeys.takeByOtherApplication(19, ctrlAltBits);  // zone 2's ⌃⌥2
  manager->registerHotKeys();
  model->reload();
  EXPECT_EQ(model->failures(), (std::set<int>{2}));

  // A settings change registers the hot keys again; giving zone 2 other keys clears it.
  model->setShortcut(KeyCombo{100, ctrlAltBits, "⌃⌥F8"}, 2);
  EXPECT_TRUE(model->failures().empty());
  EXPECT_TRUE(registered(100, ctrlAltBits));
}

TEST_F(TilingSettingsModelTest, SettingsAreSavedAtOnceAndHotKeysOnlyReRegisteredWhenLive) {
  model->updateSettings([](TilingSettings& s) {
    s.snapAssistantTriggerDistance = 130;
    s.restoreSizeOnUnsnap = false;
  });
  const TilingSettings saved = TemplateStore(folder / "state.json").settings();
  EXPECT_EQ(saved.snapAssistantTriggerDistance, 130);
  EXPECT_FALSE(saved.restoreSizeOnUnsnap);
  EXPECT_EQ(model->settings(), saved);
  EXPECT_GT(changes, 0);

  // A stopped feature gets no hot keys from a change.
  manager->stop();
  model->setShortcut(KeyCombo{100, ctrlAltBits, "⌃⌥F8"}, 7);
  EXPECT_TRUE(desktop.hotKeys.registered().empty());
  EXPECT_EQ(storedShortcut(7)->display, "⌃⌥F8");
}

TEST_F(TilingSettingsModelTest, TextsNameTheCommandModifiersThisDesktopUses) {
  EXPECT_EQ(model->withCommandModifiers("Edit current layout (⌃⌥E)"), "Edit current layout (⌃⌥E)");
  manager->setCommandModifiers(CommandModifierSet::superAlt);
  EXPECT_EQ(model->withCommandModifiers("⌃⌥ arrows: next · ⌃⌥⇧ arrows: extend · ⌃⌥T"),
            "⌥⌘ arrows: next · ⌥⇧⌘ arrows: extend · ⌥⌘T");
  // Super+Alt+E is that desktop's editor shortcut, so no zone may have it.
  model->startRecording(6);
  model->recordKeyDown(keyDown(14, eventFlags::command | eventFlags::option, "e"));
  EXPECT_EQ(model->recordMessage(), "⌥⌘E is already used by Window Layout. Choose another one.");
}

// Export… and Import… from the user's side: the panels answer a file, the alerts are written down.
struct BackupFlowTest : TilingSettingsModelTest {
  std::optional<fs::path> exportChoice;
  std::optional<fs::path> importChoice;
  std::vector<BackupFilePanels::Request> requests;
  std::vector<std::string> alerts;
  int activations = 0;

  void SetUp() override {
    TilingSettingsModelTest::SetUp();
    manager->setBackupDialogs(std::make_shared<InteractiveBackupTransfer>(
        desktop.runLoop, manager,
        BackupFilePanels{[this] { ++activations; },
                         [this](const BackupFilePanels::Request& r) {
                           requests.push_back(r);
                           return exportChoice;
                         },
                         [this](const BackupFilePanels::Request& r) {
                           requests.push_back(r);
                           return importChoice;
                         },
                         [this](const std::string& title, const std::string& text) {
                           alerts.push_back(title + " / " + text);
                         }}));
    makeModel();
  }
};

TEST_F(BackupFlowTest, ABackupImportedFromThePaneMergesReplacesSettingsAndWorksAtOnce) {
  ASSERT_TRUE(model->canTransferBackups());
  model->setShortcut(KeyCombo{101, ctrlAltBits, "⌃⌥F9"}, 2);
  model->updateSettings([](TilingSettings& s) { s.gap = 16; });
  manager->store().upsert(columns(5, "Five"));
  exportChoice = folder / "backup.json";
  model->exportBackup();
  EXPECT_TRUE(requests.empty());  // queued for after the button's own work
  desktop.settle();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].suggestedName, "Window Layout.json");
  EXPECT_EQ(requests[0].message,
            "Layouts, zone shortcuts and window settings are saved to one file.");
  EXPECT_TRUE(alerts.empty());  // success says nothing
  const TilingState exported = manager->store().state();

  // Back to the defaults, then the backup read back through the pane.
  model->resetShortcuts();
  model->updateSettings([](TilingSettings& s) { s.gap = 0; });
  ASSERT_FALSE(registered(101, ctrlAltBits));
  importChoice = exportChoice;
  model->importBackup();
  desktop.settle();
  EXPECT_EQ(requests.back().message, "Choose a window layout file you exported earlier");
  EXPECT_EQ(alerts,
            (std::vector<std::string>{
                "Window Layout / Imported 6 layouts, zone shortcuts and window settings."}));
  EXPECT_EQ(manager->store().templates(), exported.templates);
  EXPECT_EQ(manager->store().settings(), exported.settings);
  // The pane was read again, and the imported zone shortcut is a live hot key.
  EXPECT_EQ(model->settings().gap, 16);
  EXPECT_EQ(model->templates().size(), 6u);
  EXPECT_TRUE(registered(101, ctrlAltBits));
  EXPECT_EQ(activations, 2);
}

TEST_F(BackupFlowTest, AFailedOrCancelledImportChangesNothing) {
  const auto bad = folder / "bad.json";
  ASSERT_TRUE(writeFileAtomically(bad, R"({"format":"Tavorin.WindowLayout","version":1})"));
  model->setShortcut(KeyCombo{101, ctrlAltBits, "⌃⌥F9"}, 2);
  const TilingState before = manager->store().state();
  const auto fileBefore = readFile(folder / "state.json");

  importChoice = std::nullopt;  // cancelled
  model->importBackup();
  desktop.settle();
  EXPECT_TRUE(alerts.empty());

  importChoice = bad;
  const int changesBefore = changes;
  model->importBackup();
  desktop.settle();
  EXPECT_EQ(alerts, (std::vector<std::string>{
                        "Window Layout / Could not import: Dosya Tiling Shell şablon formatında "
                        "değil."}));
  EXPECT_EQ(manager->store().state(), before);
  EXPECT_EQ(readFile(folder / "state.json"), fileBefore);
  EXPECT_EQ(changes, changesBefore);  // no reload for nothing
  EXPECT_TRUE(registered(101, ctrlAltBits));

  // An export to a place that cannot be written says why.
  exportChoice = bad / "backup.json";  // inside a file
  model->exportBackup();
  desktop.settle();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[1].rfind("Window Layout / Could not export: ", 0), 0u) << alerts[1];
}

}  // namespace
}  // namespace tavorin
