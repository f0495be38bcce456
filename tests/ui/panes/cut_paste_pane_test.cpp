#include "cutpaste/kit/cut_paste_controller.hpp"
#include "pane_fixture.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/cutpaste/cut_paste_settings_view.hpp"

namespace tavorin::ui::testing {
namespace {

constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyC = 8;
constexpr std::uint16_t keyEscape = 53;
constexpr std::uint64_t command = eventFlags::command;
using Target = CutPasteSettingsView::Target;

class CutPastePaneTest : public PaneFixture {
 protected:
  void TearDown() override {
    PaneFixture::TearDown();
    KeyboardLayout::setShared(nullptr);
  }
  CutPasteSettingsView* openWith(std::shared_ptr<CutPasteController> controller) {
    open(cutPastePane(std::move(controller), own));
    return content<CutPasteSettingsView>();
  }
  std::shared_ptr<OwnHotKeys> own = std::make_shared<OwnHotKeys>();
};

TEST_F(CutPastePaneTest, RecordingShowsRefusalsAndWarningsAndRestoreBringsTheDefaultsBack) {
  auto controller = CutPasteController::create(desktop.platform());
  auto* view = openWith(controller);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->recorder(Target::cut)->text().toStdString(), "Super+X");
  EXPECT_FALSE(view->restoreButton()->isEnabled()) << "the built-in pair is in force";
  EXPECT_EQ(view->hintLabel()->text().toStdString(), "Click a shortcut to change it.");

  view->recorder(Target::cut)->click();
  EXPECT_TRUE(own->isSuspended());
  // Starting the other recorder ends the first.
  view->recorder(Target::paste)->click();
  EXPECT_EQ(view->recording(), Target::paste);
  EXPECT_EQ(view->hintLabel()->text().toStdString(),
            "Press the new key combination. Esc to cancel.");
  view->recorder(Target::paste)->recordKeyDown(keyDown(keyA, 0, "a"));
  EXPECT_EQ(view->recording(), Target::paste);
  EXPECT_TRUE(view->errorNote()->isVisibleTo(view));
  EXPECT_EQ(view->errorLabel()->text().toStdString(),
            "Move here: Needs at least one modifier key (Super, Alt, Ctrl or Shift); only F keys "
            "work on their own.");
  view->recorder(Target::paste)->recordKeyDown(keyDown(keyEscape));
  EXPECT_FALSE(view->recording());
  EXPECT_FALSE(own->isSuspended());
  EXPECT_EQ(controller->pasteShortcut(), CutPasteShortcut::defaultPaste());

  view->recorder(Target::cut)->click();
  EXPECT_FALSE(view->errorNote()->isVisibleTo(view)) << "a new recording starts clean";
  view->recorder(Target::cut)->recordKeyDown(keyDown(keyC, command, "c"));
  settle();
  EXPECT_FALSE(view->recording());
  EXPECT_EQ(view->recorder(Target::cut)->text().toStdString(), "Super+C");
  EXPECT_TRUE(view->warningNote()->isVisibleTo(view));
  EXPECT_NE(view->warningLabel()->text().toStdString().find("Super+C (Copy)"), std::string::npos)
      << view->warningLabel()->text().toStdString();
  EXPECT_TRUE(view->restoreButton()->isEnabled());

  view->restoreButton()->click();
  settle();
  EXPECT_EQ(controller->cutShortcut(), CutPasteShortcut::defaultCut());
  EXPECT_FALSE(view->warningNote()->isVisibleTo(view));
  EXPECT_FALSE(view->restoreButton()->isEnabled());
}

TEST_F(CutPastePaneTest, OptionSwitchesReachTheController) {
  auto controller = CutPasteController::create(desktop.platform());
  auto* view = openWith(controller);
  view->soundsSwitch()->click();
  view->escapeSwitch()->click();
  EXPECT_FALSE(controller->playsSounds());
  EXPECT_FALSE(controller->escapeCancelsCut());
  EXPECT_TRUE(controller->dimsCutItems());
  view->enabledSwitch()->click();
  EXPECT_EQ(desktop.standardDefaults.getBool(prefs::cutPasteEnabled.name), false);
}

TEST_F(CutPastePaneTest, WithoutAFileManagerToDriveThePaneSaysSoAndOffersNothingToChange) {
  storeShortcut(desktop.standardDefaults, prefs::cutShortcut,
                CutPasteShortcut{keyC, std::nullopt, eventFlags::control | command, "⌃⌘C"});
  desktop.standardDefaults.setBool(prefs::playsSounds.name, false);
  auto* view = openWith(nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isAvailable());
  EXPECT_TRUE(view->unavailableNote()->isVisibleTo(view));
  for (QWidget* control : std::initializer_list<QWidget*>{
           view->enabledSwitch(), view->dimSwitch(), view->soundsSwitch(), view->escapeSwitch(),
           view->recorder(Target::cut), view->recorder(Target::paste), view->restoreButton()}) {
    EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
  }
  EXPECT_EQ(view->recorder(Target::cut)->text().toStdString(), "Ctrl+Super+C") << "what is stored";
  EXPECT_FALSE(view->soundsSwitch()->isChecked());
  EXPECT_TRUE(view->dimSwitch()->isChecked());
}

TEST_F(CutPastePaneTest, DrawnInEnglishAndGerman) {
  auto controller = CutPasteController::create(desktop.platform());
  for (const char* code : {"en", "de"}) {
    localizer->setPreference(code);
    auto* view = openWith(controller);
    view->recorder(Target::cut)->click();
    view->recorder(Target::cut)->recordKeyDown(keyDown(keyC, command, "c"));
    saveScreenshot(std::string("cutpaste-warning-") + code);
    view->recorder(Target::paste)->click();
    view->recorder(Target::paste)->recordKeyDown(keyDown(keyC, command, "c"));
    saveScreenshot(std::string("cutpaste-recording-refused-") + code);
    view->recorder(Target::paste)->stopRecording();
    view->restoreButton()->click();
    openWith(nullptr);
    saveScreenshot(std::string("cutpaste-unavailable-") + code);
  }
}

}  // namespace
}  // namespace tavorin::ui::testing
