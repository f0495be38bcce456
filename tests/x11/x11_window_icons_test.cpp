#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/x11/window_icons.hpp"
#include "tiling/kit/ax_window.hpp"
#include "x11_program_support.hpp"

namespace tavorin::x11 {
namespace {

using testing::TestClient;

TEST(WindowIconsTest, TheIconNearestTheWantedSizeIsPickedAndBrokenDataEndsTheReading) {
  // Three pictures: 16, 48 and 32 pixels square, each filled with its own size.
  std::vector<std::uint32_t> data;
  for (std::uint32_t side : {16u, 48u, 32u}) {
    data.push_back(side);
    data.push_back(side);
    data.insert(data.end(), std::size_t{side} * side, side);
  }
  struct Case {
    int wanted;
    int picked;
  };
  for (const Case& c : {Case{36, 48}, Case{32, 32}, Case{8, 16}, Case{64, 48}}) {
    const auto icon = pickNetWmIcon(data, c.wanted);
    ASSERT_TRUE(icon) << c.wanted;
    EXPECT_EQ(icon->width, c.picked) << c.wanted;
    EXPECT_EQ(icon->argb.size(), static_cast<std::size_t>(c.picked * c.picked));
    EXPECT_EQ(icon->argb.front(), static_cast<std::uint32_t>(c.picked));
  }

  // A picture that claims more pixels than follow ends the reading; the ones before it count.
  std::vector<std::uint32_t> cut(data.begin(), data.begin() + 2 + 16 * 16);
  cut.insert(cut.end(), {64, 64, 1, 2, 3});
  const auto icon = pickNetWmIcon(cut, 36);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 16);
  const std::vector<std::vector<std::uint32_t>> broken{
      {}, {5}, {0, 4}, {4, 0}, {100000, 100000, 1}, {2, 2, 1, 1, 1}};
  for (const auto& bad : broken)
    EXPECT_FALSE(pickNetWmIcon(bad, 36)) << bad.size();
}

TEST(WindowIconsTest, ADesktopEntryGivesItsIconAndWindowClassOnlyFromItsOwnGroup) {
  const auto facts = readDesktopEntry(
      "# a comment\n[Desktop Action new]\nIcon=wrong\n[Desktop Entry]\nName=Editor\n"
      "Icon = text-editor \nStartupWMClass=Gedit\nIcon[de]=falsch\n[Other]\nIcon=also-wrong\n");
  EXPECT_EQ(facts.icon, "text-editor");
  EXPECT_EQ(facts.startupWMClass, "Gedit");
  EXPECT_EQ(readDesktopEntry("Icon=x\n").icon, "") << "outside any group";
  EXPECT_EQ(readDesktopEntry("[Desktop Entry]\nIcon").icon, "");
}

// A client window's icon as the desktop gives it: its pixels, and the icon its desktop entry
// names (found by the window's class, or by an entry's StartupWMClass).
TEST(X11WindowIconsTest, AWindowsPixelsAndItsDesktopEntrysIconAreRead) {
  if (auto reason = testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  const testing::ProgramHome home;
  const auto applications = home.path / "data" / "applications";
  std::filesystem::create_directories(applications);
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("XDG_DATA_HOME", (home.path / "data").c_str(), 1);
  struct Restore {
    bool had;
    std::string value;
    ~Restore() {
      if (had) {
        setenv("XDG_DATA_HOME", value.c_str(), 1);
      } else {
        unsetenv("XDG_DATA_HOME");
      }
    }
  } restore{previous != nullptr, saved};

  auto client = TestClient::start({"--at=300,200,300,200", "Iconic"});
  ASSERT_TRUE(client);
  auto iconOf = [&] {
    // A new connection: desktop entries are looked up once per connection.
    auto desktop = X11Desktop::open();
    EXPECT_TRUE(desktop);
    if (!desktop) return std::optional<ApplicationIcon>{};
    auto services = WindowServices::create(desktop->accessibility(), desktop->accessibility());
    const auto window = testing::windowOfProcess(*desktop, services, client->pid());
    EXPECT_TRUE(window);
    if (!window) return std::optional<ApplicationIcon>{};
    return desktop->accessibility().applicationIcon(window->element());
  };

  // The window's own pixels (they replace any the window manager put there).
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);
  Connection& c = desktop->connection();
  const std::vector<std::uint32_t> pixels{2, 2, 0xff112233, 0xff445566, 0x80778899, 0x00000000};
  xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, client->window("Iconic"),
                      c.internAtom("_NET_WM_ICON", deadlineIn(2)), XCB_ATOM_CARDINAL, 32,
                      static_cast<std::uint32_t>(pixels.size()), pixels.data());
  ASSERT_TRUE(c.sync(deadlineIn(2)));
  auto icon = iconOf();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->height, 2);
  EXPECT_EQ(icon->argb, std::vector<std::uint32_t>(pixels.begin() + 2, pixels.end()));
  EXPECT_EQ(icon->themeName, "") << "no desktop entry yet";

  // By StartupWMClass, in an entry of another name.
  std::ofstream(applications / "org.example.Iconic.desktop")
      << "[Desktop Entry]\nName=Iconic\nIcon=iconic-by-class\nStartupWMClass=TavorinTestClient\n";
  icon = iconOf();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->themeName, "iconic-by-class");
  EXPECT_EQ(icon->width, 2) << "the pixels stay";
  // The entry named after the window's instance wins.
  std::ofstream(applications / "tavorin-test-client.desktop")
      << "[Desktop Entry]\nName=Iconic\nIcon=iconic-by-name\n";
  icon = iconOf();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->themeName, "iconic-by-name");
}

}  // namespace
}  // namespace tavorin::x11
