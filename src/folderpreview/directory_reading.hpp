#pragma once

// Reading folders through descriptors, shared by the listing and the size walk.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tavorin::directory {

// Room for a few hundred directory entries per read.
inline constexpr std::size_t readBufferSize = 64 * 1024;

// Open flags of every folder we read: never inherited by child processes.
inline constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

inline bool isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The entries returned by one directory read, "." and ".." left out.
class EntryBatch {
 public:
  EntryBatch(const char* data, std::size_t length) : data_(data), length_(length) {}

  // Calls `visit(name, d_type)` for every entry; `visit` returns false to stop early. Answers
  // whether it went through to the end.
  template <typename Visit>
  bool forEach(Visit&& visit) const {
    for (std::size_t offset = 0; offset < length_;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(data_ + offset);
      offset += entry->d_reclen;
      if (isDotOrDotDot(entry->d_name)) continue;
      if (!visit(static_cast<const char*>(entry->d_name), entry->d_type)) return false;
    }
    return true;
  }

  std::size_t count() const {
    std::size_t entries = 0;
    forEach([&](const char*, unsigned char) { return ++entries, true; });
    return entries;
  }

 private:
  const char* data_;
  std::size_t length_;
};

// Calls `visitBatch(const EntryBatch&)` for every batch of entries of the open folder `fd`,
// reading into `buffer`. `visitBatch` returns false to stop early. Answers 0, or the error
// number of a failed read.
template <typename VisitBatch>
int forEachBatch(int fd, char* buffer, std::size_t bufferSize, VisitBatch&& visitBatch) {
  for (;;) {
    const ssize_t length = ::getdents64(fd, buffer, bufferSize);
    if (length == 0) return 0;
    if (length < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (!visitBatch(EntryBatch(buffer, static_cast<std::size_t>(length)))) return 0;
  }
}

// Calls `visit(name, d_type)` for every entry of the open folder `fd` except "." and "..".
// `visit` returns false to stop early. Answers 0, or the error number of a failed read.
template <typename Visit>
int forEachEntry(int fd, char* buffer, std::size_t bufferSize, Visit&& visit) {
  return forEachBatch(fd, buffer, bufferSize,
                      [&](const EntryBatch& batch) { return batch.forEach(visit); });
}

}  // namespace tavorin::directory
