#include "platform/xdg_paths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/sim/sim_process_info.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;

class XdgRuntimeDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavorin-xdg-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    process.setEnvironment("HOME", (folder / "home").string());
    process.setEnvironment("TMPDIR", (folder / "tmp").string());
    fs::create_directory(folder / "tmp");
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path userFolder() const {
    return folder / "tmp" / ("tavorin-" + std::to_string(::geteuid()));
  }
  static fs::perms rights(const fs::path& path) { return fs::status(path).permissions(); }

  fs::path folder;
  sim::SimProcessInfo process;
};

TEST_F(XdgRuntimeDirTest, TheVariableWinsEvenWhenTheTemporaryFolderIsMissing) {
  process.setEnvironment("XDG_RUNTIME_DIR", (folder / "runtime").string());
  process.setEnvironment("TMPDIR", "/nonexistent/tavorin-tmp");
  EXPECT_EQ(xdgRuntimeDir(process), folder / "runtime");
}

TEST_F(XdgRuntimeDirTest, WithoutTheVariableAFolderOfTheUsersOwnThatNobodyElseCanEnter) {
  auto runtime = xdgRuntimeDir(process);
  ASSERT_TRUE(runtime);
  EXPECT_EQ(*runtime, userFolder());
  EXPECT_EQ(rights(*runtime), fs::perms::owner_all);

  // Left with looser rights (by hand, or by an older version): tightened again.
  fs::permissions(*runtime, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  EXPECT_EQ(xdgRuntimeDir(process), userFolder());
  EXPECT_EQ(rights(*runtime), fs::perms::owner_all);
}

TEST_F(XdgRuntimeDirTest, ANameTakenInTheTemporaryFolderFallsBackToTheCacheFolder) {
  // Not a folder, or (when the test may hand it over) a folder of another user.
  std::ofstream(userFolder()) << "taken";
  EXPECT_EQ(xdgRuntimeDir(process), folder / "home" / ".cache" / "tavorin" / "runtime");
  if (::geteuid() == 0) {
    fs::remove(userFolder());
    fs::create_directory(userFolder());
    ASSERT_EQ(::chown(userFolder().c_str(), 12345, 12345), 0);
    EXPECT_EQ(xdgRuntimeDir(process), folder / "home" / ".cache" / "tavorin" / "runtime");
  }

  // Nowhere to go: nothing, and the reasons.
  fs::create_directories(folder / "home" / ".cache");
  fs::remove_all(folder / "home" / ".cache" / "tavorin");
  std::ofstream(folder / "home" / ".cache" / "tavorin") << "taken";
  std::string error;
  EXPECT_EQ(xdgRuntimeDir(process, &error), std::nullopt);
  EXPECT_NE(error.find(userFolder().string()), std::string::npos) << error;
}

}  // namespace
}  // namespace tavorin
