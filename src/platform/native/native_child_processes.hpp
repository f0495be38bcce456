#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_processes.hpp"

namespace tavorin {

// Programs started with posix_spawn from an argument vector: no shell ever reads the arguments,
// so a name with quotes, blanks, line breaks, "$()" or a leading dash arrives as the one argument
// it is. Standard input and output are the null device, standard error a pipe. Every program
// started is waited for: when it ends (noticed by `isRunning` or `exitStatus`), or, when its
// object goes while it runs, after it has been asked to end (and, if it does not within a
// second, made to).
class NativeChildProcess final : public ChildProcess {
 public:
  NativeChildProcess(pid_t pid, int standardError);
  ~NativeChildProcess() override;
  NativeChildProcess(const NativeChildProcess&) = delete;
  NativeChildProcess& operator=(const NativeChildProcess&) = delete;

  bool isRunning() override;
  void terminate() override;
  std::optional<int> exitStatus() override;
  std::string standardError() override;

  pid_t pid() const { return pid_; }

 private:
  // Collects the status without blocking (or blocking when `wait`), and reads what is waiting
  // on the pipe so that a talkative program never stalls on a full pipe.
  void reap(bool wait);
  void drain();

  pid_t pid_;
  int errorFd_;
  std::optional<int> status_;
  std::string error_;
};

class NativeChildProcesses final : public ChildProcesses {
 public:
  std::unique_ptr<ChildProcess> launch(const std::filesystem::path& program,
                                       const std::vector<std::string>& arguments) override;
};

}  // namespace tavorin
