#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/keyboard_event_tap.hpp"
#include "platform/sim/sim_accessibility.hpp"
#include "platform/sim/sim_child_processes.hpp"
#include "platform/sim/sim_keyboard_event_taps.hpp"
#include "platform/sim/sim_pasteboard.hpp"

namespace tavorin::sim {

// The simulated desktop's file manager, the stand-in for Finder. Its windows show real folders
// on disk, with a selection, a list, icon or column view, a sidebar and a search field; its menu
// bar has Finder's commands with their key equivalents (Move Item Here among them, ⌥⌘V); keys
// that reach it work as those equivalents. Everything is published through the accessibility
// interface with Finder's roles and attributes, and it answers the script mover
// ("/usr/bin/osascript") the way Finder's scripting does. Moves never replace an existing item:
// a name that is taken opens a conflict dialog that the test answers.
class SimFileManager final : public SimApplicationModel {
 public:
  static constexpr std::string_view bundleIdentifier = "com.apple.finder";
  static constexpr std::string_view scriptRunner = "/usr/bin/osascript";

  enum class ViewStyle { list, icons, columns };
  enum class Focus { list, sidebar, renameField, searchField, nothing };
  // How the script mover's runs go: as asked; refused (automation not allowed); never ending
  // without doing anything; never ending after the items moved.
  enum class ScriptMode { moves, refuses, hangs, movesThenHangs };
  enum class ConflictChoice { keepBoth, stop };

  // Layout of a window, in points.
  static constexpr double toolbarHeight = 52;
  static constexpr double sidebarWidth = 150;
  static constexpr double headerHeight = 24;
  static constexpr double rowHeight = 20;
  static constexpr double nameColumnWidth = 240;
  static constexpr double iconWidth = 100;
  static constexpr double iconHeight = 90;

  SimFileManager(SimAccessibility& accessibility, SimPasteboard& pasteboard,
                 SimKeyboardEventTaps& keyboard, SimChildProcesses& processes);
  ~SimFileManager() override;
  SimFileManager(const SimFileManager&) = delete;
  SimFileManager& operator=(const SimFileManager&) = delete;

  // Starts the application when it does not run; answers its process id.
  ProcessId launch();
  void quit();
  std::optional<ProcessId> pid() const { return pid_; }

  // A window on `folder`, in front and focused, with the list focused and nothing selected.
  AXElement openWindow(const std::filesystem::path& folder, Rect frame = {100, 100, 800, 500});
  void closeWindow(const AXElement& window);
  // Brings the window, and the file manager, to the front.
  void focus(const AXElement& window);
  // The folder windows, front to back.
  std::vector<AXElement> windows() const;
  // The file manager's window in front (a dialog included).
  std::optional<AXElement> frontWindow() const;
  std::optional<std::filesystem::path> folder(const AXElement& window) const;
  std::optional<std::string> title(const AXElement& window) const;

  // Selects the window's items by name (names it does not show are left out).
  void select(const AXElement& window, const std::vector<std::string>& names);
  std::vector<std::string> selection(const AXElement& window) const;
  void setViewStyle(const AXElement& window, ViewStyle style);
  // Scrolls the window's view to `offset` points from the top.
  void scrollTo(const AXElement& window, double offset);
  void setFocus(const AXElement& window, Focus focus);
  // The folders the sidebar lists.
  void setSidebar(std::vector<std::filesystem::path> folders);
  // Selects a sidebar folder and gives the sidebar the focus.
  void selectInSidebar(const AXElement& window, const std::filesystem::path& folder);
  // Lists every window's folder again from disk, keeping the selection by name.
  void reload();

  // Where an item's name shows on screen (global, top-left, y down), or nothing.
  std::optional<Rect> nameFrame(const AXElement& window, const std::string& name) const;

  // Folders open in a new window instead of in place.
  bool opensFoldersInNewWindows = false;
  ScriptMode scriptMode = ScriptMode::moves;
  // How long a script run takes on the virtual clock.
  Seconds scriptRunTime = 0.2;

  // A name conflict of Move Item Here waits in a dialog until it is answered: keep both (the
  // moved item gets a free name such as "notes 2.txt") or stop (it stays where it is).
  bool hasConflictDialog() const { return conflict_.has_value(); }
  void answerConflict(ConflictChoice choice);

  // Menu commands carried out, by title, and what the file manager refused, in order.
  const std::vector<std::string>& commands() const { return commands_; }
  const std::vector<std::string>& refusals() const { return refusals_; }
  // Key-downs that reached the file manager.
  const std::vector<TapEvent>& keys() const { return keys_; }

