#include "platform/file_io.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace tavorin {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string contents;
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (count == 0) break;
    contents.append(buffer.data(), static_cast<std::size_t>(count));
  }
  ::close(fd);
  return contents;
}

namespace {

bool fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view contents, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) return fail(error, path.parent_path().string() + ": " + ec.message());
  }
  fs::path temporary = path;
  temporary += ".tmp." + std::to_string(::getpid());

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, temporary.string() + ": " + std::strerror(errno));
  const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    return fail(error, temporary.string() + ": " + std::strerror(savedErrno));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temporary.c_str());
    return fail(error, path.string() + ": " + std::strerror(renameErrno));
  }
  // Make the rename itself durable.
  if (path.has_parent_path()) {
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

void removeStaleTemporaries(const fs::path& path) {
  if (!path.has_parent_path()) return;
  const std::string prefix = path.filename().string() + ".tmp.";
  DIR* folder = ::opendir(path.parent_path().c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
    // A writer that still runs may be about to rename its file into place.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

namespace {

// "<path><suffix>", or the first of "<path><suffix>.1", ".2", ... that is free.
std::optional<fs::path> freeAsideName(const fs::path& path, std::string_view suffix) {
  fs::path target = path;
  target += std::string(suffix);
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) {
    if (n > 10000) return std::nullopt;
    target = path;
    target += std::string(suffix) + "." + std::to_string(n);
  }
  return target;
}

}  // namespace

std::optional<fs::path> moveAside(const fs::path& path, std::string_view suffix) {
  auto target = freeAsideName(path, suffix);
  if (!target) return std::nullopt;
  std::error_code ec;
  fs::rename(path, *target, ec);
  if (ec) return std::nullopt;
  return target;
}

std::optional<fs::path> keepCopyAside(const fs::path& path, std::string_view contents,
                                      std::string_view suffix) {
  auto target = freeAsideName(path, suffix);
  if (!target || !writeFileAtomically(*target, contents)) return std::nullopt;
  return target;
}

}  // namespace tavorin
