#include <algorithm>

#include "platform/file_manager_accessibility.hpp"
#include "platform/sim/sim_file_manager.hpp"

namespace tavorin::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t escapeKey = 53;
constexpr std::uint16_t returnKey = 36;

// The characters of the keys the menus' key equivalents use, on a US layout.
constexpr std::pair<std::uint16_t, char> keyCharacters[] = {
    {0, 'A'},  {1, 'S'},  {2, 'D'},  {3, 'F'},  {4, 'H'},  {5, 'G'},  {6, 'Z'},  {7, 'X'},
    {8, 'C'},  {9, 'V'},  {11, 'B'}, {12, 'Q'}, {13, 'W'}, {14, 'E'}, {15, 'R'}, {16, 'Y'},
    {17, 'T'}, {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'}, {22, '6'}, {23, '5'}, {25, '9'},
    {26, '7'}, {28, '8'}, {29, '0'}, {30, ']'}, {31, 'O'}, {32, 'U'}, {33, '['}, {34, 'I'},
    {35, 'P'}, {37, 'L'}, {38, 'J'}, {40, 'K'}, {43, ','}, {45, 'N'}, {46, 'M'},
};

std::string keyCharacter(std::uint16_t keyCode) {
  for (const auto& [code, character] : keyCharacters) {
    if (code == keyCode) return std::string(1, character);
  }
  return {};
}

// The menus' modifier code of a key press: ⇧ 1, ⌥ 2, ⌃ 4, and 8 without ⌘.
int menuModifiers(std::uint64_t flags) {
  int code = 0;
  if ((flags & eventFlags::command) == 0) code |= ax::menuModifiers::noCommand;
  if ((flags & eventFlags::shift) != 0) code |= 1;
  if ((flags & eventFlags::option) != 0) code |= 2;
  if ((flags & eventFlags::control) != 0) code |= 4;
  return code;
}

}  // namespace

bool SimFileManager::isEnabled(Command command) const {
  auto* self = const_cast<SimFileManager*>(this);
  const Window* window = self->frontFolderWindow();
  const bool textFocus = window != nullptr && (window->focus == Focus::renameField ||
                                               window->focus == Focus::searchField);
  switch (command) {
    case Command::none:
      return true;
    case Command::newWindow:
      return window != nullptr;
    case Command::open:
      return window != nullptr && !textFocus &&
             (!window->selected.empty() ||
              (window->focus == Focus::sidebar && window->sidebarSelection.has_value()));
    case Command::closeWindow:
    case Command::asIcons:
    case Command::asList:
    case Command::asColumns:
    case Command::selectAll:
      return window != nullptr;
    case Command::cut:
      return textFocus;
    case Command::copy:
      return window != nullptr &&
             (textFocus || (window->focus == Focus::list && !window->selected.empty()));
    case Command::paste:
      return window != nullptr && (textFocus || !pasteboard_.fileURLs().empty());
    case Command::moveHere:
      return window != nullptr && !textFocus && !pasteboard_.fileURLs().empty();
    case Command::back:
      return window != nullptr && !window->back.empty();
    case Command::forward:
      return window != nullptr && !window->forward.empty();
    case Command::enclosingFolder:
      return window != nullptr && window->folder.has_parent_path() &&
             window->folder.parent_path() != window->folder;
  }
  return false;
}

