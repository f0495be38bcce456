#pragma once

#include <string_view>

#include "platform/accessibility.hpp"

// The accessibility names a file manager's lists and menus are read and driven by, as the
// platform spells them.
namespace tavorin::ax {

inline constexpr std::string_view children = "AXChildren";
inline constexpr std::string_view parent = "AXParent";
inline constexpr std::string_view menuBar = "AXMenuBar";
inline constexpr std::string_view focusedUIElement = "AXFocusedUIElement";
inline constexpr std::string_view selectedRows = "AXSelectedRows";
inline constexpr std::string_view selectedChildren = "AXSelectedChildren";
inline constexpr std::string_view visibleRows = "AXVisibleRows";
inline constexpr std::string_view visibleChildren = "AXVisibleChildren";
inline constexpr std::string_view url = "AXURL";
inline constexpr std::string_view filename = "AXFilename";
inline constexpr std::string_view value = "AXValue";
inline constexpr std::string_view identifier = "AXIdentifier";
inline constexpr std::string_view description = "AXDescription";
inline constexpr std::string_view enabled = "AXEnabled";
inline constexpr std::string_view selected = "AXSelected";
inline constexpr std::string_view closeButton = "AXCloseButton";
inline constexpr std::string_view menuItemCmdChar = "AXMenuItemCmdChar";
inline constexpr std::string_view menuItemCmdModifiers = "AXMenuItemCmdModifiers";
inline constexpr std::string_view menuItemCmdVirtualKey = "AXMenuItemCmdVirtualKey";

inline constexpr std::string_view outlineRole = "AXOutline";
inline constexpr std::string_view listRole = "AXList";
inline constexpr std::string_view tableRole = "AXTable";
inline constexpr std::string_view groupRole = "AXGroup";
inline constexpr std::string_view rowRole = "AXRow";
inline constexpr std::string_view cellRole = "AXCell";
inline constexpr std::string_view browserRole = "AXBrowser";
inline constexpr std::string_view scrollAreaRole = "AXScrollArea";
inline constexpr std::string_view textFieldRole = "AXTextField";
inline constexpr std::string_view textAreaRole = "AXTextArea";
inline constexpr std::string_view comboBoxRole = "AXComboBox";
inline constexpr std::string_view staticTextRole = "AXStaticText";
inline constexpr std::string_view imageRole = "AXImage";
inline constexpr std::string_view buttonRole = "AXButton";
inline constexpr std::string_view menuBarRole = "AXMenuBar";
inline constexpr std::string_view menuBarItemRole = "AXMenuBarItem";
inline constexpr std::string_view menuRole = "AXMenu";
inline constexpr std::string_view menuItemRole = "AXMenuItem";

// Key-equivalent modifier codes of menu items ("AXMenuItemCmdModifiers").
namespace menuModifiers {
inline constexpr int command = 0;
inline constexpr int shiftCommand = 1;
inline constexpr int optionCommand = 2;
inline constexpr int controlCommand = 4;
inline constexpr int noCommand = 8;
}  // namespace menuModifiers

}  // namespace tavorin::ax
