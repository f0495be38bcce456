#include "folderpreview/size_walk.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "folderpreview/directory_reading.hpp"

namespace tavorin::sizewalk {
namespace {

using directory::folderFlags;
using directory::readBufferSize;

// What every file looked at costs: one attribute read that asks for the size only, never
// waits for a network file system to sync, and never mounts anything.
constexpr int attributeFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

// The state one measurement shares between its workers: the entry counter and the limits,
// the open folders waiting for a worker, and the totals.
//
// Entries are numbered across all workers: each directory read takes as many consecutive
// numbers as it holds entries, so every entry has its own number and the limits are tested
// exactly at every `checkInterval`-th entry of the whole walk, one test at a time. Work is
// shared on demand: a worker hands one of its not yet entered subfolders, already opened, to
// the queue whenever a worker waits or another may start; threads start only then.
class Walk {
 public:
  Walk(const Deadline& deadline, std::int64_t maxItems, const std::function<bool()>& isCancelled,
       int maxWorkers)
      : deadline_(deadline),
        maxItems_(maxItems),
        isCancelled_(isCancelled),
        maxWorkers_(maxWorkers < 1 ? 1 : maxWorkers) {}
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk() {
    joinWorkers();
    for (const int fd : queue_)
      ::close(fd);
  }

  SizeSummary run(int rootFd) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(rootFd);
      started_ = 1;
      updateWantsWork();
    }
    work();
    joinWorkers();
    return SizeSummary{bytes_, files_, !stopped_.load()};
  }

  // Takes `count` consecutive entry numbers; answers the first.
  std::int64_t reserve(std::size_t count) {
    return visited_.fetch_add(static_cast<std::int64_t>(count), std::memory_order_relaxed) + 1;
  }

  // Whether the entry numbered `number` may be counted: not once the walk has stopped, nor when
  // a limit holds at a check.
  bool admit(std::int64_t number) {
    if (stopped_.load(std::memory_order_acquire)) return false;
    if (number % FolderScanner::checkInterval != 0) return true;
    return check(number);
  }

  // Whether a worker waits for a folder, or another worker may start.
  bool wantsWork() const { return wantsWork_.load(std::memory_order_relaxed); }

  // Hands the open folder `fd` to another worker.
  void share(int fd) {
    const std::lock_guard lock(mutex_);
    if (stopped_.load() || closing_) {
      ::close(fd);
      return;
    }
    queue_.push_back(fd);
    if (waiting_ > 0) {
      wake_.notify_one();
    } else if (started_ < maxWorkers_) {
      try {
        workers_.emplace_back([this] { work(); });
        ++started_;
      } catch (const std::system_error&) {
        maxWorkers_ = started_;  // no more threads to be had: the ones we have do the rest
      }
    }
    updateWantsWork();
  }

 private:
  bool check(std::int64_t number) {
    const std::lock_guard lock(checkMutex_);
    if (stopped_.load()) return false;
    if (!deadline_.hasPassed() && number <= maxItems_ && !(isCancelled_ && isCancelled_()))
      return true;
    {
      const std::lock_guard queueLock(mutex_);
      stopped_.store(true);
      updateWantsWork();
    }
    wake_.notify_all();
    return false;
  }

  // One worker: takes open folders from the queue and walks below each, until the queue is
  // empty with nobody left to fill it, or the walk stopped.
  void work();

  // With `mutex_` held.
  void updateWantsWork() {
    const bool wants =
        !stopped_.load() && !closing_ &&
        (static_cast<std::size_t>(waiting_) > queue_.size() || started_ < maxWorkers_);
    wantsWork_.store(wants, std::memory_order_relaxed);
  }

  void joinWorkers() {
    std::vector<std::thread> workers;
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      updateWantsWork();
      workers.swap(workers_);
    }
    for (std::thread& worker : workers)
      worker.join();
  }

  const Deadline& deadline_;
  const std::int64_t maxItems_;
  const std::function<bool()>& isCancelled_;

  std::atomic<std::int64_t> visited_{0};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> wantsWork_{false};
  std::mutex checkMutex_;  // one test of the limits at a time; taken before `mutex_`

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  std::vector<int> queue_;
  std::vector<std::thread> workers_;
  int maxWorkers_;
  int started_ = 0;  // workers started, the calling thread included
  int busy_ = 0;     // workers walking a folder
  int waiting_ = 0;  // workers waiting for one
  bool closing_ = false;
  std::int64_t bytes_ = 0;
  std::int64_t files_ = 0;
};

