#include "ui/tiling/tiling_settings_view.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/shortcut_recording.hpp"
#include "localization/key_notation.hpp"
#include "localization/localizer.hpp"
#include "preferences/preference_keys.hpp"
#include "tiling/kit/key_combos.hpp"
#include "tiling/kit/tiling_manager.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

constexpr int triggerSteps = 40;  // 10 to 400 px in steps of 10

// The zone rows as one row of the group, with the group's hairlines between them, so that rows
// can be added when a larger layout appears.
class ZoneRowList final : public QWidget {
 public:
  ZoneRowList() {
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
  }
  void addRow(QWidget* row) { rows_->addWidget(row); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(style::separator(palette()), 1));
    bool first = true;
    for (int index = 0; index < rows_->count(); ++index) {
      QWidget* row = rows_->itemAt(index)->widget();
      if (row == nullptr || row->isHidden()) continue;
      if (!first) {
        const int y = row->geometry().top();
        painter.drawLine(style::rowHorizontalPadding, y, width() - style::rowHorizontalPadding, y);
      }
      first = false;
    }
  }

 private:
  QVBoxLayout* rows_;
};

QSizeF mainScreenShape(Platform& platform) {
  if (platform.screens != nullptr) {
    const auto screens = platform.screens->screens();
    if (!screens.empty()) {
      const Rect& frame = screens.front().visibleFrame;
      return {frame.width, frame.height};
    }
  }
  return {16, 10};
}

// The same in every language: "Option ⌥", or the key's name on a desktop that names keys
// ("Alt").
std::string modifierName(DragModifier modifier) {
  const std::string name = displayName(modifier);
  if (!usesLinuxKeyNotation()) return name;
  return linuxShortcutNotation(name.substr(name.rfind(' ') + 1));
}

// "60 px": the value truncated to a whole number (a hand-edited one may be far out of range).
QString pixels(double value) {
  return QString::number(std::trunc(value), 'f', 0) + " px";
}

}  // namespace

TilingSettingsView::TilingSettingsView(Platform& platform, std::shared_ptr<TilingManager> manager,
                                       Binding<bool> enabled,
                                       std::shared_ptr<DefaultsStore> standardStore,
                                       KeyEventTranslator translator,
                                       std::shared_ptr<OwnHotKeys> ownHotKeys, QWidget* parent)
    : FormPage(parent),
      platform_(platform),
      enabled_(std::move(enabled)),
      standardStore_(std::move(standardStore)),
      translator_(translator),
      ownHotKeys_(std::move(ownHotKeys)),
      model_(std::make_unique<TilingSettingsModel>(platform, std::move(manager))) {
  setObjectName("tiling");
  model_->usedByAnotherFeature = [this](const KeyCombo& combo) -> std::optional<std::string> {
    if (!ownHotKeys_ || platform_.hotKeys == nullptr) return std::nullopt;
    // Window Layout's own keys stay held back: a combination may move from zone to zone.
    const bool taken = ownHotKeys_->takenWithOwnHotKeys(
        [&] {
          return isHotKeyHeldElsewhere(*platform_.hotKeys, combo.keyCode, combo.carbonModifiers);
        },
        "tiling");
    return taken ? std::optional(usedByTavorinMessage()) : std::nullopt;
  };

  FormSection* feature = addSection();
  enabledSwitch_ = new ToggleSwitch;
  QObject::connect(enabledSwitch_, &ToggleSwitch::clicked, this, [this](bool on) {
    enabled_.set(on);
    refresh();
  });
  feature->addRow(makeLabeledRow(qs(L("Window layout on")), enabledSwitch_));

  buildLayoutsSection();
  buildZonesSection();
  buildSnappingSection();
  buildBackupSection();

  FormSection* other = addSection(qs(L("Other shortcuts")));
  otherShortcuts_ = makeSecondaryLabel(
      qs(model_->withCommandModifiers(
          L("⌃⌥ arrows: move to the next zone · ⌃⌥⇧ arrows: extend into the next zone · ⌃⌥A: "
            "arrange all windows · ⌃⌥T: next layout"))),
      style::callout(QApplication::font()));
  otherShortcuts_->setObjectName("otherShortcuts");
  other->addRow(makeRow(otherShortcuts_));

  modelObserver_ = model_->observe([this] { refresh(); });
  if (standardStore_)
    storeObserver_ = standardStore_->observeWillChange([this] { scheduleRefresh(); });
  refresh();
}