AXError SimFileManager::run(Command command, const std::string& title) {
  if (!isEnabled(command)) return AXError::cannotComplete;
  Window* window = frontFolderWindow();
  const bool textFocus = window != nullptr && (window->focus == Focus::renameField ||
                                               window->focus == Focus::searchField);
  commands_.push_back(title);
  auto selectedEntries = [&] {
    std::vector<Entry> entries;
    for (const Entry& entry : window->entries) {
      if (window->selected.contains(entry.name)) entries.push_back(entry);
    }
    return entries;
  };
  switch (command) {
    case Command::none:
      break;
    case Command::newWindow: {
      const Rect frame = windowFrame(*window).value_or(Rect{100, 100, 800, 500});
      openWindow(window->folder, {frame.x + 20, frame.y + 20, frame.width, frame.height});
      break;
    }
    case Command::open: {
      std::optional<fs::path> target;
      if (window->focus == Focus::sidebar && window->sidebarSelection &&
          *window->sidebarSelection < sidebarFolders_.size()) {
        target = sidebarFolders_[*window->sidebarSelection];
      } else {
        const auto entries = selectedEntries();
        if (entries.size() == 1 && entries.front().isFolder) target = entries.front().path;
      }
      // Opening files shows them in their applications; nothing changes here.
      if (!target) break;
      if (opensFoldersInNewWindows) {
        const Rect frame = windowFrame(*window).value_or(Rect{100, 100, 800, 500});
        openWindow(*target, {frame.x + 20, frame.y + 20, frame.width, frame.height});
      } else {
        navigate(*window, *target, true);
      }
      break;
    }
    case Command::closeWindow:
      closeWindow(window->element);
      break;
    case Command::cut:
      pasteboard_.writeString(focusedText(*window));
      break;
    case Command::copy:
      if (textFocus) {
        pasteboard_.writeString(focusedText(*window));
      } else {
        std::vector<fs::path> files;
        for (const Entry& entry : selectedEntries())
          files.push_back(entry.path);
        pasteboard_.writeFileURLs(files);
      }
      break;
    case Command::paste:
      if (!textFocus) copyInto(pasteboard_.fileURLs(), window->folder);
      break;
    case Command::moveHere:
      moveInto(pasteboard_.fileURLs(), window->folder);
      break;
    case Command::selectAll:
      for (const Entry& entry : window->entries)
        window->selected.insert(entry.name);
      break;
    case Command::asIcons:
      setViewStyle(window->element, ViewStyle::icons);
      break;
    case Command::asList:
      setViewStyle(window->element, ViewStyle::list);
      break;
    case Command::asColumns:
      setViewStyle(window->element, ViewStyle::columns);
      break;
    case Command::back:
    case Command::forward:
    case Command::enclosingFolder: {
      const fs::path from = window->folder;
      fs::path to;
      if (command == Command::back) {
        to = window->back.back();
        window->back.pop_back();
        window->forward.push_back(from);
        navigate(*window, to, false);
      } else if (command == Command::forward) {
        to = window->forward.back();
        window->forward.pop_back();
        window->back.push_back(from);
        navigate(*window, to, false);
      } else {
        navigate(*window, from.parent_path(), true);
      }
      // Coming back out of a folder selects it.
      if (from.parent_path() == window->folder) select(window->element, {from.filename().string()});
      break;
    }
  }
  return AXError::success;
}

std::string SimFileManager::focusedText(const Window& window) const {
  if (window.focus == Focus::searchField) return window.searchText;
  for (const Entry& entry : window.entries) {
    if (window.selected.contains(entry.name)) return entry.name;
  }
  return {};
}

void SimFileManager::receiveKey(const TapEvent& event) {
  if (event.type != TapEventType::keyDown) return;
  keys_.push_back(event);
  Window* window = frontFolderWindow();
  if (window == nullptr) return;
  const bool textFocus = window->focus == Focus::renameField || window->focus == Focus::searchField;
  const int modifiers = menuModifiers(event.flags);
  if (modifiers == ax::menuModifiers::noCommand) {
    if (event.keyCode == escapeKey && textFocus) setFocus(window->element, Focus::list);
    if (event.keyCode == returnKey) {
      if (textFocus) {
        setFocus(window->element, Focus::list);
      } else if (window->focus == Focus::list && window->selected.size() == 1) {
        setFocus(window->element, Focus::renameField);
      }
    }
    return;
  }
  const std::string character = keyCharacter(event.keyCode);
  for (const Menu& menu : menus_) {
    for (const MenuItem& item : menu.items) {
      if (item.modifiers != modifiers) continue;
      const bool byCharacter = !item.cmdChar.empty() && item.cmdChar == character;
      const bool byKey = item.virtualKey && *item.virtualKey == event.keyCode;
      if (byCharacter || byKey) {
        run(item.command, item.title);
        return;
      }
    }
  }
}

}  // namespace tavorin::sim
