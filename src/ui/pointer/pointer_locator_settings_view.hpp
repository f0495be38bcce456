#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/defaults_store.hpp"
#include "pointer/core/pointer_settings_store.hpp"
#include "pointer/kit/pointer_locator.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/key_event_translation.hpp"
#include "ui/settings/settings_panes.hpp"
#include "ui/settings/shortcut_recorder.hpp"

namespace tavorin::ui {

// The Pointer Locator pane: the feature's switch; how the highlight is asked for (a tap of a
// modifier key, or a shortcut the user records here); how it looks; and a button to try it. It
// edits the preferences through a `PointerSettingsStore` and asks the locator only whether the
// shortcut could be registered, and for a test highlight. While a shortcut is recorded the
// program's own hot keys (`ownHotKeys`) are held back; a combination another program holds is
// refused.
class PointerLocatorSettingsView final : public FormPage {
 public:
  static constexpr Seconds trustRefreshInterval = 1.5;

  PointerLocatorSettingsView(Platform& platform, std::shared_ptr<PointerLocator> locator,
                             Binding<bool> enabled, std::function<void()> openPermissions,
                             std::shared_ptr<OwnHotKeys> ownHotKeys = nullptr,
                             KeyEventTranslator translator = KeyEventTranslator(),
                             QWidget* parent = nullptr);
  ~PointerLocatorSettingsView() override;

  PointerSettingsStore& store() const { return *store_; }
  bool isRecording() const { return shortcutButton_->isRecording(); }
  const std::optional<std::string>& recordError() const {
    return shortcutButton_->recording().error();
  }
  bool trusted() const { return trusted_; }

  // The shortcut button's action: stops recording while recording, else starts.
  void toggleRecording();
  // A key pressed while recording. Escape stops; a valid combination is stored; one without a
  // modifier, or one another program holds, shows why and recording goes on.
  void recordKeyDown(const KeyEvent& event) { shortcutButton_->recordKeyDown(event); }
  // What choosing `color` in the colour panel does: six upper-case hex digits, no opacity.
  void pickColor(const QColor& color);

  ToggleSwitch* enabledSwitch() const { return enabledSwitch_; }
  QComboBox* triggerPicker() const { return trigger_; }
  QWidget* shortcutRow() const { return shortcutRow_; }
  ShortcutRecorder* shortcutButton() const { return shortcutButton_; }
  QWidget* recordErrorNote() const { return recordErrorNote_; }
  QLabel* recordErrorLabel() const { return recordErrorLabel_; }
  QLabel* hintLabel() const { return hint_; }
  QWidget* takenWarning() const { return takenWarning_; }
  QWidget* modifierRow() const { return modifierRow_; }
  QComboBox* modifierPicker() const { return modifier_; }
  QWidget* speedRow() const { return speedRow_; }
  SegmentedControl* speedPicker() const { return speed_; }
  QWidget* tapNote() const { return tapNote_; }
  QWidget* permissionWarning() const { return permissionWarning_; }
  QPushButton* permissionsButton() const { return permissionsButton_; }
  SegmentedControl* stylePicker() const { return style_; }
  QPushButton* colorButton() const { return color_; }
  QSlider* sizeSlider() const { return size_; }
  QLabel* sizeLabel() const { return sizeLabel_; }
  QSlider* durationSlider() const { return duration_; }
  QLabel* durationLabel() const { return durationLabel_; }
  QPushButton* tryButton() const { return try_; }
  QPushButton* restoreButton() const { return restore_; }

 private:
  void buildSwitchSection();
  void buildTriggerSection();
  void buildAppearanceSection();
  RecordVerdict record(const KeyEvent& event);
  void refresh();
  void scheduleRefresh();
  void readTrust();

  Platform& platform_;
  std::shared_ptr<PointerLocator> locator_;
  Binding<bool> enabled_;
  std::function<void()> openPermissions_;
  std::shared_ptr<OwnHotKeys> ownHotKeys_;
  KeyEventTranslator translator_;
  std::shared_ptr<PointerSettingsStore> store_;
  bool trusted_ = true;
  Timer trustTimer_;
  bool refreshPending_ = false;
  Subscription storeObserver_;
  Subscription registeredObserver_;
  Subscription preferencesObserver_;

  ToggleSwitch* enabledSwitch_ = nullptr;
  QComboBox* trigger_ = nullptr;
  QWidget* shortcutRow_ = nullptr;
  ShortcutRecorder* shortcutButton_ = nullptr;
  QWidget* recordErrorNote_ = nullptr;
  QLabel* recordErrorLabel_ = nullptr;
  QLabel* hint_ = nullptr;
  QWidget* takenWarning_ = nullptr;
  QWidget* modifierRow_ = nullptr;
  QComboBox* modifier_ = nullptr;
  QWidget* speedRow_ = nullptr;
  SegmentedControl* speed_ = nullptr;
  QWidget* tapNote_ = nullptr;
  QWidget* permissionWarning_ = nullptr;
  QPushButton* permissionsButton_ = nullptr;
  SegmentedControl* style_ = nullptr;
  QPushButton* color_ = nullptr;
  QSlider* size_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
  QSlider* duration_ = nullptr;
  QLabel* durationLabel_ = nullptr;
  QPushButton* try_ = nullptr;
  QPushButton* restore_ = nullptr;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// The Pointer Locator's pane for the settings window, handed the feature's switch and the way to
// the Permissions pane when it is shown.
FeaturePaneEntry pointerLocatorPane(std::shared_ptr<PointerLocator> locator,
                                    std::shared_ptr<OwnHotKeys> ownHotKeys,
                                    KeyEventTranslator translator = KeyEventTranslator());

}  // namespace tavorin::ui
