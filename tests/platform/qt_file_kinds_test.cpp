#include "platform/x11/qt/qt_file_kinds.hpp"

#include <gtest/gtest.h>

#include "tests/platform/qt_test_application.hpp"

namespace tavorin::qt {
namespace {

TEST(QtFileKindProviderTest, NamesKindsFromTheMimeDatabaseByName) {
  testing::qtTestApplication();
  QtFileKindProvider::followInterfaceLanguage("en");
  const QtFileKindProvider kinds;
  EXPECT_NE(kinds.kind("/nowhere/photo.png", FileEntryType::regularFile, "en").find("PNG"),
            std::string::npos);
  EXPECT_FALSE(kinds.kind("/nowhere/folder", FileEntryType::folder, "en").empty());
  EXPECT_EQ(kinds.kind("/nowhere/no-extension-here", FileEntryType::regularFile, "en"), "");
  EXPECT_FALSE(kinds.isPackage("/nowhere/Some.app"));
}

// Kinds are remembered per type: a change of language must still name them in the new one.
TEST(QtFileKindProviderTest, FollowsTheInterfaceLanguageAfterKindsWereRemembered) {
  testing::qtTestApplication();
  const QtFileKindProvider kinds;
  QtFileKindProvider::followInterfaceLanguage("en");
  const std::string english = kinds.kind("/nowhere/a.png", FileEntryType::regularFile, "en");
  EXPECT_EQ(kinds.kind("/nowhere/b.png", FileEntryType::regularFile, "en"), english);
  QtFileKindProvider::followInterfaceLanguage("de");
  const std::string german = kinds.kind("/nowhere/a.png", FileEntryType::regularFile, "de");
  QtFileKindProvider::followInterfaceLanguage("en");
  EXPECT_EQ(kinds.kind("/nowhere/a.png", FileEntryType::regularFile, "en"), english);
  if (german == english) GTEST_SKIP() << "the MIME database holds no German descriptions";
  EXPECT_NE(german.find("PNG"), std::string::npos);
}

}  // namespace
}  // namespace tavorin::qt
