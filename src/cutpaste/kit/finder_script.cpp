#include "cutpaste/kit/finder_script.hpp"

#include <sys/stat.h>

#include "cutpaste/kit/cut_paste_log.hpp"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

bool occupied(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<dev_t> volumeOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_dev;
}

fs::path standardised(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
    normal = normal.parent_path();
  }
  return normal;
}

bool preconditionsHold(const std::vector<fs::path>& items, const fs::path& target) {
  if (items.empty()) return false;
  const fs::path folder = standardised(target);
  const auto targetVolume = volumeOf(folder);
  if (!targetVolume) return false;
  for (const fs::path& item : items) {
    const fs::path path = standardised(item);
    if (!occupied(path)) return false;
    if (path.parent_path() == folder) return false;
    if (occupied(folder / path.filename())) return false;
    const auto volume = volumeOf(path);
    if (!volume || *volume != *targetVolume) return false;
  }
  return true;
}

std::vector<fs::path> stillInPlace(const std::vector<fs::path>& items) {
  std::vector<fs::path> left;
  for (const fs::path& item : items) {
    if (occupied(standardised(item))) left.push_back(item);
  }
  return left;
}

}  // namespace

const char* const FinderScript::script =
    "on run argv\n"
    "    set targetFolder to (POSIX file (item 1 of argv)) as alias\n"
    "    set theItems to {}\n"
    "    repeat with p in (rest of argv)\n"
    "        set end of theItems to (POSIX file (contents of p))\n"
    "    end repeat\n"
    "    tell application id \"com.apple.finder\" to move theItems to targetFolder\n"
    "end run";

ScriptMoveResult FinderScript::move(FinderEnvironment& env, const std::vector<fs::path>& items,
                                    const fs::path& target) {
  if (env.processes == nullptr || !preconditionsHold(items, target)) return {};
  std::vector<std::string> arguments{"-e", script, standardised(target).string()};
  for (const fs::path& item : items)
    arguments.push_back(standardised(item).string());
  auto process = env.processes->launch(fs::path(tool), arguments);
  if (!process) return {};

  const Seconds deadline = env.clock.uptime() + timeout;
  while (process->isRunning() && env.clock.uptime() < deadline) {
    env.pause(pollInterval);
  }

  ScriptMoveResult result;
  if (process->isRunning()) {
    process->terminate();
    // Waits for it to end, so that no finished process is left behind unreaped.
    (void)process->exitStatus();
    cutPasteLog(LogLevel::error, "FinderScript: osascript timed out");
    result.leftBehind = stillInPlace(items);
    if (result.leftBehind.size() < items.size()) result.outcome = true;
    if (!result.outcome) result.leftBehind.clear();
    return result;
  }
  const std::optional<int> status = process->exitStatus();
  result.leftBehind = stillInPlace(items);
  if (status == 0) {
    result.outcome = true;
    return result;
  }
  cutPasteLog(LogLevel::error, "FinderScript: move failed: " + process->standardError());
  if (result.leftBehind.size() < items.size()) {
    result.outcome = false;
  } else {
    result.leftBehind.clear();
  }
  return result;
}

}  // namespace tavorin
