// A randomised stress run of the size walk, built with ThreadSanitizer (TAVORIN_TSAN): random
// trees, random worker counts, limits, cancellation from another thread and a tree changed
// while it is walked. Every complete walk must agree with an independent count; the sanitizer
// reports any data race on the way. TAVORIN_STRESS_ROUNDS sets the number of trees (default 40)
// and TAVORIN_STRESS_SEED the first seed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "folderpreview/folder_scanner.hpp"
#include "platform/sim/virtual_clock.hpp"
#include "tests/folderpreview/temp_tree.hpp"

namespace tavorin {
namespace {

using testing::TempTree;
namespace fs = std::filesystem;

constexpr std::int64_t noLimit = 1'000'000'000;

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// What a walk of the tree must find, counted with the standard library's own walk (which
// does not follow links either).
struct Census {
  SizeSummary totals{0, 0, true};
  std::int64_t entries = 0;
};

Census census(const fs::path& root) {
  Census census;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ++census.entries;
    if (entry.is_regular_file() && !entry.is_symlink()) {
      census.totals.bytes += static_cast<std::int64_t>(entry.file_size());
      ++census.totals.fileCount;
    }
  }
  return census;
}

// A random tree: folders of random width and depth (now and then a chain deeper than the
// walk keeps descriptors for), files of random sizes, links to files and folders, loops and
// dangling links, empty folders.
void grow(const TempTree& tree, std::mt19937& random, const std::string& at, int depth,
          int& budget) {
  std::uniform_int_distribution<int> files(0, 30);
  std::uniform_int_distribution<int> folders(0, depth < 3 ? 6 : 3);
  std::uniform_int_distribution<int> size(0, 10'000);
  std::uniform_int_distribution<int> percent(0, 99);
  tree.folder(at.empty() ? "." : at);
  const int fileCount = files(random);
  for (int i = 0; i < fileCount && budget > 0; ++i, --budget)
    tree.file(at + "f" + std::to_string(i), static_cast<std::size_t>(size(random)));
  if (percent(random) < 20) tree.link(at + "to-file", "f0");
  if (percent(random) < 10) tree.link(at + "loop", ".");
  if (percent(random) < 10) tree.link(at + "dangling", "nowhere");
  if (depth > 0 && percent(random) < 3) {
    std::string chain = at;
    for (int level = 0; level < 70; ++level)
      chain += "c/";
    tree.file(chain + "bottom", static_cast<std::size_t>(size(random)));
  }
  if (depth >= 8) return;
  const int folderCount = folders(random);
  for (int i = 0; i < folderCount && budget > 0; ++i, --budget)
    grow(tree, random, at + "d" + std::to_string(i) + "/", depth + 1, budget);
}

class FolderWalkStress : public ::testing::Test {
 protected:
  SizeSummary measure(const fs::path& root, std::int64_t maxItems,
                      const std::function<bool()>& isCancelled, int workers) {
    const Deadline deadline(clock, clock.uptime() + 1000);
    return FolderScanner::measure(root, deadline, maxItems, isCancelled, workers);
  }

  sim::VirtualClock clock;
};

TEST_F(FolderWalkStress, RandomTreesLimitsCancellationAndChanges) {
  const int rounds = fromEnvironment("TAVORIN_STRESS_ROUNDS", 40);
  const int firstSeed = fromEnvironment("TAVORIN_STRESS_SEED", 1);
  for (int seed = firstSeed; seed < firstSeed + rounds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> workerCount(2, 16);
    TempTree tree;
    int budget = 3000;
    grow(tree, random, "", 0, budget);
    const Census expected = census(tree.root());

    // Complete walks agree with the census, on one thread and on many.
    EXPECT_EQ(measure(tree.root(), noLimit, {}, 1), expected.totals);
    for (int run = 0; run < 3; ++run)
      EXPECT_EQ(measure(tree.root(), noLimit, {}, workerCount(random)), expected.totals);

    // The item limit cuts the walk short exactly when a check comes after it.
    const std::int64_t lastCheck =
        expected.entries / FolderScanner::checkInterval * FolderScanner::checkInterval;
    const std::int64_t maxItems =
        std::uniform_int_distribution<std::int64_t>(0, expected.entries)(random);
    std::atomic<bool> inside = false;
    std::atomic<bool> overlapped = false;
    const auto watched = [&] {
      if (inside.exchange(true)) overlapped = true;
      std::this_thread::yield();
      inside = false;
      return false;
    };
    const SizeSummary limited = measure(tree.root(), maxItems, watched, workerCount(random));
    EXPECT_EQ(limited.isComplete, lastCheck <= maxItems) << "maxItems " << maxItems;
    if (limited.isComplete) {
      EXPECT_EQ(limited, expected.totals);
    }
    EXPECT_LE(limited.fileCount, expected.totals.fileCount);
    EXPECT_FALSE(overlapped) << "the limits were tested by two threads at once";

    // Cancellation from another thread at a random moment.
    std::atomic<bool> cancelled = false;
    const auto delay =
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
    std::thread canceller([&] {
      std::this_thread::sleep_for(delay);
      cancelled = true;
    });
    const SizeSummary stopped = measure(
        tree.root(), noLimit, [&] { return cancelled.load(); }, workerCount(random));
    canceller.join();
    if (stopped.isComplete) {
      EXPECT_EQ(stopped, expected.totals);
    } else {
      EXPECT_LE(stopped.fileCount, expected.totals.fileCount);
    }

    // The tree changes under the walk: files and folders go, others come, a folder moves.
    std::atomic<bool> walking = true;
    std::thread changer([&, changeSeed = random()] {
      std::mt19937 changes(changeSeed);
      std::uniform_int_distribution<int> pick(0, 9);
      for (int step = 0; walking && step < 200; ++step) {
        std::error_code error;
        const std::string name = "d" + std::to_string(pick(changes));
        switch (pick(changes) % 4) {
          case 0:
            fs::remove_all(tree / name, error);
            break;
          case 1:
            try {
              tree.file(name + "/new" + std::to_string(step), 7);
            } catch (const std::exception&) {
              // its folder went at the same moment
            }
            break;
          case 2:
            fs::rename(tree / name, tree / ("moved-" + std::to_string(step)), error);
            break;
          default:
            fs::remove(tree / "f0", error);
            break;
        }
      }
    });
    const SizeSummary changing = measure(tree.root(), noLimit, {}, workerCount(random));
    walking = false;
    changer.join();
    EXPECT_TRUE(changing.isComplete);
    EXPECT_GE(changing.bytes, 0);
    EXPECT_GE(changing.fileCount, 0);
  }
}

}  // namespace
}  // namespace tavorin
