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

}  // namespace tavorin
