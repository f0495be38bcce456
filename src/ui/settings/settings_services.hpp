#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_requirements.hpp"
#include "app/features.hpp"
#include "platform/platform.hpp"

namespace tavorin::ui {

// One file manager found on the machine that the previewer can be registered with, as last read.
struct FileManagerPreview {
  std::string id;    // what it is switched by
  std::string name;  // as the user knows it: "Nemo", "Thunar", ...
  QuickLookExtensionStatus status = QuickLookExtensionStatus::unknown;
  // Whether the previewer has taken over the file manager's own Space previewer; only for a
  // file manager that has one the user may hand over.
  std::optional<bool> takesSpace;
};

// What the settings window reaches of the system besides the preferences. Whoever wires the
// program fills in what its desktop offers; what is left empty is left out of the window.
struct SettingsServices {
  // The features built into the program: the General pane has a switch for these only.
  struct BuiltInFeatures {
    bool cutPaste = true;
    bool tiling = true;
    bool pointer = true;
    bool smartDock = true;
  };
  BuiltInFeatures features;

  // The previewer's registration: read it, and switch it on or off. Both block (they may run
  // tools or touch files), so the panes call them in the background. Empty: the program has no
  // previewer, and there is no Folder Preview switch, pane or permission row.
  std::function<QuickLookExtensionStatus()> folderPreviewStatus;
  std::function<void(bool enabled)> setFolderPreviewEnabled;
  // The same for each file manager found; they block too. Empty: no list of file managers.
  std::function<std::vector<FileManagerPreview>()> fileManagers;
  std::function<void(const std::string& id, bool enabled)> setFileManagerEnabled;
  std::function<void(const std::string& id, bool takesSpace)> setFileManagerTakesSpace;

  // Starting the program at login: whether it is on now, and a change that answers nothing on
  // success or the system's description of what went wrong. Empty: no "Open at login" switch.
  std::function<bool()> launchAtLogin;
  std::function<std::optional<std::string>(bool enabled)> setLaunchAtLogin;

  // Pages of the desktop's own settings where the user grants Accessibility or switches the
  // previewer. Empty where the desktop has no such page: the buttons that open them are not
  // shown.
  std::function<void()> openAccessibilitySettings;
  std::function<void()> openExtensionSettings;

  // What the desktop may lack that the features need (X11: refused hot keys, XInput 2, a window
  // manager, a compositor), read afresh; quick. Set on a desktop without grants: its rows then
  // take the place of the Accessibility row.
  std::function<std::vector<DesktopRequirement>()> desktopRequirements;

  // The program's version and build number; each shows as "?" when absent.
  std::optional<std::string> shortVersion;
  std::optional<std::string> buildVersion;

  // The major version of a system whose settings pages changed names over time; absent on a
  // desktop that has no such versions, which gets the plain names.
  std::optional<int> systemMajorVersion;
};

// The name of the settings page where Accessibility is granted, in the interface language:
// "Accessibility", or from system version 27 on "Accessibility (Device Control and Data Access)"
// — the old name alone when the new one has no translation in a language other than English.
std::string accessibilitySettingsName(std::optional<int> systemMajorVersion);

// Where the previewer's switch lives in the system's settings, by system version (from 15 on
// through Login Items & Extensions; before through Privacy & Security).
std::string extensionSettingsHint(std::optional<int> systemMajorVersion);

// Reads the previewer's registration on a user-initiated background queue and hands it to `done`
// on the main loop, unless `owner` is gone by then. Does nothing without the service.
void readFolderPreviewStatus(const Platform& platform, const SettingsServices& services,
                             std::weak_ptr<void> owner,
                             std::function<void(QuickLookExtensionStatus)> done);

// Switches the previewer on or off the same way, then reads the registration back for `done`.
void switchFolderPreview(const Platform& platform, const SettingsServices& services, bool enabled,
                         std::weak_ptr<void> owner,
                         std::function<void(QuickLookExtensionStatus)> done);

// Reads the file managers on a user-initiated background queue for `done` on the main loop,
// after running `change` there first when it is given. Does nothing without the service.
void readFileManagers(const Platform& platform, const SettingsServices& services,
                      std::function<void()> change, std::weak_ptr<void> owner,
                      std::function<void(std::vector<FileManagerPreview>)> done);

// "1.4 (27)"; "?" stands in for each part that is absent.
std::string versionText(const SettingsServices& services);

}  // namespace tavorin::ui
