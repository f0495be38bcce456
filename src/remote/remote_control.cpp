#include "remote/remote_control.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/feature_defaults.hpp"
#include "tiling/core/window_assignment.hpp"
#include "tiling/kit/layout_backup_transfer.hpp"
#include "tiling/kit/screen_geometry.hpp"

namespace tavorin {

namespace {

using nlohmann::json;

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

Direction tilingDirection(RemoteDirection direction) {
  switch (direction) {
    case RemoteDirection::left:
      return Direction::left;
    case RemoteDirection::right:
      return Direction::right;
    case RemoteDirection::up:
      return Direction::up;
    case RemoteDirection::down:
      return Direction::down;
  }
  return Direction::left;
}

// Window managers place a frame's corner exactly, while programs may round their size (a
// terminal to whole character cells): a window sits in a zone when its corner is the zone's.
bool sitsIn(const TRect& frame, const std::vector<TRect>& zones) {
  return std::any_of(zones.begin(), zones.end(), [&](const TRect& zone) {
    return std::abs(frame.x - zone.x) < 1 && std::abs(frame.y - zone.y) < 1;
  });
}

json frameData(const TRect& frame) {
  return {{"x", frame.x}, {"y", frame.y}, {"width", frame.width}, {"height", frame.height}};
}

// A path typed by the user, made absolute against this program's folder when the caller did not
// (the command line makes it absolute against the caller's).
std::filesystem::path absolute(const std::string& path) {
  std::error_code ec;
  auto result = std::filesystem::absolute(path, ec);
  return ec ? std::filesystem::path(path) : result;
}

}  // namespace

RemoteControl::RemoteControl(Platform& platform, Parts parts)
    : platform_(platform), parts_(std::move(parts)) {}

RemoteAnswer RemoteControl::answer(std::string_view requestLine) {
  auto decoded = decodeRemoteRequest(requestLine);
  if (auto* error = std::get_if<RemoteUsageError>(&decoded)) {
    return RemoteAnswer::usage(error->message);
  }
  return run(std::get<RemoteCommand>(decoded));
}

RemoteAnswer RemoteControl::run(const RemoteCommand& command) {
  switch (command.verb) {
    case RemoteVerb::zone:
      return zone(command.zone);
    case RemoteVerb::move:
      return move(command.direction, false);
    case RemoteVerb::extend:
      return move(command.direction, true);
    case RemoteVerb::arrange:
      return arrange();
    case RemoteVerb::layoutNext:
      return nextLayout();
    case RemoteVerb::layoutList:
      return listLayouts();
    case RemoteVerb::layoutSet:
      return setLayout(command.argument, command.screen);
    case RemoteVerb::layoutsExport:
      return exportLayouts(command.argument);
    case RemoteVerb::layoutsImport:
      return importLayouts(command.argument);
    case RemoteVerb::locate:
      return locate();
    case RemoteVerb::preview:
      return preview(command.argument);
    case RemoteVerb::features:
      return features();
    case RemoteVerb::feature:
      return switchFeature(command.feature, command.on);
    case RemoteVerb::settings:
      return settings(command.argument);
    case RemoteVerb::quit:
      return quit();
  }
  return RemoteAnswer::usage("unknown command");
}

// Window Layout

std::optional<RemoteAnswer> RemoteControl::windowLayoutMissing() const {
  if (!parts_.tiling) return RemoteAnswer::failure("Window Layout is not part of this program.");
  if (platform_.accessibility == nullptr || platform_.screens == nullptr) {
    return RemoteAnswer::failure("Window Layout cannot reach the windows of this desktop.");
  }
  if (!platform_.accessibility->isProcessTrusted()) {
    return RemoteAnswer::failure("Window Layout is not allowed to move windows yet.");
  }
  return std::nullopt;
}

std::variant<RemoteControl::Focused, RemoteAnswer> RemoteControl::focused() const {
  if (auto missing = windowLayoutMissing()) return *missing;
  auto window = AXWindow::focused(parts_.tiling->windowServices());
  if (!window) return RemoteAnswer::failure("No window of another program has the focus.");
  const auto frame = window->frame();
  const auto screen = frame ? ScreenGeometry(*platform_.screens).screen(*frame) : std::nullopt;
  if (!screen) return RemoteAnswer::failure("The focused window is on no screen.");
  return Focused{std::move(window), *frame, *screen};
}

RemoteAnswer RemoteControl::zone(int number) {
  auto found = focused();
  if (auto* failure = std::get_if<RemoteAnswer>(&found)) return *failure;
  const auto& window = std::get<Focused>(found);
  const auto zones = parts_.tiling->zones(window.screen);
  const auto layout = parts_.tiling->templateForScreen(window.screen);
  if (number > static_cast<int>(zones.size())) {
    return RemoteAnswer::failure("The layout " + inQuotes(layout.name) + " of this screen has " +
                                 std::to_string(zones.size()) + " zones.");
  }
  parts_.tiling->moveFocusedWindowToZone(number - 1);
  const auto frame = window.window->frame().value_or(window.frame);
  return RemoteAnswer::success(
      "Moved " + inQuotes(window.window->title()) + " into zone " + std::to_string(number) +
          " of " + inQuotes(layout.name) + ".",
      {{"zone", number}, {"layout", layout.name}, {"frame", frameData(frame)}});
}

RemoteAnswer RemoteControl::move(RemoteDirection direction, bool extend) {
  auto found = focused();
  if (auto* failure = std::get_if<RemoteAnswer>(&found)) return *failure;
  const auto& window = std::get<Focused>(found);
  parts_.tiling->moveFocusedWindow(tilingDirection(direction), extend);
  const auto after = window.window->frame();
  const std::string way(remoteDirectionName(direction));
  // The manager beeps where nothing lies that way; the frame tells whether the window moved.
  if (!after || *after == window.frame) {
    return RemoteAnswer::failure(extend ? "The focused window cannot grow " + way + "."
                                        : "No zone lies " + way + " of the focused window.");
  }
  return RemoteAnswer::success(std::string(extend ? "Extended " : "Moved ") +
                                   inQuotes(window.window->title()) + " " + way + ".",
                               {{"frame", frameData(*after)}});
}

RemoteAnswer RemoteControl::arrange() {
  if (auto missing = windowLayoutMissing()) return *missing;
  ScreenGeometry geometry(*platform_.screens);
  const auto screen = geometry.screenUnderMouse();
  if (!screen) return RemoteAnswer::failure("The pointer is on no screen.");
  auto onScreen = [&] {
    std::vector<std::pair<std::shared_ptr<AXWindow>, TRect>> windows;
    for (auto& window : AXWindow::allStandardWindows(parts_.tiling->windowServices())) {
      const auto frame = window->frame();
      if (frame && geometry.screen(*frame) == screen) windows.emplace_back(window, *frame);
    }
    return windows;
  };
  const auto before = onScreen();
  parts_.tiling->arrangeAllOnCurrentScreen();
  const auto zones = parts_.tiling->zones(*screen);
  int placed = 0;
  for (const auto& [window, frame] : before) {
    const auto now = window->frame();
    if (now && sitsIn(*now, zones)) ++placed;
  }
  const auto layout = parts_.tiling->templateForScreen(*screen);
  return RemoteAnswer::success(
      "Arranged " + std::to_string(placed) + " of " + std::to_string(before.size()) +
          " windows into " + inQuotes(layout.name) + ".",
      {{"windows", before.size()}, {"placed", placed}, {"layout", layout.name}});
}

RemoteAnswer RemoteControl::nextLayout() {
  if (!parts_.tiling) return RemoteAnswer::failure("Window Layout is not part of this program.");
  if (platform_.screens == nullptr) return RemoteAnswer::failure("There is no screen.");
  const auto screen = ScreenGeometry(*platform_.screens).screenUnderMouse();
  if (!screen) return RemoteAnswer::failure("The pointer is on no screen.");
  parts_.tiling->cycleTemplateOnCurrentScreen();
  const auto layout = parts_.tiling->templateForScreen(*screen);
  return RemoteAnswer::success("The screen now uses " + inQuotes(layout.name) + ".",
                               {{"layout", layout.name}, {"id", layout.id.text()}});
}

RemoteAnswer RemoteControl::listLayouts() {
  if (!parts_.tiling) return RemoteAnswer::failure("Window Layout is not part of this program.");
  json layouts = json::array();
  std::string text;
  for (const auto& layout : parts_.tiling->store().templates()) {
    const auto zoneCount = layout.frames({0, 0, 1, 1}, 0).size();
    layouts.push_back({{"id", layout.id.text()}, {"name", layout.name}, {"zones", zoneCount}});
    text += layout.id.text() + "  " + layout.name + " (" + std::to_string(zoneCount) + " zones)\n";
  }
  json screens = json::array();
  if (platform_.screens != nullptr) {
    int number = 0;
    for (const auto& screen : platform_.screens->screens()) {
      const auto layout = parts_.tiling->templateForScreen(screen);
      ++number;
      screens.push_back({{"screen", number},
                         {"name", screen.localizedName},
                         {"layout", layout.name},
                         {"id", layout.id.text()}});
      text += "screen " + std::to_string(number) + " (" + screen.localizedName +
              "): " + layout.name + "\n";
    }
  }
  if (!text.empty()) text.pop_back();
  return RemoteAnswer::success(text, {{"layouts", layouts}, {"screens", screens}});
}

RemoteAnswer RemoteControl::setLayout(const std::string& nameOrId,
                                      std::optional<int> screenNumber) {
  if (!parts_.tiling) return RemoteAnswer::failure("Window Layout is not part of this program.");
  if (platform_.screens == nullptr) return RemoteAnswer::failure("There is no screen.");
  const auto& templates = parts_.tiling->store().templates();
  const auto id = Uuid::parse(nameOrId);
  auto found = std::find_if(templates.begin(), templates.end(), [&](const LayoutTemplate& t) {
    return (id && t.id == *id) || t.name == nameOrId;
  });
  if (found == templates.end()) {
    return RemoteAnswer::failure("No layout is named " + inQuotes(nameOrId) +
                                 " (tavorin layout list shows them).");
  }
  std::optional<Screen> screen;
  if (screenNumber) {
    const auto screens = platform_.screens->screens();
    if (*screenNumber > static_cast<int>(screens.size())) {
      return RemoteAnswer::failure("There is no screen " + std::to_string(*screenNumber) + ".");
    }
    screen = screens[static_cast<std::size_t>(*screenNumber - 1)];
  } else {
    screen = ScreenGeometry(*platform_.screens).screenUnderMouse();
  }
  if (!screen) return RemoteAnswer::failure("The pointer is on no screen.");
  const LayoutTemplate layout = *found;
  parts_.tiling->setTemplate(layout.id, *screen);
  return RemoteAnswer::success(
      inQuotes(screen->localizedName) + " now uses " + inQuotes(layout.name) + ".",
      {{"layout", layout.name}, {"id", layout.id.text()}, {"screen", screen->localizedName}});
}

RemoteAnswer RemoteControl::exportLayouts(const std::string& file) {
  if (!parts_.tiling) return RemoteAnswer::failure("Window Layout is not part of this program.");
  const auto path = absolute(file);
  const auto result = tavorin::exportLayouts(*parts_.tiling, path);
  if (!result.ok) return RemoteAnswer::failure(result.message);
  return RemoteAnswer::success(
      "Saved " + std::to_string(result.layouts) + " layouts to " + path.string() + ".",
      {{"layouts", result.layouts}, {"file", path.string()}});
}

RemoteAnswer RemoteControl::importLayouts(const std::string& file) {
  if (!parts_.tiling) return RemoteAnswer::failure("Window Layout is not part of this program.");
  const auto result = tavorin::importLayouts(*parts_.tiling, absolute(file));
  if (!result.ok) return RemoteAnswer::failure(result.message);
  return RemoteAnswer::success(result.message, {{"layouts", result.layouts}});
}

// The other features

RemoteAnswer RemoteControl::locate() {
  if (!parts_.pointer) return RemoteAnswer::failure("Pointer Locator is not part of this program.");
  if (!parts_.pointer->isRunning())
    return RemoteAnswer::failure("Pointer Locator is switched off.");
  parts_.pointer->highlightNow();
  return RemoteAnswer::success("Showing the pointer.");
}

RemoteAnswer RemoteControl::preview(const std::string& folder) {
  if (!parts_.preview) return RemoteAnswer::failure("This program has no folder previewer.");
  const auto path = absolute(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    return RemoteAnswer::failure(path.string() + " is not a folder.");
  }
  if (!parts_.preview(path)) return RemoteAnswer::failure("The folder previewer did not start.");
  return RemoteAnswer::success("Previewing " + path.string() + ".", {{"folder", path.string()}});
}

RemoteAnswer RemoteControl::features() {
  const FeatureDefaults switches(platform_.standardDefaults);
  const Features& built = parts_.delegate->features();
  json list = json::array();
  std::string text;
  auto add = [&](RemoteFeature feature, bool present, bool on, std::string state,
                 std::vector<std::string> lacks) {
    if (!present) state = "not part of this program";
    std::string line =
        std::string(remoteFeatureName(feature)) + ": " + (on ? "on" : "off") + ", " + state;
    for (const auto& what : lacks)
      line += "; lacks " + what;
    text += line + "\n";
    list.push_back(
        {{"name", remoteFeatureName(feature)}, {"switch", on}, {"state", state}, {"lacks", lacks}});
  };
  const bool trusted =
      platform_.accessibility != nullptr && platform_.accessibility->isProcessTrusted();
  auto running = [](bool isRunning) { return std::string(isRunning ? "running" : "stopped"); };

  std::vector<std::string> tilingLacks;
  if (!trusted) tilingLacks.push_back("the permission to move windows");
  if (parts_.tiling) {
    for (const int zone : parts_.tiling->zoneShortcutFailures()) {
      tilingLacks.push_back("the hot key of zone " + std::to_string(zone));
    }
  }
  add(RemoteFeature::windowLayout, built.tiling != nullptr, switches.tilingEnabled(),
      running(built.tiling && built.tiling->isRunning()), tilingLacks);

  std::string cutState = "stopped";
  if (built.cutPaste && !built.cutPaste->isAvailable()) cutState = "not available on this desktop";
  if (built.cutPaste && built.cutPaste->state() == CutPasteState::running) cutState = "running";
  if (built.cutPaste && built.cutPaste->state() == CutPasteState::waitingForPermission) {
    cutState = "waiting for permission";
  }
  add(RemoteFeature::cutPaste, built.cutPaste != nullptr, switches.cutPasteEnabled(), cutState, {});

  std::vector<std::string> pointerLacks;
  if (built.pointer && built.pointer->needsPermission()) {
    pointerLacks.push_back("the permission to watch modifier keys");
  }
  add(RemoteFeature::pointerLocator, built.pointer != nullptr, switches.pointerLocatorEnabled(),
      running(built.pointer && built.pointer->isRunning()), pointerLacks);
  add(RemoteFeature::smartDock, built.smartDock != nullptr, switches.smartDockEnabled(),
      running(built.smartDock && built.smartDock->isRunning()), {});

  const auto status = parts_.delegate->folderPreviewStatus();
  static constexpr const char* statusNames[] = {"enabled", "disabled", "not registered", "unknown"};
  add(RemoteFeature::folderPreview, parts_.delegate->hasFolderPreviewSwitch(),
      status == QuickLookExtensionStatus::enabled, statusNames[static_cast<int>(status)], {});
  text.pop_back();
  return RemoteAnswer::success(text, {{"features", list}});
}

RemoteAnswer RemoteControl::switchFeature(RemoteFeature feature, bool on) {
  const std::string name(remoteFeatureName(feature));
  const Features& built = parts_.delegate->features();
  const PreferenceKey<bool>* key = nullptr;
  bool present = false;
  switch (feature) {
    case RemoteFeature::windowLayout:
      key = &prefs::tilingEnabled;
      present = built.tiling != nullptr;
      break;
    case RemoteFeature::cutPaste:
      key = &prefs::cutPasteEnabled;
      present = built.cutPaste != nullptr;
      break;
    case RemoteFeature::pointerLocator:
      key = &prefs::pointerLocatorEnabled;
      present = built.pointer != nullptr;
      break;
    case RemoteFeature::smartDock:
      key = &prefs::smartDockEnabled;
      present = built.smartDock != nullptr;
      break;
    case RemoteFeature::folderPreview:
      present = parts_.delegate->hasFolderPreviewSwitch();
      break;
  }
  if (!present) return RemoteAnswer::failure(name + " is not part of this program.");
  if (feature == RemoteFeature::cutPaste && !built.cutPaste->isAvailable()) {
    return RemoteAnswer::failure(name + " is not available on this desktop.");
  }
  if (key == nullptr) {
    // The previewer's switch is its registration with the file managers, read in the background.
    const auto status = parts_.delegate->folderPreviewStatus();
    if (status == QuickLookExtensionStatus::notRegistered) {
      return RemoteAnswer::failure(
          "The folder previewer is not installed where file managers find it.");
    }
    if ((status == QuickLookExtensionStatus::enabled) != on) {
      parts_.delegate->toggleFolderPreview();
    }
    return RemoteAnswer::success("folder-preview switched " + std::string(on ? "on" : "off") + ".");
  }
  // The same as the menu line: the stored switch, which the program follows at once.
  platform_.standardDefaults.setBool(key->name, on);
  parts_.delegate->applyFeatureToggles();
  return RemoteAnswer::success(name + " switched " + (on ? "on" : "off") + ".",
                               {{"name", name}, {"switch", on}});
}

RemoteAnswer RemoteControl::settings(const std::string& pane) {
  if (!parts_.delegate->hasSettingsWindow()) {
    return RemoteAnswer::failure("This program has no settings window.");
  }
  parts_.delegate->showSettings(pane.empty() ? std::nullopt : std::optional<std::string>(pane));
  return RemoteAnswer::success("Opened the settings.");
}

RemoteAnswer RemoteControl::quit() {
  // After the answer has left: the loop runs the quit on its next turn.
  platform_.runLoop.post([quit = parts_.quit] {
    if (quit) quit();
  });
  return RemoteAnswer::success("Tavorin quits.");
}

}  // namespace tavorin
