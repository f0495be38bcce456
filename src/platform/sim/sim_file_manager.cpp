#include "platform/sim/sim_file_manager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/file_manager_accessibility.hpp"
#include "platform/sim/sim_file_manager_names.hpp"

namespace tavorin::sim {

namespace fs = std::filesystem;

namespace {

std::string lowerCased(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string displayName(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name.empty() ? folder.string() : name;
}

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

}  // namespace tavorin::sim
