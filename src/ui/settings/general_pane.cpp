#include "ui/settings/general_pane.hpp"

#include <QApplication>
#include <QShowEvent>
#include <QTimer>

#include "preferences/preference_keys.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

// A label–value line of the About section.
QWidget* makeValueRow(const QString& label, const QString& value, QLabel** valueLabel) {
  const QFont body = QApplication::font();
  auto* title = makeTextLabel(label, body, QApplication::palette().color(QPalette::Text), false);
  auto* shown = makeTextLabel(value, body, style::secondaryText(QApplication::palette()), false);
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (valueLabel != nullptr) *valueLabel = shown;
  return makeRow(title, shown);
}

}  // namespace

GeneralSettingsPane::GeneralSettingsPane(Platform& platform, const SettingsServices& services,
                                         Localizer* localizer, QWidget* parent)
    : FormPage(parent),
      platform_(platform),
      services_(services),
      store_(DefaultsStore::create(platform.standardDefaults, platform.notifications)) {
  setObjectName("general");
  const QFont body = QApplication::font();
  const auto& features = services_.features;

  FormSection* switches = addSection(qs(L("Features")));
  if (features.cutPaste) {
    addSwitch(switches, qs(L("Cut & Paste")), qs(L("Move files in Finder with ⌘X / ⌘V")),
              prefs::cutPasteEnabled.name);
  }
  if (services_.folderPreviewStatus) {
    folderPreviewSwitch_ = new ToggleSwitch;
    switches->addRow(
        makeLabeledRow(qs(L("Folder Preview")), folderPreviewSwitch_,
                       qs(L("Press Space on a folder in Finder to see what's inside"))));
    QObject::connect(folderPreviewSwitch_, &ToggleSwitch::clicked, this, [this](bool on) {
      showFolderPreviewStatus(on ? QuickLookExtensionStatus::enabled
                                 : QuickLookExtensionStatus::disabled);
      switchFolderPreview(
          platform_, services_, on, lifetime_,
          [this](QuickLookExtensionStatus status) { showFolderPreviewStatus(status); });
    });
    showFolderPreviewStatus(folderPreviewStatus_);
  }
  if (features.pointer) {
    addSwitch(switches, qs(L("Pointer Locator")),
              qs(L("Press ⌃ twice to show where the pointer is")),
              prefs::pointerLocatorEnabled.name);
  }
  if (features.smartDock) {
    addSwitch(switches, qs(L("Smart Dock Hiding")),
              qs(L("Hide the Dock while a window touches it")), prefs::smartDockEnabled.name);
  }
  if (features.tiling) {
    addSwitch(switches, qs(L("Window Layout")), qs(L("Snap windows into layout templates")),
              prefs::tilingEnabled.name);
  }

  if (localizer != nullptr) {
    FormSection* language = addSection(qs(L("Language")));
    picker_ = new LanguagePicker(platform_, *localizer);
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(style::rowHorizontalPadding - 4, 10,
                                     style::rowHorizontalPadding - 4, 10);
    holderLayout->addWidget(picker_);
    language->addRow(holder);
  }

  FormSection* program = addSection();
  if (services_.launchAtLogin && services_.setLaunchAtLogin) {
    loginSwitch_ = new ToggleSwitch;
    loginSwitch_->showState(services_.launchAtLogin());
    loginError_ = makeTextLabel({}, style::callout(body), style::red(), true);
    loginError_->setObjectName("loginError");
    loginError_->hide();
    program->addRow(
        makeRowWithNotes(makeLabeledRow(qs(L("Open at login")), loginSwitch_), {loginError_}));
    QObject::connect(loginSwitch_, &ToggleSwitch::clicked, this,
                     [this](bool on) { setLaunchAtLogin(on); });
  }
  auto* iconSwitch = new ToggleSwitch;
  hiddenIconNote_ = makeSecondaryLabel(
      qs(L("While the icon is hidden, open Tavorin again (Launchpad, or double-click it in "
           "Finder) to get back to Settings.")),
      style::callout(body));
  hiddenIconNote_->setObjectName("hiddenIconNote");
  program->addRow(
      makeRowWithNotes(makeLabeledRow(qs(L("Show menu bar icon")), iconSwitch), {hiddenIconNote_}));
  Binding<bool> iconBinding = store_->binding(std::string(prefs::showMenuBarIcon.name), true);
  QObject::connect(iconSwitch, &ToggleSwitch::clicked, this,
                   [iconBinding](bool on) { iconBinding.set(on); });
  bound_.emplace_back(iconSwitch, iconBinding);
  switchesByKey_.emplace(prefs::showMenuBarIcon.name, iconSwitch);

  FormSection* about = addSection(qs(L("About")));
  about->addRow(makeValueRow(qs(L("App")), "Tavorin", nullptr));
  about->addRow(makeValueRow(qs(L("Version")), qs(versionText(services_)), &version_));

  // Every preference change (also from the tray menu or another program) shows at once.
  storeObserver_ = store_->observeWillChange([this] { scheduleRefresh(); });
  refresh();
}

ToggleSwitch* GeneralSettingsPane::addSwitch(FormSection* section, const QString& title,
                                             const QString& detail, std::string_view key) {
  auto* control = new ToggleSwitch;
  section->addRow(makeLabeledRow(title, control, detail));
  Binding<bool> binding = store_->binding(std::string(key), true);
  QObject::connect(control, &ToggleSwitch::clicked, this, [binding](bool on) { binding.set(on); });
  bound_.emplace_back(control, binding);
  switchesByKey_.emplace(std::string(key), control);
  return control;
}

ToggleSwitch* GeneralSettingsPane::preferenceSwitch(std::string_view key) const {
  auto it = switchesByKey_.find(key);
  return it == switchesByKey_.end() ? nullptr : it->second;
}

void GeneralSettingsPane::showEvent(QShowEvent* event) {
  FormPage::showEvent(event);
  if (event->spontaneous()) return;
  readFolderPreviewStatus(platform_, services_, lifetime_, [this](QuickLookExtensionStatus status) {
    showFolderPreviewStatus(status);
  });
}

void GeneralSettingsPane::showFolderPreviewStatus(QuickLookExtensionStatus status) {
  folderPreviewStatus_ = status;
  if (folderPreviewSwitch_ == nullptr) return;
  folderPreviewSwitch_->showState(status == QuickLookExtensionStatus::enabled);
  folderPreviewSwitch_->setEnabled(status != QuickLookExtensionStatus::notRegistered);
}

void GeneralSettingsPane::setLaunchAtLogin(bool on) {
  if (auto error = services_.setLaunchAtLogin(on)) {
    loginError_->setText(qs(L("Couldn't change this: %@", *error)));
    loginError_->show();
    // Never show a state the system does not have.
    loginSwitch_->showState(services_.launchAtLogin());
    return;
  }
  loginError_->clear();
  loginError_->hide();
}

void GeneralSettingsPane::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    refresh();
  });
}

void GeneralSettingsPane::refresh() {
  for (auto& [control, binding] : bound_) {
    control->showState(binding.get());
  }
  hiddenIconNote_->setVisible(!preferenceSwitch(prefs::showMenuBarIcon.name)->isChecked());
}

}  // namespace tavorin::ui