  // SimApplicationModel
  std::optional<AXValue> attribute(const AXElement& element, std::string_view name) override;
  bool isAttributeSettable(const AXElement& element, std::string_view name) override;
  std::optional<AXError> performAction(const AXElement& element, std::string_view action) override;

 private:
  enum class Part {
    closeButton,
    toolbar,
    searchField,
    sidebarScroll,
    sidebar,
    sidebarRow,
    sidebarCell,
    browser,
    contentScroll,
    list,
    row,
    cell,
    image,
    nameField,
    icon,
    renameField,
    dialogButton,
    menuBar,
    menuBarItem,
    menu,
    menuItem,
  };
  enum class Command {
    none,
    newWindow,
    open,
    closeWindow,
    cut,
    copy,
    paste,
    moveHere,
    selectAll,
    asIcons,
    asList,
    asColumns,
    back,
    forward,
    enclosingFolder,
  };
  struct MenuItem {
    std::string title;
    std::string cmdChar;  // empty: none
    int modifiers = 0;
    std::optional<int> virtualKey;
    Command command = Command::none;
  };
  struct Menu {
    std::string title;
    std::vector<MenuItem> items;
  };
  struct Entry {
    std::string name;
    std::filesystem::path path;
    bool isFolder = false;
    bool operator==(const Entry&) const = default;
  };
  struct Window {
    AXElement element;
    bool isDialog = false;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> back;
    std::vector<std::filesystem::path> forward;
    ViewStyle style = ViewStyle::list;
    Focus focus = Focus::list;
    std::vector<Entry> entries;
    std::set<std::string> selected;
    double scroll = 0;
    std::optional<std::size_t> sidebarSelection;
    std::string searchText;
    // Elements; the content ones are made again when the listing or the view changes.
    AXElement closeButton, toolbar, searchField, sidebarScroll, sidebar, browser, contentScroll,
        list, renameField;
    std::vector<AXElement> sidebarRows, sidebarCells;
    std::vector<AXElement> rows, cells, images, nameFields;  // icon view: `rows` are the icons
    std::vector<AXElement> dialogButtons;
  };
  struct Info {
    Part part;
    std::uint64_t window = 0;  // 0 for menus
    std::size_t index = 0;     // row, icon, menu or item number
    std::size_t menu = 0;      // menu items: their menu
  };
  struct Conflict {
    std::vector<std::filesystem::path> items;
    std::filesystem::path target;
    AXElement dialog;
  };

  AXElement make(Part part, std::string_view role, const Window* window, std::size_t index = 0,
                 std::size_t menu = 0);
  void forget(AXElement& element);
  void forget(std::vector<AXElement>& elements);
  void buildMenus();
  void buildChrome(Window& window);
  void buildContent(Window& window);
  void clearContent(Window& window);
  void navigate(Window& window, const std::filesystem::path& folder, bool recordHistory);
  void list(Window& window);
  void showTitle(Window& window);
  Window* windowOf(const AXElement& element);
  const Window* windowOf(const AXElement& element) const;
  Window* frontFolderWindow();
  std::optional<Rect> windowFrame(const Window& window) const;
  Rect contentFrame(const Window& window) const;
  std::optional<Rect> frameOf(const Info& info, const Window* window) const;
  std::optional<AXValue> parentOf(const Info& info, const Window* window) const;
  std::optional<AXValue> focusedElement();
  std::vector<AXElement> selectedElements(const Window& window) const;
  std::vector<AXElement> visibleItems(const Window& window) const;
  AXError run(Command command, const std::string& title);
  bool isEnabled(Command command) const;
  void receiveKey(const TapEvent& event);
  // The text of the focused rename or search field.
  std::string focusedText(const Window& window) const;
  void moveInto(const std::vector<std::filesystem::path>& items,
                const std::filesystem::path& target);
  void copyInto(const std::vector<std::filesystem::path>& items,
                const std::filesystem::path& target);
  SimProgramRun runScript(const std::vector<std::string>& arguments);
  void closeDialog();

  SimAccessibility& ax_;
  SimPasteboard& pasteboard_;
  SimKeyboardEventTaps& keyboard_;
  SimChildProcesses& processes_;
  std::optional<ProcessId> pid_;
  std::vector<Menu> menus_;
  AXElement menuBar_;
  std::vector<AXElement> menuBarItems_, menuElements_;
  std::vector<std::vector<AXElement>> menuItems_;
  std::map<std::uint64_t, std::unique_ptr<Window>> windows_;
  std::map<std::uint64_t, Info> info_;
  std::vector<std::filesystem::path> sidebarFolders_;
  std::optional<Conflict> conflict_;
  std::vector<std::string> commands_;
  std::vector<std::string> refusals_;
  std::vector<TapEvent> keys_;
};

}  // namespace tavorin::sim
