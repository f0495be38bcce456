#include "platform/sim/sim_pasteboard.hpp"

#include "platform/file_url.hpp"

namespace tavorin::sim {

std::vector<std::filesystem::path> SimPasteboard::fileURLs() const {
  std::vector<std::filesystem::path> files;
  if (readsFail) return files;
  for (const std::string& url : urls_) {
    if (auto path = pathFromFileURL(url)) files.push_back(std::move(*path));
  }
  return files;
}

void SimPasteboard::writeFileURLs(const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> urls;
  for (const auto& file : files) {
    std::error_code ec;
    urls.push_back(fileURL(file, std::filesystem::is_directory(file, ec)));
  }
  writeURLs(std::move(urls));
}

void SimPasteboard::writeString(const std::string& text) {
  ++changeCount_;
  urls_.clear();
  text_ = text;
}

void SimPasteboard::writeURLs(std::vector<std::string> urls) {
  ++changeCount_;
  urls_ = std::move(urls);
  text_.reset();
}

}  // namespace tavorin::sim
