#include "ui/pointer/pointer_locator_settings_view.hpp"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "localization/key_notation.hpp"
#include "localization/localizer.hpp"
#include "pointer/core/pointer_locator_settings.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/settings/pane_rows.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

using Range = PointerLocatorSettings::ClosedRange;
constexpr double sizeStep = 10;
constexpr double durationStep = 0.1;
constexpr int valueLabelWidth = 52;

int stepsIn(Range range, double step) {
  return static_cast<int>(std::lround((range.upperBound - range.lowerBound) / step));
}

int stepOf(double value, Range range, double step) {
  const double clamped = std::clamp(value, range.lowerBound, range.upperBound);
  return static_cast<int>(std::lround((clamped - range.lowerBound) / step));
}

double valueOf(int index, Range range, double step) {
  return std::min(range.upperBound, range.lowerBound + index * step);
}

// A button that shows a colour as a small rounded swatch.
class ColorWell final : public QPushButton {
 public:
  ColorWell() {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(46, 24);
  }
  void setColor(const QColor& color) {
    color_ = color;
    update();
  }
  const QColor& color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(style::groupBorder(palette()), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(frame, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(frame.adjusted(3, 3, -3, -3), 4, 4);
    if (isDown() || hasFocus()) {
      QColor ring = style::accent(palette());
      ring.setAlpha(isDown() ? 160 : 110);
      painter.setPen(QPen(ring, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(frame, 6, 6);
    }
  }

 private:
  QColor color_;
};

QColor colorOf(const std::string& hex) {
  const SRGBColor color = SRGBColor::fromHex(hex).value_or(SRGBColor::systemOrange());
  return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                          static_cast<float>(color.blue));
}

void fillComboBox(QComboBox* box, const std::vector<std::pair<std::string, std::string>>& items) {
  for (const auto& [title, raw] : items)
    box->addItem(qs(title), qs(raw));
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void showComboValue(QComboBox* box, const std::string& raw) {
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(box->findData(qs(raw)));
}

}  // namespace

PointerLocatorSettingsView::PointerLocatorSettingsView(
    Platform& platform, std::shared_ptr<PointerLocator> locator, Binding<bool> enabled,
    std::function<void()> openPermissions, std::shared_ptr<OwnHotKeys> ownHotKeys,
    KeyEventTranslator translator, QWidget* parent)
    : FormPage(parent),
      platform_(platform),
      locator_(std::move(locator)),
      enabled_(std::move(enabled)),
      openPermissions_(std::move(openPermissions)),
      ownHotKeys_(std::move(ownHotKeys)),
      translator_(translator),
      store_(PointerSettingsStore::create(platform.standardDefaults, platform.notifications,
                                          platform.runLoop)) {
  setObjectName("pointer");
  readTrust();
  buildSwitchSection();
  buildTriggerSection();
  buildAppearanceSection();

  storeObserver_ = store_->observe([this] { refresh(); });
  if (locator_) {
    registeredObserver_ = locator_->observeShortcutRegistered([this](bool) { refresh(); });
  }
  // The feature's switch may change elsewhere (the tray menu).
  preferencesObserver_ = platform_.notifications.addObserver(
      std::string(PreferenceStore::didChangeNotification), nullptr,
      [this](const Notification&) { scheduleRefresh(); });
  trustTimer_ = Timer(platform_.runLoop,
                      platform_.runLoop.scheduleRepeating(
                          trustRefreshInterval, [this, alive = std::weak_ptr<int>(lifetime_)] {
                            if (alive.expired()) return;
                            const bool before = trusted_;
                            readTrust();
                            if (trusted_ != before) refresh();
                          }));
  refresh();
}

PointerLocatorSettingsView::~PointerLocatorSettingsView() {
  // A pane that closes while recording gives the old shortcut back.
  shortcutButton_->onChange = nullptr;
  shortcutButton_->stopRecording();
}

void PointerLocatorSettingsView::readTrust() {
  const Permissions* permissions = platform_.permissions;
  trusted_ = permissions == nullptr || permissions->isAccessibilityTrusted();
}

void PointerLocatorSettingsView::buildSwitchSection() {
  const QFont body = QApplication::font();
  FormSection* section = addSection();
  enabledSwitch_ = new ToggleSwitch;
  QObject::connect(enabledSwitch_, &ToggleSwitch::clicked, this,
                   [this](bool on) { enabled_.set(on); });
  section->addRow(makeLabeledRow(qs(L("Pointer Locator is on")), enabledSwitch_));
  auto* note = makeSecondaryLabel(
      qs(L("When you lose the mouse on screen, press the key and an animation shows where the "
           "pointer is.")),
      style::footnote(body));
  section->addRow(makeRow(note));
}

void PointerLocatorSettingsView::buildTriggerSection() {
  const QFont body = QApplication::font();
  FormSection* section = addSection(qs(L("Trigger")));

  trigger_ = new QComboBox;
  std::vector<std::pair<std::string, std::string>> triggers;
  for (auto trigger : allPointerTriggers)
    triggers.emplace_back(displayName(trigger), std::string(rawValue(trigger)));
  fillComboBox(trigger_, triggers);
  QObject::connect(trigger_, &QComboBox::activated, this, [this](int index) {
    store_->setTrigger(trigger_->itemData(index).toString().toStdString());
  });
  section->addRow(makeLabeledRow(qs(L("How")), trigger_));

  // The shortcut and what is said below it.
  shortcutButton_ = new ShortcutRecorder(ownHotKeys_, translator_);
  // Any Escape ends recording here: ⌃Esc and the like are no pointer shortcuts.
  shortcutButton_->setAnyEscapeCancels(true);
  shortcutButton_->validate = [this](const KeyEvent& event) { return record(event); };
  shortcutButton_->onChange = [this] { refresh(); };
  recordErrorNote_ = makeSymbolNote("xmark.octagon.fill", style::red(), {}, style::red(),
                                    style::callout(body), &recordErrorLabel_);
  hint_ = makeSecondaryLabel({}, style::callout(body));
  takenWarning_ = makeSymbolNote(
      "exclamationmark.triangle.fill", style::orange(),
      qs(L("This shortcut is used by another app or by macOS. Pick a different one.")),
      palette().color(QPalette::Text), style::callout(body));
  shortcutRow_ = makeRowWithNotes(makeLabeledRow(qs(L("Shortcut")), shortcutButton_),
                                  {recordErrorNote_, hint_, takenWarning_});
  section->addRow(shortcutRow_);

  // The tap triggers.
  modifier_ = new QComboBox;
  std::vector<std::pair<std::string, std::string>> keys;
  for (auto key : allModifierKeys)
    keys.emplace_back(keyWordsInText(displayName(key)), std::string(rawValue(key)));
  fillComboBox(modifier_, keys);
  QObject::connect(modifier_, &QComboBox::activated, this, [this](int index) {
    store_->setModifier(modifier_->itemData(index).toString().toStdString());
  });
  modifierRow_ = makeLabeledRow(qs(L("Modifier key")), modifier_);
  section->addRow(modifierRow_);

  QStringList speeds;
  for (auto speed : allTapSpeeds)
    speeds << qs(displayName(speed));
  speed_ = new SegmentedControl(speeds);
  speed_->onActivated = [this](int index) {
    store_->setSpeed(std::string(rawValue(allTapSpeeds[static_cast<std::size_t>(index)])));
  };
  speedRow_ = makeLabeledRow(qs(L("Double-tap speed")), speed_);
  section->addRow(speedRow_);

  tapNote_ = makeRow(makeSecondaryLabel(
      qs(L("Holding the key down (for example ⌃-dragging in Window Layout), pressing it together "
           "with another key (⌃⌥E, ⌃→) or clicking does not trigger the highlight.")),
      style::callout(body)));
  section->addRow(tapNote_);

  permissionsButton_ = new QPushButton(qs(L("Permissions…")));
  QObject::connect(permissionsButton_, &QPushButton::clicked, this, [this] {
    if (openPermissions_) openPermissions_();
  });
  permissionWarning_ =
      makeRow(makeSymbolNote("exclamationmark.triangle.fill", style::orange(),
                             qs(L("Listening for the key needs the Accessibility permission.")),
                             palette().color(QPalette::Text), body),
              permissionsButton_);
  section->addRow(permissionWarning_);
}

void PointerLocatorSettingsView::buildAppearanceSection() {
  FormSection* section = addSection(qs(L("Appearance")));

  QStringList styles;
  for (auto highlight : allHighlightStyles)
    styles << qs(displayName(highlight));
  style_ = new SegmentedControl(styles);
  style_->onActivated = [this](int index) {
    store_->setStyle(std::string(rawValue(allHighlightStyles[static_cast<std::size_t>(index)])));
  };
  section->addRow(makeLabeledRow(qs(L("Animation")), style_));

  auto* well = new ColorWell;
  color_ = well;
  QObject::connect(well, &QPushButton::clicked, this, [this, well] {
    const QColor chosen = QColorDialog::getColor(well->color(), this, qs(L("Color")));
    if (chosen.isValid()) pickColor(chosen);
  });
  section->addRow(makeLabeledRow(qs(L("Color")), well));

  auto makeSlider = [](Range range, double step) { return makeStepSlider(stepsIn(range, step)); };
  auto makeValueLabel = [] { return makeSliderValueLabel(valueLabelWidth); };

  const Range sizeRange = PointerLocatorSettings::sizeRange;
  size_ = makeSlider(sizeRange, sizeStep);
  sizeLabel_ = makeValueLabel();
  QObject::connect(size_, &QSlider::valueChanged, this, [this, sizeRange](int step) {
    store_->setSize(valueOf(step, sizeRange, sizeStep));
  });
  section->addRow(makeSliderRow(qs(L("Size")), size_, sizeLabel_));

  const Range durationRange = PointerLocatorSettings::durationRange;
  duration_ = makeSlider(durationRange, durationStep);
  durationLabel_ = makeValueLabel();
  QObject::connect(duration_, &QSlider::valueChanged, this, [this, durationRange](int step) {
    // Whole tenths, so that 0.7 is stored as 0.7 and not as 0.7000000000000001.
    store_->setDuration(std::round(valueOf(step, durationRange, durationStep) * 10) / 10);
  });
  section->addRow(makeSliderRow(qs(L("Duration")), duration_, durationLabel_));

  try_ = new QPushButton(qs(L("Try it")));
  QObject::connect(try_, &QPushButton::clicked, this, [this] {
    // After the click is over, so the highlight starts from where the pointer rests.
    platform_.runLoop.post([locator = std::weak_ptr<PointerLocator>(locator_)] {
      if (auto shared = locator.lock()) shared->highlightNow();
    });
  });
  restore_ = new QPushButton(qs(L("Restore defaults")));
  QObject::connect(restore_, &QPushButton::clicked, this, [this] {
    // The look only; how the highlight is asked for stays.
    store_->setStyle(std::string(prefs::pointerStyle.defaultValue));
    store_->setColorHex(std::string(prefs::pointerColor.defaultValue));
    store_->setSize(prefs::pointerSize.defaultValue);
    store_->setDuration(prefs::pointerDuration.defaultValue);
  });
  auto* buttons = new QWidget;
  auto* layout = new QHBoxLayout(buttons);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(try_);
  layout->addStretch(1);
  layout->addWidget(restore_);
  section->addRow(makeRow(buttons));
}

void PointerLocatorSettingsView::pickColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  // Opaque: the panel offers no opacity.
  const SRGBColor chosen{rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0};
  store_->setColorHex(chosen.hexString());
}

void PointerLocatorSettingsView::toggleRecording() {
  if (shortcutButton_->isRecording()) {
    shortcutButton_->stopRecording();
  } else {
    shortcutButton_->startRecording();
  }
}

RecordVerdict PointerLocatorSettingsView::record(const KeyEvent& event) {
  const auto recorded = PointerShortcut::from(event);
  if (const auto* error = std::get_if<PointerShortcut::RecordError>(&recorded)) {
    return RecordVerdict::refuse(PointerShortcut::message(*error));
  }
  const auto& shortcut = std::get<PointerShortcut>(recorded);
  // Stored, a combination someone else holds would only give a shortcut that never works.
  if (platform_.hotKeys != nullptr) {
    auto taken = [&] {
      return isHotKeyHeldElsewhere(*platform_.hotKeys, shortcut.keyCode, shortcut.carbonModifiers);
    };
    if (taken()) return RecordVerdict::refuse(heldElsewhereMessage());
    // Another feature's key (the locator's own current shortcut may be recorded again).
    const auto current = PointerShortcut::fromStorage(store_->shortcutStorage());
    const bool same = current && current->keyCode == shortcut.keyCode &&
                      current->carbonModifiers == shortcut.carbonModifiers;
    if (!same && ownHotKeys_ && ownHotKeys_->takenWithOwnHotKeys(taken)) {
      return RecordVerdict::refuse(usedByTavorinMessage());
    }
  }
  // Stored while the hot keys are held back; when recording ends the locator registers the new
  // one.
  store_->setShortcutStorage(shortcut.storageString());
  return RecordVerdict::accept();
}

void PointerLocatorSettingsView::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    refresh();
  });
}

