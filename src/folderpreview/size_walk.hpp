#pragma once

#include <cstdint>
#include <functional>

#include "folderpreview/folder_scanner.hpp"

namespace tavorin::sizewalk {

// Sums the regular files below the open folder `rootFd` (which the walk then owns) with at
// most `workers` threads, the calling one included. Every thread has returned and every
// descriptor is closed when it returns.
SizeSummary walk(int rootFd, const Deadline& deadline, std::int64_t maxItems,
                 const std::function<bool()>& isCancelled, int workers);

}  // namespace tavorin::sizewalk
