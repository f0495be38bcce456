// Smart Dock Hiding with the desktop panels of Xfce, MATE and LXDE, each with a top and a bottom
// panel (lxpanel: one at the bottom) on the private desktop: only the panel along the bottom is
// switched, and the user's own value (or its absence) comes back exactly.

#include <gtest/gtest.h>

#include "panel_session.hpp"

namespace tavorin {
namespace {

using x11::testing::waitUntil;

// The private desktop's screen is 1920×1080.
bool atBottom(const Rect& frame) {
  return frame.maxY() > 1000;
}
// Whole on screen along the bottom (a hidden panel moves off it, leaving a sliver).
bool shownAtBottom(const Rect& frame) {
  return atBottom(frame) && frame.maxY() <= 1080 && frame.height > 20;
}

// The panels' layouts hold no notification area: one would take the system tray over from the
// private desktop's tray for good, and the later tests would find none.
constexpr std::string_view xfcePanelChannel = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <value type="int" value="2"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
    <property name="panel-2" type="empty">
      <property name="autohide-behavior" type="uint" value="0"/>
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="30"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="48"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="separator"/>
    <property name="plugin-2" type="string" value="separator"/>
  </property>
</channel>
)";

class X11PanelsTest : public testing::PanelSessionTest {};

TEST_F(X11PanelsTest, XfcePanelSwitchesOnlyItsBottomPanelAndGetsTheUsersValuesBack) {
  ASSERT_NO_FATAL_FAILURE(startSession({"/usr/bin/xfce4-panel", "/usr/bin/xfconf-query"}));
  if (IsSkipped()) return;
  auto value = [](int panel) {
    return output({"xfconf-query", "-c", "xfce4-panel", "-p",
                   "/panels/panel-" + std::to_string(panel) + "/autohide-behavior"});
  };
  const std::string neverSet =
      "Property \"/panels/panel-1/autohide-behavior\" does not exist on channel \"xfce4-panel\".";
  const auto channel =
      home / "config" / "xfce4" / "xfconf" / "xfce-perchannel-xml" / "xfce4-panel.xml";
  std::filesystem::create_directories(channel.parent_path());
  ASSERT_TRUE(writeFileAtomically(channel, xfcePanelChannel));
  ASSERT_NO_FATAL_FAILURE(startPanel("/usr/bin/xfce4-panel"));
  std::optional<Rect> shown;
  ASSERT_TRUE(waitUntil(
      *desktop,
      [&] {
        shown = panelWindow("Xfce4-panel", shownAtBottom);
        return shown.has_value();
      },
      15.0))
      << "xfce4-panel showed no bottom panel";
  // The top panel never set, the bottom one set by the user to "never".
  ASSERT_EQ(value(1), neverSet);
  ASSERT_EQ(value(2), "0");

  ASSERT_NO_FATAL_FAILURE(startProgram());
  auto client = touchingWindow(shown->y);
  ASSERT_TRUE(client);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return value(2) == "2"; }, 10.0))
      << value(2) << programLog();
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return !panelWindow("Xfce4-panel", shownAtBottom); }, 10.0))
      << "the bottom panel did not hide";
  EXPECT_EQ(value(1), neverSet);

  client.reset();
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return value(2) == "0"; }, 10.0))
      << value(2);
  EXPECT_EQ(quitProgram(), 0) << programLog();
  EXPECT_EQ(value(2), "0");
  EXPECT_EQ(value(1), neverSet);
}

