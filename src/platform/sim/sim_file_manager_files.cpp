#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_manager_accessibility.hpp"
#include "platform/sim/sim_file_manager.hpp"

namespace tavorin::sim {

namespace fs = std::filesystem;

namespace {

bool occupied(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool isInsideOrSame(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(path, ec);
  const fs::path b = fs::weakly_canonical(folder, ec);
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

// Moves `from` to `to` unless something is at `to` already; never replaces. Across volumes the
// item is copied and the original removed only once the copy is complete.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to, std::string& failure) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  const int error = errno;
  if (error == EEXIST) {
    failure = "an item named \"" + to.filename().string() + "\" already exists";
    return false;
  }
  if (error == EINVAL || error == ENOSYS) {
    // A file system without the no-replace rename.
    if (occupied(to)) {
      failure = "an item named \"" + to.filename().string() + "\" already exists";
      return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    failure = ec.message();
    return false;
  }
  if (error != EXDEV) {
    failure = std::generic_category().message(error);
    return false;
  }
  if (occupied(to)) {
    failure = "an item named \"" + to.filename().string() + "\" already exists";
    return false;
  }
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    failure = ec.message();
    std::error_code ignored;
    fs::remove_all(to, ignored);
    return false;
  }
  fs::remove_all(from, ec);
  if (ec) failure = "copied, but the original could not be removed: " + ec.message();
  return true;
}

// A name in `folder` that nothing has yet: "notes 2.txt", "notes 3.txt", ... for an item kept
// beside another of its name, or "notes copy.txt", "notes copy 2.txt", ... for a copy.
fs::path freeName(const fs::path& folder, const fs::path& name, bool asCopy) {
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  for (int n = 1;; ++n) {
    // Appended piece by piece: GCC 12 at -O3 warns wrongly about `" " + std::to_string(n)`.
    std::string candidate = stem;
    if (asCopy) candidate.append(" copy");
    if (!asCopy || n > 1) candidate.append(" ").append(std::to_string(asCopy ? n : n + 1));
    const fs::path path = folder / (candidate + extension);
    if (!occupied(path)) return path;
  }
}

}  // namespace

void SimFileManager::moveInto(const std::vector<fs::path>& items, const fs::path& target) {
  std::vector<fs::path> conflicts;
  for (const fs::path& item : items) {
    if (!occupied(item)) {
      refusals_.push_back("not found: " + item.string());
      continue;
    }
    if (item.parent_path() == target) continue;
    if (isInsideOrSame(target, item)) {
      refusals_.push_back("cannot move \"" + item.filename().string() + "\" into itself");
      continue;
    }
    const fs::path destination = target / item.filename();
    if (occupied(destination)) {
      conflicts.push_back(item);
      continue;
    }
    std::string failure;
    if (!moveWithoutReplacing(item, destination, failure)) {
      refusals_.push_back(failure);
    } else if (!failure.empty()) {
      refusals_.push_back(failure);
    }
  }
  reload();
  if (conflicts.empty()) return;
  Window* front = frontFolderWindow();
  const Rect frame = front != nullptr ? windowFrame(*front).value_or(Rect{100, 100, 800, 500})
                                      : Rect{100, 100, 800, 500};
  const AXElement dialog = ax_.addWindow(
      *pid_, SimWindowOptions{"Copy",
                              {frame.x + frame.width / 2 - 200, frame.y + 80, 400, 160},
                              std::string(ax::dialogSubrole)});
  auto window = std::make_unique<Window>();
  window->element = dialog;
  window->isDialog = true;
  Window& added = *window;
  windows_[dialog.identity()] = std::move(window);
  buildChrome(added);
  added.dialogButtons.push_back(make(Part::dialogButton, ax::buttonRole, &added, 0));
  added.dialogButtons.push_back(make(Part::dialogButton, ax::buttonRole, &added, 1));
  ax_.focusWindow(dialog);
  conflict_ = Conflict{std::move(conflicts), target, dialog};
}

void SimFileManager::answerConflict(ConflictChoice choice) {
  if (!conflict_) return;
  const Conflict conflict = *conflict_;
  conflict_.reset();
  if (choice == ConflictChoice::keepBoth) {
    for (const fs::path& item : conflict.items) {
      if (!occupied(item)) continue;
      std::string failure;
      const fs::path destination = freeName(conflict.target, item.filename(), false);
      if (!moveWithoutReplacing(item, destination, failure) || !failure.empty()) {
        refusals_.push_back(failure);
      }
    }
  }
  closeWindow(conflict.dialog);
  reload();
}

void SimFileManager::copyInto(const std::vector<fs::path>& items, const fs::path& target) {
  for (const fs::path& item : items) {
    if (!occupied(item)) {
      refusals_.push_back("not found: " + item.string());
      continue;
    }
    if (isInsideOrSame(target, item)) {
      refusals_.push_back("cannot copy \"" + item.filename().string() + "\" into itself");
      continue;
    }
    fs::path destination = target / item.filename();
    if (occupied(destination)) destination = freeName(target, item.filename(), true);
    std::error_code ec;
    fs::copy(item, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) refusals_.push_back(ec.message());
  }
  reload();
}

SimProgramRun SimFileManager::runScript(const std::vector<std::string>& arguments) {
  SimProgramRun run;
  run.duration = scriptRunTime;
  if (arguments.size() < 3 || arguments[0] != "-e") {
    run.exitStatus = 1;
    run.standardError = "usage: osascript [-e script] [args ...]\n";
    return run;
  }
  const std::string& script = arguments[1];
  if (script.find("move theItems to targetFolder") == std::string::npos ||
      script.find("POSIX file") == std::string::npos) {
    run.exitStatus = 1;
    run.standardError = "syntax error: A unknown token can't go here. (-2740)\n";
    return run;
  }
  if (scriptMode == ScriptMode::refuses) {
    run.exitStatus = 1;
    run.standardError = "execution error: Not authorized to send Apple events to Finder. (-1743)\n";
    return run;
  }
  if (scriptMode == ScriptMode::hangs) {
    run.hangs = true;
    return run;
  }
  launch();
  const fs::path target = arguments[2];
  std::error_code ec;
  if (!fs::is_directory(target, ec)) {
    run.exitStatus = 1;
    run.standardError = "execution error: File " + target.string() + " wasn't found. (-43)\n";
    return run;
  }
  for (std::size_t i = 3; i < arguments.size(); ++i) {
    const fs::path item = arguments[i];
    std::string failure;
    if (!occupied(item)) {
      failure = "execution error: File " + item.string() + " wasn't found. (-43)";
    } else if (isInsideOrSame(target, item)) {
      failure = "execution error: Finder got an error: Can't move an item into itself. (-10000)";
    } else if (occupied(target / item.filename())) {
      failure =
          "execution error: Finder got an error: An item with the same name already exists in "
          "this location. (-15267)";
    } else if (!moveWithoutReplacing(item, target / item.filename(), failure)) {
      failure = "execution error: Finder got an error: " + failure + ". (-10000)";
    } else {
      failure.clear();
    }
    if (!failure.empty()) {
      // Finder stops at the first item it cannot move; those before it have moved.
      reload();
      run.exitStatus = 1;
      run.standardError = failure + "\n";
      return run;
    }
  }
  reload();
  if (scriptMode == ScriptMode::movesThenHangs) run.hangs = true;
  return run;
}

}  // namespace tavorin::sim
