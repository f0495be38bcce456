#include "folderpreview/folder_scanner.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "folderpreview/directory_reading.hpp"
#include "folderpreview/size_walk.hpp"
#include "localization/localizer.hpp"

namespace tavorin {
namespace {

using directory::FileDescriptor;
using directory::folderFlags;
using directory::forEachEntry;
using directory::readBufferSize;

// A walk of a tree that is not in the caches mostly waits for the disk, and the disk answers
// faster the more requests it has at once: on two processors, one thread walked a tree of
// half a million entries cold in 12.5 s, four in 5.6 s, eight in 2.4 s, sixteen no faster.
constexpr int workersPerProcessor = 4;
constexpr int minWorkers = 4;
constexpr int maxWorkers = 16;

std::string errorDescription(int code) {
  char text[256];
  return ::strerror_r(code, text, sizeof text);
}

ScanError scanError(int code) {
  return ScanError{code, errorDescription(code)};
}

}  // namespace

bool ScanError::isPermissionDenied() const {
  return code == EACCES || code == EPERM;
}

namespace FolderScanner {

FolderListing listContents(const std::filesystem::path& folder, bool includeHidden,
                           const FileKindProvider* kinds) {
  FolderListing listing;
  const FileDescriptor fd(::open(folder.c_str(), folderFlags));
  if (!fd.isOpen()) {
    listing.error = scanError(errno);
    return listing;
  }
  const std::string_view languageCode = Localizer::currentLanguage().code;
  const auto buffer = std::make_unique<char[]>(readBufferSize);
  const int failure =
      forEachEntry(fd.get(), buffer.get(), readBufferSize, [&](const char* name, unsigned char) {
        if (!includeHidden && name[0] == '.') return true;
        struct stat attributes;
        const bool read = ::fstatat(fd.get(), name, &attributes, AT_SYMLINK_NOFOLLOW) == 0;
        listing.items.push_back(FolderItem::fromAttributes(
            folder / name, name, read ? &attributes : nullptr, kinds, languageCode));
        return true;
      });
  if (failure != 0) {
    listing.items.clear();
    listing.error = scanError(failure);
  }
  return listing;
}

int measureWorkers() {
  static const int workers = [] {
    cpu_set_t allowed;
    int processors = 0;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
    if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors * workersPerProcessor, minWorkers, maxWorkers);
  }();
  return workers;
}

SizeSummary measure(const std::filesystem::path& folder, const Deadline& deadline,
                    std::int64_t maxItems, const std::function<bool()>& isCancelled) {
  return measure(folder, deadline, maxItems, isCancelled, measureWorkers());
}

SizeSummary measure(const std::filesystem::path& folder, const Deadline& deadline,
                    std::int64_t maxItems, const std::function<bool()>& isCancelled, int workers) {
  const int root = ::open(folder.c_str(), folderFlags);
  if (root < 0) return SizeSummary{0, 0, false};
  return sizewalk::walk(root, deadline, maxItems, isCancelled, workers);
}

std::optional<std::int64_t> shallowCount(const std::filesystem::path& folder) {
  const FileDescriptor fd(::open(folder.c_str(), folderFlags));
  if (!fd.isOpen()) return std::nullopt;
  const auto buffer = std::make_unique<char[]>(readBufferSize);
  std::int64_t count = 0;
  const int failure =
      forEachEntry(fd.get(), buffer.get(), readBufferSize, [&](const char* name, unsigned char) {
        if (name[0] != '.') ++count;
        return true;
      });
  if (failure != 0) return std::nullopt;
  return count;
}

}  // namespace FolderScanner
}  // namespace tavorin
