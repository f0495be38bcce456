#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cutpaste/kit/finder_environment.hpp"
#include "cutpaste/kit/serial_queue.hpp"
#include "platform/overlays.hpp"
#include "platform/screens.hpp"

namespace tavorin {

// Dims the cut items in the file manager: one half-transparent, click-through panel over each
// cut item's visible name, following scrolling and window moves with a refresh every 0.1 s,
// until the cut ends. Accessibility reads run on a serial queue of its own; panels are touched
// on the main loop only.
class CutOverlay : public std::enable_shared_from_this<CutOverlay> {
 public:
  static constexpr Seconds tickInterval = 0.1;
  // Lost items are searched again by name on every fifth tick.
  static constexpr int researchEvery = 5;
  static constexpr std::size_t maxCandidates = 500;
  static constexpr double panelAlpha = 0.55;

  static std::shared_ptr<CutOverlay> create(Platform& platform,
                                            std::shared_ptr<FinderEnvironment> env);
  CutOverlay(const CutOverlay&) = delete;
  CutOverlay& operator=(const CutOverlay&) = delete;

  // Main loop only. The items are taken from the file manager's selection, or, without
  // `fromSelection`, searched by their names.
  void begin(ProcessId pid, std::set<std::string> fileNames, bool fromSelection = true);
  void end();
  bool isActive() const { return timer_.isScheduled(); }

  // The on-screen frames of elements (global, top-left), and whether an element's name is one of
  // `names`; exposed for the tests of the name rules.
  static std::optional<Rect> frameOf(Accessibility& ax, const AXElement& element);
  static std::optional<Rect> visibleFrameOf(Accessibility& ax, const AXElement& element);
  static std::optional<std::string> nameOf(Accessibility& ax, const AXElement& element,
                                           int depth = 0);

 private:
  CutOverlay(Platform& platform, std::shared_ptr<FinderEnvironment> env);
  void tick();
  void refresh();
  void showFrames(const std::vector<Rect>& frames);
  void hideAll();
  std::vector<AXElement> captureSelection();
  std::vector<AXElement> findItems();

  Platform& platform_;
  std::shared_ptr<FinderEnvironment> env_;
  SerialQueue queue_;
  Timer timer_;
  std::vector<std::unique_ptr<OverlayPanel>> panels_;
  // Used on the queue only.
  ProcessId finderPID_ = 0;
  std::vector<AXElement> items_;
  std::set<std::string> names_;
  int ticks_ = 0;
  std::atomic<bool> busy_ = false;
};

}  // namespace tavorin
