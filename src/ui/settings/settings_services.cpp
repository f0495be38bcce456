#include "ui/settings/settings_services.hpp"

#include "localization/localizer.hpp"

namespace tavorin::ui {

std::string accessibilitySettingsName(std::optional<int> systemMajorVersion) {
  std::string oldName = L("Accessibility");
  if (!systemMajorVersion || *systemMajorVersion < 27) return oldName;
  constexpr std::string_view newKey = "Device Control and Data Access";
  std::string newName = L(newKey);
  // No English words inside a translated text.
  if (newName == newKey && Localizer::currentLanguage().code != "en") return oldName;
  return oldName + " (" + newName + ")";
}

std::string extensionSettingsHint(std::optional<int> systemMajorVersion) {
  if (systemMajorVersion && *systemMajorVersion < 15) {
    return L("For Folder Preview. System Settings > Privacy & Security > Extensions > Quick Look.");
  }
  return L(
      "For Folder Preview. System Settings > General > Login Items & Extensions > Quick Look.");
}

namespace {

template <typename Result>
void runInBackground(const Platform& platform, std::function<Result()> work,
                     std::weak_ptr<void> owner, std::function<void(Result)> done) {
  platform.executor.submit(QualityOfService::userInitiated,
                           [work = std::move(work), runLoop = &platform.runLoop,
                            owner = std::move(owner), done = std::move(done)]() mutable {
                             Result result = work();
                             runLoop->post([owner = std::move(owner), done = std::move(done),
                                            result = std::move(result)]() mutable {
                               if (owner.lock()) done(std::move(result));
                             });
                           });
}

}  // namespace

void readFolderPreviewStatus(const Platform& platform, const SettingsServices& services,
                             std::weak_ptr<void> owner,
                             std::function<void(QuickLookExtensionStatus)> done) {
  if (!services.folderPreviewStatus) return;
  runInBackground<QuickLookExtensionStatus>(platform, services.folderPreviewStatus,
                                            std::move(owner), std::move(done));
}

void switchFolderPreview(const Platform& platform, const SettingsServices& services, bool enabled,
                         std::weak_ptr<void> owner,
                         std::function<void(QuickLookExtensionStatus)> done) {
  if (!services.folderPreviewStatus) return;
  runInBackground<QuickLookExtensionStatus>(
      platform,
      [read = services.folderPreviewStatus, write = services.setFolderPreviewEnabled, enabled] {
        if (write) write(enabled);
        return read();
      },
      std::move(owner), std::move(done));
}

void readFileManagers(const Platform& platform, const SettingsServices& services,
                      std::function<void()> change, std::weak_ptr<void> owner,
                      std::function<void(std::vector<FileManagerPreview>)> done) {
  if (!services.fileManagers) return;
  runInBackground<std::vector<FileManagerPreview>>(
      platform,
      [read = services.fileManagers, change = std::move(change)] {
        if (change) change();
        return read();
      },
      std::move(owner), std::move(done));
}

std::string versionText(const SettingsServices& services) {
  return services.shortVersion.value_or("?") + " (" + services.buildVersion.value_or("?") + ")";
}

}  // namespace tavorin::ui
