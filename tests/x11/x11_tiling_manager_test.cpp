#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/sim/sim_desktop.hpp"
#include "preferences/preference_keys.hpp"
#include "tiling/kit/tiling_manager.hpp"
#include "x11_test_support.hpp"

namespace tavorin {
namespace {

using x11::X11Desktop;
using x11::testing::TestClient;
using x11::testing::waitUntil;

// The window layout feature on the real desktop: windows, screens and hot keys come from the X
// server; time, preferences and the rest from the simulated desktop, since hot key presses run
// their command while the test handles the server's events.
class X11TilingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    desktop->installInto(sim.platform());
    manager = TilingManager::create(sim.platform(), std::make_unique<TemplateStore>());
  }
  void TearDown() override { manager.reset(); }

  // The client's window of that title, raised and focused.
  std::shared_ptr<AXWindow> focus(const TestClient& client, const std::string& title) {
    // The window manager lists a window shortly after it was mapped.
    std::shared_ptr<AXWindow> found;
    waitUntil(*desktop, [&] {
      for (auto& window : AXWindow::allStandardWindows(manager->windowServices())) {
        if (window->pid() == client.pid() && window->title() == title) found = window;
      }
      return found != nullptr;
    });
    if (!found) return nullptr;
    desktop->accessibility().performAction(found->element(), ax::raiseAction);
    const bool focused = waitUntil(*desktop, [&] {
      auto now = AXWindow::focused(manager->windowServices());
      return now && *now == *found;
    });
    return focused ? found : nullptr;
  }

  // The two-column zones of the screen that shows most of `frame`.
  std::vector<TRect> halves(const TRect& frame) {
    ScreenGeometry geometry(desktop->screens());
    auto screen = geometry.screen(frame);
    if (!screen) return {};
    return LayoutTemplate::defaults()[0].frames(geometry.zoneArea(*screen), 8);
  }

  bool landsIn(AXWindow& window, const TRect& zone) {
    return waitUntil(*desktop, [&] { return window.frame() == zone; });
  }

  // The XKB names of the keys held for the command shortcuts of `set`, the extend ones with
  // `extend`.
  static std::vector<std::string_view> chord(CommandModifierSet set, bool extend,
                                             std::string_view key) {
    std::vector<std::string_view> keys;
    const std::uint32_t modifiers = extend ? extendModifierBits(set) : commandModifierBits(set);
    if ((modifiers & KeyCombo::commandKey) != 0) keys.push_back("LWIN");
    if ((modifiers & KeyCombo::controlKey) != 0) keys.push_back("LCTL");
    if ((modifiers & KeyCombo::optionKey) != 0) keys.push_back("LALT");
    if ((modifiers & KeyCombo::shiftKey) != 0) keys.push_back("LFSH");
    keys.push_back(key);
    return keys;
  }

  // The command shortcuts of `set` that another program holds now.
  std::vector<CommandShortcut> heldCommands(CommandModifierSet set) {
    std::vector<CommandShortcut> held;
    HotKeyCenter probe(desktop->hotKeys());
    for (const CommandShortcut& shortcut : commandShortcuts(set)) {
      if (!probe.registerHotKey(shortcut.keyCode, shortcut.modifiers, [] {})) {
        held.push_back(shortcut);
      }
    }
    probe.unregisterAll();
    return held;
  }
  // The modifier keys of `set` that another program grabs on their own.
  std::vector<std::uint32_t> heldModifierKeys(CommandModifierSet set) {
    std::vector<std::uint32_t> held;
    for (std::uint32_t key : modifierKeyCodes(commandModifierBits(set))) {
      const HotKeyRegistration probe = desktop->hotKeys().registerHotKey(key, 0, {0, key});
      if (probe.succeeded()) {
        desktop->hotKeys().unregisterHotKey(probe.ref);
      } else {
        held.push_back(key);
      }
    }
    return held;
  }

  // The arrows' virtual key codes and XKB names.
  static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> arrows{
      {{123, "LEFT"}, {124, "RGHT"}, {125, "DOWN"}, {126, "UP"}}};

  sim::SimDesktop sim;
  std::unique_ptr<X11Desktop> desktop;
  std::shared_ptr<TilingManager> manager;
};