// One worker's walk below a folder: folder by folder through descriptors, never building a
// path. Each folder is read to its end before its subfolders are entered, so the only memory
// per folder is the list of its subfolders' names. At most `maxOpenFolders` descriptors are
// held; deeper trees close the shallowest ones below the walk's own folder and come back to
// them through "..", or, when a folder on the way was moved, down again by name from the
// walk's folder, which stays open.
class SubtreeWalker {
 public:
  explicit SubtreeWalker(Walk& walk) : walk_(walk), buffer_(new char[readBufferSize]) {}
  SubtreeWalker(const SubtreeWalker&) = delete;
  SubtreeWalker& operator=(const SubtreeWalker&) = delete;
  ~SubtreeWalker() { closeAll(); }

  // Walks below the open folder `rootFd`, which the walker then owns, and adds what it finds
  // to `bytes` and `files`. False when the walk stopped.
  bool run(int rootFd) {
    frames_.push_back(Frame{rootFd, 0, 0, 0, noName, 0, 0});
    firstOpen_ = 1;
    if (!readFolder(rootFd)) return closeAll(), false;
    frames_.back().namesEnd = names_.size();

    while (!frames_.empty()) {
      if (walk_.wantsWork()) shareOne();
      Frame& top = frames_.back();
      if (top.next == top.namesEnd) {
        leaveFolder();
        continue;
      }
      const std::size_t nameAt = top.next;
      const char* name = names_.data() + nameAt;
      top.next += std::strlen(name) + 1;
      // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
      const int child = ::openat(top.fd, name, folderFlags | O_NOFOLLOW);
      if (child < 0) continue;  // unreadable: skipped
      const std::size_t begin = names_.size();
      frames_.push_back(Frame{child, begin, begin, begin, nameAt, 0, 0});
      if (!readFolder(child)) return closeAll(), false;
      frames_.back().namesEnd = names_.size();
      limitOpenFolders();
    }
    return true;
  }

  std::int64_t bytes = 0;
  std::int64_t files = 0;

 private:
  static constexpr std::size_t maxOpenFolders = 64;
  static constexpr std::size_t noName = static_cast<std::size_t>(-1);

  struct Frame {
    int fd;                  // -1 while closed to save descriptors
    std::size_t namesBegin;  // this folder's subfolder names in `names_`
    std::size_t namesEnd;
    std::size_t next;    // the next subfolder to enter
    std::size_t nameAt;  // this folder's own name in `names_` (in its parent's list)
    dev_t device;        // identity, recorded when the descriptor is closed
    ino_t inode;
  };

  void closeAll() {
    for (const Frame& frame : frames_) {
      if (frame.fd >= 0) ::close(frame.fd);
    }
    frames_.clear();
    names_.clear();
  }

  void countFile(std::int64_t size) {
    bytes += size;
    ++files;
  }

  void queueFolder(const char* name) {
    names_.insert(names_.end(), name, name + std::strlen(name) + 1);
  }

  // Counts the files of one folder and queues its subfolders. False when the walk stopped.
  bool readFolder(int fd) {
    bool stopped = false;
    directory::forEachBatch(fd, buffer_.get(), readBufferSize,
                            [&](const directory::EntryBatch& batch) {
                              std::int64_t number = walk_.reserve(batch.count());
                              return batch.forEach([&](const char* name, unsigned char type) {
                                if (!walk_.admit(number++)) {
                                  stopped = true;
                                  return false;
                                }
                                visit(fd, name, type);
                                return true;
                              });
                            });
    return !stopped;
  }

  void visit(int fd, const char* name, unsigned char type) {
    struct statx attributes;
    switch (type) {
      case DT_REG:
        if (::statx(fd, name, attributeFlags, STATX_SIZE, &attributes) != 0)
          return;  // vanished or unreadable: skipped
        countFile((attributes.stx_mask & STATX_SIZE)
                      ? static_cast<std::int64_t>(attributes.stx_size)
                      : 0);
        return;
      case DT_DIR:
        queueFolder(name);
        return;
      case DT_UNKNOWN:
        // File systems that do not report types in the listing.
        if (::statx(fd, name, attributeFlags, STATX_TYPE | STATX_SIZE, &attributes) != 0) return;
        if (S_ISREG(attributes.stx_mode)) {
          countFile((attributes.stx_mask & STATX_SIZE)
                        ? static_cast<std::int64_t>(attributes.stx_size)
                        : 0);
        } else if (S_ISDIR(attributes.stx_mode)) {
          queueFolder(name);
        }
        return;
      default:
        return;  // links, devices, pipes and sockets add nothing
    }
  }

