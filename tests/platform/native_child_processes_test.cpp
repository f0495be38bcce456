#include "platform/native/native_child_processes.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace tavorin {
namespace {

namespace fs = std::filesystem;

// Waits (up to ten seconds) for the program to end.
std::optional<int> finish(ChildProcess& process) {
  for (int i = 0; i < 1000 && process.isRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return process.exitStatus();
}

bool reaped(pid_t pid) {
  errno = 0;
  return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(NativeChildProcesses, HostileArgumentsArriveAsOneArgumentEach) {
  std::string folder = (fs::temp_directory_path() / "tavorin-args-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::vector<std::string> hostile{"it's \"quoted\"",
                                         "two  spaces ",
                                         "line\nbreak",
                                         "$(touch " + folder + "/pwned)",
                                         "`touch " + folder + "/pwned2`",
                                         "-rf",
                                         "--",
                                         "a;b|c>d",
                                         ""};
  // The shell here only writes back, NUL-separated, the arguments it was given.
  std::vector<std::string> arguments{"-c", "for a; do printf '%s\\0' \"$a\" >&2; done", "sh"};
  arguments.insert(arguments.end(), hostile.begin(), hostile.end());
  NativeChildProcesses processes;
  auto process = processes.launch("/bin/sh", arguments);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(finish(*process), 0);
  std::vector<std::string> received;
  const std::string written = process->standardError();
  for (std::size_t start = 0, end; (end = written.find('\0', start)) != std::string::npos;
       start = end + 1) {
    received.push_back(written.substr(start, end - start));
  }
  EXPECT_EQ(received, hostile);
  EXPECT_FALSE(fs::exists(folder + "/pwned"));
  EXPECT_FALSE(fs::exists(folder + "/pwned2"));
  fs::remove_all(folder);
}

TEST(NativeChildProcesses, ExitStatusesAndLaunchFailures) {
  NativeChildProcesses processes;
  auto failing = processes.launch("/bin/sh", {"-c", "echo oops >&2; exit 3"});
  ASSERT_NE(failing, nullptr);
  EXPECT_EQ(finish(*failing), 3);
  EXPECT_EQ(failing->standardError(), "oops\n");
  EXPECT_EQ(processes.launch("/nonexistent/tool", {}), nullptr);

  auto sleeper = processes.launch("/bin/sleep", {"30"});
  ASSERT_NE(sleeper, nullptr);
  EXPECT_TRUE(sleeper->isRunning());
  EXPECT_EQ(sleeper->exitStatus(), std::nullopt);
  sleeper->terminate();
  EXPECT_EQ(finish(*sleeper), 128 + SIGTERM);
}

TEST(NativeChildProcesses, NoProgramIsLeftUnwaitedFor) {
  NativeChildProcesses processes;
  // One that ended by itself is collected once noticed.
  auto quick = processes.launch("/bin/true", {});
  ASSERT_NE(quick, nullptr);
  const pid_t quickPid = static_cast<NativeChildProcess&>(*quick).pid();
  EXPECT_EQ(finish(*quick), 0);
  EXPECT_TRUE(reaped(quickPid));

  // One still running when let go is ended and collected, also when it ignores the request.
  for (const char* script : {"sleep 30", "trap '' TERM; sleep 30"}) {
    SCOPED_TRACE(script);
    auto running = processes.launch("/bin/sh", {"-c", script});
    ASSERT_NE(running, nullptr);
    const pid_t pid = static_cast<NativeChildProcess&>(*running).pid();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running.reset();
    EXPECT_TRUE(reaped(pid));
    EXPECT_NE(::kill(pid, 0), 0);
  }
}

}  // namespace
}  // namespace tavorin
