#include "cutpaste/kit/cut_paste_controller.hpp"

#include <cstdlib>

#include "cutpaste/kit/cut_paste_log.hpp"
#include "cutpaste/kit/finder_context.hpp"
#include "cutpaste/kit/finder_menu.hpp"
#include "platform/file_manager_accessibility.hpp"
#include "preferences/preference_keys.hpp"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

std::string names(const std::vector<fs::path>& files) {
  std::string text;
  for (const fs::path& file : files) {
    if (!text.empty()) text += ", ";
    text += '"';
    text += file.string();
    text += '"';
  }
  return text;
}

}  // namespace

bool CutPasteController::isAvailable(const Platform& platform) {
  return FinderEnvironment::isAvailable(platform);
}

std::shared_ptr<CutPasteController> CutPasteController::create(Platform& platform,
                                                               FinderEnvironment::Pause pause) {
  KeyboardLayout::install(platform);
  return std::shared_ptr<CutPasteController>(new CutPasteController(platform, std::move(pause)));
}

CutPasteController::CutPasteController(Platform& platform, FinderEnvironment::Pause pause)
    : platform_(platform),
      env_(
          std::make_shared<FinderEnvironment>(FinderEnvironment::from(platform, std::move(pause)))),
      overlay_(CutOverlay::create(platform, env_)),
      sounds_(platform.soundPlayer),
      shortcuts_(platform.standardDefaults),
      menuQueue_(platform.executor, QualityOfService::userInitiated) {
  const PreferenceStore& defaults = platform.standardDefaults;
  if (auto value = defaults.getBool(prefs::dimsCutItems.name)) dimsCutItems_ = *value;
  if (auto value = defaults.getBool(prefs::playsSounds.name)) playsSounds_ = *value;
  if (auto value = defaults.getBool(prefs::escapeCancelsCut.name)) escapeCancelsCut_ = *value;
}

CutPasteController::~CutPasteController() {
  watchdog_.cancel();
  permissionObserver_.reset();
  tap_.reset();
  overlay_->end();
}

void CutPasteController::requireMainThread() const {
  // Calling from another thread is a programming error that would corrupt the state.
  if (!platform_.runLoop.isMainThread()) std::abort();
}

std::string_view CutPasteController::stateName(State state) {
  switch (state) {
    case State::stopped:
      return "stopped";
    case State::waitingForPermission:
      return "waitingForPermission";
    case State::running:
      return "running";
  }
  return "stopped";
}

void CutPasteController::setState(State state) {
  if (state == state_) return;
  cutPasteLog(LogLevel::debug,
              "state " + std::string(stateName(state_)) + " -> " + std::string(stateName(state)));
  state_ = state;
  if (onStateChange) onStateChange(state);
}

bool CutPasteController::isTrusted() const {
  return platform_.permissions == nullptr || platform_.permissions->isAccessibilityTrusted();
}

bool CutPasteController::mayPostEvents() const {
  return platform_.permissions == nullptr || platform_.permissions->canPostEvents();
}

void CutPasteController::start(bool promptForPermission) {
  requireMainThread();
  if (state_ != State::stopped) return;
  setState(State::waitingForPermission);
  if (auto* layout = KeyboardLayout::shared()) layout->startObserving();
  startPermissionMonitoring();

  Permissions* permissions = platform_.permissions;
  bool trusted = true;
  bool post = true;
  bool listen = true;
  if (permissions != nullptr) {
    trusted = promptForPermission ? permissions->requestAccessibility()
                                  : permissions->isAccessibilityTrusted();
    post = permissions->canPostEvents();
    listen = permissions->canListenToEvents();
  }
  cutPasteLog(LogLevel::debug, std::string("start: AX=") + boolText(trusted) + " postEvent=" +
                                   boolText(post) + " listenEvent=" + boolText(listen));
  if (promptForPermission && !post && permissions != nullptr) {
    post = permissions->requestPostEventAccess();
  }
  if (trusted && post) installTap();
}

