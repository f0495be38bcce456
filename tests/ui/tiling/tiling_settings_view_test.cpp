#include "ui/tiling/tiling_settings_view.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "localization/localizer.hpp"
#include "offscreen_application.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "preferences/preference_keys.hpp"
#include "tiling/kit/layout_backup_transfer.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin::ui {
namespace {

constexpr std::uint32_t ctrlAltBits = KeyCombo::controlKey | KeyCombo::optionKey;

void saveScreenshot(QWidget& widget, const std::string& name) {
  QApplication::processEvents();
  std::filesystem::create_directories(SCREENSHOT_DIR);
  widget.grab().save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
}

LayoutTemplate columns(int count, std::string name) {
  LayoutNode node = LayoutNode::leaf();
  for (int i = 1; i < count; ++i) {
    node = LayoutNode::split(SplitAxis::vertical, 1.0 / (i + 1), LayoutNode::leaf(), node);
  }
  return {Uuid::random(), std::move(name), node};
}

// The pane as the settings window shows it on Linux, over a simulated desktop whose window
// layout feature runs.
class TilingSettingsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::offscreenApplication();
    Localizer::useDesktopWording(&linuxDesktopWording());
    localizer = &Localizer::install(desktop.platform());
    desktop.permissions.accessibilityTrusted = true;
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1440, 900})});
    desktop.screens.setPointerLocation({500, 400});
    manager->start(false);
    makeView();
  }
  void TearDown() override {
    view.reset();
    Localizer::useDesktopWording(nullptr);
    Localizer::setShared(nullptr);
  }
  void makeView() {
    view.reset();
    view = std::make_unique<TilingSettingsView>(
        desktop.platform(), manager, store->binding(std::string(prefs::tilingEnabled.name), true),
        store);
    view->resize(620, 1900);
    view->show();
    QApplication::processEvents();
  }
  void press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  std::string shortcutTitle(int zone) const {
    return view->zoneRows().at(static_cast<std::size_t>(zone - 1)).shortcut->text().toStdString();
  }

  sim::SimDesktop desktop;
  Localizer* localizer = nullptr;
  std::shared_ptr<TilingManager> manager =
      TilingManager::create(desktop.platform(), std::make_unique<TemplateStore>());
  std::shared_ptr<DefaultsStore> store =
      DefaultsStore::create(desktop.standardDefaults, desktop.notifications);
  std::unique_ptr<TilingSettingsView> view;
};

TEST_F(TilingSettingsViewTest, IsDrawnInEnglishAndGerman) {
  for (const char* code : {"en", "de"}) {
    localizer->setPreference(code);
    makeView();
    EXPECT_EQ(view->otherShortcutsLabel()->text().toStdString(),
              L("⌃⌥ arrows: move to the next zone · ⌃⌥⇧ arrows: extend into the next zone · ⌃⌥A: "
                "arrange all windows · ⌃⌥T: next layout"));
    saveScreenshot(*view, std::string("tiling-pane-") + code);
  }
  // Keys in the desktop's notation, and no words of another platform.
  localizer->setPreference("en");
  makeView();
  EXPECT_NE(view->otherShortcutsLabel()->text().indexOf("Ctrl+Alt+Shift arrows"), -1);
  EXPECT_EQ(view->editButton()->text(), "Edit current layout (Ctrl+Alt+E)");
  EXPECT_EQ(view->dragModifierPicker()->itemText(1), "Alt");
  for (QLabel* label : view->findChildren<QLabel*>()) {
    EXPECT_EQ(label->text().indexOf("Mac"), -1) << label->text().toStdString();
  }
  EXPECT_EQ(view->zoneRows()[0].warning->toolTip().indexOf("macOS"), -1);
}

TEST_F(TilingSettingsViewTest, ZoneRowsShowTheLayoutsZonesAndGrowWithTheLargestLayout) {
  ASSERT_EQ(view->zoneRows().size(), 9u);
  const int shown = view->model().previewTemplate().root.zoneCount();
  ASSERT_LT(shown, 9);
  for (const auto& row : view->zoneRows()) {
    EXPECT_EQ(row.badge->dimmed(), row.badge->number() > shown) << row.badge->number();
  }
  EXPECT_EQ(shortcutTitle(1), "Ctrl+Alt+1");
  EXPECT_EQ(view->preview()->zoneRects().size(), static_cast<std::size_t>(shown));
  EXPECT_EQ(view->savedLayoutsLabel()->text(), "5");

  manager->store().upsert(columns(12, "Twelve"));
  view->model().reload();
  EXPECT_EQ(view->zoneRows().size(), 12u);
  EXPECT_EQ(view->savedLayoutsLabel()->text(), "6");
  view->layoutPicker()->setCurrentIndex(5);
  Q_EMIT view->layoutPicker()->activated(5);
  EXPECT_EQ(view->preview()->layoutTemplate().name, "Twelve");
  EXPECT_FALSE(view->zoneRows()[11].badge->dimmed());
  saveScreenshot(*view, "tiling-pane-twelve-zones-en");
}

