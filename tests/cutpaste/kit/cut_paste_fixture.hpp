#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cutpaste/kit/cut_paste_controller.hpp"
#include "platform/key_event.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "platform/system_log.hpp"
#include "tests/folderpreview/temp_tree.hpp"

namespace tavorin::testing {

inline constexpr std::uint16_t keyX = 7;
inline constexpr std::uint16_t keyV = 9;
inline constexpr std::uint16_t keyEscape = 53;
inline constexpr std::uint64_t command = eventFlags::command;

// The names in a folder on disk, sorted.
inline std::vector<std::string> listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A simulated desktop whose file manager shows real folders: "src" holds a.txt, b.txt and the
// folder "box"; "dest" holds the folder "inbox" and "notes.txt". The controller runs with
// both permissions; its blocking waits move the virtual clock.
class CutPasteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.screens.setScreens({sim::SimScreens::make(1, {0, 0, 1440, 900})});
    desktop.permissions.grantAll();
    tree.file("src/a.txt", 10);
    tree.file("src/b.txt", 20);
    tree.folder("src/box");
    tree.folder("dest/inbox");
    tree.file("dest/notes.txt", 5);
    source = fm.openWindow(tree / "src", {100, 100, 800, 500});
    controller->onCut = [this](std::int64_t n) { journal.push_back("cut " + std::to_string(n)); };
    controller->onMove = [this](std::int64_t n) { journal.push_back("move " + std::to_string(n)); };
    controller->onCutCancelled = [this] { journal.push_back("cancelled"); };
    controller->onRelaunchNeeded = [this] { journal.push_back("relaunch"); };
    log = SystemLog::observe([this](const LogEntry& entry) {
      if (entry.category == "tap") logged.push_back(entry);
    });
    controller->start(false);
  }
  void TearDown() override {
    controller.reset();
    KeyboardLayout::setShared(nullptr);
  }

  // Selects `names` in `window` and presses ⌘X; lets the copy and the polls run.
  void cut(const AXElement& window, const std::vector<std::string>& names) {
    fm.focus(window);
    fm.select(window, names);
    EXPECT_FALSE(keyboard.press(keyX, command)) << "⌘X reached the file manager";
    desktop.advance(0.2);
  }
  // Presses ⌘V in `window` and lets the move (and anything it waits for) run.
  bool paste(const AXElement& window) {
    fm.focus(window);
    const bool reached = keyboard.press(keyV, command);
    desktop.advance(0.2);
    return reached;
  }
  bool loggedLine(LogLevel level, std::string_view part) const {
    return std::any_of(logged.begin(), logged.end(), [&](const LogEntry& entry) {
      return entry.level == level && entry.message.find(part) != std::string::npos;
    });
  }
  bool ran(std::string_view command) const {
    return std::find(fm.commands().begin(), fm.commands().end(), command) != fm.commands().end();
  }
  // The sounds played so far, named by their length.
  std::vector<std::string> soundsPlayed() const {
    std::vector<std::string> played;
    for (const auto& play : desktop.soundPlayer.plays()) {
      const std::size_t bytes = desktop.soundPlayer.sounds()[play.sound].size();
      played.push_back(bytes == 44 + 2 * 4851   ? "cut"
                       : bytes == 44 + 2 * 7056 ? "paste"
                       : bytes == 44 + 2 * 6174 ? "cancel"
                                                : "?");
    }
    return played;
  }

  TempTree tree;
  sim::SimDesktop desktop;
  sim::SimFileManager& fm = desktop.fileManager;
  sim::SimKeyboardEventTaps& keyboard = desktop.keyboardTaps;
  std::shared_ptr<CutPasteController> controller = CutPasteController::create(
      desktop.platform(), [this](Seconds seconds) { desktop.runLoop.advance(seconds); });
  AXElement source;
  std::vector<std::string> journal;
  std::vector<LogEntry> logged;
  Subscription log;
};

}  // namespace tavorin::testing
