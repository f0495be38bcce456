#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/defaults_store.hpp"
#include "tiling/kit/tiling_settings_model.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/key_event_translation.hpp"
#include "ui/settings/settings_panes.hpp"
#include "ui/settings/shortcut_recorder.hpp"
#include "ui/tiling/zone_numbers_preview.hpp"

namespace tavorin::ui {

// The Window Layout pane: the feature's switch, the saved layouts with the editor's buttons, a
// miniature of a layout with one recordable shortcut per zone number, the snapping options, the
// backup export and import, and the fixed shortcuts. It shows and edits a
// `TilingSettingsModel`; every change is saved at once.
class TilingSettingsView final : public FormPage {
 public:
  // One zone number's row.
  struct ZoneRow {
    QWidget* row = nullptr;
    ZoneBadge* badge = nullptr;
    QLabel* title = nullptr;
    // The zone's hot key was refused by the system.
    QLabel* warning = nullptr;
    ShortcutRecorder* shortcut = nullptr;
    QToolButton* remove = nullptr;
  };

  // `standardStore` tells when the feature switch changes elsewhere (the tray menu);
  // `ownHotKeys` are every feature's hot keys, held back while a zone shortcut is recorded.
  TilingSettingsView(Platform& platform, std::shared_ptr<TilingManager> manager,
                     Binding<bool> enabled, std::shared_ptr<DefaultsStore> standardStore,
                     KeyEventTranslator translator = KeyEventTranslator(),
                     std::shared_ptr<OwnHotKeys> ownHotKeys = nullptr, QWidget* parent = nullptr);
  ~TilingSettingsView() override;

  TilingSettingsModel& model() const { return *model_; }
  ToggleSwitch* enabledSwitch() const { return enabledSwitch_; }
  QLabel* savedLayoutsLabel() const { return savedLayouts_; }
  QPushButton* editButton() const { return editButton_; }
  QPushButton* drawButton() const { return drawButton_; }
  FormSection* zonesSection() const { return zonesSection_; }
  QComboBox* layoutPicker() const { return layoutPicker_; }
  ZoneNumbersPreview* preview() const { return preview_; }
  // The rows shown (hidden ones left out).
  std::vector<ZoneRow> zoneRows() const;
  QWidget* recordMessageRow() const { return recordMessageRow_; }
  QLabel* recordMessageLabel() const { return recordMessage_; }
  QPushButton* restoreButton() const { return restoreButton_; }
  FormSection* snappingSection() const { return snappingSection_; }
  ToggleSwitch* dragSnapSwitch() const { return dragSnap_; }
  QComboBox* dragModifierPicker() const { return dragModifier_; }
  QComboBox* spanModifierPicker() const { return spanModifier_; }
  ToggleSwitch* snapAssistantSwitch() const { return snapAssistant_; }
  ToggleSwitch* openImmediatelySwitch() const { return openImmediately_; }
  QSlider* triggerDistanceSlider() const { return triggerDistance_; }
  QLabel* triggerDistanceLabel() const { return triggerDistanceLabel_; }
  ToggleSwitch* edgeTilingSwitch() const { return edgeTiling_; }
  ToggleSwitch* restoreSizeSwitch() const { return restoreSize_; }
  ToggleSwitch* smartResizeSwitch() const { return smartResize_; }
  ToggleSwitch* windowSuggestionsSwitch() const { return windowSuggestions_; }
  QComboBox* gapPicker() const { return gap_; }
  QPushButton* exportButton() const { return exportButton_; }
  QPushButton* importButton() const { return importButton_; }
  QLabel* otherShortcutsLabel() const { return otherShortcuts_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildLayoutsSection();
  void buildZonesSection();
  void buildSnappingSection();
  void buildBackupSection();
  ZoneRow makeZoneRow(int zone);
  ToggleSwitch* addSwitch(FormSection* section, const std::string& title,
                          bool TilingSettings::*field);
  QComboBox* addModifierPicker(FormSection* section, const std::string& title,
                               DragModifier TilingSettings::*field);
  void stopRecorders();
  void scheduleRefresh();
  void refresh();
  void refreshZones(bool on);

  Platform& platform_;
  Binding<bool> enabled_;
  std::shared_ptr<DefaultsStore> standardStore_;
  KeyEventTranslator translator_;
  std::shared_ptr<OwnHotKeys> ownHotKeys_;
  std::unique_ptr<TilingSettingsModel> model_;
  bool refreshPending_ = false;
  Subscription modelObserver_;
  Subscription storeObserver_;

  ToggleSwitch* enabledSwitch_ = nullptr;
  QLabel* savedLayouts_ = nullptr;
  QPushButton* editButton_ = nullptr;
  QPushButton* drawButton_ = nullptr;
  FormSection* zonesSection_ = nullptr;
  QComboBox* layoutPicker_ = nullptr;
  ZoneNumbersPreview* preview_ = nullptr;
  QWidget* zoneList_ = nullptr;
  std::vector<ZoneRow> zoneRows_;
  QWidget* recordMessageRow_ = nullptr;
  QLabel* recordMessage_ = nullptr;
  QPushButton* restoreButton_ = nullptr;
  FormSection* snappingSection_ = nullptr;
  ToggleSwitch* dragSnap_ = nullptr;
  QComboBox* dragModifier_ = nullptr;
  QComboBox* spanModifier_ = nullptr;
  ToggleSwitch* snapAssistant_ = nullptr;
  ToggleSwitch* openImmediately_ = nullptr;
  QSlider* triggerDistance_ = nullptr;
  QLabel* triggerDistanceLabel_ = nullptr;
  QWidget* triggerDistanceRow_ = nullptr;
  ToggleSwitch* edgeTiling_ = nullptr;
  ToggleSwitch* restoreSize_ = nullptr;
  ToggleSwitch* smartResize_ = nullptr;
  ToggleSwitch* windowSuggestions_ = nullptr;
  QComboBox* gap_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QPushButton* importButton_ = nullptr;
  QLabel* otherShortcuts_ = nullptr;
  std::vector<std::pair<ToggleSwitch*, bool TilingSettings::*>> switches_;
  std::vector<std::pair<QComboBox*, DragModifier TilingSettings::*>> modifierPickers_;
};

// The Window Layout pane for the settings window, handed the feature's switch when it is shown.
FeaturePaneEntry tilingSettingsPane(std::shared_ptr<TilingManager> manager,
                                    KeyEventTranslator translator = KeyEventTranslator(),
                                    std::shared_ptr<OwnHotKeys> ownHotKeys = nullptr);

}  // namespace tavorin::ui
