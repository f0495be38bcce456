#include "tiling/kit/layout_backup_transfer.hpp"

#include <cstring>
#include <variant>

#include "localization/localizer.hpp"
#include "platform/file_io.hpp"
#include "tiling/core/backup_format.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {

namespace {

LayoutTransferResult failed(std::string message) {
  return LayoutTransferResult{false, std::move(message), 0};
}

}  // namespace

LayoutTransferResult exportLayouts(const TilingManager& manager,
                                   const std::filesystem::path& file) {
  const TemplateStore& store = manager.store();
  const WindowLayoutBackup backup(store.templates(), store.settings());
  std::string error;
  const auto encoded = backup.encoded(&error);
  if (!encoded || !writeFileAtomically(file, *encoded, &error)) {
    return failed(L("Could not export: %@", error));
  }
  return LayoutTransferResult{true, {}, static_cast<int>(backup.templates.size())};
}

LayoutTransferResult importLayouts(TilingManager& manager, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Also keeps a named pipe or a folder from being opened and read.
    return failed(L("Could not import: %@",
                    file.string() + ": " + (ec ? ec.message() : std::strerror(ENOENT))));
  }
  const auto bytes = readFile(file);
  if (!bytes) {
    return failed(L("Could not import: %@", file.string() + ": " + std::strerror(EACCES)));
  }
  const auto read = WindowLayoutBackup::read(*bytes);
  if (const auto* error = std::get_if<TilingShellFormat::ImportError>(&read)) {
    return failed(L("Could not import: %@", error->description()));
  }
  const auto& contents = std::get<WindowLayoutBackup::Contents>(read);
  TemplateStore& store = manager.store();
  const int count = static_cast<int>(contents.templates().size());
  store.importTemplates(contents.templates());
  if (const auto* backup = contents.backup()) {
    store.replaceSettings(backup->settings);
    manager.settingsDidChange();
    return LayoutTransferResult{
        true, L("Imported %d layouts, zone shortcuts and window settings.", count), count};
  }
  return LayoutTransferResult{true, L("Imported %d layouts.", count), count};
}

InteractiveBackupTransfer::InteractiveBackupTransfer(RunLoop& runLoop,
                                                     std::weak_ptr<TilingManager> manager,
                                                     BackupFilePanels panels)
    : runLoop_(runLoop),
      manager_(std::move(manager)),
      panels_(std::make_shared<const BackupFilePanels>(std::move(panels))) {}

void InteractiveBackupTransfer::importInteractively(std::function<void()> completion) {
  runLoop_.post([manager = manager_, panels = panels_, completion = std::move(completion)] {
    if (manager.expired() || !panels->chooseImportFile) return;
    if (panels->activate) panels->activate();
    const auto file =
        panels->chooseImportFile({L("Choose a window layout file you exported earlier"), {}});
    if (!file) return;
    // The manager may have gone while the panel was open.
    auto self = manager.lock();
    if (!self) return;
    const LayoutTransferResult result = importLayouts(*self, *file);
    if (panels->alert) panels->alert(L("Window Layout"), result.message);
    if (result.ok && completion) completion();
  });
}

void InteractiveBackupTransfer::exportInteractively() {
  runLoop_.post([manager = manager_, panels = panels_] {
    if (manager.expired() || !panels->chooseExportFile) return;
    if (panels->activate) panels->activate();
    const auto file = panels->chooseExportFile(
        {L("Layouts, zone shortcuts and window settings are saved to one file."),
         L("Window Layout") + ".json"});
    if (!file) return;
    auto self = manager.lock();
    if (!self) return;
    const LayoutTransferResult result = exportLayouts(*self, *file);
    if (!result.ok && panels->alert) panels->alert(L("Window Layout"), result.message);
  });
}

}  // namespace tavorin
