#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QWindow>
#include <filesystem>
#include <optional>
#include <string>

#include "app/defaults_store.hpp"
#include "localization/key_notation.hpp"
#include "platform/x11/qt/qt_desktop.hpp"
#include "preferences/preference_keys.hpp"
#include "tiling/kit/screen_geometry.hpp"
#include "tiling/kit/tiling_manager.hpp"
#include "ui/tiling/tiling_settings_view.hpp"
#include "x11_program_support.hpp"
#include "x11_qt_support.hpp"

namespace tavorin {
namespace {

using x11::X11Desktop;
using x11::testing::TestClient;

// Points the program's preferences and state at the folders of `home` while it lives.
class HomeScope {
 public:
  explicit HomeScope(const x11::testing::ProgramHome& home) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* old = std::getenv(name);
      previous_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, home.environment().at(name).c_str(), 1);
    }
  }
  ~HomeScope() {
    for (const auto& [name, value] : previous_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> previous_;
};

// A zone shortcut recorded in the Window Layout pane, with the keys pressed on the real keyboard,
// is a hot key at once: it moves the focused window of another program into that zone.
TEST(X11ZoneShortcutRecordingTest, AShortcutRecordedInThePaneMovesTheFocusedWindowIntoItsZone) {
  if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  const x11::testing::ProgramHome home;
  const HomeScope scope(home);

  QApplication& app = x11::testing::displayApplication();
  static char name[] = "tavorin-x11-test";
  char* argv[] = {name, nullptr};
  qt::QtDesktop program(app, 1, argv);
  ASSERT_NE(program.x11(), nullptr);
  Platform& platform = program.platform();
  auto manager = TilingManager::create(
      platform, std::make_unique<TemplateStore>(home.path / "data" / "state.json"));
  manager->start(false);
  auto store = DefaultsStore::create(platform.standardDefaults, platform.notifications);

  // The test presses the keys on a connection of its own, as the keyboard would.
  auto input = X11Desktop::open();
  ASSERT_TRUE(input);
  auto pump = [&](const std::function<bool()>& condition, double seconds) {
    return x11::testing::waitUntil(
        *input,
        [&] {
          app.processEvents(QEventLoop::AllEvents, 20);
          return condition();
        },
        seconds);
  };

  {
    ui::TilingSettingsView view(
        platform, manager, store->binding(std::string(prefs::tilingEnabled.name), true), store,
        ui::KeyEventTranslator(&program.x11()->keyboard(), platform.keyboardLayout));
    view.resize(620, 900);
    view.show();
    ASSERT_TRUE(pump([&] { return view.isVisible() && view.windowHandle()->isExposed(); }, 5.0));
    ui::ShortcutRecorder* zoneTwo = view.zoneRows().at(1).shortcut;
    zoneTwo->click();
    ASSERT_TRUE(zoneTwo->isRecording());
    // The recorder holds the keyboard once the window manager has mapped the pane.
    bool recorded = false;
    for (int attempt = 0; attempt < 10 && !recorded; ++attempt) {
      x11::testing::pressChord(*input, {"LCTL", "LALT", "AC08"});  // K
      recorded = pump(
          [&] {
            auto combo = manager->store().settings().zoneShortcut(2);
            return combo && combo->keyCode == 40;
          },
          1.0);
    }
    ASSERT_TRUE(recorded) << "Ctrl+Alt+K was not recorded for zone 2";
    EXPECT_EQ(manager->store().settings().zoneShortcut(2)->display, "⌃⌥K");
    EXPECT_FALSE(zoneTwo->isRecording());
    EXPECT_FALSE(manager->hotKeysSuspended());
    EXPECT_EQ(zoneTwo->text().toStdString(), shortcutNotation("⌃⌥K"));
  }

  auto client = TestClient::start({"--at=100,150,400,300", "Zone two"});
  ASSERT_TRUE(client);
  auto services = WindowServices::create(input->accessibility(), input->accessibility());
  const auto window = x11::testing::windowOfProcess(*input, services, client->pid());
  ASSERT_TRUE(window);
  input->accessibility().performAction(window->element(), ax::raiseAction);
  ScreenGeometry geometry(input->screens());
  const auto screen = geometry.screen(*window->frame());
  ASSERT_TRUE(screen);
  // A fresh state: two halves with the default gap.
  const auto zones = LayoutTemplate::defaults()[0].frames(geometry.zoneArea(*screen), 8);
  ASSERT_EQ(zones.size(), 2u);
  bool moved = false;
  for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
    x11::testing::pressChord(*input, {"LCTL", "LALT", "AC08"});
    moved = pump([&] { return window->frame() == zones[1]; }, 1.0);
  }
  EXPECT_TRUE(moved) << window->frame()->description();

  manager->stop();
  EXPECT_TRUE(x11::testing::syncWithWindowManager(*input));
}

}  // namespace
}  // namespace tavorin
