#include <QKeyEvent>

#include "pane_fixture.hpp"
#include "pointer/kit/pointer_locator.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/pointer/pointer_locator_settings_view.hpp"

namespace tavorin::ui::testing {
namespace {

constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyK = 40;
constexpr std::uint16_t keyL = 37;
constexpr std::uint16_t keyF6 = 97;
constexpr std::uint16_t keyEscape = 53;
constexpr std::uint64_t control = eventFlags::control;
constexpr std::uint64_t option = eventFlags::option;
constexpr std::uint64_t command = eventFlags::command;

// The pane over a running locator whose trigger is the shortcut (⌃⌥P, registered).
class PointerPaneTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    desktop.standardDefaults.setString(prefs::pointerTrigger.name, "shortcut");
    locator = PointerLocator::create(desktop.platform());
    locator->start(false);
    own->add([weak = std::weak_ptr<PointerLocator>(locator)](bool suspended) {
      if (auto shared = weak.lock()) shared->setHotKeySuspended(suspended);
    });
    open(pointerLocatorPane(locator, own));
    view = content<PointerLocatorSettingsView>();
    ASSERT_NE(view, nullptr);
  }
  std::string storedShortcut() {
    return PointerShortcut::fromStorage(view->store().shortcutStorage())
        .value_or(PointerShortcut{})
        .displayString;
  }

  std::shared_ptr<PointerLocator> locator;
  std::shared_ptr<OwnHotKeys> own = std::make_shared<OwnHotKeys>();
  PointerLocatorSettingsView* view = nullptr;
};

TEST_F(PointerPaneTest, RecordingRefusesWhatCannotWorkAndStoresTheRest) {
  ASSERT_EQ(view->shortcutButton()->text().toStdString(), "Ctrl+Alt+P");
  desktop.hotKeys.takeByOtherApplication(keyK, hotKeyModifiers::command);
  view->shortcutButton()->click();
  ASSERT_TRUE(view->isRecording());
  EXPECT_TRUE(locator->hotKeySuspended()) << "pressing ⌃⌥P now must not show the highlight";
  EXPECT_EQ(view->shortcutButton()->text().toStdString(), "Press keys…");

  struct Refused {
    KeyEvent event;
    std::string message;
  };
  for (const auto& [event, message] :
       {Refused{keyDown(keyA, 0, "a"),
                "Needs at least one modifier key (Super, Alt or Ctrl); "
                "only F keys work on their own."},
        Refused{keyDown(keyA, eventFlags::shift, "a"),
                "Needs at least one modifier key (Super, Alt or Ctrl); only F keys work on their "
                "own."},
        Refused{keyDown(keyK, command, "k"),
                "This shortcut is used by another program or by the desktop. Pick a different "
                "one."}}) {
    view->recordKeyDown(event);
    settle();
    EXPECT_TRUE(view->isRecording()) << message;
    EXPECT_EQ(view->recordError(), message);
    EXPECT_EQ(view->recordErrorLabel()->text().toStdString(), message);
    EXPECT_TRUE(view->recordErrorNote()->isVisibleTo(view));
  }
  EXPECT_EQ(storedShortcut(), "⌃⌥P");

  // Read from a real key press of the program, through the key capture.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, "l");
  QApplication::sendEvent(view->shortcutButton(), &press);
  settle();
  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(storedShortcut(), "⌃⌥L");
  EXPECT_EQ(view->shortcutButton()->text().toStdString(), "Ctrl+Alt+L");
  EXPECT_FALSE(view->recordErrorNote()->isVisibleTo(view));
  EXPECT_FALSE(locator->hotKeySuspended());
  EXPECT_EQ(locator->hotKey().registered()->displayString, "⌃⌥L") << "registered at once";
  EXPECT_TRUE(desktop.hotKeys.press(keyL, hotKeyModifiers::control | hotKeyModifiers::option));
}

TEST_F(PointerPaneTest, AnotherFeaturesKeyIsRefusedAndTheOwnShortcutCanBeRecordedAgain) {
  // Another feature of the program with ⌘K while its keys are not held back.
  HotKeyRef other = 0;
  own->add([this, &other](bool suspended) {
    if (suspended) {
      desktop.hotKeys.unregisterHotKey(std::exchange(other, 0));
    } else if (other == 0) {
      other = desktop.hotKeys.registerHotKey(keyK, hotKeyModifiers::command, {1, 1}).ref;
    }
  });
  own->hold();
  own->release();
  ASSERT_NE(other, 0U);
  view->toggleRecording();
  view->recordKeyDown(keyDown(keyK, command, "k"));
  EXPECT_TRUE(view->isRecording());
  EXPECT_EQ(view->recordError(),
            "Tavorin already uses this shortcut for something else. Pick a different one.");
  EXPECT_EQ(other, 0U) << "held back while recording";
  view->recordKeyDown(keyDown(35, control | option, "p"));
  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(storedShortcut(), "⌃⌥P");
  EXPECT_NE(other, 0U);
}

