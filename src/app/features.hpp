#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu.hpp"
#include "pointer/core/pointer_locator_settings.hpp"

namespace tavorin {

// How the application shell sees the four features that run inside the program. Each feature's
// controller is adapted to one of these; a feature that is not built in is simply absent.

enum class CutPasteState { stopped, waitingForPermission, running };

class CutPasteFeature {
 public:
  virtual ~CutPasteFeature() = default;
  virtual CutPasteState state() const = 0;
  virtual bool hasPendingCut() const = 0;
  virtual void start(bool promptForPermission) = 0;
  virtual void stop() = 0;
  virtual void cancelCut() = 0;
  // The display texts of the cut and the paste shortcut ("⌘X", "⌘V").
  virtual std::string cutShortcutDisplay() const = 0;
  virtual std::string pasteShortcutDisplay() const = 0;
  // False on a desktop whose file manager cannot be driven (its own cut and paste of files is
  // all there is): the feature never starts, and its stored switch is left as the user set it.
  virtual bool isAvailable() const { return true; }

  // Installed by the shell; the feature calls them on the main loop.
  std::function<void(CutPasteState)> onStateChange;
  std::function<void(int files)> onCut;
  std::function<void(int files)> onMove;
  std::function<void()> onCutCancelled;
  std::function<void()> onRelaunchNeeded;
};

// Cut & Paste on a desktop that cannot offer it: always stopped, never started.
class UnavailableCutPaste final : public CutPasteFeature {
 public:
  CutPasteState state() const override { return CutPasteState::stopped; }
  bool hasPendingCut() const override { return false; }
  void start(bool promptForPermission) override { (void)promptForPermission; }
  void stop() override {}
  void cancelCut() override {}
  std::string cutShortcutDisplay() const override { return {}; }
  std::string pasteShortcutDisplay() const override { return {}; }
  bool isAvailable() const override { return false; }
};

class TilingFeature {
 public:
  virtual ~TilingFeature() = default;
  virtual bool isRunning() const = 0;
  virtual void start(bool promptForPermission) = 0;
  virtual void stop() = 0;
  // The "Window Layout" item with the feature's own submenu, for the status menu.
  virtual std::shared_ptr<MenuItem> makeMenuItem() = 0;
  // The hot keys the system refused at the last registration (display texts, "⌃⌥←").
  virtual std::vector<std::string> refusedHotKeys() const { return {}; }
};

class PointerFeature {
 public:
  virtual ~PointerFeature() = default;
  virtual bool isRunning() const = 0;
  // Whether the configured trigger needs the Accessibility permission.
  virtual bool needsPermission() const = 0;
  virtual void start(bool promptForPermission) = 0;
  virtual void stop() = 0;
  virtual PointerLocatorSettings settings() const = 0;
  // The shortcut's display text when the system refused it ("⌃⌥P"); empty otherwise.
  virtual std::vector<std::string> refusedHotKeys() const { return {}; }

  std::function<void()> onStateChange;
};

class SmartDockFeature {
 public:
  virtual ~SmartDockFeature() = default;
  virtual bool isRunning() const = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  // Whether the desktop has a dock or panel whose hiding the feature can switch; without one it
  // does nothing and says so.
  virtual bool isAvailable() const { return true; }
};

struct Features {
  std::shared_ptr<CutPasteFeature> cutPaste;
  std::shared_ptr<TilingFeature> tiling;
  std::shared_ptr<PointerFeature> pointer;
  std::shared_ptr<SmartDockFeature> smartDock;
};

// The settings window, as the shell opens it.
class SettingsWindow {
 public:
  virtual ~SettingsWindow() = default;
  // Opens the window on `pane` ("general", "permissions", ...), or on the pane last selected.
  virtual void show(std::optional<std::string> pane) = 0;
};

// Whether the system has the folder previewer registered and switched on.
enum class QuickLookExtensionStatus { enabled, disabled, notRegistered, unknown };

}  // namespace tavorin
