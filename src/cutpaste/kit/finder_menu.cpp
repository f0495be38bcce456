#include "cutpaste/kit/finder_menu.hpp"

#include <cctype>
#include <vector>

#include "cutpaste/kit/cut_paste_log.hpp"
#include "platform/file_manager_accessibility.hpp"

namespace tavorin {

namespace {

constexpr Seconds menuTimeout = 0.5;
constexpr int upArrowKey = 126;

std::string upperCased(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<AXElement> childrenOf(Accessibility& ax, const AXElement& element) {
  auto children = ax.elementsAttribute(element, ax::children).value_or(std::vector<AXElement>{});
  for (AXElement& child : children)
    child.setMessagingTimeout(menuTimeout);
  return children;
}

// The menus of the menu bar without the system menu; nothing without a menu bar.
std::optional<std::vector<std::vector<AXElement>>> menus(Accessibility& ax, ProcessId pid) {
  AXElement app = ax.application(pid);
  app.setMessagingTimeout(menuTimeout);
  auto bar = ax.elementAttribute(app, ax::menuBar);
  if (!bar || bar->isNull()) return std::nullopt;
  bar->setMessagingTimeout(menuTimeout);
  std::vector<AXElement> barItems = childrenOf(ax, *bar);
  std::vector<std::vector<AXElement>> result;
  for (std::size_t i = 1; i < barItems.size(); ++i) {
    for (const AXElement& menu : childrenOf(ax, barItems[i]))
      result.push_back(childrenOf(ax, menu));
  }
  return result;
}

int modifierCode(Accessibility& ax, const AXElement& item) {
  const auto code = ax.numberAttribute(item, ax::menuItemCmdModifiers);
  return code ? static_cast<int>(*code) : -1;
}

}  // namespace

bool FinderMenu::press(FinderEnvironment& env, ProcessId pid, std::string_view cmdChar,
                       int modifiers) {
  Accessibility& ax = env.accessibility;
  const auto all = menus(ax, pid);
  if (!all) {
    cutPasteLog(LogLevel::error, "FinderMenu: no menu bar");
    return false;
  }
  const std::string wanted = upperCased(std::string(cmdChar));
  for (const auto& items : *all) {
    for (const AXElement& item : items) {
      const auto character = ax.stringAttribute(item, ax::menuItemCmdChar);
      if (!character || upperCased(*character) != wanted) continue;
      const int code = modifierCode(ax, item);
      const std::string title = ax.stringAttribute(item, ax::title).value_or("?");
      const bool enabled = ax.boolAttribute(item, ax::enabled).value_or(false);
      cutPasteLog(LogLevel::debug, "FinderMenu: candidate '" + title + "' cmd=" + *character +
                                       " mods=" + std::to_string(code) +
                                       " enabled=" + boolText(enabled));
      if (code != modifiers) continue;
      const AXError error = ax.performAction(item, ax::pressAction);
      cutPasteLog(LogLevel::debug, "FinderMenu: pressed '" + title + "' -> AXError " +
                                       std::to_string(static_cast<int>(error)));
      return error == AXError::success;
    }
  }
  return false;
}

bool FinderMenu::pressBack(FinderEnvironment& env, ProcessId pid) {
  Accessibility& ax = env.accessibility;
  const auto all = menus(ax, pid);
  if (!all) return false;
  for (const auto& items : *all) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto key = ax.numberAttribute(items[i], ax::menuItemCmdVirtualKey);
      if (!key || static_cast<int>(*key) != upArrowKey || modifierCode(ax, items[i]) != 0) {
        continue;
      }
      for (std::size_t j = 0; j < i; ++j) {
        const auto character = ax.stringAttribute(items[j], ax::menuItemCmdChar);
        if (!character || character->empty() || modifierCode(ax, items[j]) != 0) continue;
        const std::string title = ax.stringAttribute(items[j], ax::title).value_or("?");
        const AXError error = ax.performAction(items[j], ax::pressAction);
        cutPasteLog(LogLevel::debug, "FinderMenu: pressed Back '" + title + "' -> AXError " +
                                         std::to_string(static_cast<int>(error)));
        return error == AXError::success;
      }
    }
  }
  cutPasteLog(LogLevel::error, "FinderMenu: Go > Back not found");
  return false;
}

}  // namespace tavorin
