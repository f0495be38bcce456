#pragma once

#include <functional>
#include <string>

#include "platform/platform.hpp"

namespace tavorin {

// What the file-manager automation needs of the desktop. Its procedures block (accessibility
// calls with time-outs, waits for the file manager, the script mover's run), so they run on a
// background queue, never on the main loop.
struct FinderEnvironment {
  // Blocks the calling background thread for a while.
  using Pause = std::function<void(Seconds)>;

  Accessibility& accessibility;
  RunningApplications* applications = nullptr;
  Clock& clock;
  RunLoop& runLoop;
  Executor& executor;
  ChildProcesses* processes = nullptr;
  const FileKindProvider* fileKinds = nullptr;
  // The file manager's bundle identifier.
  std::string bundleIdentifier;
  Pause pause;

  // Whether the desktop lets the file manager be driven at all.
  static bool isAvailable(const Platform& platform);
  // Only for a platform where `isAvailable` holds. Without `pause`, the thread sleeps.
  static FinderEnvironment from(Platform& platform, Pause pause = {});
};

}  // namespace tavorin