void CutPasteController::startPermissionMonitoring() {
  const std::weak_ptr<CutPasteController> weak = weak_from_this();
  RunLoop& loop = platform_.runLoop;
  permissionObserver_.emplace(loop, [weak, &loop] {
    auto self = weak.lock();
    if (!self) return;
    self->permissionCheck();
    for (const Seconds delay : {0.1, 0.3, 0.6}) {
      loop.scheduleOnce(delay, [weak] {
        if (auto later = weak.lock()) later->permissionCheck();
      });
    }
  });
  if (platform_.accessibility != nullptr) {
    Accessibility* ax = platform_.accessibility;
    permissionObserver_->observe(
        [ax](std::function<void()> fire) { return ax->observeTrustChanges(std::move(fire)); });
  }
  watchdog_ = Timer(loop, loop.scheduleRepeating(watchdogInterval, [weak] {
    if (auto self = weak.lock()) self->watchdogTick();
  }));
}

void CutPasteController::watchdogTick() {
  permissionCheck();
  // A keyboard layout switch moves the keys of shortcuts given by their letter.
  updateWatchedKeys();
  if (pendingCut_ && platform_.pasteboard->changeCount() != pendingCut_->changeCount) {
    dropPendingCut(true);
  }
}

void CutPasteController::permissionCheck() {
  if (state_ == State::stopped) return;
  const bool trusted = isTrusted();
  const bool post = mayPostEvents();
  const bool listen =
      platform_.permissions == nullptr || platform_.permissions->canListenToEvents();
  const std::string diag = std::string("AX=") + boolText(trusted) + " postEvent=" + boolText(post) +
                           " listenEvent=" + boolText(listen) +
                           " tapInstalled=" + boolText(tap_ != nullptr) +
                           " tapEnabled=" + boolText(tap_ != nullptr && tap_->isEnabled());
  if (diag != lastDiag_) {
    cutPasteLog(LogLevel::debug, "permission: " + diag);
    lastDiag_ = diag;
  }
  if (!trusted || post) {
    staleChecks_ = 0;
  } else if (staleChecks_++ == 3) {
    cutPasteLog(LogLevel::error, "AX granted but postEvent still false; relaunch needed");
    if (onRelaunchNeeded) onRelaunchNeeded();
  }
  if (trusted && post && !tap_) {
    installTap();
  } else if ((!trusted || !post) && tap_) {
    removeTap();
  }
}

void CutPasteController::installTap() {
  if (tap_) return;
  const std::weak_ptr<CutPasteController> weak = weak_from_this();
  tap_ = platform_.keyboardEventTaps->createKeyboardTap([weak](const TapEvent& event) {
    auto self = weak.lock();
    return self ? self->handle(event) : TapDecision::pass;
  });
  if (!tap_) {
    cutPasteLog(LogLevel::error,
                std::string("tapCreate FAILED (trusted=") + boolText(isTrusted()) + ")");
    setState(State::waitingForPermission);
    return;
  }
  tap_->setEnabled(true);
  updateWatchedKeys();
  cutPasteLog(LogLevel::debug,
              std::string("tapCreate OK, tap enabled=") + boolText(tap_->isEnabled()));
  setState(State::running);
}

void CutPasteController::removeTap() {
  if (tap_) {
    tap_->setEnabled(false);
    tap_.reset();
  }
  watchedKeys_.clear();
  swallowedKeys_.clear();
  if (state_ == State::running) setState(State::waitingForPermission);
}

void CutPasteController::updateWatchedKeys() {
  if (!tap_) return;
  std::vector<WatchedKey> keys{{cutShortcut().matchKeyCode(), cutShortcut().modifiers},
                               {pasteShortcut().matchKeyCode(), pasteShortcut().modifiers},
                               {escapeKey, 0}};
  if (keys == watchedKeys_) return;
  watchedKeys_ = keys;
  tap_->setWatchedKeys(std::move(keys));
}

TapDecision CutPasteController::handle(const TapEvent& event) {
  switch (event.type) {
    case TapEventType::tapDisabledByTimeout:
    case TapEventType::tapDisabledByUserInput:
      cutPasteLog(LogLevel::error, "tap disabled by system: type=" +
                                       std::to_string(static_cast<std::uint32_t>(event.type)));
      if (tap_ && isTrusted()) tap_->setEnabled(true);
      return TapDecision::pass;
    case TapEventType::keyUp:
      return swallowedKeys_.erase(event.keyCode) > 0 ? TapDecision::swallow : TapDecision::pass;
    case TapEventType::keyDown:
      return handleKeyDown(event);
  }
  return TapDecision::pass;
}

