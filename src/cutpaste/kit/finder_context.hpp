#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cutpaste/kit/finder_environment.hpp"
#include "platform/pasteboard.hpp"

namespace tavorin {

// The folder selected in the file manager when a paste starts.
struct FolderTarget {
  std::filesystem::path url;
  // Title of the window that shows the selection.
  std::optional<std::string> windowTitle;
  // How many file-manager windows there were at that moment.
  std::int64_t windowCount = 0;
  bool operator==(const FolderTarget&) const = default;
};

// What the file manager shows and has in focus, read through the accessibility interface. Every
// read that fails, times out or has the wrong kind counts as absent. All but the frontmost test
// block and run on a background queue.
struct FinderContext {
  static std::optional<ProcessId> frontmostFinderPID(FinderEnvironment& env);
  // True when a text field (a rename field, the search field) has the focus; false when a list
  // or nothing has it; nothing when that cannot be told.
  static std::optional<bool> isTextInputFocused(FinderEnvironment& env, ProcessId pid);
  // The one folder selected in the focused list, never in the sidebar or a column browser.
  static std::optional<FolderTarget> selectedFolderTarget(FinderEnvironment& env, ProcessId pid);
  // The target is one of the URLs or lies inside one (links resolved).
  static bool target(const std::filesystem::path& target,
                     const std::vector<std::filesystem::path>& isInsideAnyOf);
  // A real folder: not a link, a package or a volume's root.
  static bool isPlainFolder(FinderEnvironment& env, const std::filesystem::path& url);
  // Presses the close button of the focused window when its title is one of `titled`.
  static bool closeFocusedWindow(FinderEnvironment& env, ProcessId pid,
                                 const std::set<std::string>& titled);

  // The title of the focused window (a fresh application element, 0.3 s time-out).
  static std::optional<std::string> focusedWindowTitle(FinderEnvironment& env, ProcessId pid);
  // The file URL an element stands for: its own "AXURL", or the first found up to three levels
  // below it.
  static std::optional<std::filesystem::path> itemURL(Accessibility& ax, const AXElement& element,
                                                      int depth = 0);
  // The name the file system shows for a path (its last component here).
  static std::string displayName(const std::filesystem::path& path);
};

// The pasteboard's file URLs (file URLs only; empty when anything else is there or the read
// fails), their number, and the names the cut items show under: each one's last path component,
// the same without its extension, and its display name.
std::vector<std::filesystem::path> pasteboardFileURLs(const Pasteboard& pasteboard);
std::int64_t pasteboardFileCount(const Pasteboard& pasteboard);
std::set<std::string> pasteboardFileNames(const Pasteboard& pasteboard);
std::set<std::string> fileNames(const std::vector<std::filesystem::path>& files);

}  // namespace tavorin
