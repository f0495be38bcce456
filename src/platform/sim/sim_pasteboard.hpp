#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pasteboard.hpp"

namespace tavorin::sim {

// The general pasteboard of the simulated desktop: one set of contents and a change count that
// every write raises, as any application's copy would.
class SimPasteboard final : public Pasteboard {
 public:
  std::int64_t changeCount() const override { return changeCount_; }
  std::vector<std::filesystem::path> fileURLs() const override;
  void writeFileURLs(const std::vector<std::filesystem::path>& files) override;
  void writeString(const std::string& text) override;

  // Writes URLs of any scheme ("file:///...", "https://..."), as a browser or a file manager
  // would put them.
  void writeURLs(std::vector<std::string> urls);
  const std::vector<std::string>& urls() const { return urls_; }
  const std::optional<std::string>& string() const { return text_; }

  // Every read fails, as when the owner of the contents does not answer.
  bool readsFail = false;

 private:
  std::int64_t changeCount_ = 1;
  std::vector<std::string> urls_;
  std::optional<std::string> text_;
};

}  // namespace tavorin::sim