TilingSettingsView::~TilingSettingsView() {
  modelObserver_.reset();
  stopRecorders();
}

void TilingSettingsView::buildLayoutsSection() {
  FormSection* layouts = addSection(qs(L("Layouts")));
  savedLayouts_ = new QLabel;
  savedLayouts_->setObjectName("savedLayouts");
  layouts->addRow(makeLabeledRow(qs(L("Saved layouts")), savedLayouts_));
  editButton_ = new QPushButton(qs(model_->withCommandModifiers(L("Edit current layout (⌃⌥E)"))));
  drawButton_ = new QPushButton(qs(model_->withCommandModifiers(L("Draw new layout (⌃⌥N)"))));
  auto closeWindow = [this] {
    // The settings window, when the pane sits in one; the editor wants the front for itself.
    if (QWidget* top = window(); top != nullptr && top != this) top->close();
  };
  QObject::connect(editButton_, &QPushButton::clicked, this, [this, closeWindow] {
    stopRecorders();
    model_->openEditor(false, closeWindow);
  });
  QObject::connect(drawButton_, &QPushButton::clicked, this, [this, closeWindow] {
    stopRecorders();
    model_->openEditor(true, closeWindow);
  });
  auto* buttons = new QWidget;
  auto* line = new QHBoxLayout(buttons);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(editButton_);
  line->addWidget(drawButton_);
  line->addStretch(1);
  layouts->addRow(makeRow(buttons));
}

void TilingSettingsView::buildZonesSection() {
  zonesSection_ = addSection(
      qs(L("Zones and shortcuts")),
      qs(L("Each zone has a number. Press a zone's shortcut to send the focused window straight "
           "to that zone of the current screen's layout. Click a shortcut to change it, Esc "
           "cancels.")));
  layoutPicker_ = new QComboBox;
  layoutPicker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  QObject::connect(layoutPicker_, &QComboBox::activated, this, [this](int index) {
    const auto& templates = model_->templates();
    if (index >= 0 && index < static_cast<int>(templates.size())) {
      model_->setPreviewTemplateID(templates[static_cast<std::size_t>(index)].id);
    }
  });
  zonesSection_->addRow(makeLabeledRow(qs(L("Layout")), layoutPicker_));

  preview_ = new ZoneNumbersPreview(model_->previewTemplate(), mainScreenShape(platform_));
  auto* previewRow = new QWidget;
  auto* previewLayout = new QVBoxLayout(previewRow);
  previewLayout->setContentsMargins(style::rowHorizontalPadding, 4 + style::rowVerticalPadding,
                                    style::rowHorizontalPadding, 4 + style::rowVerticalPadding);
  previewLayout->addWidget(preview_);
  zonesSection_->addRow(previewRow);

  auto* list = new ZoneRowList;
  zoneList_ = list;
  zonesSection_->addRow(list);

  recordMessage_ = makeTextLabel({}, style::callout(QApplication::font()), style::orange(), true);
  recordMessage_->setObjectName("recordMessage");
  auto* messageLine = new QWidget;
  auto* messageLayout = new QHBoxLayout(messageLine);
  messageLayout->setContentsMargins(0, 0, 0, 0);
  messageLayout->setSpacing(6);
  messageLayout->addWidget(makeSymbolLabel("exclamationmark.triangle.fill", style::orange(), 14), 0,
                           Qt::AlignTop);
  messageLayout->addWidget(recordMessage_, 1);
  recordMessageRow_ = makeRow(messageLine);
  recordMessageRow_->hide();
  zonesSection_->addRow(recordMessageRow_);

  restoreButton_ = new QPushButton(qs(L("Restore default shortcuts")));
  QObject::connect(restoreButton_, &QPushButton::clicked, this, [this] {
    stopRecorders();
    model_->resetShortcuts();
  });
  zonesSection_->addRow(makeRow(new QWidget, restoreButton_));
}

