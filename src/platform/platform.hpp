#pragma once

#include "platform/accessibility.hpp"
#include "platform/application.hpp"
#include "platform/child_processes.hpp"
#include "platform/clock.hpp"
#include "platform/dock.hpp"
#include "platform/event_monitors.hpp"
#include "platform/executor.hpp"
#include "platform/file_kind_provider.hpp"
#include "platform/hot_keys.hpp"
#include "platform/keyboard_event_tap.hpp"
#include "platform/keyboard_layout_service.hpp"
#include "platform/notification_center.hpp"
#include "platform/overlays.hpp"
#include "platform/pasteboard.hpp"
#include "platform/permissions.hpp"
#include "platform/preference_store.hpp"
#include "platform/process_info.hpp"
#include "platform/run_loop.hpp"
#include "platform/running_applications.hpp"
#include "platform/screens.hpp"
#include "platform/sound_player.hpp"
#include "platform/status_bar.hpp"
#include "platform/system_beep.hpp"
#include "platform/user_notifications.hpp"
#include "platform/window_list.hpp"
#include "platform/workspace.hpp"

namespace tavorin {

// The desktop services a controller may use, assembled by a backend (the simulated desktop in
// tests, the real desktop in the programs). Controllers reach the desktop through nothing else.
struct Platform {
  RunLoop& runLoop;
  Executor& executor;
  Clock& clock;
  NotificationCenter& notifications;
  ProcessInfo& process;
  // The application's own preference domain.
  PreferenceStore& standardDefaults;
  // The shared application group's suite, null when it could not be opened.
  PreferenceStore* suiteDefaults = nullptr;
  // The user's global preference domain, where the desktop has one.
  const PreferenceStore* globalDefaults = nullptr;

  // The application shell's services; null in a program that has no use for them.
  Application* application = nullptr;
  StatusBar* statusBar = nullptr;
  Workspace* workspace = nullptr;
  Permissions* permissions = nullptr;

  // Other applications' windows, the screens and global hot keys; null where a program has no
  // use for them.
  Accessibility* accessibility = nullptr;
  RunningApplications* runningApplications = nullptr;
  Screens* screens = nullptr;
  HotKeys* hotKeys = nullptr;

  // The current keyboard layout; null where a program has no use for it.
  KeyboardLayoutService* keyboardLayout = nullptr;

  // Kinds of files for the folder preview; null: no kinds, no packages.
  const FileKindProvider* fileKinds = nullptr;

  // Non-activating overlay panels with vector drawings; null where nothing is drawn.
  Overlays* overlays = nullptr;

  // The system's alert sound; null: silence.
  SystemBeep* systemBeep = nullptr;
  // Notification bubbles for the user; null where nothing shows them.
  UserNotifications* userNotifications = nullptr;

  // Keyboard and mouse events of the whole desktop; null where nothing listens to them.
  EventMonitors* eventMonitors = nullptr;

  // Keyboard taps that can swallow keys, the pasteboard, sounds and child programs; null where
  // a program has no use for them.
  KeyboardEventTaps* keyboardEventTaps = nullptr;
  Pasteboard* pasteboard = nullptr;
  SoundPlayer* soundPlayer = nullptr;
  ChildProcesses* childProcesses = nullptr;
  // The bundle identifier of the desktop's file manager when it can be driven through
  // `accessibility` (focus, selection, menu commands by key equivalent, Move Item Here, closing
  // its windows); empty on a desktop without one.
  std::string_view fileManagerBundleIdentifier = {};

  // Every window on screen with its layer, owner, alpha and bounds; null where nothing looks.
  WindowList* windowList = nullptr;

  // The Dock and its settings; null on a desktop without one.
  Dock* dock = nullptr;

  // The suite both programs read, or the standard store in its place.
  PreferenceStore& sharedDefaults() const {
    return suiteDefaults != nullptr ? *suiteDefaults : standardDefaults;
  }
};

}  // namespace tavorin
