#include "platform/sim/sim_file_manager.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/file_manager_accessibility.hpp"
#include "platform/file_url.hpp"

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

std::string lowerCased(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string displayName(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name.empty() ? folder.string() : name;
}

bool occupied(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool isInsideOrSame(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(path, ec);
  const fs::path b = fs::weakly_canonical(folder, ec);
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

// Moves `from` to `to` unless something is at `to` already; never replaces. Across volumes the
// item is copied and the original removed only once the copy is complete.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to, std::string& failure) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  const int error = errno;
  if (error == EEXIST) {
    failure = "an item named \"" + to.filename().string() + "\" already exists";
    return false;
  }
  if (error == EINVAL || error == ENOSYS) {
    // A file system without the no-replace rename.
    if (occupied(to)) {
      failure = "an item named \"" + to.filename().string() + "\" already exists";
      return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    failure = ec.message();
    return false;
  }
  if (error != EXDEV) {
    failure = std::generic_category().message(error);
    return false;
  }
  if (occupied(to)) {
    failure = "an item named \"" + to.filename().string() + "\" already exists";
    return false;
  }
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    failure = ec.message();
    std::error_code ignored;
    fs::remove_all(to, ignored);
    return false;
  }
  fs::remove_all(from, ec);
  if (ec) failure = "copied, but the original could not be removed: " + ec.message();
  return true;
}

// A name in `folder` that nothing has yet: "notes 2.txt", "notes 3.txt", ... for an item kept
// beside another of its name, or "notes copy.txt", "notes copy 2.txt", ... for a copy.
fs::path freeName(const fs::path& folder, const fs::path& name, bool asCopy) {
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  for (int n = 1;; ++n) {
    std::string candidate;
    if (asCopy) {
      candidate = stem + " copy" + (n == 1 ? std::string() : " " + std::to_string(n));
    } else {
      candidate = stem + " " + std::to_string(n + 1);
    }
    const fs::path path = folder / (candidate + extension);
    if (!occupied(path)) return path;
  }
}

}  // namespace

SimFileManager::SimFileManager(SimAccessibility& accessibility, SimPasteboard& pasteboard,
                               SimKeyboardEventTaps& keyboard, SimChildProcesses& processes)
    : ax_(accessibility), pasteboard_(pasteboard), keyboard_(keyboard), processes_(processes) {
  menus_ = {
      {"Apple", {{"About This Mac", "", 0, std::nullopt, Command::none}}},
      {"Finder",
       {{"About Finder", "", 0, std::nullopt, Command::none},
        {"Hide Finder", "H", 0, std::nullopt, Command::none}}},
      {"File",
       {{"New Finder Window", "N", 0, std::nullopt, Command::newWindow},
        {"New Folder", "N", 1, std::nullopt, Command::none},
        {"Open", "O", 0, std::nullopt, Command::open},
        {"Close Window", "W", 0, std::nullopt, Command::closeWindow},
        {"Get Info", "I", 0, std::nullopt, Command::none},
        {"Duplicate", "D", 0, std::nullopt, Command::none}}},
      {"Edit",
       {{"Undo", "Z", 0, std::nullopt, Command::none},
        {"Cut", "X", 0, std::nullopt, Command::cut},
        {"Copy", "C", 0, std::nullopt, Command::copy},
        {"Paste Item", "V", 0, std::nullopt, Command::paste},
        {"Move Item Here", "V", 2, std::nullopt, Command::moveHere},
        {"Select All", "A", 0, std::nullopt, Command::selectAll}}},
      {"View",
       {{"as Icons", "1", 0, std::nullopt, Command::asIcons},
        {"as List", "2", 0, std::nullopt, Command::asList},
        {"as Columns", "3", 0, std::nullopt, Command::asColumns}}},
      {"Go",
       {{"Back", "[", 0, std::nullopt, Command::back},
        {"Forward", "]", 0, std::nullopt, Command::forward},
        {"Enclosing Folder", "", 0, 126, Command::enclosingFolder},
        {"Home", "H", 1, std::nullopt, Command::none}}},
      {"Window", {{"Minimize", "M", 0, std::nullopt, Command::none}}},
  };
  processes_.install(std::string(scriptRunner), [this](const std::vector<std::string>& arguments) {
    return runScript(arguments);
  });
}

SimFileManager::~SimFileManager() {
  processes_.install(std::string(scriptRunner), {});
  quit();
}

ProcessId SimFileManager::launch() {
  if (pid_) return *pid_;
  pid_ = ax_.addApplication("Finder");
  ax_.setBundleIdentifier(*pid_, std::string(bundleIdentifier));
  ax_.setModel(*pid_, this);
  keyboard_.setReceiver(*pid_, [this](const TapEvent& event) { receiveKey(event); });
  buildMenus();
  return *pid_;
}

void SimFileManager::quit() {
  if (!pid_) return;
  keyboard_.setReceiver(*pid_, {});
  ax_.setModel(*pid_, nullptr);
  ax_.quitApplication(*pid_);
  pid_.reset();
  windows_.clear();
  info_.clear();
  menuBarItems_.clear();
  menuElements_.clear();
  menuItems_.clear();
  menuBar_ = AXElement();
  conflict_.reset();
}

AXElement SimFileManager::make(Part part, std::string_view role, const Window* window,
                               std::size_t index, std::size_t menu) {
  const AXElement element = ax_.addElement(*pid_, std::string(role));
  info_[element.identity()] =
      Info{part, window != nullptr ? window->element.identity() : 0, index, menu};
  return element;
}

void SimFileManager::forget(AXElement& element) {
  if (element.isNull()) return;
  info_.erase(element.identity());
  ax_.removeElement(element);
  element = AXElement();
}

void SimFileManager::forget(std::vector<AXElement>& elements) {
  for (AXElement& element : elements)
    forget(element);
  elements.clear();
}

void SimFileManager::buildMenus() {
  menuBar_ = make(Part::menuBar, ax::menuBarRole, nullptr);
  menuItems_.assign(menus_.size(), {});
  for (std::size_t m = 0; m < menus_.size(); ++m) {
    menuBarItems_.push_back(make(Part::menuBarItem, ax::menuBarItemRole, nullptr, m, m));
    menuElements_.push_back(make(Part::menu, ax::menuRole, nullptr, m, m));
    for (std::size_t i = 0; i < menus_[m].items.size(); ++i) {
      menuItems_[m].push_back(make(Part::menuItem, ax::menuItemRole, nullptr, i, m));
    }
  }
}

AXElement SimFileManager::openWindow(const fs::path& folder, Rect frame) {
  launch();
  const AXElement element = ax_.addWindow(*pid_, SimWindowOptions{displayName(folder), frame});
  auto window = std::make_unique<Window>();
  window->element = element;
  window->folder = folder;
  Window& added = *window;
  windows_[element.identity()] = std::move(window);
  buildChrome(added);
  list(added);
  buildContent(added);
  ax_.focusWindow(element);
  return element;
}

void SimFileManager::buildChrome(Window& window) {
  window.closeButton = make(Part::closeButton, ax::buttonRole, &window);
  if (window.isDialog) return;
  window.toolbar = make(Part::toolbar, "AXToolbar", &window);
  window.searchField = make(Part::searchField, ax::textFieldRole, &window);
  window.sidebarScroll = make(Part::sidebarScroll, ax::scrollAreaRole, &window);
  window.sidebar = make(Part::sidebar, ax::outlineRole, &window);
  for (std::size_t i = 0; i < sidebarFolders_.size(); ++i) {
    window.sidebarRows.push_back(make(Part::sidebarRow, ax::rowRole, &window, i));
    window.sidebarCells.push_back(make(Part::sidebarCell, ax::cellRole, &window, i));
  }
}

void SimFileManager::clearContent(Window& window) {
  forget(window.browser);
  forget(window.contentScroll);
  forget(window.list);
  forget(window.renameField);
  forget(window.rows);
  forget(window.cells);
  forget(window.images);
  forget(window.nameFields);
}

void SimFileManager::buildContent(Window& window) {
  clearContent(window);
  if (window.style == ViewStyle::columns) {
    window.browser = make(Part::browser, ax::browserRole, &window);
  }
  window.contentScroll = make(Part::contentScroll, ax::scrollAreaRole, &window);
  const bool icons = window.style == ViewStyle::icons;
  window.list =
      make(Part::list, window.style == ViewStyle::list ? ax::outlineRole : ax::listRole, &window);
  for (std::size_t i = 0; i < window.entries.size(); ++i) {
    if (icons) {
      window.rows.push_back(make(Part::icon, ax::imageRole, &window, i));
      continue;
    }
    window.rows.push_back(make(Part::row, ax::rowRole, &window, i));
    window.cells.push_back(make(Part::cell, ax::cellRole, &window, i));
    window.images.push_back(make(Part::image, ax::imageRole, &window, i));
    window.nameFields.push_back(make(Part::nameField, ax::textFieldRole, &window, i));
  }
  if (window.focus == Focus::renameField) {
    if (window.selected.empty()) {
      window.focus = Focus::list;
    } else {
      window.renameField = make(Part::renameField, ax::textFieldRole, &window);
    }
  }
}

void SimFileManager::list(Window& window) {
  std::vector<Entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(window.folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code statError;
    const bool isFolder = fs::is_directory(it->symlink_status(statError));
    entries.push_back({name, it->path(), isFolder});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const std::string la = lowerCased(a.name);
    const std::string lb = lowerCased(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  window.entries = std::move(entries);
  std::set<std::string> kept;
  for (const Entry& entry : window.entries) {
    if (window.selected.contains(entry.name)) kept.insert(entry.name);
  }
  window.selected = std::move(kept);
}

void SimFileManager::showTitle(Window& window) {
  ax_.setAttributeValue(window.element, std::string(ax::title),
                        AXValue(displayName(window.folder)));
}

void SimFileManager::navigate(Window& window, const fs::path& folder, bool recordHistory) {
  if (recordHistory) {
    window.back.push_back(window.folder);
    window.forward.clear();
  }
  window.folder = folder;
  window.selected.clear();
  window.scroll = 0;
  window.focus = Focus::list;
  list(window);
  buildContent(window);
  showTitle(window);
}

void SimFileManager::closeWindow(const AXElement& handle) {
  // The handle may belong to the window about to go.
  const AXElement element = handle;
  Window* window = windowOf(element);
  if (window == nullptr || window->element != element) return;
  if (conflict_ && conflict_->dialog == element) conflict_.reset();
  clearContent(*window);
  forget(window->closeButton);
  forget(window->toolbar);
  forget(window->searchField);
  forget(window->sidebarScroll);
  forget(window->sidebar);
  forget(window->sidebarRows);
  forget(window->sidebarCells);
  forget(window->dialogButtons);
  windows_.erase(element.identity());
  ax_.closeWindow(element);
}

void SimFileManager::focus(const AXElement& window) {
  ax_.focusWindow(window);
}

std::vector<AXElement> SimFileManager::windows() const {
  std::vector<AXElement> result;
  for (const AXElement& element : ax_.stackingOrder()) {
    const auto found = windows_.find(element.identity());
    if (found != windows_.end() && !found->second->isDialog) result.push_back(element);
  }
  return result;
}

std::optional<AXElement> SimFileManager::frontWindow() const {
  for (const AXElement& element : ax_.stackingOrder()) {
    if (windows_.contains(element.identity())) return element;
  }
  return std::nullopt;
}

std::optional<fs::path> SimFileManager::folder(const AXElement& window) const {
  const Window* found = windowOf(window);
  if (found == nullptr || found->isDialog) return std::nullopt;
  return found->folder;
}

std::optional<std::string> SimFileManager::title(const AXElement& window) const {
  return ax_.title(window);
}

void SimFileManager::select(const AXElement& element, const std::vector<std::string>& names) {
  Window* window = windowOf(element);
  if (window == nullptr) return;
  window->selected.clear();
  for (const std::string& name : names) {
    for (const Entry& entry : window->entries) {
      if (entry.name == name) window->selected.insert(name);
    }
  }
  if (window->focus == Focus::renameField) {
    window->focus = Focus::list;
    forget(window->renameField);
  }
}

std::vector<std::string> SimFileManager::selection(const AXElement& element) const {
  std::vector<std::string> names;
  const Window* window = windowOf(element);
  if (window == nullptr) return names;
  for (const Entry& entry : window->entries) {
    if (window->selected.contains(entry.name)) names.push_back(entry.name);
  }
  return names;
}

void SimFileManager::setViewStyle(const AXElement& element, ViewStyle style) {
  Window* window = windowOf(element);
  if (window == nullptr || window->isDialog || window->style == style) return;
  window->style = style;
  window->scroll = 0;
  buildContent(*window);
}

void SimFileManager::scrollTo(const AXElement& element, double offset) {
  if (Window* window = windowOf(element)) window->scroll = std::max(0.0, offset);
}

void SimFileManager::setFocus(const AXElement& element, Focus focus) {
  Window* window = windowOf(element);
  if (window == nullptr || window->isDialog) return;
  forget(window->renameField);
  if (focus == Focus::renameField && window->selected.empty()) focus = Focus::list;
  window->focus = focus;
  if (focus == Focus::renameField) {
    window->renameField = make(Part::renameField, ax::textFieldRole, window);
  }
}

void SimFileManager::setSidebar(std::vector<fs::path> folders) {
  sidebarFolders_ = std::move(folders);
  for (auto& [id, window] : windows_) {
    if (window->isDialog) continue;
    forget(window->sidebarRows);
    forget(window->sidebarCells);
    window->sidebarSelection.reset();
    for (std::size_t i = 0; i < sidebarFolders_.size(); ++i) {
      window->sidebarRows.push_back(make(Part::sidebarRow, ax::rowRole, window.get(), i));
      window->sidebarCells.push_back(make(Part::sidebarCell, ax::cellRole, window.get(), i));
    }
  }
}

void SimFileManager::selectInSidebar(const AXElement& element, const fs::path& folder) {
  Window* window = windowOf(element);
  if (window == nullptr) return;
  for (std::size_t i = 0; i < sidebarFolders_.size(); ++i) {
    if (sidebarFolders_[i] == folder) {
      window->sidebarSelection = i;
      setFocus(element, Focus::sidebar);
    }
  }
}

void SimFileManager::reload() {
  for (auto& [id, window] : windows_) {
    if (window->isDialog) continue;
    const std::vector<Entry> before = window->entries;
    list(*window);
    if (window->entries != before) buildContent(*window);
  }
}

std::optional<Rect> SimFileManager::nameFrame(const AXElement& element,
                                              const std::string& name) const {
  const Window* window = windowOf(element);
  if (window == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < window->entries.size(); ++i) {
    if (window->entries[i].name != name) continue;
    const Part part = window->style == ViewStyle::icons ? Part::icon : Part::cell;
    return frameOf(Info{part, window->element.identity(), i, 0}, window);
  }
  return std::nullopt;
}

SimFileManager::Window* SimFileManager::windowOf(const AXElement& element) {
  if (auto found = windows_.find(element.identity()); found != windows_.end()) {
    return found->second.get();
  }
  if (auto info = info_.find(element.identity()); info != info_.end()) {
    if (auto found = windows_.find(info->second.window); found != windows_.end()) {
      return found->second.get();
    }
  }
  return nullptr;
}

const SimFileManager::Window* SimFileManager::windowOf(const AXElement& element) const {
  return const_cast<SimFileManager*>(this)->windowOf(element);
}

SimFileManager::Window* SimFileManager::frontFolderWindow() {
  const auto front = frontWindow();
  if (!front) return nullptr;
  Window* window = windowOf(*front);
  return window != nullptr && !window->isDialog ? window : nullptr;
}

std::optional<Rect> SimFileManager::windowFrame(const Window& window) const {
  return ax_.frame(window.element);
}

Rect SimFileManager::contentFrame(const Window& window) const {
  const Rect w = windowFrame(window).value_or(Rect{});
  return {w.x + sidebarWidth, w.y + toolbarHeight, std::max(0.0, w.width - sidebarWidth),
          std::max(0.0, w.height - toolbarHeight)};
}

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

void SimFileManager::moveInto(const std::vector<fs::path>& items, const fs::path& target) {
  std::vector<fs::path> conflicts;
  for (const fs::path& item : items) {
    if (!occupied(item)) {
      refusals_.push_back("not found: " + item.string());
      continue;
    }
    if (item.parent_path() == target) continue;
    if (isInsideOrSame(target, item)) {
      refusals_.push_back("cannot move \"" + item.filename().string() + "\" into itself");
      continue;
    }
    const fs::path destination = target / item.filename();
    if (occupied(destination)) {
      conflicts.push_back(item);
      continue;
    }
    std::string failure;
    if (!moveWithoutReplacing(item, destination, failure)) {
      refusals_.push_back(failure);
    } else if (!failure.empty()) {
      refusals_.push_back(failure);
    }
  }
  reload();
  if (conflicts.empty()) return;
  Window* front = frontFolderWindow();
  const Rect frame = front != nullptr ? windowFrame(*front).value_or(Rect{100, 100, 800, 500})
                                      : Rect{100, 100, 800, 500};
  const AXElement dialog = ax_.addWindow(
      *pid_, SimWindowOptions{"Copy",
                              {frame.x + frame.width / 2 - 200, frame.y + 80, 400, 160},
                              std::string(ax::dialogSubrole)});
  auto window = std::make_unique<Window>();
  window->element = dialog;
  window->isDialog = true;
  Window& added = *window;
  windows_[dialog.identity()] = std::move(window);
  buildChrome(added);
  added.dialogButtons.push_back(make(Part::dialogButton, ax::buttonRole, &added, 0));
  added.dialogButtons.push_back(make(Part::dialogButton, ax::buttonRole, &added, 1));
  ax_.focusWindow(dialog);
  conflict_ = Conflict{std::move(conflicts), target, dialog};
}

void SimFileManager::answerConflict(ConflictChoice choice) {
  if (!conflict_) return;
  const Conflict conflict = *conflict_;
  conflict_.reset();
  if (choice == ConflictChoice::keepBoth) {
    for (const fs::path& item : conflict.items) {
      if (!occupied(item)) continue;
      std::string failure;
      const fs::path destination = freeName(conflict.target, item.filename(), false);
      if (!moveWithoutReplacing(item, destination, failure) || !failure.empty()) {
        refusals_.push_back(failure);
      }
    }
  }
  closeWindow(conflict.dialog);
  reload();
}

void SimFileManager::copyInto(const std::vector<fs::path>& items, const fs::path& target) {
  for (const fs::path& item : items) {
    if (!occupied(item)) {
      refusals_.push_back("not found: " + item.string());
      continue;
    }
    if (isInsideOrSame(target, item)) {
      refusals_.push_back("cannot copy \"" + item.filename().string() + "\" into itself");
      continue;
    }
    fs::path destination = target / item.filename();
    if (occupied(destination)) destination = freeName(target, item.filename(), true);
    std::error_code ec;
    fs::copy(item, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) refusals_.push_back(ec.message());
  }
  reload();
}

SimProgramRun SimFileManager::runScript(const std::vector<std::string>& arguments) {
  SimProgramRun run;
  run.duration = scriptRunTime;
  if (arguments.size() < 3 || arguments[0] != "-e") {
    run.exitStatus = 1;
    run.standardError = "usage: osascript [-e script] [args ...]\n";
    return run;
  }
  const std::string& script = arguments[1];
  if (script.find("move theItems to targetFolder") == std::string::npos ||
      script.find("POSIX file") == std::string::npos) {
    run.exitStatus = 1;
    run.standardError = "syntax error: A unknown token can't go here. (-2740)\n";
    return run;
  }
  if (scriptMode == ScriptMode::refuses) {
    run.exitStatus = 1;
    run.standardError = "execution error: Not authorized to send Apple events to Finder. (-1743)\n";
    return run;
  }
  if (scriptMode == ScriptMode::hangs) {
    run.hangs = true;
    return run;
  }
  launch();
  const fs::path target = arguments[2];
  std::error_code ec;
  if (!fs::is_directory(target, ec)) {
    run.exitStatus = 1;
    run.standardError = "execution error: File " + target.string() + " wasn't found. (-43)\n";
    return run;
  }
  for (std::size_t i = 3; i < arguments.size(); ++i) {
    const fs::path item = arguments[i];
    std::string failure;
    if (!occupied(item)) {
      failure = "execution error: File " + item.string() + " wasn't found. (-43)";
    } else if (isInsideOrSame(target, item)) {
      failure = "execution error: Finder got an error: Can't move an item into itself. (-10000)";
    } else if (occupied(target / item.filename())) {
      failure =
          "execution error: Finder got an error: An item with the same name already exists in "
          "this location. (-15267)";
    } else if (!moveWithoutReplacing(item, target / item.filename(), failure)) {
      failure = "execution error: Finder got an error: " + failure + ". (-10000)";
    } else {
      failure.clear();
    }
    if (!failure.empty()) {
      // Finder stops at the first item it cannot move; those before it have moved.
      reload();
      run.exitStatus = 1;
      run.standardError = failure + "\n";
      return run;
    }
  }
  reload();
  if (scriptMode == ScriptMode::movesThenHangs) run.hangs = true;
  return run;
}

}  // namespace tavorin::sim
