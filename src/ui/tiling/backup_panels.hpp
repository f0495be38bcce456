#pragma once

#include "tiling/kit/layout_backup_transfer.hpp"

namespace tavorin::ui {

// The desktop's own save and open panels for the window layout backup (the native ones where the
// desktop's platform theme offers them), limited to JSON files, and its alerts.
BackupFilePanels qtBackupFilePanels();

}  // namespace tavorin::ui
