#include "ui/settings/settings_window_controller.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "localization/localizer.hpp"
#include "platform/x11/qt/symbol_icons.hpp"
#include "ui/settings/folder_preview_pane.hpp"
#include "ui/settings/general_pane.hpp"
#include "ui/settings/permissions_pane.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

std::shared_ptr<SettingsWindowController> SettingsWindowController::create(
    Platform& platform, SettingsServices services, SettingsPaneRegistry features) {
  std::shared_ptr<SettingsWindowController> controller(
      new SettingsWindowController(platform, std::move(services), std::move(features)));
  controller->languageObserver_ = platform.notifications.addObserver(
      std::string(Localizer::languageDidChange), nullptr,
      [weak = std::weak_ptr<SettingsWindowController>(controller)](const Notification&) {
        auto self = weak.lock();
        if (self && self->window_) self->window_->setWindowTitle(qs(L("Tavorin Settings")));
      });
  return controller;
}

SettingsWindowController::SettingsWindowController(Platform& platform, SettingsServices services,
                                                   SettingsPaneRegistry features)
    : platform_(platform), services_(std::move(services)), features_(std::move(features)) {}

SettingsWindowController::~SettingsWindowController() = default;

std::vector<SettingsPane> SettingsWindowController::standardPanes() {
  // One observed store per build of the view: the feature switches' bindings live as long as
  // the panes that use them.
  SettingsPaneContext context{
      platform_, DefaultsStore::create(platform_.standardDefaults, platform_.notifications),
      [selection = std::weak_ptr<SettingsSelection>(selection_)] {
        if (auto shared = selection.lock()) shared->setPane("permissions");
      }};
  std::vector<SettingsPane> panes;
  panes.push_back({"general", L("General"), "gearshape", [this] {
                     return new GeneralSettingsPane(platform_, services_, Localizer::shared());
                   }});
  auto addFeature = [&](const FeaturePaneEntry& entry) {
    panes.push_back({entry.id, L(entry.titleKey), entry.symbol,
                     [make = entry.makeContent, context] { return make(context); }});
  };
  auto addRegistered = [&](std::string_view id) {
    if (const FeaturePaneEntry* entry = features_.find(id)) addFeature(*entry);
  };

  addRegistered("cutpaste");
  if (services_.folderPreviewStatus) {
    panes.push_back({"folderpreview", L("Folder Preview"), "folder",
                     [this] { return new FolderPreviewSettingsPane(platform_, services_); }});
  }
  addRegistered("tiling");
  addRegistered("pointer");
  addRegistered("smartdock");
  for (const FeaturePaneEntry& entry : features_.entries()) {
    const bool standard = entry.id == "cutpaste" || entry.id == "tiling" || entry.id == "pointer" ||
                          entry.id == "smartdock" || entry.id == "general" ||
                          entry.id == "folderpreview" || entry.id == "permissions";
    if (!standard) addFeature(entry);
  }
  panes.push_back({"permissions", L("Permissions"), "lock.shield",
                   [this] { return new PermissionsPane(platform_, services_); }});
  return panes;
}

void SettingsWindowController::makeWindow() {
  window_ = std::make_unique<QWidget>();
  window_->setWindowTitle(qs(L("Tavorin Settings")));
  window_->setWindowIcon(qt::iconForSymbol("square.grid.2x2", qt::IconPlace::menu));
  window_->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  view_ =
      new TavorinSettingsView([this] { return standardPanes(); }, selection_, Localizer::shared());
  layout->addWidget(view_);
  window_->setMinimumSize(minimumContentSize);
  window_->resize(contentSize);
  view_->fitWindowToContent();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), contentSize);
    frame.moveCenter(screen->availableGeometry().center());
    window_->move(frame.topLeft());
  }
}

void SettingsWindowController::show(std::optional<std::string> pane) {
  if (pane) selection_->setPane(std::move(*pane));
  if (!window_) makeWindow();
  window_->show();
  if (window_->isMinimized()) window_->showNormal();
  window_->raise();
  window_->activateWindow();
}

}  // namespace tavorin::ui
