#include "ui/smartdock/smart_dock_settings_view.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <cmath>

#include "localization/localizer.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/settings/pane_rows.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

constexpr int valueLabelWidth = 56;
constexpr double delayStep = 0.1;

int delayStepOf(double seconds) {
  const auto range = SmartDockSettings::delayRange;
  return static_cast<int>(
      std::lround((std::clamp(seconds, range.lowerBound, range.upperBound)) / delayStep));
}

void showSliderValue(QSlider* slider, int value) {
  const QSignalBlocker blocker(slider);
  slider->setValue(value);
}

}  // namespace

SmartDockSettingsView::SmartDockSettingsView(Platform& platform, std::shared_ptr<SmartDock> dock,
                                             Binding<bool> enabled,
                                             std::function<void()> openPermissions, QWidget* parent)
    : FormPage(parent),
      platform_(platform),
      dock_(std::move(dock)),
      enabled_(std::move(enabled)),
      openPermissions_(std::move(openPermissions)),
      store_(SmartDockSettingsStore::create(platform.standardDefaults, platform.notifications,
                                            platform.runLoop)) {
  setObjectName("smartdock");
  readTrust();
  buildSwitchSection();
  buildBehaviorSection();
  buildPermissionSection();

  storeObserver_ = store_->observe([this] { refresh(); });
  if (dock_) dockObserver_ = dock_->observeChanges([this] { scheduleRefresh(); });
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

SmartDockSettingsView::~SmartDockSettingsView() = default;

void SmartDockSettingsView::readTrust() {
  const Permissions* permissions = platform_.permissions;
  trusted_ = permissions == nullptr || permissions->isAccessibilityTrusted();
}

void SmartDockSettingsView::buildSwitchSection() {
  const QFont body = QApplication::font();
  FormSection* section = addSection(
      {}, qs(L("The Dock stays visible and slides away while a window touches it. When no window "
               "touches it any more, it comes back. Your own Dock setting is restored when you "
               "turn this off or quit Tavorin.")));
  enabledSwitch_ = new ToggleSwitch;
  QObject::connect(enabledSwitch_, &ToggleSwitch::clicked, this,
                   [this](bool on) { enabled_.set(on); });
  statusLabel_ = makeSecondaryLabel({}, style::callout(body));
  statusRow_ = statusLabel_;
  unavailableNote_ =
      makeSymbolNote("exclamationmark.triangle.fill", style::orange(),
                     qs(L("Smart Dock Hiding") + " — " + L("no supported dock or panel found")),
                     palette().color(QPalette::Text), style::callout(body));
  section->addRow(makeRowWithNotes(makeLabeledRow(qs(L("Smart Dock Hiding is on")), enabledSwitch_),
                                   {statusRow_, unavailableNote_}));
}

void SmartDockSettingsView::buildBehaviorSection() {
  const QFont callout = style::callout(QApplication::font());
  FormSection* section = addSection(qs(L("Behavior")));
  QLabel* distanceTitle = nullptr;
  QLabel* hideTitle = nullptr;
  QLabel* showTitle = nullptr;

  const auto distanceRange = SmartDockSettings::distanceRange;
  distance_ = makeStepSlider(static_cast<int>(distanceRange.upperBound - distanceRange.lowerBound));
  distanceLabel_ = makeSliderValueLabel(valueLabelWidth);
  QObject::connect(distance_, &QSlider::valueChanged, this,
                   [this](int value) { store_->setDistance(value); });
  section->addRow(makeRowWithNotes(
      makeSliderRow(qs(L("Sensitivity")), distance_, distanceLabel_, &distanceTitle),
      {makeSecondaryLabel(qs(L("How close a window may get to the Dock before it counts as "
                               "touching. 0 = only when it actually overlaps the Dock.")),
                          callout)}));

  const int delaySteps = delayStepOf(SmartDockSettings::delayRange.upperBound);
  hideDelay_ = makeStepSlider(delaySteps);
  hideDelayLabel_ = makeSliderValueLabel(valueLabelWidth);
  QObject::connect(hideDelay_, &QSlider::valueChanged, this,
                   [this](int step) { store_->setHideDelay(step * delayStep); });
  section->addRow(makeSliderRow(qs(L("Hide delay")), hideDelay_, hideDelayLabel_, &hideTitle));

  showDelay_ = makeStepSlider(delaySteps);
  showDelayLabel_ = makeSliderValueLabel(valueLabelWidth);
  QObject::connect(showDelay_, &QSlider::valueChanged, this,
                   [this](int step) { store_->setShowDelay(step * delayStep); });
  section->addRow(makeRowWithNotes(
      makeSliderRow(qs(L("Show delay")), showDelay_, showDelayLabel_, &showTitle),
      {makeSecondaryLabel(
          qs(L("Hide delay: how long a window must touch the Dock before it hides. Show delay: "
               "how long the Dock waits after the last window moves away.")),
          callout)}));

  alignTitles({distanceTitle, hideTitle, showTitle});

  restore_ = new QPushButton(qs(L("Restore defaults")));
  QObject::connect(restore_, &QPushButton::clicked, this, [this] { store_->restoreDefaults(); });
  auto* buttons = new QWidget;
  auto* layout = new QHBoxLayout(buttons);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(restore_);
  section->addRow(makeRow(buttons));
}

void SmartDockSettingsView::buildPermissionSection() {
  FormSection* section = addSection();
  permissionSection_ = section;
  permissionsButton_ = new QPushButton(qs(L("Permissions…")));
  QObject::connect(permissionsButton_, &QPushButton::clicked, this, [this] {
    if (openPermissions_) openPermissions_();
  });
  section->addRow(makeRow(
      makeSymbolNote("info.circle", style::accent(palette()),
                     qs(L("Without the Accessibility permission the whole Dock edge of the screen "
                          "counts as the Dock.")),
                     palette().color(QPalette::Text), QApplication::font()),
      permissionsButton_));
}

void SmartDockSettingsView::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    refresh();
  });
}

void SmartDockSettingsView::refresh() {
  const bool enabled = enabled_.get();
  enabledSwitch_->showState(enabled);
  const bool available = dock_ && dock_->isAvailable();
  const bool running = available && dock_->isRunning();
  statusLabel_->setText(dock_ && dock_->isDockHidden()
                            ? qs(L("Status: a window is touching the Dock, so it is hidden."))
                            : qs(L("Status: no window is touching the Dock, so it is shown.")));
  statusRow_->setVisible(enabled && running);
  // Switched on where nothing can be switched: say why nothing happens.
  unavailableNote_->setVisible(enabled && !available);

  showSliderValue(distance_, static_cast<int>(std::lround(store_->distance())));
  distanceLabel_->setText(qs(L("%d pt", static_cast<int>(std::lround(store_->distance())))));
  showSliderValue(hideDelay_, delayStepOf(store_->hideDelay()));
  hideDelayLabel_->setText(qs(L("%.1f s", store_->hideDelay())));
  showSliderValue(showDelay_, delayStepOf(store_->showDelay()));
  showDelayLabel_->setText(qs(L("%.1f s", store_->showDelay())));

  permissionSection_->setVisible(!trusted_);
}

FeaturePaneEntry smartDockPane(std::shared_ptr<SmartDock> dock) {
  return FeaturePaneEntry{"smartdock", "Smart Dock Hiding", "dock.rectangle",
                          [dock](const SettingsPaneContext& context) -> QWidget* {
                            return new SmartDockSettingsView(
                                context.platform, dock,
                                context.featureSwitch(prefs::smartDockEnabled.name),
                                context.openPermissions);
                          }};
}

}  // namespace tavorin::ui
