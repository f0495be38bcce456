#include "cutpaste/kit/finder_context.hpp"

#include <sys/stat.h>

#include <algorithm>

#include "platform/file_manager_accessibility.hpp"
#include "platform/file_url.hpp"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

constexpr Seconds focusTimeout = 0.1;
constexpr Seconds finderTimeout = 0.3;

AXElement withTimeout(AXElement element, Seconds timeout) {
  element.setMessagingTimeout(timeout);
  return element;
}

std::optional<AXElement> elementOf(Accessibility& ax, const AXElement& e, std::string_view name,
                                   Seconds timeout) {
  auto found = ax.elementAttribute(e, name);
  if (!found || found->isNull()) return std::nullopt;
  return withTimeout(*found, timeout);
}

// Case-insensitive containment for the ASCII words looked for.
bool containsIgnoringCase(std::string text, std::string_view word) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find(word) != std::string::npos;
}

bool isInColumnBrowser(Accessibility& ax, AXElement element) {
  for (int level = 0; level < 6; ++level) {
    if (ax.stringAttribute(element, ax::role) == ax::browserRole) return true;
    auto parent = elementOf(ax, element, ax::parent, finderTimeout);
    if (!parent) return false;
    element = *parent;
  }
  return false;
}

bool isSidebar(Accessibility& ax, const AXElement& element) {
  if (auto id = ax.stringAttribute(element, ax::identifier)) {
    if (containsIgnoringCase(*id, "sidebar")) return true;
  }
  if (auto description = ax.stringAttribute(element, ax::description)) {
    if (containsIgnoringCase(*description, "sidebar") ||
        containsIgnoringCase(*description, "kenar")) {
      return true;
    }
  }
  return false;
}

// The selected elements: "AXSelectedRows", else "AXSelectedChildren".
std::vector<AXElement> selectionOf(Accessibility& ax, const AXElement& element) {
  if (auto rows = ax.elementsAttribute(element, ax::selectedRows)) return *rows;
  if (auto children = ax.elementsAttribute(element, ax::selectedChildren)) return *children;
  return {};
}

std::vector<std::string> components(const fs::path& path) {
  std::vector<std::string> parts;
  for (const fs::path& part : path) {
    const std::string text = part.string();
    if (!text.empty()) parts.push_back(text);
  }
  return parts;
}

fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path result = fs::weakly_canonical(path, ec);
  if (ec) result = path.lexically_normal();
  return result;
}

}  // namespace

std::optional<ProcessId> FinderContext::frontmostFinderPID(FinderEnvironment& env) {
  if (env.applications == nullptr) return std::nullopt;
  const auto front = env.applications->frontmostApplication();
  if (!front || front->bundleIdentifier != env.bundleIdentifier) return std::nullopt;
  return front->pid;
}

std::optional<bool> FinderContext::isTextInputFocused(FinderEnvironment& env, ProcessId pid) {
  Accessibility& ax = env.accessibility;
  const AXElement systemWide = withTimeout(ax.systemWide(), focusTimeout);
  const auto focusedApp = elementOf(ax, systemWide, ax::focusedApplication, focusTimeout);
  if (!focusedApp) return std::nullopt;
  if (ax.pid(*focusedApp) != pid) return std::nullopt;

  const AXElement app = withTimeout(ax.application(pid), focusTimeout);
  std::optional<AXValue> value;
  const AXError error = ax.copyAttributeValue(app, ax::focusedUIElement, value);
  if (error == AXError::noValue) return false;
  if (error != AXError::success || !value) return std::nullopt;
  const auto focused = value->asElement();
  if (!focused || focused->isNull()) return std::nullopt;
  const AXElement element = withTimeout(*focused, focusTimeout);

  const auto role = ax.stringAttribute(element, ax::role);
  if (!role) return std::nullopt;
  if (*role == ax::textFieldRole || *role == ax::textAreaRole || *role == ax::comboBoxRole) {
    return true;
  }
  return ax.isAttributeSettable(element, ax::selectedTextRange);
}

std::optional<fs::path> FinderContext::itemURL(Accessibility& ax, const AXElement& element,
                                               int depth) {
  if (auto value = ax.attribute(element, ax::url)) {
    if (auto url = value->asURL()) {
      if (auto path = pathFromFileURL(url->text)) return path;
    }
    if (auto text = value->asString()) {
      if (auto path = pathFromFileURL(*text)) return path;
    }
  }
  if (depth > 2) return std::nullopt;
  const auto children = ax.elementsAttribute(element, ax::children);
  if (!children) return std::nullopt;
  for (AXElement child : *children) {
    child.setMessagingTimeout(element.messagingTimeout());
    if (auto path = itemURL(ax, child, depth + 1)) return path;
  }
  return std::nullopt;
}

