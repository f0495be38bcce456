#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/running_applications.hpp"
#include "platform/x11/x11_connection.hpp"

namespace tavorin::x11 {

// The icon of `_NET_WM_ICON` (any number of width, height and width × height ARGB pixels, one
// after the other) that suits `wanted` pixels best: the smallest at least that large, else the
// largest. Pictures that claim more pixels than follow, or an absurd size, end the reading.
std::optional<ApplicationIcon> pickNetWmIcon(std::span<const std::uint32_t> data, int wanted);

// What a desktop entry file says in its [Desktop Entry] group (the unlocalised keys).
struct DesktopEntryFacts {
  std::string icon;
  std::string startupWMClass;
};
DesktopEntryFacts readDesktopEntry(std::string_view text);

// The icon names that the installed desktop entries give applications, by window class: the
// entry named after the class or instance (as is, or in lower case), else the one whose
// StartupWMClass names it. Entries are looked for under $XDG_DATA_HOME and $XDG_DATA_DIRS; each
// class is looked up once.
class DesktopEntryIcons {
 public:
  std::optional<std::string> iconFor(const std::string& instance, const std::string& className);

 private:
  std::vector<std::filesystem::path> applicationFolders() const;
  std::map<std::string, std::optional<std::string>> known_;
};

// The icon of a client window: its pixels (_NET_WM_ICON) and the icon name of its application's
// desktop entry, as far as they are known. Some window managers (openbox) give a window without
// pixels a generic picture of their own, so the entry's icon, where the theme has it, is the
// better choice.
std::optional<ApplicationIcon> readWindowIcon(Connection& connection, xcb_window_t window,
                                              DesktopEntryIcons& entries, Deadline deadline);

}  // namespace tavorin::x11
