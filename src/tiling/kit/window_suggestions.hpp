#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "tiling/core/geometry.hpp"
#include "tiling/core/templates.hpp"
#include "tiling/kit/ax_window.hpp"
#include "tiling/kit/tiling_companions.hpp"

namespace tavorin {

// One button of the suggestions panel: the application's name and the window's title.
struct SuggestionItem {
  std::string title;
  ProcessId pid = 0;
  // The application's icon, when the desktop knows it.
  std::optional<ApplicationIcon> icon = {};
  bool operator==(const SuggestionItem&) const = default;
};

// The small dark panel that asks which window goes into a zone. It shows the buttons and
// reports choices; it decides nothing.
class SuggestionsPanel {
 public:
  virtual ~SuggestionsPanel() = default;
  // Shows the panel at `frameAX` (window space: top-left of the primary screen, y down).
  virtual void show(const TRect& frameAX, const std::vector<SuggestionItem>& items,
                    std::function<void(std::size_t index)> pick, std::function<void()> skip,
                    std::function<void()> close) = 0;
  virtual void hide() = 0;
};

using SuggestionsPanelFactory = std::function<std::unique_ptr<SuggestionsPanel>()>;

// After a window was snapped by dragging, offers the other windows for the zones of that layout
// that are still empty, one zone at a time: a pick moves the window there, "Skip this zone"
// moves on, and "Close", Escape or a click elsewhere ends it.
class WindowSuggestions final : public WindowSuggestionsOffer,
                                public std::enable_shared_from_this<WindowSuggestions> {
 public:
  static constexpr double occupiedThreshold = 0.6;
  static constexpr std::size_t maxShown = 40;
  static constexpr std::uint16_t escapeKey = 53;

  static std::shared_ptr<WindowSuggestions> create(Platform& platform,
                                                   std::shared_ptr<WindowServices> windows,
                                                   std::function<TilingSettings()> settings,
                                                   SuggestionsPanelFactory panels);
  ~WindowSuggestions() override;

  void suggestWindows(const std::shared_ptr<AXWindow>& window, const TRect& frame,
                      const std::vector<TRect>& zones, const Screen& screen) override;
  void close() override;
  void start(std::vector<TRect> emptyZones, std::vector<std::shared_ptr<AXWindow>> candidates);
  void pick(std::size_t index);
  void skip();

  bool isShowing() const { return panel_ != nullptr; }
  const std::vector<TRect>& remaining() const { return remaining_; }
  const std::vector<std::shared_ptr<AXWindow>>& candidates() const { return candidates_; }
  const std::vector<std::shared_ptr<AXWindow>>& candidatesShown() const { return shown_; }
  // The panel's frame in window space, while it shows.
  const TRect& panelFrame() const { return panelFrame_; }

  // The panel for a zone: none when the zone is too small for it.
  static std::optional<TRect> panelFrameFor(const TRect& zone, std::size_t shownCount);

 private:
  WindowSuggestions(Platform& platform, std::shared_ptr<WindowServices> windows,
                    std::function<TilingSettings()> settings, SuggestionsPanelFactory panels);
  void showNext();
  void installMonitors();
  std::string itemTitle(const AXWindow& window) const;

  Platform& platform_;
  std::shared_ptr<WindowServices> windows_;
  std::function<TilingSettings()> settings_;
  SuggestionsPanelFactory panels_;
  std::unique_ptr<SuggestionsPanel> panel_;
  TRect panelFrame_;
  std::vector<TRect> remaining_;
  std::vector<std::shared_ptr<AXWindow>> candidates_;
  std::vector<std::shared_ptr<AXWindow>> shown_;
  std::vector<Subscription> monitors_;
};

}  // namespace tavorin
