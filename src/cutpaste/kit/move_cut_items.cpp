#include "cutpaste/kit/move_cut_items.hpp"

#include "cutpaste/kit/cut_paste_log.hpp"
#include "cutpaste/kit/finder_context.hpp"
#include "cutpaste/kit/finder_menu.hpp"
#include "cutpaste/kit/finder_script.hpp"
#include "platform/file_manager_accessibility.hpp"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

constexpr int openWaitTries = 80;
constexpr Seconds openWaitStep = 0.025;
constexpr Seconds settleBeforeMove = 0.1;
constexpr int lastReturnAttempt = 199;

bool moveIntoCurrentFolder(FinderEnvironment& env, ProcessId pid) {
  return FinderMenu::press(env, pid, "V", ax::menuModifiers::optionCommand);
}

MoveOutcome intoCurrentFolder(FinderEnvironment& env, ProcessId pid) {
  return {moveIntoCurrentFolder(env, pid), {}};
}

}  // namespace

MoveOutcome moveCutItems(const std::shared_ptr<FinderEnvironment>& shared, ProcessId pid,
                         const std::vector<fs::path>& cutURLs) {
  FinderEnvironment& env = *shared;
  const auto target = FinderContext::selectedFolderTarget(env, pid);
  if (!target) return intoCurrentFolder(env, pid);
  if (FinderContext::target(target->url, cutURLs)) {
    cutPasteLog(LogLevel::debug, "paste: selected folder is (inside) a cut item -> current folder");
    return intoCurrentFolder(env, pid);
  }

  const ScriptMoveResult script = FinderScript::move(env, cutURLs, target->url);
  if (script.outcome) {
    cutPasteLog(LogLevel::debug, std::string("paste: Finder moved items into selected folder: ") +
                                     boolText(*script.outcome));
    return {true, script.leftBehind};
  }

  const std::string name = FinderContext::displayName(target->url);
  const std::string last = target->url.lexically_normal().filename().string();
  const std::set<std::string> titles{name, last};
  if (target->windowTitle && titles.contains(*target->windowTitle)) {
    cutPasteLog(LogLevel::debug, "paste: target has the window's name -> current folder");
    return intoCurrentFolder(env, pid);
  }
  if (!FinderMenu::press(env, pid, "O", ax::menuModifiers::command)) {
    cutPasteLog(LogLevel::error, "paste: File > Open not pressed -> current folder");
    return intoCurrentFolder(env, pid);
  }
  for (int attempt = 0; attempt < openWaitTries; ++attempt) {
    env.pause(openWaitStep);
    const auto title = FinderContext::focusedWindowTitle(env, pid);
    if (!title || !titles.contains(*title)) continue;
    AXElement app = env.accessibility.application(pid);
    app.setMessagingTimeout(0.3);
    const auto windows = env.accessibility.elementsAttribute(app, ax::windows);
    const bool newWindow =
        windows && static_cast<std::int64_t>(windows->size()) > target->windowCount;
    env.pause(settleBeforeMove);
    const bool moved = moveIntoCurrentFolder(env, pid);
    cutPasteLog(LogLevel::debug, std::string("paste: moved into selected folder: ") +
                                     boolText(moved) + " newWindow=" + boolText(newWindow));
    returnFromOpenedFolder(shared, pid, titles, newWindow);
    return {moved, {}};
  }
  cutPasteLog(LogLevel::error,
              "paste: did not see Finder open the folder -> move to current window");
  return intoCurrentFolder(env, pid);
}

void returnFromOpenedFolder(const std::shared_ptr<FinderEnvironment>& env, ProcessId pid,
                            std::set<std::string> titles, bool newWindow, int attempt) {
  if (attempt > lastReturnAttempt) return;
  // A later look on a background queue: the wait is a timer, so that the file manager (and the
  // user, for instance in a conflict dialog) goes on meanwhile.
  const Seconds delay = attempt == 0 ? 0.4 : 0.15;
  Task look = [env, pid, titles = std::move(titles), newWindow, attempt]() mutable {
    const auto title = FinderContext::focusedWindowTitle(*env, pid);
    if (title && titles.contains(*title)) {
      if (newWindow) {
        const bool closed = FinderContext::closeFocusedWindow(*env, pid, titles);
        cutPasteLog(LogLevel::debug,
                    std::string("paste: closed the window Finder opened: ") + boolText(closed));
      } else {
        FinderMenu::pressBack(*env, pid);
      }
      return;
    }
    returnFromOpenedFolder(env, pid, std::move(titles), newWindow, attempt + 1);
  };
  env->runLoop.post([env, delay, look = std::move(look)]() mutable {
    env->runLoop.scheduleOnce(delay, [env, look = std::move(look)]() mutable {
      env->executor.submit(QualityOfService::userInitiated, std::move(look));
    });
  });
}

}  // namespace tavorin
