#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/native/file_preference_store.hpp"
#include "platform/sim/sim_run_loop.hpp"

namespace tavorin::fuzzing {

// A preference file holding the fuzzer's bytes, in a folder of its own emptied for every input,
// read by the store the program uses.
class PreferenceFile {
 public:
  explicit PreferenceFile(std::string_view bytes) {
    static const std::filesystem::path folder = [] {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "tavorin-fuzz-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
      return std::filesystem::path(pattern);
    }();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    file_ = folder / "org.example.json";
    std::ofstream(file_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::unique_ptr<native::FilePreferenceStore> open() {
    return std::make_unique<native::FilePreferenceStore>(file_, notifications_, loop_);
  }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  sim::VirtualClock clock_;
  sim::SimRunLoop loop_{clock_};
  NotificationCenter notifications_;
};

}  // namespace tavorin::fuzzing