TEST_F(X11TilingManagerTest, FirstStartPicksFreeCommandKeysAndTheirRightSnapsThenMovesTheWindow) {
  // What the window manager holds of the command table's Control+Alt combinations, and whether
  // any set is free at all (icewm holds Ctrl+Alt arrows and grabs Super alone for its menu).
  std::string refused;
  for (const CommandShortcut& shortcut : heldCommands(CommandModifierSet::controlAlt)) {
    refused += (refused.empty() ? "" : " ") +
               hotKeyText(shortcut.modifiers, commandKeyName(shortcut.keyCode));
  }
  bool anySetFree = false;
  for (CommandModifierSet set : allCommandModifierSets) {
    anySetFree = anySetFree || (heldCommands(set).empty() && heldModifierKeys(set).empty());
  }
  // Mostly over the left half, partly over the right one.
  auto client = TestClient::start({"--at=700,150,500,400", "Snap me"});
  ASSERT_TRUE(client);
  auto window = focus(*client, "Snap me");
  ASSERT_TRUE(window);
  const auto zones = halves(*window->frame());
  ASSERT_EQ(zones.size(), 2u);

  manager->start(false);
  const CommandModifierSet set = manager->commandModifiers();
  // For the window manager matrix: what the window manager took, and what is used instead.
  std::printf("wm-matrix: refused [%s] in use [%s%s]\n", refused.c_str(),
              std::string(storageName(set)).c_str(),
              anySetFree ? "" : ", no set all free: the least held one");
  // Zone keys the window manager holds (icewm: Ctrl+Alt+1 to 9) are named as held.
  EXPECT_EQ(manager->refusedHotKeys().zones.size(), manager->zoneShortcutFailures().size());
  if (!anySetFree) {
    // No set is free: the least held one is used, what stays held is named, and the keys that
    // do reach the program work.
    EXPECT_FALSE(manager->refusedHotKeys().commandsFree());
    EXPECT_FALSE(manager->refusedHotKeyNames().empty());
    const auto held = manager->refusedHotKeys().commands;
    const auto free = std::find_if(arrows.begin(), arrows.end(), [&](const auto& arrow) {
      return std::none_of(held.begin(), held.end(), [&](const CommandShortcut& shortcut) {
        return shortcut.keyCode == arrow.first && shortcut.modifiers == commandModifierBits(set);
      });
    });
    ASSERT_NE(free, arrows.end()) << "every arrow is held";
    // A loose window snaps into the zone it is mostly over first, whichever the direction.
    x11::testing::pressChord(*desktop, chord(set, false, free->second));
    EXPECT_TRUE(landsIn(*window, zones[0])) << window->frame()->description();
    return;
  }
  EXPECT_EQ(set == CommandModifierSet::controlAlt, refused.empty());
  EXPECT_TRUE(manager->refusedHotKeys().commandsFree()) << refused;
  x11::testing::pressChord(*desktop, chord(set, false, "RGHT"));
  EXPECT_TRUE(landsIn(*window, zones[0])) << window->frame()->description();
  x11::testing::pressChord(*desktop, chord(set, false, "RGHT"));
  EXPECT_TRUE(landsIn(*window, zones[1])) << window->frame()->description();
}

TEST_F(X11TilingManagerTest, ControlOptionAArrangesTheScreensWindowsAndStoppingFreesTheKeys) {
  auto client =
      TestClient::start({"--at=100,200,600,400", "Left one", "--at=1100,250,600,400", "Right one"});
  ASSERT_TRUE(client);
  auto rightOne = focus(*client, "Right one");
  auto leftOne = focus(*client, "Left one");
  ASSERT_TRUE(rightOne && leftOne);
  const auto zones = halves(*leftOne->frame());
  ASSERT_EQ(zones.size(), 2u);
  // The pointer picks the screen.
  x11::Connection& c = desktop->connection();
  xcb_test_fake_input(c.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.root(),
                      static_cast<std::int16_t>(zones[0].midX()),
                      static_cast<std::int16_t>(zones[0].midY()), 0);
  c.sync(x11::deadlineIn(2));

  // Control+Alt as the user's choice: the arrange key is free under every window manager.
  sim.platform().standardDefaults.setString(prefs::tilingCommandModifiers.name, "ctrlAlt");
  manager->start(false);
  ASSERT_EQ(manager->commandModifiers(), CommandModifierSet::controlAlt);
  x11::testing::pressChord(*desktop, {"LCTL", "LALT", "AC01"});
  EXPECT_TRUE(landsIn(*leftOne, zones[0])) << leftOne->frame()->description();
  EXPECT_TRUE(landsIn(*rightOne, zones[1])) << rightOne->frame()->description();

  manager->stop();
  HotKeyCenter other(desktop->hotKeys());
  EXPECT_TRUE(other.registerHotKey(0, controlOption, [] {}));
  other.unregisterAll();
}

}  // namespace
}  // namespace tavorin
