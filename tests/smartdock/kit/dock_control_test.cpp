#include "smartdock/kit/dock_control.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.hpp"
#include "platform/system_log.hpp"

namespace tavorin {
namespace {

using Kind = sim::SimDock::Call::Kind;
using Script = sim::SimDock::ScriptBehaviour;

constexpr std::string_view scriptFailure =
    "SmartDock: AppleScript failed: System Events got an error: Access not allowed.";

class DockControlTest : public ::testing::Test {
 protected:
  std::vector<std::string> logged;
  Subscription log =
      SystemLog::observe([this](const LogEntry& entry) { logged.push_back(entry.message); });
};

TEST_F(DockControlTest, ReadingTriesTheFunctionThenTheScriptThenThePreference) {
  struct Case {
    const char* name;
    bool function;
    Script script;
    bool preferencePresent;
    bool expected;
    std::vector<Kind> calls;
    bool logs;
  };
  const Case cases[] = {
      {"function", true, Script::fails, true, true, {Kind::getAutoHide}, false},
      {"script", false, Script::works, true, true, {Kind::script}, false},
      {"failing script", false, Script::fails, true, true, {Kind::script}, true},
      {"no script", false, Script::cannotBeCreated, true, true, {}, false},
      {"nothing at all", false, Script::cannotBeCreated, false, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logged.clear();
    sim::SimDesktop desktop;
    sim::SimDock& dock = desktop.dock;
    dock.setUserAutoHide(true);
    if (!c.preferencePresent) dock.setPreference("autohide", std::nullopt);
    dock.available.getAutoHide = c.function;
    dock.scriptBehaviour = c.script;

    EXPECT_EQ(DockControl::isAutoHideEnabled(&dock), c.expected);
    std::vector<Kind> kinds;
    for (const auto& call : dock.calls())
      kinds.push_back(call.kind);
    EXPECT_EQ(kinds, c.calls);
    if (c.script == Script::works) {
      EXPECT_EQ(dock.calls()[0].source, DockControl::getAutoHideScript);
    }
    EXPECT_EQ(logged, c.logs ? std::vector<std::string>{std::string(scriptFailure)}
                             : std::vector<std::string>{});
  }
  // A number stored by hand reads as a Boolean; without a Dock nothing is on.
  sim::SimDesktop desktop;
  desktop.dock.available = {};
  desktop.dock.setPreference("autohide", std::int64_t{1});
  EXPECT_TRUE(DockControl::isAutoHideEnabled(&desktop.dock));
  EXPECT_FALSE(DockControl::isAutoHideEnabled(nullptr));
}

TEST_F(DockControlTest, SwitchingUsesTheFunctionOrTheScriptAndSaysWhetherItWasApplied) {
  struct Case {
    const char* name;
    bool function;
    Script script;
    bool applied;
    std::string source;  // of the script run, if any
  };
  const Case cases[] = {
      {"function", true, Script::works, true, ""},
      {"script", false, Script::works, true,
       "tell application \"System Events\" to set autohide of dock preferences to true"},
      {"failing script", false, Script::fails, false,
       "tell application \"System Events\" to set autohide of dock preferences to true"},
      {"no script", false, Script::cannotBeCreated, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logged.clear();
    sim::SimDesktop desktop;
    sim::SimDock& dock = desktop.dock;
    dock.available.setAutoHide = c.function;
    dock.scriptBehaviour = c.script;

    EXPECT_EQ(DockControl::setAutoHide(&dock, true), c.applied);
    EXPECT_EQ(dock.isAutoHideOn(), c.applied);
    auto scripts = dock.calls(Kind::script);
    EXPECT_EQ(scripts.empty() ? std::string() : scripts[0].source, c.source);
    EXPECT_EQ(logged.size(), c.script == Script::fails ? 1u : 0u);
  }
  // A desktop with neither route cannot switch at all.
  sim::SimDesktop desktop;
  EXPECT_TRUE(DockControl::canSwitchAutoHide(&desktop.dock));
  desktop.dock.available.setAutoHide = false;
  EXPECT_TRUE(DockControl::canSwitchAutoHide(&desktop.dock));
  desktop.dock.available.appleScript = false;
  EXPECT_FALSE(DockControl::canSwitchAutoHide(&desktop.dock));
  EXPECT_FALSE(DockControl::setAutoHide(&desktop.dock, true));
  EXPECT_FALSE(DockControl::canSwitchAutoHide(nullptr));
  EXPECT_FALSE(DockControl::setAutoHide(nullptr, true));
}

TEST_F(DockControlTest, TheLayoutIsRefreshedOnlyWithMagnificationBothFunctionsAndASaneSize) {
  struct Case {
    const char* name;
    bool magnification;
    bool getter, setter;
    float size;
    bool refreshed;
  };
  const Case cases[] = {
      {"usual", true, true, true, 0.5f, true},
      {"largest size", true, true, true, 1.0f, true},
      {"no magnification", false, true, true, 0.5f, false},
      {"no getter", true, false, true, 0.5f, false},
      {"no setter", true, true, false, 0.5f, false},
      {"zero size", true, true, true, 0.0f, false},
      {"size beyond one", true, true, true, 1.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimDesktop desktop;
    sim::SimDock& dock = desktop.dock;
    dock.setMagnification(c.magnification);
    dock.available.getTileSize = c.getter;
    dock.available.setTileSize = c.setter;
    dock.setCurrentTileSize(c.size);

    EXPECT_EQ(DockControl::refreshLayout(&dock), c.refreshed);
    auto sets = dock.calls(Kind::setTileSize);
    ASSERT_EQ(sets.size(), c.refreshed ? 1u : 0u);
    if (c.refreshed) {
      EXPECT_FLOAT_EQ(static_cast<float>(sets[0].value), c.size);
    }
  }
}

}  // namespace
}  // namespace tavorin
