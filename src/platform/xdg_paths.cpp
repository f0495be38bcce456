#include "platform/xdg_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavorin {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder(const ProcessInfo& process) {
  auto home = process.environment("HOME");
  return home && !home->empty() ? fs::path(*home) : fs::path(".");
}

std::optional<fs::path> absoluteVariable(const ProcessInfo& process, std::string_view variable) {
  if (auto value = process.environment(variable)) {
    fs::path path(*value);
    if (path.is_absolute()) return path;
  }
  return std::nullopt;
}

fs::path fromVariable(const ProcessInfo& process, std::string_view variable,
                      const fs::path& fallback) {
  return absoluteVariable(process, variable).value_or(fallback);
}

// $TMPDIR when it names a folder, otherwise /tmp.
fs::path temporaryFolder(const ProcessInfo& process) {
  if (auto folder = absoluteVariable(process, "TMPDIR")) {
    std::error_code ec;
    if (fs::is_directory(*folder, ec)) return *folder;
  }
  return "/tmp";
}

// Creates `folder` (0700) when missing and checks that it is a real folder of this user that
// nobody else can enter; a folder of ours with looser rights is tightened.
bool makePrivateFolder(const fs::path& folder, std::string& reason) {
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    reason = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    reason = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = folder.string() + " is not a folder";
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    reason = folder.string() + " belongs to another user";
    return false;
  }
  if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    reason = folder.string() + " can be entered by other users: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

fs::path xdgConfigHome(const ProcessInfo& process) {
  return fromVariable(process, "XDG_CONFIG_HOME", homeFolder(process) / ".config");
}

fs::path xdgDataHome(const ProcessInfo& process) {
  return fromVariable(process, "XDG_DATA_HOME", homeFolder(process) / ".local" / "share");
}

std::optional<fs::path> xdgRuntimeDir(const ProcessInfo& process, std::string* error) {
  if (auto runtime = absoluteVariable(process, "XDG_RUNTIME_DIR")) return runtime;
  // Never a folder shared by the users of the machine: one of this user's own, in the
  // temporary folder, or in the cache folder when someone else holds that name.
  std::string reasons;
  for (const fs::path& folder :
       {temporaryFolder(process) / ("tavorin-" + std::to_string(::geteuid())),
        xdgCacheHome(process) / "tavorin" / "runtime"}) {
    std::string reason;
    if (makePrivateFolder(folder, reason)) return folder;
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  if (error != nullptr) *error = reasons;
  return std::nullopt;
}

fs::path xdgCacheHome(const ProcessInfo& process) {
  return fromVariable(process, "XDG_CACHE_HOME", homeFolder(process) / ".cache");
}

}  // namespace tavorin
