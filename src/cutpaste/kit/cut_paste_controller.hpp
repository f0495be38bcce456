#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cutpaste/cut_paste_shortcut.hpp"
#include "cutpaste/immediate_observer.hpp"
#include "cutpaste/kit/cut_overlay.hpp"
#include "cutpaste/kit/cut_sounds.hpp"
#include "cutpaste/kit/finder_environment.hpp"
#include "cutpaste/kit/move_cut_items.hpp"
#include "cutpaste/kit/serial_queue.hpp"
#include "cutpaste/shortcut_storage.hpp"
#include "platform/keyboard_event_tap.hpp"
#include "platform/platform.hpp"

namespace tavorin {

// Cut and paste of files in the file manager. While the file manager is in front and no text
// field has the focus, a keyboard tap takes the cut shortcut (the file manager copies the
// selection and the copy is remembered as a pending cut, dimmed on screen) and the paste
// shortcut (the pending cut is moved into the folder the user looks at instead of copied).
// Escape cancels a pending cut. The tap is installed while both permissions it needs are there.
// Made once by whoever wires the program; main loop only. Timers, queued work and observers
// hold it weakly.
class CutPasteController : public std::enable_shared_from_this<CutPasteController> {
 public:
  enum class State { stopped, waitingForPermission, running };
  struct PendingCut {
    std::int64_t changeCount = 0;
    std::int64_t fileCount = 0;
    bool operator==(const PendingCut&) const = default;
  };

  static constexpr Seconds watchdogInterval = 0.5;
  static constexpr Seconds pollInterval = 0.05;
  static constexpr int lastPoll = 19;
  static constexpr std::uint16_t escapeKey = 53;

  // Whether the desktop can drive its file manager at all (see `FinderEnvironment`).
  static bool isAvailable(const Platform& platform);
  // Loads the shortcuts and options from the standard preferences. `pause` blocks a background
  // thread (the automation's waits); without it the thread sleeps.
  static std::shared_ptr<CutPasteController> create(Platform& platform,
                                                    FinderEnvironment::Pause pause = {});
  ~CutPasteController();
  CutPasteController(const CutPasteController&) = delete;
  CutPasteController& operator=(const CutPasteController&) = delete;

  void start(bool promptForPermission);
  // Stops everything and drops a pending cut without reporting it.
  void stop();
  // Drops a pending cut and reports it.
  void cancelCut();
  void resetShortcuts();

  State state() const { return state_; }
  bool hasPendingCut() const { return pendingCut_.has_value(); }
  const std::optional<PendingCut>& pendingCut() const { return pendingCut_; }
  bool isTapInstalled() const { return tap_ != nullptr; }
  const CutOverlay& overlay() const { return *overlay_; }

  const CutPasteShortcut& cutShortcut() const { return shortcuts_.cut(); }
  const CutPasteShortcut& pasteShortcut() const { return shortcuts_.paste(); }
  void setCutShortcut(CutPasteShortcut shortcut);
  void setPasteShortcut(CutPasteShortcut shortcut);
  bool dimsCutItems() const { return dimsCutItems_; }
  bool playsSounds() const { return playsSounds_; }
  bool escapeCancelsCut() const { return escapeCancelsCut_; }
  void setDimsCutItems(bool on);
  void setPlaysSounds(bool on);
  void setEscapeCancelsCut(bool on);

  static std::string_view stateName(State state);

  std::function<void(State)> onStateChange;
  std::function<void(std::int64_t files)> onCut;
  std::function<void(std::int64_t files)> onMove;
  std::function<void()> onCutCancelled;
  std::function<void()> onRelaunchNeeded;

 private:
  CutPasteController(Platform& platform, FinderEnvironment::Pause pause);
  void requireMainThread() const;
  void setState(State state);
  void startPermissionMonitoring();
  void permissionCheck();
  void watchdogTick();
  void installTap();
  void removeTap();
  void updateWatchedKeys();
  TapDecision handle(const TapEvent& event);
  TapDecision handleKeyDown(const TapEvent& event);
  void beginCut(std::int64_t changeCountBefore, ProcessId finderPID);
  void poll(int attempt, std::int64_t generation, std::int64_t changeCountBefore,
            ProcessId finderPID);
  void finishPaste(MoveOutcome outcome, std::int64_t fileCount);
  // Clears the pending cut and the overlay; reports it when asked to.
  void dropPendingCut(bool report);
  void playSound(CutSounds::Kind kind);
  bool isTrusted() const;
  bool mayPostEvents() const;

  Platform& platform_;
  std::shared_ptr<FinderEnvironment> env_;
  State state_ = State::stopped;
  int staleChecks_ = 0;
  std::unique_ptr<KeyboardEventTap> tap_;
  Timer watchdog_;
  std::optional<ImmediateObserver> permissionObserver_;
  std::optional<PendingCut> pendingCut_;
  std::shared_ptr<CutOverlay> overlay_;
  CutSounds sounds_;
  bool dimsCutItems_ = true;
  bool playsSounds_ = true;
  bool escapeCancelsCut_ = true;
  StoredCutPasteShortcuts shortcuts_;
  std::int64_t cutGeneration_ = 0;
  std::set<std::uint16_t> swallowedKeys_;
  // What the tap was last told to watch.
  std::vector<WatchedKey> watchedKeys_;
  SerialQueue menuQueue_;
  std::optional<std::string> lastDiag_;
};

}  // namespace tavorin
