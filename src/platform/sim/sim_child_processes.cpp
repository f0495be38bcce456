#include "platform/sim/sim_child_processes.hpp"

#include <csignal>

namespace tavorin::sim {

class SimChildProcesses::SimChildProcess final : public ChildProcess {
 public:
  SimChildProcess(std::shared_ptr<State> state, SimProgramRun run)
      : state_(std::move(state)), run_(std::move(run)), startedAt_(state_->clock->uptime()) {}
  ~SimChildProcess() override {
    if (isRunning()) terminate();
  }

  bool isRunning() override {
    if (terminated_) return false;
    if (run_.hangs) return true;
    return state_->clock->uptime() < startedAt_ + run_.duration;
  }
  void terminate() override {
    if (!isRunning()) return;
    terminated_ = true;
    ++state_->terminations;
  }
  std::optional<int> exitStatus() override {
    if (isRunning()) return std::nullopt;
    if (terminated_) return 128 + SIGTERM;
    return run_.exitStatus;
  }
  std::string standardError() override {
    if (isRunning()) return {};
    return run_.standardError;
  }

 private:
  std::shared_ptr<State> state_;
  SimProgramRun run_;
  Seconds startedAt_;
  bool terminated_ = false;
};

SimChildProcesses::SimChildProcesses(const Clock& clock) : state_(std::make_shared<State>()) {
  state_->clock = &clock;
}

void SimChildProcesses::install(std::filesystem::path path, Program program) {
  if (program) {
    programs_.insert_or_assign(std::move(path), std::move(program));
  } else {
    programs_.erase(path);
  }
}

std::unique_ptr<ChildProcess> SimChildProcesses::launch(const std::filesystem::path& program,
                                                        const std::vector<std::string>& arguments) {
  state_->launches.push_back({program, arguments});
  const auto found = programs_.find(program);
  if (found == programs_.end()) return nullptr;
  // The stand-in may be replaced while it runs.
  const Program standIn = found->second;
  return std::make_unique<SimChildProcess>(state_, standIn(arguments));
}

}  // namespace tavorin::sim
