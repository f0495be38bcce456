#include "remote/remote_control.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sim/sim_desktop.hpp"
#include "tests/app/fake_features.hpp"

namespace tavorin {
namespace {

// Two-column layouts on a 1000×800 screen with the default gap of 8.
const Rect leftHalf{8, 8, 488, 784};
const Rect rightHalf{504, 8, 488, 784};

// The real window layout feature, seen by the shell through a fake that only records.
struct RemoteControlTest : ::testing::Test {
  sim::SimDesktop desktop;
  sim::SimAccessibility& ax = desktop.accessibility;
  Screen primary = sim::SimScreens::make(1, {0, 0, 1000, 800});
  ProcessId editorApp = ax.addApplication("Editor");
  std::shared_ptr<TilingManager> tiling =
      TilingManager::create(desktop.platform(), std::make_unique<TemplateStore>());
  testing::Journal journal;
  std::shared_ptr<testing::FakeTiling> tilingFeature =
      std::make_shared<testing::FakeTiling>(journal);
  std::shared_ptr<testing::FakeSmartDock> smartDock =
      std::make_shared<testing::FakeSmartDock>(journal);
  std::shared_ptr<testing::RecordingSettingsWindow> settingsWindow =
      std::make_shared<testing::RecordingSettingsWindow>();
  std::shared_ptr<AppDelegate> delegate;
  std::vector<std::filesystem::path> previewed;
  int quits = 0;
  std::unique_ptr<RemoteControl> remote;

  void SetUp() override {
    desktop.permissions.accessibilityTrusted = true;
    desktop.screens.setScreens({primary});
    desktop.screens.setPointerLocation({500, 400});
    AppDelegate::Parts parts;
    parts.features.tiling = tilingFeature;
    parts.features.smartDock = smartDock;
    parts.features.cutPaste = std::make_shared<UnavailableCutPaste>();
    parts.makeSettingsWindow = [this] { return settingsWindow; };
    parts.checkFolderPreviewStatus = [] { return QuickLookExtensionStatus::notRegistered; };
    delegate = AppDelegate::install(desktop.platform(), std::move(parts));
    desktop.application.launch();
    desktop.settle();
    remote = std::make_unique<RemoteControl>(
        desktop.platform(), RemoteControl::Parts{delegate, tiling, nullptr,
                                                 [this](const std::filesystem::path& folder) {
                                                   previewed.push_back(folder);
                                                   return true;
                                                 },
                                                 [this] { ++quits; }});
  }

