#include "platform/native/native_child_processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace tavorin {

namespace {

constexpr auto gracePeriod = std::chrono::seconds(1);
constexpr auto gracePoll = std::chrono::milliseconds(10);

int decodedStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 128;
}

}  // namespace

NativeChildProcess::NativeChildProcess(pid_t pid, int standardError)
    : pid_(pid), errorFd_(standardError) {}

NativeChildProcess::~NativeChildProcess() {
  if (isRunning()) {
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + gracePeriod;
    while (isRunning() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(gracePoll);
    }
    if (isRunning()) ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (errorFd_ >= 0) ::close(errorFd_);
}

void NativeChildProcess::drain() {
  if (errorFd_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(errorFd_, buffer, sizeof buffer);
    if (n > 0) {
      error_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // At the end, or nothing more for now.
    return;
  }
}

void NativeChildProcess::reap(bool wait) {
  if (status_) return;
  drain();
  int status = 0;
  pid_t result = 0;
  do {
    result = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == pid_) {
    status_ = decodedStatus(status);
  } else if (result < 0) {
    // Not our child any more (reaped elsewhere): it has ended, how is unknown.
    status_ = 128;
  }
}

bool NativeChildProcess::isRunning() {
  reap(false);
  return !status_;
}

void NativeChildProcess::terminate() {
  if (isRunning()) ::kill(pid_, SIGTERM);
}

std::optional<int> NativeChildProcess::exitStatus() {
  reap(false);
  return status_;
}

std::string NativeChildProcess::standardError() {
  if (isRunning()) return {};
  // Whatever the program's own children still write is not waited for: only what is there.
  drain();
  return error_;
}

std::unique_ptr<ChildProcess> NativeChildProcesses::launch(
    const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
  ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);

  std::vector<std::string> storage;
  storage.reserve(arguments.size() + 1);
  storage.push_back(program.string());
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : storage)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int error =
      ::posix_spawn(&pid, storage.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (error != 0) {
    ::close(pipeFds[0]);
    return nullptr;
  }
  return std::make_unique<NativeChildProcess>(pid, pipeFds[0]);
}

}  // namespace tavorin