TilingSettingsView::ZoneRow TilingSettingsView::makeZoneRow(int zone) {
  ZoneRow row;
  row.badge = new ZoneBadge(zone, false);
  row.title = new QLabel(qs(L("Zone %d", zone)));
  auto* label = new QWidget;
  auto* labelLayout = new QHBoxLayout(label);
  labelLayout->setContentsMargins(0, 0, 0, 0);
  labelLayout->setSpacing(8);
  labelLayout->addWidget(row.badge);
  labelLayout->addWidget(row.title, 1);

  row.warning = makeSymbolLabel("exclamationmark.triangle.fill", style::orange(), 16);
  row.warning->setToolTip(qs(zoneShortcutFailureMessage()));
  row.shortcut = new ShortcutRecorder(ownHotKeys_, translator_);
  row.shortcut->setObjectName("zoneShortcut");
  row.shortcut->setMinimumWidth(96);
  row.shortcut->onStarted = [this, zone] { model_->startRecording(zone); };
  row.shortcut->onStopped = [this](bool) { model_->stopRecording(); };
  // Escape with modifiers held is no shortcut either.
  row.shortcut->setAnyEscapeCancels(true);
  row.shortcut->validate = [this, zone](const KeyEvent& event) {
    model_->recordKeyDown(event);
    if (model_->recordingZone() == zone) {
      return RecordVerdict::refuse(model_->recordMessage().value_or(std::string()));
    }
    return RecordVerdict::accept();
  };
  row.remove = new QToolButton;
  row.remove->setAutoRaise(true);
  row.remove->setIcon(
      QIcon(symbolPixmap("xmark.circle.fill", style::secondaryText(palette()), 16)));
  row.remove->setToolTip(qs(L("Remove shortcut")));
  QObject::connect(row.remove, &QToolButton::clicked, this, [this, zone] {
    stopRecorders();
    model_->setShortcut(std::nullopt, zone);
  });
  auto* content = new QWidget;
  auto* contentLayout = new QHBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(6);
  contentLayout->addWidget(row.warning);
  contentLayout->addWidget(row.shortcut);
  contentLayout->addWidget(row.remove);
  row.row = makeRow(label, content);
  static_cast<ZoneRowList*>(zoneList_)->addRow(row.row);
  return row;
}

ToggleSwitch* TilingSettingsView::addSwitch(FormSection* section, const std::string& title,
                                            bool TilingSettings::*field) {
  auto* toggle = new ToggleSwitch;
  QObject::connect(toggle, &ToggleSwitch::clicked, this, [this, field](bool on) {
    model_->updateSettings([field, on](TilingSettings& s) { s.*field = on; });
  });
  section->addRow(makeLabeledRow(qs(title), toggle));
  switches_.emplace_back(toggle, field);
  return toggle;
}

QComboBox* TilingSettingsView::addModifierPicker(FormSection* section, const std::string& title,
                                                 DragModifier TilingSettings::*field) {
  auto* picker = new QComboBox;
  for (DragModifier modifier : allDragModifiers)
    picker->addItem(qs(modifierName(modifier)));
  QObject::connect(picker, &QComboBox::activated, this, [this, field](int index) {
    if (index < 0 || index >= static_cast<int>(allDragModifiers.size())) return;
    const DragModifier chosen = allDragModifiers[static_cast<std::size_t>(index)];
    model_->updateSettings([field, chosen](TilingSettings& s) { s.*field = chosen; });
  });
  section->addRow(makeLabeledRow(qs(title), picker));
  modifierPickers_.emplace_back(picker, field);
  return picker;
}

