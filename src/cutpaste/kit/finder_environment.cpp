#include "cutpaste/kit/finder_environment.hpp"

#include <chrono>
#include <thread>

namespace tavorin {

bool FinderEnvironment::isAvailable(const Platform& platform) {
  return platform.accessibility != nullptr && platform.runningApplications != nullptr &&
         platform.keyboardEventTaps != nullptr && platform.pasteboard != nullptr &&
         !platform.fileManagerBundleIdentifier.empty();
}

FinderEnvironment FinderEnvironment::from(Platform& platform, Pause pause) {
  if (!pause) {
    pause = [](Seconds seconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
  }
  return FinderEnvironment{
      *platform.accessibility, platform.runningApplications,
      platform.clock,          platform.runLoop,
      platform.executor,       platform.childProcesses,
      platform.fileKinds,      std::string(platform.fileManagerBundleIdentifier),
      std::move(pause)};
}

}  // namespace tavorin
