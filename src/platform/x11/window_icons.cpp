#include "platform/x11/window_icons.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tavorin::x11 {

namespace {

// Larger icons than this are not drawn anywhere; a claim beyond it is taken as garbage.
constexpr std::uint32_t maxIconSide = 1024;
// _NET_WM_ICON values read at most: a 256-pixel icon and a few smaller ones.
constexpr std::uint32_t maxIconValues = 256 * 256 + 128 * 128 + 64 * 64 + 48 * 48 + 32 * 32 + 64;

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<std::string> readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An absolute folder from the environment, or `fallback` when the variable is unset, empty or
// relative.
std::vector<std::filesystem::path> foldersFrom(const char* variable,
                                               std::vector<std::filesystem::path> fallback) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return fallback;
  std::vector<std::filesystem::path> folders;
  std::string_view rest(value);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::filesystem::path folder(rest.substr(0, colon));
    if (folder.is_absolute()) folders.push_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders.empty() ? fallback : folders;
}

}  // namespace

std::optional<ApplicationIcon> pickNetWmIcon(std::span<const std::uint32_t> data, int wanted) {
  std::optional<ApplicationIcon> best;
  std::size_t at = 0;
  while (data.size() - at >= 2) {
    const std::uint32_t width = data[at];
    const std::uint32_t height = data[at + 1];
    if (width == 0 || height == 0 || width > maxIconSide || height > maxIconSide) break;
    const std::size_t pixels = std::size_t{width} * height;
    if (data.size() - at - 2 < pixels) break;
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    const int side = std::min(w, h);
    const int bestSide = best ? std::min(best->width, best->height) : 0;
    // Big enough and smaller than the best so far; or bigger while the best is too small.
    const bool better = !best || (side >= wanted && (bestSide < wanted || side < bestSide)) ||
                        (bestSide < wanted && side > bestSide);
    if (better) {
      ApplicationIcon icon;
      icon.width = w;
      icon.height = h;
      icon.argb.assign(data.begin() + static_cast<std::ptrdiff_t>(at + 2),
                       data.begin() + static_cast<std::ptrdiff_t>(at + 2 + pixels));
      best = std::move(icon);
    }
    at += 2 + pixels;
  }
  return best;
}

DesktopEntryFacts readDesktopEntry(std::string_view text) {
  DesktopEntryFacts facts;
  bool inEntry = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trimmed(std::string_view(line).substr(0, equals));
    const std::string value = trimmed(std::string_view(line).substr(equals + 1));
    if (key == "Icon") facts.icon = value;
    if (key == "StartupWMClass") facts.startupWMClass = value;
  }
  return facts;
}

std::vector<std::filesystem::path> DesktopEntryIcons::applicationFolders() const {
  std::vector<std::filesystem::path> home;
  if (const char* value = std::getenv("HOME"); value != nullptr && *value != '\0') {
    home.push_back(std::filesystem::path(value) / ".local/share");
  }
  std::vector<std::filesystem::path> folders = foldersFrom("XDG_DATA_HOME", home);
  for (auto& folder : foldersFrom("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"})) {
    folders.push_back(std::move(folder));
  }
  for (auto& folder : folders)
    folder /= "applications";
  return folders;
}

std::optional<std::string> DesktopEntryIcons::iconFor(const std::string& instance,
                                                      const std::string& className) {
  const std::string key = instance + '\n' + className;
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  std::optional<std::string> icon;
  const auto folders = applicationFolders();
  // An entry named after the window's class or instance.
  for (const std::string& name : {className, instance, lowered(className), lowered(instance)}) {
    if (name.empty() || name.find('/') != std::string::npos) continue;
    for (const auto& folder : folders) {
      if (auto text = readText(folder / (name + ".desktop"))) {
        const DesktopEntryFacts facts = readDesktopEntry(*text);
        if (!facts.icon.empty()) icon = facts.icon;
      }
      if (icon) break;
    }
    if (icon) break;
  }
  // An entry that names the class as the one its windows have.
  for (std::size_t i = 0; !icon && i < folders.size(); ++i) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folders[i], ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().extension() != ".desktop") continue;
      const auto text = readText(it->path());
      if (!text) continue;
      const DesktopEntryFacts facts = readDesktopEntry(*text);
      if (!facts.icon.empty() && !facts.startupWMClass.empty() &&
          (facts.startupWMClass == className || facts.startupWMClass == instance)) {
        icon = facts.icon;
        break;
      }
    }
  }
  known_[key] = icon;
  return icon;
}

std::optional<ApplicationIcon> readWindowIcon(Connection& connection, xcb_window_t window,
                                              DesktopEntryIcons& entries, Deadline deadline) {
  const xcb_atom_t netWmIcon = connection.internAtom("_NET_WM_ICON", deadline);
  auto pixelsCookie = requestProperty(connection, window, netWmIcon, maxIconValues);
  auto classCookie = requestProperty(connection, window, XCB_ATOM_WM_CLASS, 64);
  auto pixels = connection.reply<xcb_get_property_reply_t>(pixelsCookie.sequence, deadline);
  auto wmClass = connection.reply<xcb_get_property_reply_t>(classCookie.sequence, deadline);
  // The menus draw it at 18 points, crisp on a screen of twice the density too.
  constexpr int wanted = 36;
  ApplicationIcon icon;
  if (auto values = propertyValues32(pixels.get())) {
    if (auto picked = pickNetWmIcon(*values, wanted)) icon = std::move(*picked);
  }
  if (const auto text = propertyText(wmClass.get())) {
    // "instance\0class".
    const auto separator = text->find('\0');
    const std::string instance = text->substr(0, separator);
    const std::string className = separator == std::string::npos ? "" : text->substr(separator + 1);
    if (auto name = entries.iconFor(instance, className)) icon.themeName = *name;
  }
  if (icon.argb.empty() && icon.themeName.empty()) return std::nullopt;
  return icon;
}

}  // namespace tavorin::x11