TapDecision CutPasteController::handleKeyDown(const TapEvent& event) {
  const std::uint16_t key = event.keyCode;
  const std::uint64_t held = event.flags & CutPasteShortcut::modifierMask;
  if (swallowedKeys_.contains(key)) {
    if (event.isAutoRepeat) return TapDecision::swallow;
    swallowedKeys_.erase(key);
  }
  if (key == escapeKey && escapeCancelsCut_ && pendingCut_ && held == 0 && !event.isAutoRepeat) {
    if (const auto pid = FinderContext::frontmostFinderPID(*env_)) {
      if (FinderContext::isTextInputFocused(*env_, *pid) != true) {
        cutPasteLog(LogLevel::debug, "Esc -> cancel pending cut");
        cancelCut();
        if (playsSounds_) playSound(CutSounds::Kind::cancel);
        return TapDecision::pass;
      }
    }
  }

  const bool isCut = cutShortcut().matches(key, event.flags);
  const bool isPaste = !isCut && pasteShortcut().matches(key, event.flags);
  if (!isCut && !isPaste) return TapDecision::pass;
  if (event.isAutoRepeat) return TapDecision::pass;
  const auto pid = FinderContext::frontmostFinderPID(*env_);
  if (!pid) return TapDecision::pass;

  const std::optional<bool> textFocused = FinderContext::isTextInputFocused(*env_, *pid);
  const KeyboardLayout* layout = KeyboardLayout::shared();
  const std::string source = layout != nullptr && layout->cachedSourceID()
                                 ? *layout->cachedSourceID()
                                 : std::string("nil");
  cutPasteLog(LogLevel::debug, std::string("shortcut keyDown ") + (isCut ? "cut" : "paste") +
                                   " keyCode=" + std::to_string(key) + " source=" + source +
                                   " finderPID=" + std::to_string(*pid) + " textFocused=" +
                                   (textFocused ? boolText(*textFocused) : "nil") +
                                   " pendingCut=" + boolText(pendingCut_.has_value()));
  if (textFocused != false) return TapDecision::pass;

  const std::weak_ptr<CutPasteController> weak = weak_from_this();
  const std::shared_ptr<FinderEnvironment> env = env_;
  RunLoop* loop = &platform_.runLoop;
  Pasteboard& pasteboard = *platform_.pasteboard;
  const ProcessId finderPID = *pid;

  if (isCut) {
    const std::int64_t before = pasteboard.changeCount();
    swallowedKeys_.insert(key);
    menuQueue_.async([weak, env, loop, finderPID, before] {
      const bool pressed = FinderMenu::press(*env, finderPID, "C", ax::menuModifiers::command);
      cutPasteLog(LogLevel::debug, std::string("Cmd+X -> AX press Copy: ") + boolText(pressed) +
                                       " (changeCount before=" + std::to_string(before) + ")");
      if (!pressed) return;
      loop->post([weak, finderPID, before] {
        if (auto self = weak.lock()) self->beginCut(before, finderPID);
      });
    });
    return TapDecision::swallow;
  }

  if (!pendingCut_) return TapDecision::pass;
  if (pasteboard.changeCount() != pendingCut_->changeCount) {
    dropPendingCut(true);
    return TapDecision::pass;
  }
  swallowedKeys_.insert(key);
  const std::int64_t fileCount = pendingCut_->fileCount;
  pendingCut_.reset();
  overlay_->end();
  const std::vector<fs::path> urls = pasteboardFileURLs(pasteboard);
  menuQueue_.async([weak, env, loop, finderPID, urls, fileCount] {
    MoveOutcome outcome = moveCutItems(env, finderPID, urls);
    cutPasteLog(LogLevel::debug, std::string("Cmd+V -> AX press Move Item Here: ") +
                                     boolText(outcome.moved) + " (" + std::to_string(fileCount) +
                                     " files)");
    if (!outcome.moved) {
      const bool pasted = FinderMenu::press(*env, finderPID, "V", ax::menuModifiers::command);
      cutPasteLog(
          LogLevel::error,
          std::string("Move Item Here not found/failed; plain Paste pressed: ") + boolText(pasted));
    }
    loop->post([weak, outcome = std::move(outcome), fileCount]() mutable {
      if (auto self = weak.lock()) self->finishPaste(std::move(outcome), fileCount);
    });
  });
  return TapDecision::swallow;
}

void CutPasteController::beginCut(std::int64_t changeCountBefore, ProcessId finderPID) {
  if (pendingCut_) dropPendingCut(true);
  ++cutGeneration_;
  poll(0, cutGeneration_, changeCountBefore, finderPID);
}