  RemoteAnswer run(std::vector<std::string> words) {
    auto parsed = parseRemoteCommand(words);
    EXPECT_TRUE(std::holds_alternative<RemoteCommand>(parsed));
    // Through the socket's form, as the program receives it.
    return remote->answer(encodeRemoteRequest(std::get<RemoteCommand>(parsed)));
  }
  AXElement focusedWindow(Rect frame) {
    AXElement window = ax.addWindow(editorApp, {.title = "Notes", .frame = frame});
    ax.focusWindow(window);
    return window;
  }
};

TEST_F(RemoteControlTest, WindowCommandsMoveTheFocusedWindowAndFailWhenTheyCannot) {
  EXPECT_EQ(run({"zone", "1"}).message, "No window of another program has the focus.");
  const AXElement window = focusedWindow({100, 100, 300, 300});

  auto moved = run({"zone", "2"});
  EXPECT_EQ(moved.status, RemoteAnswer::Status::ok) << moved.message;
  EXPECT_EQ(ax.frame(window), rightHalf);
  EXPECT_EQ(moved.data["zone"], 2);

  auto beyond = run({"zone", "5"});
  EXPECT_EQ(beyond.exitCode(), 1);
  EXPECT_NE(beyond.message.find("has 2 zones"), std::string::npos) << beyond.message;

  // Nothing lies further right: the hot key would only beep, and the command says so.
  auto edge = run({"move", "right"});
  EXPECT_EQ(edge.exitCode(), 1);
  EXPECT_EQ(edge.message, "No zone lies right of the focused window.");
  EXPECT_EQ(run({"move", "left"}).exitCode(), 0);
  EXPECT_EQ(ax.frame(window), leftHalf);
  EXPECT_EQ(run({"extend", "right"}).exitCode(), 0);
  EXPECT_EQ(ax.frame(window), (Rect{8, 8, 984, 784}));

  desktop.permissions.accessibilityTrusted = false;
  EXPECT_EQ(run({"arrange"}).message, "Window Layout is not allowed to move windows yet.");
}

TEST_F(RemoteControlTest, ArrangeAndLayoutsAnswerWhatTheyDid) {
  const AXElement a = focusedWindow({100, 100, 300, 300});
  const AXElement b = ax.addWindow(editorApp, {.title = "Other", .frame = {600, 100, 300, 300}});
  auto arranged = run({"arrange"});
  EXPECT_EQ(arranged.status, RemoteAnswer::Status::ok);
  EXPECT_EQ(arranged.data["placed"], 2);
  EXPECT_EQ(ax.frame(a), leftHalf);
  EXPECT_EQ(ax.frame(b), rightHalf);

  const auto layouts = tiling->store().templates();
  auto set = run({"layout", "set", layouts[1].name, "--screen", "1"});
  EXPECT_EQ(set.status, RemoteAnswer::Status::ok) << set.message;
  EXPECT_EQ(tiling->templateForScreen(primary).id, layouts[1].id);
  EXPECT_EQ(run({"layout", "set", layouts[0].id.text()}).exitCode(), 0);
  EXPECT_EQ(tiling->templateForScreen(primary).id, layouts[0].id);
  EXPECT_EQ(run({"layout", "set", "No such layout"}).exitCode(), 1);
  EXPECT_EQ(run({"layout", "set", layouts[0].name, "--screen", "2"}).message,
            "There is no screen 2.");

  auto next = run({"layout", "next"});
  EXPECT_EQ(next.data["id"], layouts[1].id.text());
  auto list = run({"layout", "list"});
  EXPECT_EQ(list.data["layouts"].size(), layouts.size());
  EXPECT_EQ(list.data["screens"][0]["id"], layouts[1].id.text());
}

TEST_F(RemoteControlTest, FeaturesAreListedAndSwitchedLikeTheirMenuLines) {
  auto listed = run({"features"});
  ASSERT_EQ(listed.data["features"].size(), 5u);
  EXPECT_EQ(listed.data["features"][1]["state"], "not available on this desktop");
  EXPECT_EQ(listed.data["features"][4]["state"], "not registered");

  EXPECT_EQ(run({"feature", "smart-dock", "off"}).exitCode(), 0);
  EXPECT_EQ(desktop.standardDefaults.getBool(prefs::smartDockEnabled.name), false);
  desktop.settle();
  EXPECT_FALSE(smartDock->isRunning());
  EXPECT_EQ(run({"feature", "smart-dock", "on"}).exitCode(), 0);
  desktop.settle();
  EXPECT_TRUE(smartDock->isRunning());

  EXPECT_EQ(run({"feature", "cut-paste", "on"}).message,
            "cut-paste is not available on this desktop.");

  EXPECT_EQ(run({"feature", "folder-preview", "on"}).exitCode(), 1);
  EXPECT_EQ(run({"locate"}).exitCode(), 1);
}

TEST_F(RemoteControlTest, PreviewSettingsAndQuit) {
  EXPECT_EQ(run({"preview", "/nonexistent/folder"}).exitCode(), 1);
  EXPECT_TRUE(previewed.empty());
  const auto folder = std::filesystem::temp_directory_path();
  EXPECT_EQ(run({"preview", folder.string()}).exitCode(), 0);
  EXPECT_EQ(previewed, std::vector<std::filesystem::path>{folder});

  EXPECT_EQ(run({"settings", "permissions"}).exitCode(), 0);
  EXPECT_EQ(settingsWindow->shown.back(), "permissions");

  // The answer leaves before the program ends.
  EXPECT_EQ(run({"quit"}).exitCode(), 0);
  EXPECT_EQ(quits, 0);
  desktop.settle();
  EXPECT_EQ(quits, 1);

  EXPECT_EQ(remote->answer("{\"command\":[\"zone\"]}").exitCode(), 2);
  EXPECT_EQ(remote->answer("garbage").exitCode(), 2);
}

}  // namespace
}  // namespace tavorin