  // Hands the first subfolder not yet entered of the shallowest open folder to another
  // worker: the biggest piece of work at hand, most likely.
  void shareOne() {
    // The open frames: the walk's own folder, then those from `firstOpen_` on.
    for (std::size_t i = 0; i < frames_.size(); i = i == 0 ? firstOpen_ : i + 1) {
      Frame& frame = frames_[i];
      if (frame.next == frame.namesEnd) continue;
      const char* name = names_.data() + frame.next;
      frame.next += std::strlen(name) + 1;
      const int child = ::openat(frame.fd, name, folderFlags | O_NOFOLLOW);
      if (child >= 0) walk_.share(child);
      return;
    }
  }

  // Frames 1 to `firstOpen_ - 1` are closed; the walk's own folder (frame 0) never is.
  void limitOpenFolders() {
    if (frames_.size() - firstOpen_ + 1 <= maxOpenFolders) return;
    Frame& frame = frames_[firstOpen_++];
    struct stat attributes {};
    if (::fstat(frame.fd, &attributes) == 0) {
      frame.device = attributes.st_dev;
      frame.inode = attributes.st_ino;
    } else {
      frame.next = frame.namesEnd;  // cannot be found again: its other subfolders are skipped
    }
    ::close(frame.fd);
    frame.fd = -1;
  }

  void leaveFolder() {
    const Frame done = frames_.back();
    frames_.pop_back();
    names_.resize(done.namesBegin);
    if (frames_.size() > 1 && firstOpen_ >= frames_.size()) {
      // The parent's descriptor was closed: reopen it from here if it is still our parent,
      // else by its names from the walk's folder.
      firstOpen_ = frames_.size() - 1;
      Frame& parent = frames_.back();
      int fd = done.fd >= 0 ? ::openat(done.fd, "..", folderFlags) : -1;
      if (!isFolder(fd, parent)) {
        if (fd >= 0) ::close(fd);
        fd = reopenByName(firstOpen_);
      }
      if (fd >= 0) {
        parent.fd = fd;
      } else {
        parent.next = parent.namesEnd;  // moved out of the tree: the rest is skipped
      }
    }
    if (frames_.size() <= 1) firstOpen_ = 1;
    if (done.fd >= 0) ::close(done.fd);
  }

  // Whether the open folder `fd` is the one `frame` stood for when it was closed.
  static bool isFolder(int fd, const Frame& frame) {
    struct stat attributes {};
    return fd >= 0 && ::fstat(fd, &attributes) == 0 && attributes.st_dev == frame.device &&
           attributes.st_ino == frame.inode;
  }

  // Opens the closed folder of frame `index` by the names on the way down from the walk's
  // folder, each checked to be the folder it was; -1 when one is not.
  int reopenByName(std::size_t index) {
    int fd = frames_[0].fd;
    for (std::size_t i = 1; i <= index && fd >= 0; ++i) {
      const Frame& frame = frames_[i];
      const int next = frame.nameAt == noName
                           ? -1
                           : ::openat(fd, names_.data() + frame.nameAt, folderFlags | O_NOFOLLOW);
      if (fd != frames_[0].fd) ::close(fd);
      fd = next;
      if (fd >= 0 && !isFolder(fd, frame)) {
        ::close(fd);
        fd = -1;
      }
    }
    return fd;
  }

  Walk& walk_;
  std::unique_ptr<char[]> buffer_;
  std::vector<char> names_;
  std::vector<Frame> frames_;
  std::size_t firstOpen_ = 0;
};

void Walk::work() {
  SubtreeWalker walker(*this);
  std::unique_lock lock(mutex_);
  for (;;) {
    while (queue_.empty() && busy_ > 0 && !stopped_.load()) {
      ++waiting_;
      updateWantsWork();
      wake_.wait(lock);
      --waiting_;
      updateWantsWork();
    }
    if (stopped_.load() || queue_.empty()) break;
    const int fd = queue_.back();
    queue_.pop_back();
    ++busy_;
    updateWantsWork();
    lock.unlock();
    walker.run(fd);
    lock.lock();
    --busy_;
  }
  bytes_ += walker.bytes;
  files_ += walker.files;
  // Whoever waits learns that the walk is over.
  wake_.notify_all();
}

}  // namespace

SizeSummary walk(int rootFd, const Deadline& deadline, std::int64_t maxItems,
                 const std::function<bool()>& isCancelled, int workers) {
  Walk shared(deadline, maxItems, isCancelled, workers);
  return shared.run(rootFd);
}

}  // namespace tavorin::sizewalk
