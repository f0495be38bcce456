#include "app/desktop_entries.hpp"

#include <gtest/gtest.h>

#include "platform/file_io.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;

class DesktopEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavorin-entries-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    previewer = home / "bin dir" / "quillon";
    fs::create_directories(previewer.parent_path());
    writeFileAtomically(previewer, "#!/bin/sh\n");
  }
  void TearDown() override { fs::remove_all(home); }

  fs::path home;
  fs::path previewer;
};

TEST_F(DesktopEntriesTest, LoginItemIsAnAutostartEntryAndReportsWhyItFailed) {
  const LoginItem item(home / "autostart", previewer);
  EXPECT_FALSE(item.isEnabled());
  EXPECT_EQ(item.setEnabled(true), std::nullopt);
  EXPECT_TRUE(item.isEnabled());
  EXPECT_EQ(item.setEnabled(false), std::nullopt);
  EXPECT_FALSE(item.isEnabled());

  // An entry switched off by the desktop's own settings is off; switching on writes it anew.
  for (const std::string switchedOff : {"Hidden=true", "X-GNOME-Autostart-enabled = false"}) {
    writeFileAtomically(item.entryFile(),
                        "[Desktop Entry]\nType=Application\nExec=tavorin\n" + switchedOff + "\n");
    EXPECT_FALSE(item.isEnabled()) << switchedOff;
    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(item.isEnabled()) << switchedOff;
  }
  // The same key in another group does not count.
  writeFileAtomically(item.entryFile(),
                      "[Desktop Entry]\nExec=tavorin\n[Desktop Action x]\nHidden=true\n");
  EXPECT_TRUE(item.isEnabled());

  // A file where the folder should be: the change fails with a reason, nothing is lost.
  writeFileAtomically(home / "blocked", "keep me");
  const LoginItem blocked(home / "blocked", previewer);
  const auto error = blocked.setEnabled(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->empty());
  EXPECT_EQ(readFile(home / "blocked"), "keep me");
}

TEST(DesktopEntryExecQuoteTest, EscapesForTheArgumentAndAgainForTheStringValue) {
  EXPECT_EQ(desktopEntryExecQuote("/opt/my app/quillon"), "\"/opt/my app/quillon\"");
  // The argument rules want \" \$ \` \\ and the string rules double every backslash again.
  EXPECT_EQ(desktopEntryExecQuote("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
  // A newline would start a new line of the entry; no quoting can carry it.
  EXPECT_EQ(desktopEntryExecQuote("/tmp/two\nlines/quillon"), std::nullopt);
  EXPECT_EQ(desktopEntryExecQuote("/tmp/tab\there"), std::nullopt);
}

TEST_F(DesktopEntriesTest, LoginItemRefusesAProgramPathItCannotWrite) {
  const LoginItem item(home / "autostart", home / "two\nlines" / "tavorin");
  const auto error = item.setEnabled(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("control character"), std::string::npos);
  EXPECT_FALSE(fs::exists(item.entryFile()));
}

}  // namespace
}  // namespace tavorin
