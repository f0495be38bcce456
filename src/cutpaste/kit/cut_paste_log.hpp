#pragma once

#include <string>

#include "platform/system_log.hpp"

namespace tavorin {

// Cut & Paste's lines in the system log: subsystem "<bundle prefix>.cutpaste", category "tap".
void cutPasteLog(LogLevel level, std::string message);
std::string cutPasteLogSubsystem();

inline const char* boolText(bool value) {
  return value ? "true" : "false";
}

}  // namespace tavorin
