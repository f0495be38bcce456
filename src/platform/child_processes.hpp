#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavorin {

// A program this one started (`Process` with a pipe on its standard error). Safe to use from
// one thread at a time, which need not be the main one. Destroying it while the program runs
// ends the program.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  virtual bool isRunning() = 0;
  // Asks the program to end (`terminate`).
  virtual void terminate() = 0;
  // The exit status once the program has ended (a program ended by a signal answers 128 plus
  // the signal's number); nothing while it runs.
  virtual std::optional<int> exitStatus() = 0;
  // Everything the program wrote to its standard error, read once it has ended.
  virtual std::string standardError() = 0;
};

// Starts programs (`Process.run`).
class ChildProcesses {
 public:
  virtual ~ChildProcesses() = default;
  // Runs `program` with `arguments`; its standard output goes to the null device and its
  // standard error to a pipe. Null when it cannot be started.
  virtual std::unique_ptr<ChildProcess> launch(const std::filesystem::path& program,
                                               const std::vector<std::string>& arguments) = 0;
};

}  // namespace tavorin
