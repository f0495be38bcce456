#include "platform/x11/docks/config_text.hpp"

#include <gtest/gtest.h>

namespace tavorin::x11 {
namespace {

TEST(ConfigTextTest, OnlyTheValueOfTheKeyChangesAndAMissingKeyIsAdded) {
  struct Case {
    const char* name;
    std::string text;
    std::string section;
    std::string separator;
    std::optional<std::string> before;
    std::string after;  // with the value "1"
  };
  const Case cases[] = {
      {"tint2rc", "# Panel\npanel_items = TSC\nautohide = 0\nautohide_height = 2\n", "", " = ", "0",
       "# Panel\npanel_items = TSC\nautohide = 1\nautohide_height = 2\n"},
      {"odd spacing and CRLF kept", "autohide\t=  0  \r\nx = 1\r\n", "", " = ", "0",
       "autohide\t=  1\r\nx = 1\r\n"},
      {"a longer key is another key", "autohide_height = 0\n", "", " = ", std::nullopt,
       "autohide_height = 0\nautohide = 1\n"},
      {"no line end at the end", "panel_items = T", "", " = ", std::nullopt,
       "panel_items = T\nautohide = 1\n"},
      {"empty file", "", "", " = ", std::nullopt, "autohide = 1\n"},
      {"lxpanel section", "Global {\n  edge=bottom\n  autohide=0\n}\nPlugin {\n  autohide=0\n}\n",
       "Global", "=", "0", "Global {\n  edge=bottom\n  autohide=1\n}\nPlugin {\n  autohide=0\n}\n"},
      {"lxpanel, key only in another section",
       "Global {\n  edge=bottom\n}\nPlugin {\n  autohide=0\n}\n", "Global", "=", std::nullopt,
       "Global {\n  edge=bottom\n  autohide=1\n}\nPlugin {\n  autohide=0\n}\n"},
      {"lxpanel, no section", "# nothing\n", "Global", "=", std::nullopt,
       "# nothing\nGlobal {\n  autohide=1\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(configValue(c.text, c.section, "autohide"), c.before);
    const std::string after = withConfigValue(c.text, c.section, "autohide", c.separator, "1");
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(configValue(after, c.section, "autohide"), "1");
  }
}

}  // namespace
}  // namespace tavorin::x11
