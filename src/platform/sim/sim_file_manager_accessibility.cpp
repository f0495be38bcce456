#include <algorithm>
#include <cmath>

#include "platform/file_manager_accessibility.hpp"
#include "platform/file_url.hpp"
#include "platform/sim/sim_file_manager.hpp"
#include "platform/sim/sim_file_manager_names.hpp"

namespace tavorin::sim {

namespace fs = std::filesystem;

std::optional<Rect> SimFileManager::frameOf(const Info& info, const Window* window) const {
  if (window == nullptr) return std::nullopt;
  const auto frame = windowFrame(*window);
  if (!frame) return std::nullopt;
  const Rect w = *frame;
  const Rect c = contentFrame(*window);
  const double listTop = c.y + (window->style == ViewStyle::icons ? 0 : headerHeight);
  const double rowY = listTop + static_cast<double>(info.index) * rowHeight - window->scroll;
  switch (info.part) {
    case Part::closeButton:
      return Rect{w.x + 8, w.y + 4, 14, 14};
    case Part::toolbar:
      return Rect{w.x, w.y, w.width, toolbarHeight};
    case Part::searchField:
      return Rect{w.x + w.width - 200, w.y + 14, 180, 24};
    case Part::sidebarScroll:
    case Part::sidebar:
      return Rect{w.x, w.y + toolbarHeight, sidebarWidth, c.height};
    case Part::sidebarRow:
    case Part::sidebarCell:
      return Rect{w.x, w.y + toolbarHeight + static_cast<double>(info.index) * rowHeight,
                  sidebarWidth, rowHeight};
    case Part::browser:
    case Part::contentScroll:
      return c;
    case Part::list: {
      const double count = static_cast<double>(window->entries.size());
      const double height =
          window->style == ViewStyle::icons
              ? std::ceil(count / std::max(1.0, std::floor(c.width / iconWidth))) * iconHeight
              : count * rowHeight;
      return Rect{c.x, listTop - window->scroll, c.width, std::max(height, 1.0)};
    }
    case Part::row:
      return Rect{c.x, rowY, c.width, rowHeight};
    case Part::cell:
      return Rect{c.x + 20, rowY, nameColumnWidth, rowHeight};
    case Part::image:
      return Rect{c.x + 22, rowY + 2, 16, 16};
    case Part::nameField:
      return Rect{c.x + 42, rowY + 2, nameColumnWidth - 24, rowHeight - 4};
    case Part::icon: {
      const auto perRow = static_cast<std::size_t>(std::max(1.0, std::floor(c.width / iconWidth)));
      return Rect{c.x + static_cast<double>(info.index % perRow) * iconWidth,
                  c.y + static_cast<double>(info.index / perRow) * iconHeight - window->scroll,
                  iconWidth, iconHeight};
    }
    case Part::renameField: {
      for (std::size_t i = 0; i < window->entries.size(); ++i) {
        if (window->selected.contains(window->entries[i].name)) {
          return frameOf(Info{Part::nameField, info.window, i, 0}, window);
        }
      }
      return std::nullopt;
    }
    case Part::dialogButton:
      return Rect{w.x + 20 + static_cast<double>(info.index) * 100, w.y + w.height - 40, 90, 24};
    case Part::menuBar:
    case Part::menuBarItem:
    case Part::menu:
    case Part::menuItem:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<AXValue> SimFileManager::parentOf(const Info& info, const Window* window) const {
  auto element = [](const AXElement& e) -> std::optional<AXValue> {
    if (e.isNull()) return std::nullopt;
    return AXValue(e);
  };
  auto at = [&](const std::vector<AXElement>& list, std::size_t index) -> std::optional<AXValue> {
    if (index >= list.size()) return std::nullopt;
    return element(list[index]);
  };
  switch (info.part) {
    case Part::menuBar:
      return element(ax_.application(*pid_));
    case Part::menuBarItem:
      return element(menuBar_);
    case Part::menu:
      return at(menuBarItems_, info.menu);
    case Part::menuItem:
      return at(menuElements_, info.menu);
    default:
      break;
  }
  if (window == nullptr) return std::nullopt;
  switch (info.part) {
    case Part::closeButton:
    case Part::toolbar:
    case Part::sidebarScroll:
    case Part::browser:
    case Part::dialogButton:
      return element(window->element);
    case Part::searchField:
      return element(window->toolbar);
    case Part::sidebar:
      return element(window->sidebarScroll);
    case Part::sidebarRow:
      return element(window->sidebar);
    case Part::sidebarCell:
      return at(window->sidebarRows, info.index);
    case Part::contentScroll:
      return element(window->style == ViewStyle::columns ? window->browser : window->element);
    case Part::list:
      return element(window->contentScroll);
    case Part::row:
    case Part::icon:
      return element(window->list);
    case Part::cell:
      return at(window->rows, info.index);
    case Part::image:
    case Part::nameField:
      return at(window->cells, info.index);
    case Part::renameField:
      for (std::size_t i = 0; i < window->entries.size(); ++i) {
        if (window->selected.contains(window->entries[i].name)) return at(window->cells, i);
      }
      return element(window->list);
    default:
      return std::nullopt;
  }
}

std::vector<AXElement> SimFileManager::selectedElements(const Window& window) const {
  std::vector<AXElement> selected;
  for (std::size_t i = 0; i < window.entries.size() && i < window.rows.size(); ++i) {
    if (window.selected.contains(window.entries[i].name)) selected.push_back(window.rows[i]);
  }
  return selected;
}

std::vector<AXElement> SimFileManager::visibleItems(const Window& window) const {
  std::vector<AXElement> visible;
  const Rect c = contentFrame(window);
  const double top = c.y + (window.style == ViewStyle::icons ? 0 : headerHeight);
  const double bottom = c.y + c.height;
  for (std::size_t i = 0; i < window.rows.size(); ++i) {
    const Part part = window.style == ViewStyle::icons ? Part::icon : Part::row;
    const auto frame = frameOf(Info{part, window.element.identity(), i, 0}, &window);
    if (frame && frame->y + frame->height > top && frame->y < bottom) {
      visible.push_back(window.rows[i]);
    }
  }
  return visible;
}

std::optional<AXValue> SimFileManager::focusedElement() {
  const auto front = frontWindow();
  if (!front) return std::nullopt;
  Window* window = windowOf(*front);
  if (window == nullptr) return std::nullopt;
  if (window->isDialog) {
    if (window->dialogButtons.empty()) return std::nullopt;
    return AXValue(window->dialogButtons.front());
  }
  switch (window->focus) {
    case Focus::list:
      return AXValue(window->list);
    case Focus::sidebar:
      return AXValue(window->sidebar);
    case Focus::renameField:
      if (window->renameField.isNull()) return std::nullopt;
      return AXValue(window->renameField);
    case Focus::searchField:
      return AXValue(window->searchField);
    case Focus::nothing:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<AXValue> SimFileManager::attribute(const AXElement& element, std::string_view name) {
  if (!pid_) return std::nullopt;
  if (element == ax_.application(*pid_)) {
    if (name == ax::focusedUIElement) return focusedElement();
    if (name == ax::menuBar) return AXValue(menuBar_);
    return std::nullopt;
  }
  if (auto found = windows_.find(element.identity()); found != windows_.end()) {
    const Window& window = *found->second;
    if (name == ax::closeButton) return AXValue(window.closeButton);
    if (name == ax::parent) return AXValue(ax_.application(*pid_));
    if (name == ax::children) {
      if (window.isDialog) return AXValue(window.dialogButtons);
      return AXValue(std::vector<AXElement>{
          window.toolbar, window.sidebarScroll,
          window.style == ViewStyle::columns ? window.browser : window.contentScroll});
    }
    return std::nullopt;
  }
  const auto found = info_.find(element.identity());
  if (found == info_.end()) return std::nullopt;
  const Info info = found->second;
  const Window* window = nullptr;
  if (info.window != 0) {
    const auto owner = windows_.find(info.window);
    if (owner == windows_.end()) return std::nullopt;
    window = owner->second.get();
  }
  if (name == ax::parent) return parentOf(info, window);
  if (name == ax::window && window != nullptr) return AXValue(window->element);
  if (name == ax::position || name == ax::size) {
    const auto frame = frameOf(info, window);
    if (!frame) return std::nullopt;
    return name == ax::position ? AXValue(frame->origin()) : AXValue(frame->size());
  }
  const Entry* entry = window != nullptr && info.index < window->entries.size()
                           ? &window->entries[info.index]
                           : nullptr;
  switch (info.part) {
    case Part::toolbar:
      if (name == ax::children) return AXValue(std::vector<AXElement>{window->searchField});
      break;
    case Part::searchField:
      if (name == ax::value) return AXValue(window->searchText);
      if (name == ax::selectedTextRange) {
        return AXValue(AXTextRange{static_cast<std::int64_t>(window->searchText.size()), 0});
      }
      break;
    case Part::sidebarScroll:
      if (name == ax::children) return AXValue(std::vector<AXElement>{window->sidebar});
      break;
    case Part::sidebar:
      if (name == ax::description) return AXValue("Sidebar");
      if (name == ax::children || name == ax::visibleRows) return AXValue(window->sidebarRows);
      if (name == ax::selectedRows) {
        std::vector<AXElement> selected;
        if (window->sidebarSelection && *window->sidebarSelection < window->sidebarRows.size()) {
          selected.push_back(window->sidebarRows[*window->sidebarSelection]);
        }
        return AXValue(selected);
      }
      break;
    case Part::sidebarRow:
      if (name == ax::children && info.index < window->sidebarCells.size()) {
        return AXValue(std::vector<AXElement>{window->sidebarCells[info.index]});
      }
      break;
    case Part::sidebarCell:
      if (info.index < sidebarFolders_.size()) {
        if (name == ax::url) return AXValue(AXURL{fileURL(sidebarFolders_[info.index], true)});
        if (name == ax::title) return AXValue(displayName(sidebarFolders_[info.index]));
      }
      break;
    case Part::browser:
      if (name == ax::children) return AXValue(std::vector<AXElement>{window->contentScroll});
      break;
    case Part::contentScroll:
      if (name == ax::children) return AXValue(std::vector<AXElement>{window->list});
      break;
    case Part::list: {
      const bool icons = window->style == ViewStyle::icons;
      if (name == ax::children) return AXValue(window->rows);
      if (name == (icons ? ax::selectedChildren : ax::selectedRows)) {
        return AXValue(selectedElements(*window));
      }
      if (name == (icons ? ax::visibleChildren : ax::visibleRows)) {
        return AXValue(visibleItems(*window));
      }
      break;
    }
    case Part::row:
      if (name == ax::children && info.index < window->cells.size()) {
        return AXValue(std::vector<AXElement>{window->cells[info.index]});
      }
      if (name == ax::selected && entry != nullptr) {
        return AXValue(window->selected.contains(entry->name));
      }
      break;
    case Part::cell:
      if (name == ax::children && info.index < window->nameFields.size()) {
        return AXValue(
            std::vector<AXElement>{window->images[info.index], window->nameFields[info.index]});
      }
      break;
    case Part::nameField:
      if (entry != nullptr && name == ax::value) return AXValue(entry->name);
      if (entry != nullptr && name == ax::url) {
        return AXValue(AXURL{fileURL(entry->path, entry->isFolder)});
      }
      break;
    case Part::icon:
      if (entry != nullptr && name == ax::filename) return AXValue(entry->name);
      if (entry != nullptr && name == ax::url) {
        return AXValue(AXURL{fileURL(entry->path, entry->isFolder)});
      }
      if (name == ax::selected && entry != nullptr) {
        return AXValue(window->selected.contains(entry->name));
      }
      break;
    case Part::renameField:
      for (const Entry& selected : window->entries) {
        if (!window->selected.contains(selected.name)) continue;
        if (name == ax::value) return AXValue(selected.name);
        if (name == ax::selectedTextRange) {
          return AXValue(AXTextRange{0, static_cast<std::int64_t>(selected.name.size())});
        }
      }
      break;
    case Part::dialogButton:
      if (name == ax::title) return AXValue(info.index == 0 ? "Keep Both" : "Stop");
      break;
    case Part::menuBar:
      if (name == ax::children) return AXValue(menuBarItems_);
      break;
    case Part::menuBarItem:
      if (name == ax::title) return AXValue(menus_[info.menu].title);
      if (name == ax::children) return AXValue(std::vector<AXElement>{menuElements_[info.menu]});
      break;
    case Part::menu:
      if (name == ax::children) return AXValue(menuItems_[info.menu]);
      break;
    case Part::menuItem: {
      const MenuItem& item = menus_[info.menu].items[info.index];
      if (name == ax::title) return AXValue(item.title);
      if (name == ax::menuItemCmdChar && !item.cmdChar.empty()) return AXValue(item.cmdChar);
      if (name == ax::menuItemCmdModifiers) {
        return AXValue(static_cast<double>(item.modifiers));
      }
      if (name == ax::menuItemCmdVirtualKey && item.virtualKey) {
        return AXValue(static_cast<double>(*item.virtualKey));
      }
      if (name == ax::enabled) return AXValue(isEnabled(item.command));
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

bool SimFileManager::isAttributeSettable(const AXElement& element, std::string_view name) {
  const auto found = info_.find(element.identity());
  if (found == info_.end()) return false;
  const Part part = found->second.part;
  return name == ax::selectedTextRange && (part == Part::searchField || part == Part::renameField);
}

std::optional<AXError> SimFileManager::performAction(const AXElement& element,
                                                     std::string_view action) {
  const auto found = info_.find(element.identity());
  if (found == info_.end() || action != ax::pressAction) return std::nullopt;
  const Info info = found->second;
  switch (info.part) {
    case Part::menuItem: {
      const MenuItem item = menus_[info.menu].items[info.index];
      return run(item.command, item.title);
    }
    case Part::closeButton: {
      const auto owner = windows_.find(info.window);
      if (owner == windows_.end()) return AXError::invalidUIElement;
      if (owner->second->isDialog) return AXError::cannotComplete;
      commands_.push_back("close button");
      closeWindow(owner->second->element);
      return AXError::success;
    }
    case Part::dialogButton:
      answerConflict(info.index == 0 ? ConflictChoice::keepBoth : ConflictChoice::stop);
      return AXError::success;
    default:
      return std::nullopt;
  }
}

}  // namespace tavorin::sim
