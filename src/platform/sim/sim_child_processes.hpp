#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/child_processes.hpp"
#include "platform/clock.hpp"

namespace tavorin::sim {

// How a stand-in program's run goes.
struct SimProgramRun {
  int exitStatus = 0;
  std::string standardError;
  // Seconds of virtual time the program runs before it ends.
  Seconds duration = 0;
  // The program never ends by itself.
  bool hangs = false;
};

// Programs of the simulated desktop: each path answers through a stand-in that a test or a
// simulated application installs. A stand-in does its work when the program starts and then
// runs for the time it says, on the virtual clock.
class SimChildProcesses final : public ChildProcesses {
 public:
  using Program = std::function<SimProgramRun(const std::vector<std::string>& arguments)>;
  struct Launch {
    std::filesystem::path program;
    std::vector<std::string> arguments;
  };

  explicit SimChildProcesses(const Clock& clock);

  // Installs (or, with an empty function, removes) the stand-in for `path`.
  void install(std::filesystem::path path, Program program);

  // Null for a path without a stand-in, as for a program that is not there.
  std::unique_ptr<ChildProcess> launch(const std::filesystem::path& program,
                                       const std::vector<std::string>& arguments) override;

  const std::vector<Launch>& launches() const { return state_->launches; }
  // How many runs were ended by `terminate` (or by being let go while running).
  int terminations() const { return state_->terminations; }

 private:
  struct State {
    const Clock* clock;
    std::vector<Launch> launches;
    int terminations = 0;
  };
  class SimChildProcess;

  std::shared_ptr<State> state_;
  std::map<std::filesystem::path, Program> programs_;
};

}  // namespace tavorin::sim