void TilingSettingsView::buildSnappingSection() {
  snappingSection_ = addSection(qs(L("Snapping")));
  FormSection* s = snappingSection_;
  dragSnap_ = addSwitch(s, L("Snap while dragging"), &TilingSettings::dragSnapEnabled);
  dragModifier_ = addModifierPicker(s, L("Key that shows zones"), &TilingSettings::dragModifier);
  spanModifier_ = addModifierPicker(s, L("Key to span zones"), &TilingSettings::spanModifier);
  snapAssistant_ =
      addSwitch(s, L("Snap Assistant (top of screen)"), &TilingSettings::snapAssistantEnabled);
  openImmediately_ = addSwitch(s, L("Keep Snap Assistant open while dragging"),
                               &TilingSettings::snapAssistantOpenImmediately);

  triggerDistance_ = new QSlider(Qt::Horizontal);
  triggerDistance_->setRange(1, triggerSteps);
  triggerDistance_->setSingleStep(1);
  triggerDistance_->setPageStep(1);
  triggerDistance_->setMinimumWidth(180);
  triggerDistanceLabel_ = new QLabel;
  triggerDistanceLabel_->setObjectName("triggerDistance");
  // Digits of equal width, so that the value does not jitter while the slider moves.
  QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  digits.setPointSizeF(QApplication::font().pointSizeF());
  triggerDistanceLabel_->setFont(digits);
  triggerDistanceLabel_->setFixedWidth(56);
  triggerDistanceLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QObject::connect(triggerDistance_, &QSlider::valueChanged, this, [this](int step) {
    const double distance = step * TilingSettingsModel::triggerDistanceStep;
    triggerDistanceLabel_->setText(pixels(distance));
    if (model_->settings().snapAssistantTriggerDistance == distance) return;
    model_->updateSettings(
        [distance](TilingSettings& s) { s.snapAssistantTriggerDistance = distance; });
  });
  auto* control = new QWidget;
  auto* controlLayout = new QHBoxLayout(control);
  controlLayout->setContentsMargins(0, 0, 0, 0);
  controlLayout->addWidget(triggerDistance_, 1);
  controlLayout->addWidget(triggerDistanceLabel_);
  triggerDistanceRow_ = makeLabeledRow(qs(L("Open Snap Assistant this close to the top")), control);
  s->addRow(triggerDistanceRow_);

  edgeTiling_ = addSwitch(s, L("Snap to screen edges"), &TilingSettings::edgeTilingEnabled);
  restoreSize_ = addSwitch(s, L("Restore window size when dragged out of a zone"),
                           &TilingSettings::restoreSizeOnUnsnap);
  smartResize_ = addSwitch(s, L("Smart resize (neighbouring windows follow)"),
                           &TilingSettings::smartResizeEnabled);
  windowSuggestions_ =
      addSwitch(s, L("Window suggestions"), &TilingSettings::windowSuggestionsEnabled);

  gap_ = new QComboBox;
  for (int choice : TilingManager::gapChoices) {
    gap_->addItem(QString::number(choice) + " pt", choice);
  }
  QObject::connect(gap_, &QComboBox::activated, this, [this](int index) {
    const double chosen = gap_->itemData(index).toInt();
    model_->updateSettings([chosen](TilingSettings& settings) { settings.gap = chosen; });
  });
  s->addRow(makeLabeledRow(qs(L("Window gap")), gap_));
}

void TilingSettingsView::buildBackupSection() {
  FormSection* backup = addSection(
      qs(L("Back up window layout settings")),
      qs(L("Saves your layouts, zone shortcuts and window settings to one file, so you can "
           "restore them or move them to another Mac. Layout files from GNOME Tiling Shell can "
           "be imported too.")));
  exportButton_ = new QPushButton(qs(L("Export…")));
  importButton_ = new QPushButton(qs(L("Import…")));
  QObject::connect(exportButton_, &QPushButton::clicked, this, [this] {
    // The panel needs the keyboard a recorder holds.
    stopRecorders();
    model_->exportBackup();
  });
  QObject::connect(importButton_, &QPushButton::clicked, this, [this] {
    stopRecorders();
    model_->importBackup();
  });
  if (!model_->canTransferBackups()) {
    for (QPushButton* button : {exportButton_, importButton_}) {
      button->setEnabled(false);
      button->setToolTip(qs(L("not available on this desktop")));
    }
  }
  auto* buttons = new QWidget;
  auto* line = new QHBoxLayout(buttons);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(exportButton_);
  line->addWidget(importButton_);
  line->addStretch(1);
  backup->addRow(makeRow(buttons));
}

std::vector<TilingSettingsView::ZoneRow> TilingSettingsView::zoneRows() const {
  std::vector<ZoneRow> shown;
  for (const ZoneRow& row : zoneRows_) {
    if (!row.row->isHidden()) shown.push_back(row);
  }
  return shown;
}

void TilingSettingsView::stopRecorders() {
  for (const ZoneRow& row : zoneRows_)
    row.shortcut->stopRecording();
}

void TilingSettingsView::showEvent(QShowEvent* event) {
  FormPage::showEvent(event);
  if (!event->spontaneous()) model_->reload();
}

void TilingSettingsView::hideEvent(QHideEvent* event) {
  FormPage::hideEvent(event);
  if (!event->spontaneous()) {
    stopRecorders();
    model_->stopRecording();
  }
}

void TilingSettingsView::changeEvent(QEvent* event) {
  FormPage::changeEvent(event);
  // Back from the tray menu, an import alert or the layout editor: show what changed there.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !model_->recordingZone()) {
    model_->reload();
  }
}

void TilingSettingsView::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    refresh();
  });
}

