// Builds a tree of 500,000 entries (25,000 folders holding 19 files each) in a temporary
// folder and times the size walk on it side by side with `du -s -b`, `gdu -n -s` (when
// installed) and `find` (a walk without attribute reads: the floor), warm and, where the page
// cache may be dropped (as root), cold. Then times the listing of a folder of 10,000 files.
// Everything it creates is removed at the end, unless --tree names a folder to keep the tree in
// (it is built there only when missing, so that repeated runs skip the building).
//
//   folder_scanner_bench [--runs N] [--cold-runs N] [--tree FOLDER] [PARENT_FOLDER]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "folderpreview/folder_preview_model.hpp"
#include "folderpreview/folder_scanner.hpp"
#include "platform/native/system_clock.hpp"
#include "platform/sim/sim_file_kinds.hpp"

namespace {

using tavorin::FolderPreviewModel;
using tavorin::FolderScanner::listContents;
namespace fs = std::filesystem;

constexpr int topFolders = 125;
constexpr int subfoldersEach = 199;  // 125 + 125 * 199 = 25,000 folders
constexpr int filesPerFolder = 19;   // 25,000 * 19 = 475,000 files
constexpr int folderCount = topFolders * (subfoldersEach + 1);
constexpr int fileCount = folderCount * filesPerFolder;
constexpr int listedFiles = 10'000;

// Targets on a small machine: warm at most half of du's time and no slower than find; cold at
// most 0.6 of du's time.
constexpr double warmTargetOfDu = 0.5;
constexpr double warmTargetOfFind = 1.0;
constexpr double coldTargetOfDu = 0.6;

// Wall time and processor time (user + system) of one piece of work.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

double cpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times `work` run in this process, its threads included.
Timing timeHere(const std::function<void()>& work) {
  rusage before{}, after{};
  ::getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  ::getrusage(RUSAGE_SELF, &after);
  return Timing{std::chrono::duration<double>(end - start).count(),
                cpuSeconds(after) - cpuSeconds(before)};
}

// The median of several timings, field by field.
Timing median(std::vector<Timing> timings) {
  Timing middle;
  for (auto field : {&Timing::wall, &Timing::cpu}) {
    std::sort(timings.begin(), timings.end(),
              [field](const Timing& a, const Timing& b) { return a.*field < b.*field; });
    middle.*field = timings[timings.size() / 2].*field;
  }
  return middle;
}

// The first field of /proc/loadavg: how many threads wanted a processor, on average over the
// last minute. Timings on a busy machine say more about the load than about the programs.
std::string loadAverage() {
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "unknown";
  char text[64] = {};
  const ssize_t length = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  std::string load(text, length > 0 ? static_cast<std::size_t>(length) : 0);
  return load.substr(0, load.find(' '));
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t end = std::min(rest.find(':', start), rest.size());
    const fs::path candidate = fs::path(rest.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a program with its output sent to a pipe (or to /dev/null); answers what it printed and
// the time it took, its own processor time included.
std::string runProgram(const std::vector<std::string>& arguments, bool keepOutput, Timing& timing) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = keepOutput ? pipeFds[1] : ::open("/dev/null", O_WRONLY);
    ::dup2(out, STDOUT_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.cpu = cpuSeconds(usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(arguments[0] + " failed");
  return output;
}

// Writes everything to disk and empties the page cache with its folder and file records.
// False where this process may not.
bool dropCaches() {
  ::sync();
  const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool dropped = ::write(fd, "3\n", 2) == 2;
  ::close(fd);
  return dropped;
}

void makeFile(const fs::path& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  if (size > 0 && ::ftruncate(fd, size) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot size " + path.string());
  }
  ::close(fd);
}

void fillFolder(const fs::path& folder, int files, int& counter) {
  for (int i = 0; i < files; ++i, ++counter)
    makeFile(folder / ("file-" + std::to_string(i) + ".dat"), counter % 5000);
}

void buildTree(const fs::path& root) {
  int counter = 0;
  for (int top = 0; top < topFolders; ++top) {
    const fs::path topFolder = root / ("group-" + std::to_string(top));
    fs::create_directory(topFolder);
    fillFolder(topFolder, filesPerFolder, counter);
    for (int sub = 0; sub < subfoldersEach; ++sub) {
      const fs::path folder = topFolder / ("folder-" + std::to_string(sub));
      fs::create_directory(folder);
      fillFolder(folder, filesPerFolder, counter);
    }
  }
}

std::int64_t expectedBytes() {
  std::int64_t bytes = 0;
  for (int i = 0; i < fileCount; ++i)
    bytes += i % 5000;
  return bytes;
}

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const fs::path& parent) {
    std::string pattern = (parent / "tavorin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One contender of the comparison and its timings.
struct Contender {
  Contender(std::string name, std::function<Timing()> run)
      : name(std::move(name)), run(std::move(run)) {}

  std::string name;
  std::function<Timing()> run;
  std::vector<Timing> warm;
  std::vector<Timing> cold;
};

// Runs every contender `runs` times, taking turns (each round in another order) so that other
// load on the machine falls on all alike; with `cold`, the caches are dropped before each run.
void timeRounds(std::vector<Contender>& contenders, int runs, bool cold) {
  for (int round = 0; round < runs; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      Contender& contender = contenders[(i + static_cast<std::size_t>(round)) % contenders.size()];
      if (cold) dropCaches();
      (cold ? contender.cold : contender.warm).push_back(contender.run());
    }
  }
}

const Contender& named(const std::vector<Contender>& contenders, const std::string& prefix) {
  for (const Contender& contender : contenders) {
    if (contender.name.rfind(prefix, 0) == 0) return contender;
  }
  throw std::logic_error("no contender " + prefix);
}

void printTable(const std::vector<Contender>& contenders, int warmRuns, int coldRuns,
                bool coldMeasured) {
  const Timing du = median(named(contenders, "du").warm);
  const Timing find = median(named(contenders, "find").warm);
  std::printf("\nsize of %d folders and %d files, median wall time (processor time) of %d warm",
              folderCount, fileCount, warmRuns);
  if (coldMeasured) std::printf(" and %d cold", coldRuns);
  std::printf(" runs:\n\n");
  std::printf("  %-22s %18s %7s %7s %18s %7s\n", "", "warm", "x du", "x find", "cold", "x du");
  for (const Contender& contender : contenders) {
    const Timing warm = median(contender.warm);
    std::printf("  %-22s %7.3f s (%5.2f s) %7.2f %7.2f", contender.name.c_str(), warm.wall,
                warm.cpu, warm.wall / du.wall, warm.wall / find.wall);
    if (coldMeasured) {
      const Timing cold = median(contender.cold);
      const Timing duCold = median(named(contenders, "du").cold);
      std::printf(" %7.3f s (%5.2f s) %7.2f", cold.wall, cold.cpu, cold.wall / duCold.wall);
    }
    std::printf("\n");
  }
}

// Prints whether each target holds; answers whether all did.
bool printTargets(const std::vector<Contender>& contenders, bool coldMeasured) {
  const auto ratio = [&](const std::string& of, const std::string& to, bool cold) {
    const auto& a = named(contenders, of);
    const auto& b = named(contenders, to);
    return median(cold ? a.cold : a.warm).wall / median(cold ? b.cold : b.warm).wall;
  };
  bool all = true;
  const auto target = [&](const char* what, double value, double limit) {
    const bool met = value <= limit;
    all = all && met;
    std::printf("  %-28s %5.2f  (target at most %.1f)  %s\n", what, value, limit,
                met ? "met" : "MISSED");
  };
  std::printf("\ntargets:\n");
  target("warm, measure / du", ratio("measure", "du", false), warmTargetOfDu);
  target("warm, measure / find", ratio("measure", "find", false), warmTargetOfFind);
  if (coldMeasured) target("cold, measure / du", ratio("measure", "du", true), coldTargetOfDu);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int coldRuns = 3;
  fs::path parent = fs::temp_directory_path();
  std::optional<fs::path> keptTree;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--cold-runs" && i + 1 < argc) {
      coldRuns = std::max(0, std::atoi(argv[++i]));
    } else if (argument == "--tree" && i + 1 < argc) {
      keptTree = argv[++i];
    } else {
      parent = argument;
    }
  }

  try {
    const TemporaryFolder temporary(parent);
    const fs::path tree = keptTree ? *keptTree : temporary.path() / "tree";
    if (!fs::exists(tree / ("group-" + std::to_string(topFolders - 1)))) {
      fs::create_directories(tree);
      std::printf("building %d folders and %d files in %s ...\n", folderCount, fileCount,
                  tree.c_str());
      std::fflush(stdout);
      std::printf("built in %.1f s\n", timeHere([&] { buildTree(tree); }).wall);
    }
    ::sync();

    const tavorin::native::SystemClock clock;
    const int workers = tavorin::FolderScanner::measureWorkers();
    const tavorin::SizeSummary expected{expectedBytes(), fileCount, true};
    // Every walk is timed to its end (the preview's deadline would cut a slow one short) and
    // checked.
    tavorin::SizeSummary last;
    int wrongWalks = 0;
    const auto walk = [&](int threads) {
      const Timing timing = timeHere([&] {
        last = tavorin::FolderScanner::measure(
            tree, tavorin::Deadline::in(clock, 3600), FolderPreviewModel::measureItemLimit,
            [] { return false; }, threads);
      });
      if (!(last == expected)) ++wrongWalks;
      return timing;
    };
    std::int64_t duBytes = 0;
    const auto tool = [&](std::vector<std::string> arguments, bool keepOutput) {
      return [arguments = std::move(arguments), keepOutput, &duBytes] {
        Timing timing;
        const std::string output = runProgram(arguments, keepOutput, timing);
        if (arguments[0] == "du") duBytes = std::stoll(output);
        return timing;
      };
    };
    std::vector<Contender> contenders;
    contenders.emplace_back("measure (" + std::to_string(workers) + " threads)",
                            [&] { return walk(workers); });
    contenders.emplace_back("measure (1 thread)", [&] { return walk(1); });
    contenders.emplace_back("du -s -b", tool({"du", "-s", "-b", tree.string()}, true));
    if (onPath("gdu")) {
      contenders.emplace_back("gdu -n -s", tool({"gdu", "-n", "-s", tree.string()}, true));
    } else {
      std::printf("gdu is not installed: left out\n");
    }
    contenders.emplace_back("find", tool({"find", tree.string()}, false));

    std::printf("%u processors, load average %s before the timings",
                std::thread::hardware_concurrency(), loadAverage().c_str());
    std::fflush(stdout);
    // Everything once untimed, so that all find the tree in the caches.
    for (Contender& contender : contenders)
      contender.run();
    timeRounds(contenders, runs, false);
    const bool coldMeasured = coldRuns > 0 && dropCaches();
    if (coldMeasured) timeRounds(contenders, coldRuns, true);
    std::printf(", %s after\n", loadAverage().c_str());
    printTable(contenders, runs, coldRuns, coldMeasured);
    if (!coldMeasured) {
      std::printf("  cold: skipped (%s)\n",
                  coldRuns == 0 ? "--cold-runs 0"
                                : "dropping the page cache needs root and a writable "
                                  "/proc/sys/vm/drop_caches");
    }
    const bool targetsMet = printTargets(contenders, coldMeasured);
    std::printf("  du found %lld bytes (folders included)\n", static_cast<long long>(duBytes));

    const fs::path flat = temporary.path() / "flat";
    fs::create_directory(flat);
    int counter = 0;
    fillFolder(flat, listedFiles, counter);
    const tavorin::sim::SimFileKindProvider kinds;
    std::size_t listed = 0;
    std::vector<Timing> plainTimes, kindTimes;
    listContents(flat, true, &kinds);
    for (int run = 0; run < runs; ++run) {
      plainTimes.push_back(
          timeHere([&] { listed = listContents(flat, true, nullptr).items.size(); }));
      kindTimes.push_back(
          timeHere([&] { listed = listContents(flat, true, &kinds).items.size(); }));
    }
    std::printf("\nlistContents of %zu files, warm, median of %d runs:\n", listed, runs);
    std::printf("  without kinds      %7.2f ms\n", median(plainTimes).wall * 1000);
    std::printf("  with a kind table  %7.2f ms\n", median(kindTimes).wall * 1000);

    const bool correct = wrongWalks == 0;
    const auto withinDeadline = [](const std::vector<Timing>& timings) {
      return median(timings).wall < FolderPreviewModel::measureTimeLimit ? "within" : "OVER";
    };
    std::printf("\nmeasure %s (%lld bytes in %lld files), median %s the %.0f-second deadline warm",
                correct ? "correct" : "WRONG", static_cast<long long>(expected.bytes),
                static_cast<long long>(expected.fileCount), withinDeadline(contenders.front().warm),
                FolderPreviewModel::measureTimeLimit);
    if (coldMeasured) std::printf(", %s cold", withinDeadline(contenders.front().cold));
    std::printf("; targets %s\n", targetsMet ? "met" : "NOT all met");
    if (!correct) std::printf("%d walks found other totals\n", wrongWalks);
    if (!keptTree) std::printf("removing the tree ...\n");
    return correct ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "folder_scanner_bench: %s\n", error.what());
    return 2;
  }
}
