#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "cutpaste/kit/finder_context.hpp"
#include "cutpaste/kit/finder_script.hpp"
#include "tests/cutpaste/kit/cut_paste_fixture.hpp"

namespace tavorin::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Focus = sim::SimFileManager::Focus;

class FinderAutomationTest : public CutPasteFixture {
 protected:
  std::size_t scriptRuns() const {
    return static_cast<std::size_t>(std::count_if(
        desktop.childProcesses.launches().begin(), desktop.childProcesses.launches().end(),
        [](const auto& launch) { return launch.program == FinderScript::tool; }));
  }
};

TEST_F(FinderAutomationTest, ASelectedFolderTakesTheItemsByScriptWithoutBeingOpened) {
  cut(source, {"a.txt", "b.txt"});
  const AXElement dest = fm.openWindow(tree / "dest");
  fm.select(dest, {"inbox"});
  paste(dest);
  EXPECT_EQ(listing(tree / "dest/inbox"), (Strings{"a.txt", "b.txt"}));
  EXPECT_EQ(fm.folder(dest), tree / "dest");
  EXPECT_FALSE(ran("Open"));
  EXPECT_FALSE(ran("Move Item Here"));
  ASSERT_EQ(scriptRuns(), 1u);
  const auto& launch = desktop.childProcesses.launches().back();
  EXPECT_EQ(launch.arguments,
            (Strings{"-e", FinderScript::script, (tree / "dest/inbox").string(),
                     (tree / "src/a.txt").string(), (tree / "src/b.txt").string()}));
  EXPECT_EQ(journal, (Strings{"cut 2", "move 2"}));
}