TEST_F(X11PanelsTest, MatePanelSwitchesOnlyItsBottomPanelAndResetsTheNeverSetValueAtQuit) {
  ASSERT_NO_FATAL_FAILURE(startSession({"/usr/bin/mate-panel", "/usr/bin/dconf"}));
  if (IsSkipped()) return;
  auto autoHide = [](const std::string& toplevel) {
    return output({"dconf", "read", "/org/mate/panel/toplevels/" + toplevel + "/auto-hide"});
  };
  // A top and a bottom panel with a separator on the bottom one.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"general/toplevel-id-list", "['top', 'bottom']"},
           {"general/object-id-list", "['separator']"},
           {"objects/separator/object-type", "'separator'"},
           {"objects/separator/toplevel-id", "'bottom'"},
           {"toplevels/top/orientation", "'top'"},
           {"toplevels/bottom/orientation", "'bottom'"}}) {
    ASSERT_EQ(output({"dconf", "write", "/org/mate/panel/" + key, value}), "") << key;
  }
  ASSERT_NO_FATAL_FAILURE(startPanel("/usr/bin/mate-panel"));
  std::optional<Rect> shown;
  ASSERT_TRUE(waitUntil(
      *desktop,
      [&] {
        shown = panelWindow("Mate-panel", atBottom);
        return shown.has_value();
      },
      15.0))
      << "mate-panel showed no bottom panel";
  ASSERT_EQ(autoHide("bottom"), "");

  ASSERT_NO_FATAL_FAILURE(startProgram());
  auto client = touchingWindow(shown->y);
  ASSERT_TRUE(client);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return autoHide("bottom") == "true"; }, 10.0))
      << autoHide("bottom") << programLog();
  // mate-panel itself slides the panel away, at times only many seconds later under the test
  // desktop's server: the setting is what is checked here.
  EXPECT_EQ(autoHide("top"), "");

  client.reset();
  // Shown again is the user's own setting again: never set.
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return autoHide("bottom").empty(); }, 10.0))
      << autoHide("bottom");
  EXPECT_EQ(quitProgram(), 0) << programLog();
  EXPECT_EQ(autoHide("bottom"), "") << "reset, not written";
  EXPECT_EQ(autoHide("top"), "");
}

TEST_F(X11PanelsTest, LxpanelHidesThroughItsPanelFileAndGetsTheUsersFileBackByteForByte) {
  ASSERT_NO_FATAL_FAILURE(startSession({"/usr/bin/lxpanel", "/usr/bin/lxpanelctl"}));
  if (IsSkipped()) return;
  // The user's own panel, with a comment of theirs and no "autohide".
  const std::string users =
      "# my panel\n"
      "Global {\n"
      "    edge=bottom\n"
      "    align=left\n"
      "    widthtype=percent\n"
      "    width=100\n"
      "    height=26\n"
      "    setdocktype=1\n"
      "    setpartialstrut=1\n"
      "}\n"
      "Plugin {\n"
      "    type=space\n"
      "    Config {\n"
      "        Size=2\n"
      "    }\n"
      "}\n";
  const auto file = home / "config" / "lxpanel" / "default" / "panels" / "panel";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(writeFileAtomically(file, users));
  auto text = [&] { return readFile(file).value_or("(missing)"); };

  ASSERT_NO_FATAL_FAILURE(startPanel("/usr/bin/lxpanel"));
  std::optional<Rect> shown;
  ASSERT_TRUE(waitUntil(
      *desktop,
      [&] {
        shown = panelWindow("lxpanel", [](const Rect& f) { return atBottom(f) && f.height > 10; });
        return shown.has_value();
      },
      15.0))
      << "lxpanel showed no panel";

  ASSERT_NO_FATAL_FAILURE(startProgram());
  auto client = touchingWindow(shown->y);
  ASSERT_TRUE(client);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return text().find("autohide=1") != std::string::npos; }, 10.0))
      << text() << programLog();
  EXPECT_TRUE(waitUntil(
      *desktop,
      [&] {
        auto now = panelWindow("lxpanel", atBottom);
        return now && now->height < shown->height;
      },
      10.0))
      << "lxpanel did not hide";

  client.reset();
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return text() == users; }, 10.0))
      << text();
  EXPECT_EQ(quitProgram(), 0) << programLog();
  EXPECT_EQ(text(), users);
}

}  // namespace
}  // namespace tavorin