void TilingSettingsView::refresh() {
  const bool on = enabled_.get();
  const TilingSettings& settings = model_->settings();
  enabledSwitch_->showState(on);

  savedLayouts_->setText(QString::number(model_->templates().size()));
  for (QPushButton* button : {editButton_, drawButton_}) {
    button->setEnabled(on && model_->canOpenEditor());
    button->setToolTip(model_->canOpenEditor() ? QString()
                                               : qs(L("not available on this desktop")));
  }

  refreshZones(on);

  snappingSection_->setEnabled(on);
  for (auto [toggle, field] : switches_)
    toggle->showState(settings.*field);
  for (auto [picker, field] : modifierPickers_) {
    const auto& all = allDragModifiers;
    const auto at = std::find(all.begin(), all.end(), settings.*field);
    picker->setCurrentIndex(at == all.end() ? -1 : static_cast<int>(at - all.begin()));
  }
  openImmediately_->setEnabled(settings.snapAssistantEnabled);
  triggerDistanceRow_->setEnabled(settings.snapAssistantEnabled &&
                                  !settings.snapAssistantOpenImmediately);
  {
    const QSignalBlocker blocker(triggerDistance_);
    // The stored value is not clamped when it is read; the slider shows the nearest step.
    const double distance = settings.snapAssistantTriggerDistance;
    const double step = std::clamp(distance / TilingSettingsModel::triggerDistanceStep, 1.0,
                                   static_cast<double>(triggerSteps));
    triggerDistance_->setValue(static_cast<int>(std::lround(std::isnan(step) ? 6.0 : step)));
    triggerDistanceLabel_->setText(pixels(distance));
  }
  // A hand-edited gap that is none of the choices selects none.
  int gapIndex = -1;
  for (int i = 0; i < gap_->count(); ++i) {
    if (gap_->itemData(i).toInt() == settings.gap) gapIndex = i;
  }
  gap_->setCurrentIndex(gapIndex);
}

void TilingSettingsView::refreshZones(bool on) {
  zonesSection_->setEnabled(on);
  const auto& templates = model_->templates();
  {
    const QSignalBlocker blocker(layoutPicker_);
    layoutPicker_->clear();
    for (const LayoutTemplate& layout : templates)
      layoutPicker_->addItem(qs(layout.name));
    for (std::size_t i = 0; i < templates.size(); ++i) {
      if (templates[i].id == model_->previewTemplateID()) {
        layoutPicker_->setCurrentIndex(static_cast<int>(i));
      }
    }
  }
  const LayoutTemplate shown = model_->previewTemplate();
  preview_->setTemplate(shown);

  const int zonesShown = shown.root.zoneCount();
  const int rows = model_->zoneRowCount();
  while (static_cast<int>(zoneRows_.size()) < rows) {
    zoneRows_.push_back(makeZoneRow(static_cast<int>(zoneRows_.size()) + 1));
  }
  const QColor primary = palette().color(QPalette::Text);
  const QColor secondary = style::secondaryText(palette());
  for (std::size_t i = 0; i < zoneRows_.size(); ++i) {
    const ZoneRow& row = zoneRows_[i];
    const int zone = static_cast<int>(i) + 1;
    row.row->setVisible(zone <= rows);
    const bool exists = zone <= zonesShown;
    row.badge->setDimmed(!exists);
    QPalette titleColors = row.title->palette();
    titleColors.setColor(QPalette::WindowText, exists ? primary : secondary);
    row.title->setPalette(titleColors);

    row.warning->setVisible(on && model_->failures().contains(zone));
    const auto shortcut = model_->settings().zoneShortcut(zone);
    row.shortcut->setShortcut(shortcut ? shortcut->display : std::string());
    if (!shortcut && !row.shortcut->isRecording()) row.shortcut->setText(qs(L("None")));
    row.remove->setEnabled(shortcut.has_value());
  }
  const auto& message = model_->recordMessage();
  recordMessage_->setText(message ? qs(*message) : QString());
  recordMessageRow_->setVisible(message.has_value());
}

FeaturePaneEntry tilingSettingsPane(std::shared_ptr<TilingManager> manager,
                                    KeyEventTranslator translator,
                                    std::shared_ptr<OwnHotKeys> ownHotKeys) {
  return {"tiling", "Window Layout", "rectangle.split.3x1",
          [manager, translator, ownHotKeys](const SettingsPaneContext& context) -> QWidget* {
            return new TilingSettingsView(context.platform, manager,
                                          context.featureSwitch(prefs::tilingEnabled.name),
                                          context.standardStore, translator, ownHotKeys);
          }};
}

}  // namespace tavorin::ui