void PointerLocatorSettingsView::refresh() {
  enabledSwitch_->showState(enabled_.get());

  const auto trigger = pointerTriggerFromRawValue(store_->trigger());
  const bool shortcut = trigger == PointerTrigger::shortcut;
  const bool singleTap = trigger == PointerTrigger::singleTap;
  showComboValue(trigger_, store_->trigger());

  shortcutRow_->setVisible(shortcut);
  const PointerShortcut stored = PointerShortcut::fromStorage(store_->shortcutStorage())
                                     .value_or(PointerShortcut::defaultShortcut());
  shortcutButton_->setShortcut(stored.displayString);
  const bool recording = shortcutButton_->isRecording();
  const auto& recordError = shortcutButton_->recording().error();
  recordErrorLabel_->setText(qs(recordError.value_or("")));
  recordErrorNote_->setVisible(recordError.has_value());
  hint_->setText(recording ? qs(L("Press the new key combination. Esc to cancel."))
                           : qs(L("Click the shortcut to change it.")));
  hint_->setVisible(!recordError);
  takenWarning_->setVisible(!recordError && locator_ && !locator_->shortcutRegistered());

  modifierRow_->setVisible(!shortcut);
  showComboValue(modifier_, store_->modifier());
  speedRow_->setVisible(!shortcut && !singleTap);
  const auto speed = tapSpeedFromRawValue(store_->speed());
  speed_->setCurrentIndex(speed ? static_cast<int>(*speed) : -1);
  tapNote_->setVisible(!shortcut);
  permissionWarning_->setVisible(!shortcut && !trusted_);

  const auto highlight = highlightStyleFromRawValue(store_->style());
  style_->setCurrentIndex(highlight ? static_cast<int>(*highlight) : -1);
  static_cast<ColorWell*>(color_)->setColor(colorOf(store_->colorHex()));
  {
    const QSignalBlocker blocker(size_);
    size_->setValue(stepOf(store_->size(), PointerLocatorSettings::sizeRange, sizeStep));
  }
  sizeLabel_->setText(QString::number(std::lround(store_->size())) + " pt");
  {
    const QSignalBlocker blocker(duration_);
    duration_->setValue(
        stepOf(store_->duration(), PointerLocatorSettings::durationRange, durationStep));
  }
  durationLabel_->setText(qs(L("%.1f s", store_->duration())));
}

FeaturePaneEntry pointerLocatorPane(std::shared_ptr<PointerLocator> locator,
                                    std::shared_ptr<OwnHotKeys> ownHotKeys,
                                    KeyEventTranslator translator) {
  return FeaturePaneEntry{
      "pointer", "Pointer Locator", "cursorarrow.rays",
      [locator, ownHotKeys, translator](const SettingsPaneContext& context) -> QWidget* {
        return new PointerLocatorSettingsView(
            context.platform, locator, context.featureSwitch(prefs::pointerLocatorEnabled.name),
            context.openPermissions, ownHotKeys, translator);
      }};
}

}  // namespace tavorin::ui
