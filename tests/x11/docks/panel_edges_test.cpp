#include <gtest/gtest.h>

#include "platform/x11/docks/dock_adapter.hpp"
#include "platform/x11/docks/settings_docks.hpp"

namespace tavorin::x11 {
namespace {

using Edges = std::vector<std::string>;

TEST(PanelEdgesTest, XfcePanelPositionsNameTheEdgeByTheirSnapAndOrientation) {
  struct Case {
    std::string position;
    unsigned mode;
    Edges edges;
  };
  for (const Case& c : {
           Case{"p=10;x=0;y=0", 0, {"bottom"}},  // the default dock, bottom centre
           Case{"p=12;x=400;y=0", 0, {"bottom"}},
           Case{"p=6;x=0;y=0", 0, {"top"}},  // the default top panel
           Case{"p=6;x=0;y=0", 1, {"left"}},
           Case{"p=8;x=0;y=0", 0, {"bottom"}},
           Case{"p=8;x=0;y=0", 2, {"left"}},
           Case{"p=4;x=0;y=0", 1, {"right"}},
           Case{"p=3;x=0;y=0", 0, {"right"}},
           Case{"p=9;x=0;y=0", 1, {"top"}},
           Case{"p=0;x=300;y=200", 0, {}},  // floating
           Case{"p=13;x=0;y=0", 0, {}},
           Case{"x=0;y=0", 0, {}},
           Case{"p=;x=0", 0, {}},
           Case{"", 0, {}},
       }) {
    EXPECT_EQ(XfcePanelDock::edgesOf(c.position, c.mode), c.edges) << c.position << " " << c.mode;
  }
}

TEST(PanelEdgesTest, OnlyThePanelsAlongTheDocksEdgeAreSwitchedOrAllWhenNoneIsKnownThere) {
  const auto edgesOf = [](const std::string& target) -> Edges {
    if (target == "top") return {"top"};
    if (target == "bottom") return {"bottom"};
    if (target == "corner") return {"left", "bottom"};
    return {};
  };
  EXPECT_EQ(panelsAlong({"top", "bottom"}, "bottom", edgesOf), (Edges{"bottom"}));
  EXPECT_EQ(panelsAlong({"top", "bottom", "corner"}, "left", edgesOf), (Edges{"corner"}));
  // Nothing known along that edge, or no edge known: every panel.
  EXPECT_EQ(panelsAlong({"top", "unknown"}, "right", edgesOf), (Edges{"top", "unknown"}));
  EXPECT_EQ(panelsAlong({"top", "bottom"}, "", edgesOf), (Edges{"top", "bottom"}));
  // A single panel is the Dock wherever it is.
  EXPECT_EQ(panelsAlong({"top"}, "bottom", edgesOf), (Edges{"top"}));
}

}  // namespace
}  // namespace tavorin::x11
