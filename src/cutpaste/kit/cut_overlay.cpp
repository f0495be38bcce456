#include "cutpaste/kit/cut_overlay.hpp"

#include <algorithm>

#include "cutpaste/kit/cut_paste_log.hpp"
#include "cutpaste/kit/finder_context.hpp"
#include "platform/file_manager_accessibility.hpp"

namespace tavorin {

namespace {

constexpr Seconds finderTimeout = 0.3;
// The window background colour the panels are tinted with.
constexpr Color windowBackground{0.925, 0.925, 0.925, 1};

std::optional<AXElement> focusedElementOf(Accessibility& ax, ProcessId pid) {
  AXElement app = ax.application(pid);
  app.setMessagingTimeout(finderTimeout);
  auto focused = ax.elementAttribute(app, ax::focusedUIElement);
  if (!focused || focused->isNull()) return std::nullopt;
  focused->setMessagingTimeout(finderTimeout);
  return focused;
}

// A row stands for its first cell, where the name shows.
AXElement nameElement(Accessibility& ax, AXElement element) {
  if (ax.stringAttribute(element, ax::role) == ax::rowRole) {
    if (auto children = ax.elementsAttribute(element, ax::children);
        children && !children->empty()) {
      AXElement cell = children->front();
      cell.setMessagingTimeout(finderTimeout);
      return cell;
    }
  }
  return element;
}

// The common part of two rectangles; nothing when they do not overlap.
std::optional<Rect> intersect(const Rect& a, const Rect& b) {
  const double x = std::max(a.x, b.x);
  const double y = std::max(a.y, b.y);
  const double right = std::min(a.maxX(), b.maxX());
  const double bottom = std::min(a.maxY(), b.maxY());
  if (right <= x || bottom <= y) return std::nullopt;
  return Rect{x, y, right - x, bottom - y};
}

std::vector<AXElement> nonEmpty(std::optional<std::vector<AXElement>> list) {
  return list.value_or(std::vector<AXElement>{});
}

}  // namespace

std::shared_ptr<CutOverlay> CutOverlay::create(Platform& platform,
                                               std::shared_ptr<FinderEnvironment> env) {
  return std::shared_ptr<CutOverlay>(new CutOverlay(platform, std::move(env)));
}

CutOverlay::CutOverlay(Platform& platform, std::shared_ptr<FinderEnvironment> env)
    : platform_(platform),
      env_(std::move(env)),
      queue_(platform.executor, QualityOfService::userInitiated) {}

void CutOverlay::begin(ProcessId pid, std::set<std::string> fileNames, bool fromSelection) {
  end();
  std::weak_ptr<CutOverlay> weak = weak_from_this();
  queue_.async([weak, pid, names = std::move(fileNames), fromSelection]() mutable {
    auto self = weak.lock();
    if (!self) return;
    self->finderPID_ = pid;
    self->names_ = std::move(names);
    self->items_ = fromSelection ? self->captureSelection() : std::vector<AXElement>{};
    cutPasteLog(LogLevel::debug,
                "overlay: captured " + std::to_string(self->items_.size()) + " selected items");
  });
  timer_ = Timer(platform_.runLoop, platform_.runLoop.scheduleRepeating(tickInterval, [weak] {
    if (auto self = weak.lock()) self->tick();
  }));
}

void CutOverlay::end() {
  timer_.cancel();
  std::weak_ptr<CutOverlay> weak = weak_from_this();
  queue_.async([weak] {
    if (auto self = weak.lock()) {
      self->items_.clear();
      self->names_.clear();
    }
  });
  hideAll();
}

void CutOverlay::hideAll() {
  for (auto& panel : panels_)
    panel->orderOut();
}

std::vector<AXElement> CutOverlay::captureSelection() {
  Accessibility& ax = env_->accessibility;
  const auto focused = focusedElementOf(ax, finderPID_);
  if (!focused) return {};
  std::vector<AXElement> selection = nonEmpty(ax.elementsAttribute(*focused, ax::selectedRows));
  if (selection.empty()) selection = nonEmpty(ax.elementsAttribute(*focused, ax::selectedChildren));
  std::vector<AXElement> items;
  for (AXElement element : selection) {
    element.setMessagingTimeout(finderTimeout);
    items.push_back(nameElement(ax, element));
  }
  return items;
}

std::vector<AXElement> CutOverlay::findItems() {
  if (names_.empty()) return {};
  Accessibility& ax = env_->accessibility;
  const auto focused = focusedElementOf(ax, finderPID_);
  if (!focused) return {};
  auto candidates = ax.elementsAttribute(*focused, ax::visibleRows);
  if (!candidates) candidates = ax.elementsAttribute(*focused, ax::visibleChildren);
  if (!candidates) candidates = ax.elementsAttribute(*focused, ax::children);
  if (!candidates) return {};
  std::vector<AXElement> found;
  for (std::size_t i = 0; i < candidates->size() && i < maxCandidates; ++i) {
    AXElement candidate = (*candidates)[i];
    candidate.setMessagingTimeout(finderTimeout);
    const auto name = nameOf(ax, candidate);
    if (name && names_.contains(*name)) found.push_back(nameElement(ax, candidate));
  }
  return found;
}

std::optional<std::string> CutOverlay::nameOf(Accessibility& ax, const AXElement& element,
                                              int depth) {
  if (auto filename = ax.stringAttribute(element, ax::filename)) return filename;
  const auto role = ax.stringAttribute(element, ax::role);
  if (role == ax::textFieldRole || role == ax::staticTextRole) {
    if (auto value = ax.stringAttribute(element, ax::value)) return value;
  }
  if (depth <= 2) {
    for (AXElement child : nonEmpty(ax.elementsAttribute(element, ax::children))) {
      child.setMessagingTimeout(element.messagingTimeout());
      if (auto name = nameOf(ax, child, depth + 1)) return name;
    }
  }
  if (depth == 0) {
    if (auto title = ax.stringAttribute(element, ax::title); title && !title->empty()) return title;
  }
  return std::nullopt;
}

std::optional<Rect> CutOverlay::frameOf(Accessibility& ax, const AXElement& element) {
  const auto position = ax.pointAttribute(element, ax::position);
  const auto size = ax.sizeAttribute(element, ax::size);
  if (!position || !size || size->width <= 0 || size->height <= 0) return std::nullopt;
  return Rect{position->x, position->y, size->width, size->height};
}

std::optional<Rect> CutOverlay::visibleFrameOf(Accessibility& ax, const AXElement& element) {
  auto frame = frameOf(ax, element);
  if (!frame) return std::nullopt;
  AXElement current = element;
  for (int level = 0; level < 8; ++level) {
    auto parent = ax.elementAttribute(current, ax::parent);
    if (!parent || parent->isNull()) break;
    parent->setMessagingTimeout(element.messagingTimeout());
    current = *parent;
    if (ax.stringAttribute(current, ax::role) != ax::scrollAreaRole) continue;
    const auto area = frameOf(ax, current);
    if (!area) return std::nullopt;
    frame = intersect(*frame, *area);
    break;
  }
  if (!frame || frame->width < 2 || frame->height < 2) return std::nullopt;
  return frame;
}

void CutOverlay::tick() {
  if (!FinderContext::frontmostFinderPID(*env_)) {
    hideAll();
    return;
  }
  if (busy_.exchange(true)) return;
  std::weak_ptr<CutOverlay> weak = weak_from_this();
  queue_.async([weak] {
    if (auto self = weak.lock()) self->refresh();
  });
}

void CutOverlay::refresh() {
  ++ticks_;
  Accessibility& ax = env_->accessibility;
  bool allReadable = !items_.empty();
  for (const AXElement& item : items_) {
    if (!frameOf(ax, item)) {
      allReadable = false;
      break;
    }
  }
  if (!allReadable) items_ = ticks_ % researchEvery == 0 ? findItems() : std::vector<AXElement>{};
  std::vector<Rect> frames;
  for (const AXElement& item : items_) {
    if (auto frame = visibleFrameOf(ax, item)) frames.push_back(*frame);
  }
  std::weak_ptr<CutOverlay> weak = weak_from_this();
  platform_.runLoop.post([weak, frames = std::move(frames)] {
    if (auto self = weak.lock()) {
      self->showFrames(frames);
      self->busy_ = false;
    }
  });
}

void CutOverlay::showFrames(const std::vector<Rect>& frames) {
  if (!timer_.isScheduled() || platform_.overlays == nullptr) return;
  double height = 0;
  if (platform_.screens != nullptr) {
    const auto screens = platform_.screens->screens();
    if (!screens.empty()) height = screens.front().frame.height;
  }
  while (panels_.size() < frames.size()) {
    auto panel = platform_.overlays->createPanel();
    if (!panel) return;
    panel->setLevel(overlayLevel::floating);
    panel->setIgnoresMouseEvents(true);
    panels_.push_back(std::move(panel));
  }
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    OverlayPanel& panel = *panels_[i];
    if (i >= frames.size()) {
      panel.orderOut();
      continue;
    }
    const Rect& f = frames[i];
    const Rect onScreen{f.x, height - f.maxY(), f.width, f.height};
    if (panel.frame() != onScreen) {
      panel.setFrame(onScreen);
      panel.setContent(Drawing().fill(Path().addRect({0, 0, f.width, f.height}),
                                      windowBackground.withAlpha(panelAlpha)));
    }
    panel.orderFront();
  }
}

}  // namespace tavorin