TEST_F(FinderAutomationTest, WithoutOneSelectedFolderTheItemsGoIntoTheShownFolder) {
  const struct {
    const char* what;
    std::function<void(const AXElement&)> setUp;
  } cases[] = {
      {"nothing selected", [&](const AXElement&) {}},
      {"two selected",
       [&](const AXElement& w) {
         fm.select(w, {"inbox", "notes.txt"});
       }},
      {"a file selected", [&](const AXElement& w) { fm.select(w, {"notes.txt"}); }},
      {"a folder in the sidebar",
       [&](const AXElement& w) {
         fm.setSidebar({tree / "dest/inbox"});
         fm.selectInSidebar(w, tree / "dest/inbox");
         fm.setFocus(w, Focus::sidebar);
       }},
      {"a folder in a column browser",
       [&](const AXElement& w) {
         fm.setViewStyle(w, sim::SimFileManager::ViewStyle::columns);
         fm.select(w, {"inbox"});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("item ") + c.what;
    tree.file("src/" + name);
    fm.reload();
    cut(source, {name});
    const AXElement dest = fm.openWindow(tree / "dest");
    c.setUp(dest);
    paste(dest);
    EXPECT_TRUE(fs::exists(tree / "dest" / name));
    EXPECT_FALSE(fs::exists(tree / "dest/inbox" / name));
    EXPECT_EQ(scriptRuns(), 0u);
    fm.closeWindow(dest);
  }
  EXPECT_EQ(std::count(fm.commands().begin(), fm.commands().end(), "Move Item Here"), 5);
}

TEST_F(FinderAutomationTest, ASelectedFolderInsideACutItemIsNoTarget) {
  tree.folder("src/box/deep");
  fm.reload();
  cut(source, {"box"});
  const AXElement inside = fm.openWindow(tree / "src/box");
  fm.select(inside, {"deep"});
  paste(inside);
  EXPECT_EQ(scriptRuns(), 0u);
  EXPECT_TRUE(ran("Move Item Here"));
  EXPECT_TRUE(loggedLine(LogLevel::debug, "selected folder is (inside) a cut item"));
  EXPECT_TRUE(fs::is_directory(tree / "src/box/deep"));
}

TEST_F(FinderAutomationTest, AFolderNamedLikeItsWindowIsNotOpened) {
  // The script may not move (a namesake waits inside), and the selected folder has the window's
  // name: it could be the shown folder itself, so the items go where the window is.
  tree.file("dest/dest/a.txt");
  cut(source, {"a.txt"});
  const AXElement dest = fm.openWindow(tree / "dest");
  fm.select(dest, {"dest"});
  paste(dest);
  EXPECT_FALSE(ran("Open"));
  EXPECT_TRUE(loggedLine(LogLevel::debug, "target has the window's name"));
  EXPECT_TRUE(std::filesystem::exists(tree / "dest/a.txt"));
  EXPECT_EQ(journal, (Strings{"cut 1", "move 1"}));
}

// Where the script may not move, the file manager opens the folder, moves the items there with
// its own command (and its own conflict dialog), and the window is put back.
TEST_F(FinderAutomationTest, ClashesOtherVolumesAndRefusedScriptsGoThroughTheOpenedFolder) {
  std::string shm = "/dev/shm/tavorin-cut-XXXXXX";
  const bool haveOtherVolume = ::mkdtemp(shm.data()) != nullptr;
  struct Case {
    const char* what;
    bool newWindow;
    bool clash;
    bool otherVolume;
    sim::SimFileManager::ScriptMode script;
  };
  const Case cases[] = {
      {"a name clash", false, true, false, sim::SimFileManager::ScriptMode::moves},
      {"a name clash in a new window", true, true, false, sim::SimFileManager::ScriptMode::moves},
      {"another volume", false, false, true, sim::SimFileManager::ScriptMode::moves},
      {"a refused script", false, false, false, sim::SimFileManager::ScriptMode::refuses},
      {"a script that never ends", false, false, false, sim::SimFileManager::ScriptMode::hangs},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherVolume && !haveOtherVolume) continue;
    const fs::path root = c.otherVolume ? fs::path(shm) : tree / ("case" + std::to_string(++n));
    fs::create_directories(root / "inbox");
    const std::string name = "item" + std::to_string(n) + ".txt";
    tree.file("src/" + name, 3);
    if (c.clash) tree.file((root / "inbox" / name).lexically_relative(tree.root()).string(), 1);
    fm.reload();
    fm.opensFoldersInNewWindows = c.newWindow;
    fm.scriptMode = c.script;
    const int terminationsBefore = desktop.childProcesses.terminations();
    const std::size_t commandsBefore = fm.commands().size();
    auto ranHere = [&](std::string_view command) {
      return std::find(fm.commands().begin() + static_cast<std::ptrdiff_t>(commandsBefore),
                       fm.commands().end(), command) != fm.commands().end();
    };

    cut(source, {name});
    const AXElement window = fm.openWindow(root);
    fm.select(window, {"inbox"});
    paste(window);
    EXPECT_TRUE(ranHere("Open"));
    EXPECT_TRUE(ranHere("Move Item Here"));
    if (c.clash) {
      ASSERT_TRUE(fm.hasConflictDialog());
      fm.answerConflict(sim::SimFileManager::ConflictChoice::keepBoth);
    }
    if (c.script == sim::SimFileManager::ScriptMode::hangs) {
      EXPECT_EQ(desktop.childProcesses.terminations(), terminationsBefore + 1);
      EXPECT_TRUE(loggedLine(LogLevel::error, "osascript timed out"));
    }
    desktop.advance(1);
    // Nothing lost: the item is in the opened folder (beside its namesake on a clash).
    EXPECT_FALSE(fs::exists(tree / "src" / name));
    EXPECT_TRUE(fs::exists(root / "inbox" / name));
    if (c.clash) {
      EXPECT_EQ(listing(root / "inbox").size(), 2u);
    }
    // The window is back on its folder, or the new one is closed.
    EXPECT_EQ(fm.folder(window), root);
    EXPECT_EQ(fm.windows().size(), 2u);
    EXPECT_TRUE(ranHere(c.newWindow ? "close button" : "Back"));
    EXPECT_EQ(journal.back(), "move 1");
    fm.closeWindow(window);
  }
  if (haveOtherVolume) fs::remove_all(shm);
}

TEST_F(FinderAutomationTest, APartialScriptMoveLeavesTheRestCutAndSaysSo) {
  tree.file("src/box/inside.txt", 1);
  tree.file("src/c.txt", 1);
  PermissionsEnforced enforced;
  ::chmod((tree / "src/box").c_str(), 0555);
  if (::faccessat(AT_FDCWD, (tree / "src/box").c_str(), W_OK, AT_EACCESS) == 0) {
    GTEST_SKIP() << "a folder without write permission can still be moved here";
  }
  fm.reload();
  cut(source, {"a.txt", "box", "c.txt"});
  const AXElement dest = fm.openWindow(tree / "dest");
  fm.select(dest, {"inbox"});
  paste(dest);

  EXPECT_EQ(listing(tree / "dest/inbox"), Strings{"a.txt"});
  EXPECT_EQ(listing(tree / "src"), (Strings{"b.txt", "box", "c.txt"}));
  EXPECT_EQ(listing(tree / "src/box"), Strings{"inside.txt"});
  EXPECT_EQ(journal, (Strings{"cut 3", "move 1", "cut 2"}));
  EXPECT_EQ(soundsPlayed(), (Strings{"cut", "cancel"}));
  ASSERT_TRUE(controller->hasPendingCut());
  EXPECT_EQ(controller->pendingCut()->fileCount, 2);
  EXPECT_EQ(desktop.pasteboard.fileURLs(),
            (std::vector<fs::path>{tree / "src/box", tree / "src/c.txt"}));
  EXPECT_TRUE(loggedLine(LogLevel::error, "left in place: \"" + (tree / "src/box").string() +
                                              "\", \"" + (tree / "src/c.txt").string() + "\""));

  // Back in the items' window, the two left are found by name and dimmed again.
  fm.focus(source);
  for (int tick = 0; tick < CutOverlay::researchEvery; ++tick)
    desktop.advance(CutOverlay::tickInterval);
  ASSERT_EQ(desktop.overlays.visiblePanels().size(), 2u);
  const Rect box = *fm.nameFrame(source, "box");
  EXPECT_EQ(desktop.overlays.visiblePanels()[0]->frame().y, 900 - box.maxY());

  // Once the folder can move, pasting again moves the rest.
  ::chmod((tree / "src/box").c_str(), 0755);
  fm.focus(dest);
  fm.select(dest, {"inbox"});
  paste(dest);
  EXPECT_EQ(listing(tree / "dest/inbox"), (Strings{"a.txt", "box", "c.txt"}));
  EXPECT_FALSE(controller->hasPendingCut());
}

TEST_F(FinderAutomationTest, HostileNamesReachTheScriptToolAsOneArgumentEach) {
  const Strings names{"it's \"quoted\".txt",
                      "two  spaces .txt",
                      "line\nbreak.txt",
                      "$(touch pwned).txt",
                      "-rf",
                      "--help",
                      "`id`;rm"};
  for (const std::string& name : names)
    tree.file("src/" + name, 1);
  fm.reload();
  cut(source, names);
  const AXElement dest = fm.openWindow(tree / "dest");
  fm.select(dest, {"inbox"});
  paste(dest);

  ASSERT_EQ(scriptRuns(), 1u);
  const Strings& arguments = desktop.childProcesses.launches().back().arguments;
  ASSERT_EQ(arguments.size(), 3 + names.size());
  Strings passed(arguments.begin() + 3, arguments.end());
  std::sort(passed.begin(), passed.end());
  Strings expected;
  for (const std::string& name : names)
    expected.push_back((tree / "src" / name).string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(passed, expected);
  Strings moved = names;
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(listing(tree / "dest/inbox"), moved);
  EXPECT_FALSE(fs::exists(tree / "src/pwned"));
  EXPECT_FALSE(fs::exists(tree / "dest/pwned"));
}

TEST_F(FinderAutomationTest, TheFocusTestTellsTextFieldsListsAndNothingApart) {
  auto env = FinderEnvironment::from(desktop.platform());
  const ProcessId pid = *fm.pid();
  fm.select(source, {"a.txt"});
  const struct {
    Focus focus;
    std::optional<bool> textFocused;
  } cases[] = {
      {Focus::list, false},
      {Focus::renameField, true},
      {Focus::searchField, true},
      {Focus::nothing, false},
  };
  for (const auto& c : cases) {
    fm.setFocus(source, c.focus);
    EXPECT_EQ(FinderContext::isTextInputFocused(env, pid), c.textFocused)
        << static_cast<int>(c.focus);
  }
  // A file manager that does not answer, or is not the focused application: undetermined.
  desktop.accessibility.setUnresponsive(pid, true);
  EXPECT_EQ(FinderContext::isTextInputFocused(env, pid), std::nullopt);
  desktop.accessibility.setUnresponsive(pid, false);
  desktop.accessibility.setFrontmost(desktop.accessibility.addApplication("Editor"));
  EXPECT_EQ(FinderContext::isTextInputFocused(env, pid), std::nullopt);
}

TEST_F(FinderAutomationTest, AScriptThatHangsAfterMovingSomeIsEndedAndReportedPartial) {
  auto env = FinderEnvironment::from(desktop.platform(),
                                     [this](Seconds seconds) { desktop.runLoop.advance(seconds); });
  desktop.childProcesses.install(std::string(FinderScript::tool),
                                 [](const std::vector<std::string>& arguments) {
                                   const fs::path target = arguments.at(2);
                                   const fs::path first = arguments.at(3);
                                   fs::rename(first, target / first.filename());
                                   return sim::SimProgramRun{0, {}, 0, true};
                                 });
  const ScriptMoveResult result =
      FinderScript::move(env, {tree / "src/a.txt", tree / "src/b.txt"}, tree / "dest/inbox");
  EXPECT_EQ(result.outcome, true);
  EXPECT_EQ(result.leftBehind, std::vector<fs::path>{tree / "src/b.txt"});
  EXPECT_EQ(desktop.childProcesses.terminations(), 1);
  EXPECT_TRUE(loggedLine(LogLevel::error, "osascript timed out"));
  EXPECT_EQ(listing(tree / "dest/inbox"), Strings{"a.txt"});

  // Nothing tried when a precondition fails: a namesake at the target, or an item already there.
  const auto launches = desktop.childProcesses.launches().size();
  EXPECT_EQ(FinderScript::move(env, {tree / "src/b.txt"}, tree / "src").outcome, std::nullopt);
  tree.file("dest/inbox/b.txt");
  EXPECT_EQ(FinderScript::move(env, {tree / "src/b.txt"}, tree / "dest/inbox").outcome,
            std::nullopt);
  EXPECT_EQ(FinderScript::move(env, {}, tree / "dest").outcome, std::nullopt);
  EXPECT_EQ(desktop.childProcesses.launches().size(), launches);
}

}  // namespace
}  // namespace tavorin::testing
