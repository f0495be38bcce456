#pragma once

#include <filesystem>
#include <string>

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

}  // namespace tavorin
