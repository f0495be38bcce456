#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavorin {

// The general pasteboard (`NSPasteboard.general`). Main loop only.
class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  // Goes up whenever the contents change, whoever changed them (`changeCount`); only
  // differences mean anything.
  virtual std::int64_t changeCount() const = 0;
  // The file URLs on the pasteboard, as absolute paths in order (`readObjects(forClasses:
  // [NSURL], options: [.urlReadingFileURLsOnly: true])`); other contents are left out. Empty
  // when the read fails.
  virtual std::vector<std::filesystem::path> fileURLs() const = 0;
  // Replace the contents (`clearContents` and `writeObjects`).
  virtual void writeFileURLs(const std::vector<std::filesystem::path>& files) = 0;
  virtual void writeString(const std::string& text) = 0;
};

}  // namespace tavorin
