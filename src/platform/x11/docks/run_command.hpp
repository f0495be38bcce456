#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavorin::x11 {

struct CommandResult {
  int exitStatus = -1;
  std::string output;  // standard output and standard error together
};

// Runs a program found on PATH and waits for it, at most `timeoutSeconds` (then it is killed);
// nothing when it cannot be started or did not end in time.
std::optional<CommandResult> runCommand(const std::vector<std::string>& argv,
                                        double timeoutSeconds = 3.0);

}  // namespace tavorin::x11
