#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <memory>

#include "app/app_delegate.hpp"
#include "app/desktop_entries.hpp"
#include "feature_panes.hpp"
#include "platform/build_info.hpp"
#include "platform/x11/qt/qt_desktop.hpp"
#include "platform/x11/x11_desktop_checks.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_window_controller.hpp"
#include "ui/tiling/tiling_settings_view.hpp"

namespace tavorin {

// What the real desktop offers the features, read afresh.
inline DesktopServicesState checkX11DesktopServices(qt::QtDesktop& desktop) {
  x11::X11Desktop* x11 = desktop.x11();
  if (x11 == nullptr) return {};
  return {x11->eventMonitors().isAvailable(), x11::hasEwmhWindowManager(x11->connection()),
          x11::hasCompositingManager(x11->connection())};
}

// The settings window of the tray program, made the first time something opens it.
inline std::function<std::shared_ptr<SettingsWindow>()> settingsWindowFactory(
    Platform& platform, std::shared_ptr<FolderPreviewRegistration> registration,
    std::shared_ptr<LoginItem> loginItem, std::shared_ptr<std::weak_ptr<AppDelegate>> delegate,
    FeaturePaneParts featureParts) {
  return [&platform, registration, loginItem, delegate,
          featureParts]() -> std::shared_ptr<SettingsWindow> {
    ui::SettingsServices services;
    // Cut & Paste has no file manager to drive here; its pane says so.
    services.features = {false, true, true, true};
    if (registration) {
      services.folderPreviewStatus = [registration] { return registration->current(); };
      services.setFolderPreviewEnabled = [registration](bool on) { registration->setEnabled(on); };
      services.fileManagers = [registration] {
        std::vector<ui::FileManagerPreview> found;
        for (const FileManagerStatus& each : registration->fileManagers()) {
          if (each.installed) found.push_back({each.name, each.name, each.status, each.takesSpace});
        }
        return found;
      };
      auto named = [registration](const std::string& id) -> std::optional<FileManager> {
        for (const FileManagerStatus& each : registration->fileManagers()) {
          if (each.name == id) return each.fileManager;
        }
        return std::nullopt;
      };
      services.setFileManagerEnabled = [registration, named](const std::string& id, bool on) {
        if (const auto fileManager = named(id)) registration->setEnabled(*fileManager, on);
      };
      services.setFileManagerTakesSpace = [registration, named](const std::string& id, bool on) {
        if (named(id) == FileManager::nautilus) registration->setTakesNautilusSpace(on);
      };
    }
    services.launchAtLogin = [loginItem] { return loginItem->isEnabled(); };
    services.setLaunchAtLogin = [loginItem](bool on) { return loginItem->setEnabled(on); };
    services.desktopRequirements = [delegate] {
      auto shell = delegate->lock();
      return shell ? shell->desktopRequirements() : std::vector<DesktopRequirement>{};
    };
    services.shortVersion = std::string(build::version);

    ui::SettingsPaneRegistry panes;
    panes.add(ui::tilingSettingsPane(featureParts.tiling, featureParts.translator,
                                     featureParts.ownHotKeys));
    addCutPastePointerAndDockPanes(panes, featureParts);
    return ui::SettingsWindowController::create(platform, std::move(services), std::move(panes));
  };
}

}  // namespace tavorin