TEST_F(PointerPaneTest, EscapeKeepsTheShortcutAndAnFKeyWorksAlone) {
  view->toggleRecording();
  view->recordKeyDown(keyDown(keyEscape, control));
  EXPECT_FALSE(view->isRecording()) << "any Escape ends recording here";
  EXPECT_EQ(storedShortcut(), "⌃⌥P");
  EXPECT_FALSE(locator->hotKeySuspended());
  EXPECT_TRUE(desktop.hotKeys.press(35, hotKeyModifiers::control | hotKeyModifiers::option))
      << "the old hot key works again";

  view->toggleRecording();
  view->recordKeyDown(keyDown(keyF6));
  EXPECT_FALSE(view->isRecording());
  EXPECT_EQ(storedShortcut(), "F6");
}

TEST_F(PointerPaneTest, HidingOrClosingThePaneWhileRecordingGivesKeyboardAndHotKeyBack) {
  view->toggleRecording();
  ASSERT_TRUE(own->isSuspended());
  // A window closed by its title bar is only hidden: a recorder left recording would keep the
  // keyboard of the whole desktop.
  controller->window()->hide();
  settle();
  EXPECT_FALSE(view->isRecording());
  EXPECT_FALSE(own->isSuspended());

  show("pointer");
  view = content<PointerLocatorSettingsView>();
  view->toggleRecording();
  ASSERT_TRUE(own->isSuspended());
  controller.reset();
  settle();
  EXPECT_FALSE(own->isSuspended());
  EXPECT_FALSE(locator->hotKeySuspended());
}

TEST_F(PointerPaneTest, TriggerShowsItsRowsAndRestoreDefaultsResetsOnlyTheLook) {
  struct Case {
    const char* trigger;
    bool shortcut, modifier, speed;
  };
  for (const Case& c : {Case{"shortcut", true, false, false}, Case{"singleTap", false, true, false},
                        Case{"doubleTap", false, true, true}}) {
    view->triggerPicker()->activated(view->triggerPicker()->findData(c.trigger));
    settle();
    EXPECT_EQ(desktop.standardDefaults.getString(prefs::pointerTrigger.name), c.trigger);
    EXPECT_EQ(view->shortcutRow()->isVisibleTo(view), c.shortcut) << c.trigger;
    EXPECT_EQ(view->modifierRow()->isVisibleTo(view), c.modifier) << c.trigger;
    EXPECT_EQ(view->speedRow()->isVisibleTo(view), c.speed) << c.trigger;
  }

  view->pickColor(QColor(255, 0, 0));
  EXPECT_EQ(desktop.standardDefaults.getString(prefs::pointerColor.name), "#FF0000");
  view->sizeSlider()->setValue(view->sizeSlider()->maximum());
  view->stylePicker()->activate(2);
  EXPECT_EQ(desktop.standardDefaults.getDouble(prefs::pointerSize.name), 250);
  view->speedPicker()->activate(0);
  view->restoreButton()->click();
  settle();
  EXPECT_EQ(view->store().colorHex(), "#FF9F0A");
  EXPECT_EQ(view->store().size(), 90);
  EXPECT_EQ(view->store().style(), "shrink");
  EXPECT_EQ(view->store().trigger(), "doubleTap") << "how the highlight is asked for stays";
  EXPECT_EQ(view->store().speed(), "fast");
  EXPECT_EQ(view->sizeLabel()->text().toStdString(), "90 pt");
}

TEST_F(PointerPaneTest, DrawnInEnglishAndGerman) {
  for (const char* code : {"en", "de"}) {
    localizer->setPreference(code);
    show("pointer");
    view = content<PointerLocatorSettingsView>();
    saveScreenshot(std::string("pointer-shortcut-") + code);
    view->toggleRecording();
    view->recordKeyDown(keyDown(keyA, 0, "a"));
    saveScreenshot(std::string("pointer-recording-refused-") + code);
    view->toggleRecording();
    view->triggerPicker()->setCurrentIndex(0);
    view->store().setTrigger("doubleTap");
    desktop.permissions.accessibilityTrusted = false;
    desktop.advance(PointerLocatorSettingsView::trustRefreshInterval);
    saveScreenshot(std::string("pointer-double-tap-") + code);
    EXPECT_TRUE(view->permissionWarning()->isVisibleTo(view));
    // The keys by the names of this desktop.
    EXPECT_EQ(view->modifierPicker()->itemText(0).toStdString(), "Ctrl");
    desktop.permissions.grantAll();
    view->store().setTrigger("shortcut");
  }
}

}  // namespace
}  // namespace tavorin::ui::testing
