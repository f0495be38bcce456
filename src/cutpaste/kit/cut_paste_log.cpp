#include "cutpaste/kit/cut_paste_log.hpp"

#include "platform/build_info.hpp"

namespace tavorin {

std::string cutPasteLogSubsystem() {
  return std::string(build::bundlePrefix) + ".cutpaste";
}

void cutPasteLog(LogLevel level, std::string message) {
  SystemLog::write({cutPasteLogSubsystem(), "tap", level, std::move(message)});
}

}  // namespace tavorin
