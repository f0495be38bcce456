#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/application.hpp"

namespace tavorin {

struct RunningApplication {
  ProcessId pid = 0;
  std::string name;
  // `regular`: takes part with ordinary windows.
  Application::ActivationPolicy activationPolicy = Application::ActivationPolicy::regular;
  bool isHidden = false;
  // Reverse-DNS identifier of the application's bundle; empty where the desktop has none.
  std::string bundleIdentifier = {};
  bool operator==(const RunningApplication&) const = default;
};

// An application's icon as the desktop knows it: the name of an icon of the desktop's icon theme
// (or a file's absolute path), which is preferred where it can be found, and pixels (width ×
// height ARGB values, row by row). Either may be missing.
struct ApplicationIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  std::string themeName;
  bool operator==(const ApplicationIcon&) const = default;
};

// The workspace's applications (NSWorkspace.runningApplications, frontmostApplication and
// NSRunningApplication.currentApplication).
class RunningApplications {
 public:
  virtual ~RunningApplications() = default;
  // In the order the system lists them.
  virtual std::vector<RunningApplication> runningApplications() = 0;
  // The application in front (whose window has the focus), or none.
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  // This process.
  virtual ProcessId currentProcessId() const = 0;
  // The icon of the application that shows `window` (NSRunningApplication.icon); none when the
  // desktop knows of none.
  virtual std::optional<ApplicationIcon> applicationIcon(const AXElement& /*window*/) {
    return std::nullopt;
  }
};

}  // namespace tavorin
