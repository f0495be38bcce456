#include "tiling/kit/window_suggestions.hpp"

#include <algorithm>

#include "tiling/core/spatial.hpp"

namespace tavorin {

namespace {

double area(const TRect& r) {
  return std::max(r.width, 0.0) * std::max(r.height, 0.0);
}

bool liesIn(const TRect& window, const TRect& zone) {
  return window.intersectionArea(zone) >=
         WindowSuggestions::occupiedThreshold * std::min(area(window), area(zone));
}

}  // namespace

std::shared_ptr<WindowSuggestions> WindowSuggestions::create(
    Platform& platform, std::shared_ptr<WindowServices> windows,
    std::function<TilingSettings()> settings, SuggestionsPanelFactory panels) {
  return std::shared_ptr<WindowSuggestions>(
      new WindowSuggestions(platform, std::move(windows), std::move(settings), std::move(panels)));
}

WindowSuggestions::WindowSuggestions(Platform& platform, std::shared_ptr<WindowServices> windows,
                                     std::function<TilingSettings()> settings,
                                     SuggestionsPanelFactory panels)
    : platform_(platform),
      windows_(std::move(windows)),
      settings_(std::move(settings)),
      panels_(std::move(panels)) {}

WindowSuggestions::~WindowSuggestions() {
  if (panel_) panel_->hide();
}

void WindowSuggestions::suggestWindows(const std::shared_ptr<AXWindow>& window, const TRect& frame,
                                       const std::vector<TRect>& zones, const Screen&) {
  if (!settings_ || !settings_().windowSuggestionsEnabled || zones.size() < 2 || !windows_) {
    return;
  }
  std::vector<std::pair<std::shared_ptr<AXWindow>, TRect>> others;
  for (auto& other : AXWindow::allStandardWindows(windows_)) {
    if (window && *other == *window) continue;
    // A window whose place cannot be read neither fills a zone nor is offered.
    if (auto otherFrame = other->frame()) others.emplace_back(std::move(other), *otherFrame);
  }
  std::vector<TRect> occupied{frame};
  for (const auto& [other, otherFrame] : others)
    occupied.push_back(otherFrame);
  std::vector<TRect> empty;
  for (int index : EmptyZones::indices(zones, occupied, occupiedThreshold)) {
    empty.push_back(zones[static_cast<std::size_t>(index)]);
  }
  if (empty.empty()) return;
  std::vector<std::shared_ptr<AXWindow>> candidates;
  for (auto& entry : others) {
    const TRect& frame = entry.second;
    const bool placed = std::any_of(zones.begin(), zones.end(),
                                    [&](const TRect& zone) { return liesIn(frame, zone); });
    if (!placed) candidates.push_back(std::move(entry.first));
  }
  start(std::move(empty), std::move(candidates));
}

void WindowSuggestions::start(std::vector<TRect> emptyZones,
                              std::vector<std::shared_ptr<AXWindow>> candidates) {
  close();
  remaining_ = std::move(emptyZones);
  candidates_ = std::move(candidates);
  if (remaining_.empty() || candidates_.empty()) return;
  installMonitors();
  showNext();
}

void WindowSuggestions::close() {
  if (panel_) panel_->hide();
  panel_.reset();
  monitors_.clear();
  remaining_.clear();
  candidates_.clear();
  shown_.clear();
}

void WindowSuggestions::installMonitors() {
  if (platform_.eventMonitors == nullptr) return;
  const std::weak_ptr<WindowSuggestions> weak = weak_from_this();
  EventMonitors& events = *platform_.eventMonitors;
  monitors_.push_back(events.addGlobalMonitor(
      eventMask(EventType::leftMouseDown) | eventMask(EventType::rightMouseDown),
      [weak](const InputEvent& event) {
        auto self = weak.lock();
        if (!self || !self->panel_) return;
        // Where this desktop reports this program's own clicks as well, those on the panel are
        // its buttons' business.
        const double primaryHeight =
            self->platform_.screens != nullptr && !self->platform_.screens->screens().empty()
                ? self->platform_.screens->screens().front().frame.height
                : 0;
        const TPoint at{event.location.x, primaryHeight - event.location.y};
        if (self->panelFrame_.contains(at)) return;
        self->close();
      }));
  monitors_.push_back(events.addGlobalMonitor(eventMasks::keyDown, [weak](const InputEvent& e) {
    auto self = weak.lock();
    if (self && e.keyCode == escapeKey) self->close();
  }));
  monitors_.push_back(events.addLocalMonitor(eventMasks::keyDown, [weak](const InputEvent& e) {
    auto self = weak.lock();
    if (self && e.keyCode == escapeKey) self->close();
    return std::optional<InputEvent>(e);
  }));
}

std::optional<TRect> WindowSuggestions::panelFrameFor(const TRect& zone, std::size_t shownCount) {
  const double width = std::min(zone.width - 24, 380.0);
  const double list = static_cast<double>(std::min<std::size_t>(shownCount, 8)) * 30;
  const double height = std::min(list + 78, zone.height - 24);
  if (width <= 120 || height <= 90) return std::nullopt;
  return TRect{zone.x + zone.width * 0.5 - width * 0.5, zone.y + zone.height * 0.5 - height * 0.5,
               width, height};
}

std::string WindowSuggestions::itemTitle(const AXWindow& window) const {
  std::string name = "Uygulama";
  if (platform_.runningApplications != nullptr) {
    for (const RunningApplication& app : platform_.runningApplications->runningApplications()) {
      if (app.pid == window.pid() && !app.name.empty()) name = app.name;
    }
  }
  const std::string title = window.title();
  return title.empty() ? name : name + " \u2014 " + title;
}

void WindowSuggestions::showNext() {
  for (;;) {
    if (panel_) panel_->hide();
    panel_.reset();
    shown_.clear();
    if (remaining_.empty() || candidates_.empty()) {
      close();
      return;
    }
    const std::size_t count = std::min(candidates_.size(), maxShown);
    const auto frame = panelFrameFor(remaining_.front(), count);
    if (!frame) {
      remaining_.erase(remaining_.begin());  // too small for the panel
      continue;
    }
    shown_.assign(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<SuggestionItem> items;
    for (const auto& window : shown_) {
      std::optional<ApplicationIcon> icon;
      if (platform_.runningApplications != nullptr) {
        icon = platform_.runningApplications->applicationIcon(window->element());
      }
      items.push_back({itemTitle(*window), window->pid(), std::move(icon)});
    }
    if (!panels_) return;
    panel_ = panels_();
    if (!panel_) return;
    panelFrame_ = *frame;
    const std::weak_ptr<WindowSuggestions> weak = weak_from_this();
    panel_->show(
        *frame, items,
        [weak](std::size_t index) {
          if (auto self = weak.lock()) self->pick(index);
        },
        [weak] {
          if (auto self = weak.lock()) self->skip();
        },
        [weak] {
          if (auto self = weak.lock()) self->close();
        });
    return;
  }
}

void WindowSuggestions::pick(std::size_t index) {
  if (index >= shown_.size() || remaining_.empty()) return;
  const TRect zone = remaining_.front();
  const std::shared_ptr<AXWindow> window = shown_[index];
  remaining_.erase(remaining_.begin());
  std::erase_if(candidates_, [&](const auto& candidate) { return *candidate == *window; });
  window->setFrame(zone);
  if (windows_) windows_->accessibility().performAction(window->element(), ax::raiseAction);
  showNext();
}

void WindowSuggestions::skip() {
  if (!remaining_.empty()) remaining_.erase(remaining_.begin());
  showNext();
}

}  // namespace tavorin
