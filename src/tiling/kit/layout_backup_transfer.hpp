#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/run_loop.hpp"
#include "tiling/kit/tiling_companions.hpp"

namespace tavorin {

class TilingManager;

// What saving or reading a backup file came to: whether it worked, the text the user is shown
// (through the localizer; empty after an export that worked, which shows nothing) and the number
// of layouts written or read.
struct LayoutTransferResult {
  bool ok = false;
  std::string message;
  int layouts = 0;
};

// Saves every layout and the whole window layout settings to `file`, atomically: what Export…
// does once the user has chosen where.
LayoutTransferResult exportLayouts(const TilingManager& manager, const std::filesystem::path& file);

// Reads a backup or a Tiling Shell layout file and merges it into the store: what Import… does
// once the user has chosen a file. A backup also replaces the settings and registers the hot keys
// again, so imported zone shortcuts work at once. Nothing changes unless the whole file was read
// and converted.
LayoutTransferResult importLayouts(TilingManager& manager, const std::filesystem::path& file);

// What the desktop offers for the backup: its save and open panels and its alerts. A panel
// answers the chosen file, or none when the user cancelled.
struct BackupFilePanels {
  struct Request {
    // Shown in the panel.
    std::string message;
    // The save panel's proposed file name.
    std::string suggestedName;
  };
  // Brings the program to the front before a panel opens.
  std::function<void()> activate;
  std::function<std::optional<std::filesystem::path>(const Request&)> chooseExportFile;
  std::function<std::optional<std::filesystem::path>(const Request&)> chooseImportFile;
  std::function<void(const std::string& title, const std::string& text)> alert;
};

// Export… and Import… from the user's side, over the desktop's panels: each runs on the main
// loop after whatever asked for it (a menu, a button) has finished. An export says nothing when
// it worked and why when it did not; an import always tells what it read or why it failed, and
// a failed one changes nothing.
class InteractiveBackupTransfer final : public BackupDialogs {
 public:
  InteractiveBackupTransfer(RunLoop& runLoop, std::weak_ptr<TilingManager> manager,
                            BackupFilePanels panels);

  void importInteractively(std::function<void()> completion) override;
  void exportInteractively() override;

 private:
  RunLoop& runLoop_;
  std::weak_ptr<TilingManager> manager_;
  std::shared_ptr<const BackupFilePanels> panels_;
};

}  // namespace tavorin