TEST_F(TilingSettingsViewTest, RecordingReadsTheKeysPressedAndExplainsRefusals) {
  auto row = [this](int zone) { return view->zoneRows().at(static_cast<std::size_t>(zone - 1)); };
  row(3).shortcut->click();
  EXPECT_EQ(shortcutTitle(3), "Press keys…");
  EXPECT_TRUE(manager->hotKeysSuspended());

  press(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(view->recordMessageRow()->isHidden());
  EXPECT_EQ(view->recordMessageLabel()->text().toStdString(),
            "Ctrl+Alt+T is already used by Window Layout. Choose another one.");
  press(Qt::Key_K, Qt::NoModifier);
  EXPECT_EQ(view->recordMessageLabel()->text().toStdString(),
            "Use at least one of Super, Alt or Ctrl. Only F keys work on their own.");
  saveScreenshot(*view, "tiling-pane-recording-en");

  press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);  // zone 1's keys
  EXPECT_EQ(shortcutTitle(3), "Ctrl+Alt+1");
  EXPECT_EQ(shortcutTitle(1), "None");
  EXPECT_FALSE(row(1).remove->isEnabled());
  EXPECT_TRUE(view->recordMessageRow()->isHidden());
  EXPECT_FALSE(manager->hotKeysSuspended());

  // Escape, or the same button again, ends a recording without change.
  row(2).shortcut->click();
  press(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(shortcutTitle(2), "Ctrl+Alt+2");
  row(2).shortcut->click();
  row(2).shortcut->click();
  EXPECT_FALSE(view->model().recordingZone());
  EXPECT_EQ(shortcutTitle(2), "Ctrl+Alt+2");

  // F5 alone is fine; leaving the pane ends a recording.
  row(4).shortcut->click();
  press(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(shortcutTitle(4), "F5");
  row(5).shortcut->click();
  view->hide();
  EXPECT_FALSE(manager->hotKeysSuspended());
  EXPECT_EQ(manager->store().settings().zoneShortcut(5)->display, "⌃⌥5");

  view->show();
  view->restoreButton()->click();
  EXPECT_EQ(shortcutTitle(1), "Ctrl+Alt+1");
  EXPECT_EQ(shortcutTitle(4), "Ctrl+Alt+4");
}

TEST_F(TilingSettingsViewTest, AnotherFeaturesShortcutIsRefusedButZonesMayTradeKeys) {
  // The Pointer Locator's Ctrl+Alt+P, held back like every own hot key while recording.
  constexpr std::uint32_t pKey = 35;
  auto ownHotKeys = std::make_shared<OwnHotKeys>();
  ownHotKeys->add([this](bool suspended) { manager->setHotKeysSuspended(suspended); }, "tiling");
  std::optional<HotKeyRef> pointerKey;
  const auto registerPointerKey = [&] {
    pointerKey = desktop.platform()
                     .hotKeys->registerHotKey(pKey, ctrlAltBits, {fourCharCode("PNTR"), 0})
                     .ref;
  };
  registerPointerKey();
  ownHotKeys->add(
      [&](bool suspended) {
        if (!suspended) return registerPointerKey();
        if (pointerKey) desktop.platform().hotKeys->unregisterHotKey(*pointerKey);
        pointerKey.reset();
      },
      "pointer");
  view = std::make_unique<TilingSettingsView>(
      desktop.platform(), manager, store->binding(std::string(prefs::tilingEnabled.name), true),
      store, KeyEventTranslator(), ownHotKeys);
  view->show();
  QApplication::processEvents();

  view->zoneRows().at(2).shortcut->click();
  press(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(view->recordMessageLabel()->text().toStdString(),
            "Tavorin already uses this shortcut for something else. Pick a different one.");
  EXPECT_FALSE(pointerKey) << "the other feature's key is held back again after the probe";
  press(Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(shortcutTitle(3), "Ctrl+Alt+1");
  EXPECT_TRUE(pointerKey) << "recording ended: every own hot key is back";
}

TEST_F(TilingSettingsViewTest, ARefusedZoneHotKeyIsMarkedWhileTheFeatureIsOn) {
  desktop.hotKeys.takeByOtherApplication(19, ctrlAltBits);
  manager->registerHotKeys();
  view->hide();
  view->show();  // reads the store and the failures again
  QApplication::processEvents();
  EXPECT_FALSE(view->zoneRows()[1].warning->isHidden());
  EXPECT_TRUE(view->zoneRows()[0].warning->isHidden());
  EXPECT_EQ(view->zoneRows()[1].warning->toolTip().toStdString(), zoneShortcutFailureMessage());

  view->enabledSwitch()->click();
  QApplication::processEvents();
  EXPECT_TRUE(view->zoneRows()[1].warning->isHidden());
}

TEST_F(TilingSettingsViewTest, TheSwitchAndTheSnapAssistantOptionsEnableWhatDependsOnThem) {
  manager->setLayoutEditorFactory([](LayoutEditorRequest) { return nullptr; });
  manager->setBackupDialogs(
      std::make_shared<InteractiveBackupTransfer>(desktop.runLoop, manager, BackupFilePanels{}));
  makeView();
  EXPECT_TRUE(view->editButton()->isEnabled());
  EXPECT_TRUE(view->exportButton()->isEnabled());
  // A file panel gets the keyboard back from a recording.
  view->zoneRows()[0].shortcut->click();
  view->exportButton()->click();
  EXPECT_FALSE(view->zoneRows()[0].shortcut->isRecording());
  EXPECT_FALSE(manager->hotKeysSuspended());

  view->enabledSwitch()->click();
  QApplication::processEvents();
  EXPECT_FALSE(store->binding(std::string(prefs::tilingEnabled.name), true).get());
  EXPECT_FALSE(view->editButton()->isEnabled());
  EXPECT_FALSE(view->drawButton()->isEnabled());
  EXPECT_FALSE(view->zonesSection()->isEnabled());
  EXPECT_FALSE(view->snappingSection()->isEnabled());
  EXPECT_TRUE(view->exportButton()->isEnabled());
  EXPECT_TRUE(view->importButton()->isEnabled());
  saveScreenshot(*view, "tiling-pane-off-en");

  // Switched on again elsewhere (the tray menu): the pane follows.
  store->binding(std::string(prefs::tilingEnabled.name), true).set(true);
  QApplication::processEvents();
  EXPECT_TRUE(view->snappingSection()->isEnabled());
  EXPECT_TRUE(view->enabledSwitch()->isChecked());

  QSlider* slider = view->triggerDistanceSlider();
  EXPECT_EQ(view->triggerDistanceLabel()->text(), "60 px");
  EXPECT_TRUE(slider->isEnabledTo(view.get()));
  view->openImmediatelySwitch()->click();
  EXPECT_FALSE(slider->isEnabledTo(view.get()));
  view->openImmediatelySwitch()->click();
  view->snapAssistantSwitch()->click();
  EXPECT_FALSE(slider->isEnabledTo(view.get()));
  EXPECT_FALSE(view->openImmediatelySwitch()->isEnabled());
  view->snapAssistantSwitch()->click();

  // Steps of 10 between 10 and 400, saved on every change.
  for (auto [step, distance] : {std::pair{13, 130}, {0, 10}, {99, 400}}) {
    slider->setValue(step);
    EXPECT_EQ(manager->store().settings().snapAssistantTriggerDistance, distance);
    EXPECT_EQ(view->triggerDistanceLabel()->text().toStdString(), std::to_string(distance) + " px");
  }

  // Hand-edited values out of every range are shown as they are, and stay stored.
  manager->store().updateSettings([](TilingSettings& s) {
    s.snapAssistantTriggerDistance = 1e300;
    s.gap = 7.5;
  });
  view->model().reload();
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(view->gapPicker()->currentIndex(), -1);
  EXPECT_EQ(manager->store().settings().snapAssistantTriggerDistance, 1e300);

  view->restoreSizeSwitch()->click();
  EXPECT_FALSE(manager->store().settings().restoreSizeOnUnsnap);
  view->gapPicker()->setCurrentIndex(5);
  Q_EMIT view->gapPicker()->activated(5);
  EXPECT_EQ(manager->store().settings().gap, 24);
  Q_EMIT view->spanModifierPicker()->activated(3);
  EXPECT_EQ(manager->store().settings().spanModifier, DragModifier::command);
  EXPECT_EQ(view->spanModifierPicker()->currentText(), "Super");
}

}  // namespace
}  // namespace tavorin::ui