std::optional<FolderTarget> FinderContext::selectedFolderTarget(FinderEnvironment& env,
                                                                ProcessId pid) {
  Accessibility& ax = env.accessibility;
  const AXElement app = withTimeout(ax.application(pid), finderTimeout);
  const auto focused = elementOf(ax, app, ax::focusedUIElement, finderTimeout);
  if (!focused) return std::nullopt;
  const auto role = ax.stringAttribute(*focused, ax::role);
  if (!role || (*role != ax::outlineRole && *role != ax::listRole && *role != ax::tableRole &&
                *role != ax::groupRole)) {
    return std::nullopt;
  }
  if (isInColumnBrowser(ax, *focused) || isSidebar(ax, *focused)) return std::nullopt;

  const std::vector<AXElement> selection = selectionOf(ax, *focused);
  if (selection.size() != 1) return std::nullopt;
  const auto url = itemURL(ax, withTimeout(selection.front(), finderTimeout));
  if (!url || !isPlainFolder(env, *url)) return std::nullopt;

  FolderTarget target{*url, std::nullopt, 0};
  auto window = elementOf(ax, *focused, ax::window, finderTimeout);
  if (!window) window = elementOf(ax, app, ax::focusedWindow, finderTimeout);
  if (window) target.windowTitle = ax.stringAttribute(*window, ax::title);

  const AXElement fresh = withTimeout(ax.application(pid), finderTimeout);
  if (auto windows = ax.elementsAttribute(fresh, ax::windows)) {
    target.windowCount = static_cast<std::int64_t>(windows->size());
  }
  return target;
}

bool FinderContext::target(const fs::path& target, const std::vector<fs::path>& isInsideAnyOf) {
  const std::vector<std::string> inner = components(resolved(target));
  for (const fs::path& cut : isInsideAnyOf) {
    const std::vector<std::string> outer = components(resolved(cut));
    if (outer.size() <= inner.size() && std::equal(outer.begin(), outer.end(), inner.begin())) {
      return true;
    }
  }
  return false;
}

bool FinderContext::isPlainFolder(FinderEnvironment& env, const fs::path& url) {
  if (!url.is_absolute()) return false;
  struct stat own {};
  if (::lstat(url.c_str(), &own) != 0 || !S_ISDIR(own.st_mode)) return false;
  // A volume's root: a different device from its parent's, or the root itself.
  const fs::path parent = url.lexically_normal().parent_path();
  struct stat above {};
  if (parent == url.lexically_normal() || ::stat(parent.c_str(), &above) != 0 ||
      above.st_dev != own.st_dev) {
    return false;
  }
  return env.fileKinds == nullptr || !env.fileKinds->isPackage(url);
}

std::optional<std::string> FinderContext::focusedWindowTitle(FinderEnvironment& env,
                                                             ProcessId pid) {
  Accessibility& ax = env.accessibility;
  const AXElement app = withTimeout(ax.application(pid), finderTimeout);
  const auto window = elementOf(ax, app, ax::focusedWindow, finderTimeout);
  if (!window) return std::nullopt;
  return ax.stringAttribute(*window, ax::title);
}

bool FinderContext::closeFocusedWindow(FinderEnvironment& env, ProcessId pid,
                                       const std::set<std::string>& titled) {
  Accessibility& ax = env.accessibility;
  const AXElement app = withTimeout(ax.application(pid), finderTimeout);
  const auto window = elementOf(ax, app, ax::focusedWindow, finderTimeout);
  if (!window) return false;
  const auto title = ax.stringAttribute(*window, ax::title);
  if (!title || !titled.contains(*title)) return false;
  const auto button = elementOf(ax, *window, ax::closeButton, finderTimeout);
  if (!button) return false;
  return ax.performAction(*button, ax::pressAction) == AXError::success;
}

std::string FinderContext::displayName(const fs::path& path) {
  const fs::path normal = path.lexically_normal();
  std::string name = normal.filename().string();
  if (name.empty()) name = normal.parent_path().filename().string();
  return name.empty() ? normal.string() : name;
}

std::vector<fs::path> pasteboardFileURLs(const Pasteboard& pasteboard) {
  return pasteboard.fileURLs();
}

std::int64_t pasteboardFileCount(const Pasteboard& pasteboard) {
  return static_cast<std::int64_t>(pasteboard.fileURLs().size());
}

std::set<std::string> fileNames(const std::vector<fs::path>& files) {
  std::set<std::string> names;
  for (const fs::path& file : files) {
    const fs::path normal = file.lexically_normal();
    const fs::path name =
        normal.has_filename() ? normal.filename() : normal.parent_path().filename();
    if (name.empty()) continue;
    names.insert(name.string());
    names.insert(name.stem().string());
    names.insert(FinderContext::displayName(file));
  }
  return names;
}

std::set<std::string> pasteboardFileNames(const Pasteboard& pasteboard) {
  return fileNames(pasteboard.fileURLs());
}

}  // namespace tavorin