void CutPasteController::poll(int attempt, std::int64_t generation, std::int64_t changeCountBefore,
                              ProcessId finderPID) {
  const std::weak_ptr<CutPasteController> weak = weak_from_this();
  platform_.runLoop.scheduleOnce(
      pollInterval, [weak, attempt, generation, changeCountBefore, finderPID] {
        auto self = weak.lock();
        if (!self || self->cutGeneration_ != generation || self->state_ != State::running) return;
        Pasteboard& pasteboard = *self->platform_.pasteboard;
        const std::int64_t count = pasteboard.changeCount();
        if (count == changeCountBefore) {
          if (attempt <= lastPoll)
            self->poll(attempt + 1, generation, changeCountBefore, finderPID);
          return;
        }
        const std::int64_t files = pasteboardFileCount(pasteboard);
        cutPasteLog(LogLevel::debug, "pasteboard changed -> " + std::to_string(count) +
                                         ", fileCount=" + std::to_string(files));
        if (files == 0) return;
        self->pendingCut_ = PendingCut{count, files};
        if (self->playsSounds_) self->playSound(CutSounds::Kind::cut);
        if (self->dimsCutItems_) self->overlay_->begin(finderPID, pasteboardFileNames(pasteboard));
        if (self->onCut) self->onCut(files);
      });
}

void CutPasteController::finishPaste(MoveOutcome outcome, std::int64_t fileCount) {
  if (!outcome.moved) {
    if (onCutCancelled) onCutCancelled();
    return;
  }
  if (outcome.leftBehind.empty()) {
    if (playsSounds_) playSound(CutSounds::Kind::paste);
    if (onMove) onMove(fileCount);
    return;
  }
  // Only part of the items moved: those still in place stay cut, so that nothing looks moved
  // that was not, and the user can paste them again.
  const auto left = static_cast<std::int64_t>(outcome.leftBehind.size());
  cutPasteLog(LogLevel::error, "paste: moved " + std::to_string(fileCount - left) + " of " +
                                   std::to_string(fileCount) +
                                   " items; left in place: " + names(outcome.leftBehind));
  Pasteboard& pasteboard = *platform_.pasteboard;
  pasteboard.writeFileURLs(outcome.leftBehind);
  pendingCut_ = PendingCut{pasteboard.changeCount(), left};
  if (playsSounds_) playSound(CutSounds::Kind::cancel);
  const auto pid = FinderContext::frontmostFinderPID(*env_);
  // The selection now is the paste's target, not the items: they are found by name.
  if (dimsCutItems_ && pid) overlay_->begin(*pid, fileNames(outcome.leftBehind), false);
  if (onMove) onMove(fileCount - left);
  if (onCut) onCut(left);
}

void CutPasteController::dropPendingCut(bool report) {
  const bool had = pendingCut_.has_value();
  pendingCut_.reset();
  overlay_->end();
  if (had && report && onCutCancelled) onCutCancelled();
}

void CutPasteController::cancelCut() {
  requireMainThread();
  if (pendingCut_) dropPendingCut(true);
}

void CutPasteController::stop() {
  requireMainThread();
  watchdog_.cancel();
  permissionObserver_.reset();
  removeTap();
  dropPendingCut(false);
  swallowedKeys_.clear();
  setState(State::stopped);
}

void CutPasteController::resetShortcuts() {
  shortcuts_.reset();
  updateWatchedKeys();
}

void CutPasteController::setCutShortcut(CutPasteShortcut shortcut) {
  shortcuts_.setCut(std::move(shortcut));
  updateWatchedKeys();
}

void CutPasteController::setPasteShortcut(CutPasteShortcut shortcut) {
  shortcuts_.setPaste(std::move(shortcut));
  updateWatchedKeys();
}

void CutPasteController::setDimsCutItems(bool on) {
  dimsCutItems_ = on;
  platform_.standardDefaults.setBool(prefs::dimsCutItems.name, on);
  if (!on) overlay_->end();
}

void CutPasteController::setPlaysSounds(bool on) {
  playsSounds_ = on;
  platform_.standardDefaults.setBool(prefs::playsSounds.name, on);
}

void CutPasteController::setEscapeCancelsCut(bool on) {
  escapeCancelsCut_ = on;
  platform_.standardDefaults.setBool(prefs::escapeCancelsCut.name, on);
}

void CutPasteController::playSound(CutSounds::Kind kind) {
  sounds_.play(kind);
}

}  // namespace tavorin
