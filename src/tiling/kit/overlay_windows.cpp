#include "tiling/kit/overlay_windows.hpp"

#include <algorithm>
#include <cmath>

namespace tavorin {

Color tilingAccentColor() {
  return {0.0, 122.0 / 255.0, 1.0, 1.0};
}

TPoint screenOriginAX(const Screen& screen, double primaryHeight) {
  return {screen.frame.x, primaryHeight - screen.frame.maxY()};
}

double ZonePreviewView::numberFontSize(const TRect& zone) {
  return std::min(std::max(std::min(zone.width, zone.height) / 5, 18.0), 64.0);
}

void drawZone(Drawing& drawing, const Overlays& overlays, const TRect& zone, int number,
              bool highlighted, bool showSize) {
  using View = ZonePreviewView;
  if (!(zone.width > View::minimumZoneExtent && zone.height > View::minimumZoneExtent)) return;
  const Color accent = tilingAccentColor();
  Path shape;
  shape.addRoundedRect(zone.toRect(), View::cornerRadius);
  drawing.fill(shape,
               accent.withAlpha(highlighted ? View::highlightedFillOpacity : View::fillOpacity));
  drawing.stroke(shape, accent.withAlpha(highlighted ? 1.0 : 0.8), highlighted ? 4 : 2);
  const TextShadow shadow{Color::black().withAlpha(0.6), {0, 0}, 4};
  const std::string text = std::to_string(number);
  const double fontSize = View::numberFontSize(zone);
  if (!showSize) {
    drawing.text({.text = text,
                  .box = zone.toRect(),
                  .fontSize = fontSize,
                  .weight = FontWeight::bold,
                  .color = Color::white(),
                  .alignment = TextAlignment::center,
                  .shadow = shadow});
    return;
  }
  // The number moves up by 10 points to make room for the size line below it.
  const Size measured = overlays.measureText(text, fontSize, FontWeight::bold);
  const double top = zone.midY() - measured.height / 2 - 10;
  drawing.text({.text = text,
                .box = {zone.x, top, zone.width, measured.height},
                .fontSize = fontSize,
                .weight = FontWeight::bold,
                .color = Color::white(),
                .alignment = TextAlignment::center,
                .shadow = shadow});
  // The sizes windows will get: the frames after the gap, rounded half away from zero.
  const std::string size = std::to_string(static_cast<long long>(std::round(zone.width))) +
                           " \u00d7 " +
                           std::to_string(static_cast<long long>(std::round(zone.height)));
  const Size sizeText = overlays.measureText(size, 13, FontWeight::medium);
  drawing.text({.text = size,
                .box = {zone.x, top + measured.height + 2, zone.width, sizeText.height},
                .fontSize = 13,
                .weight = FontWeight::medium,
                .color = Color::white().withAlpha(0.9),
                .alignment = TextAlignment::center,
                .shadow = shadow});
}

Drawing ZonePreviewView::draw(const Overlays& overlays) const {
  const Color accent = tilingAccentColor();
  Drawing drawing;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const TRect& zone = zones[i];
    const bool lit = highlighted.contains(static_cast<int>(i));
    drawZone(drawing, overlays, zone, static_cast<int>(i + 1), lit, false);
  }
  if (focus) {
    Path shape;
    shape.addRoundedRect(focus->toRect(), cornerRadius);
    drawing.fill(shape, accent.withAlpha(focusFillOpacity));
    drawing.stroke(shape, Color::white().withAlpha(0.9), 3);
  }
  if (title) {
    const Size text = overlays.measureText(*title, titleFontSize, FontWeight::semibold);
    const Rect box{area.midX() - text.width * 0.5, area.y + titleTopOffset, text.width,
                   text.height};
    Path background;
    background.addRoundedRect({box.x - titlePaddingX, box.y - titlePaddingY,
                               box.width + 2 * titlePaddingX, box.height + 2 * titlePaddingY},
                              cornerRadius);
    drawing.fill(background, Color::black().withAlpha(0.65));
    // A point of slack on each side, so that rounding in the renderer never elides the text.
    drawing.text({.text = *title,
                  .box = {box.x - 1, box.y, box.width + 2, box.height},
                  .fontSize = titleFontSize,
                  .weight = FontWeight::semibold,
                  .color = Color::white(),
                  .alignment = TextAlignment::center,
                  .shadow = std::nullopt});
  }
  return drawing;
}

ZonePreviewController::ZonePreviewController(Overlays& overlays, const Screen& screen,
                                             double primaryHeight)
    : overlays_(overlays),
      screen_(screen),
      originAX_(screenOriginAX(screen, primaryHeight)),
      panel_(overlays.createPanel()) {
  panel_->setLevel(overlayLevel::status);
  panel_->setIgnoresMouseEvents(true);
  panel_->setFrame(screen.frame);
  const Rect& frame = screen.frame;
  const Rect& visible = screen.visibleFrame;
  view_.area = {visible.minX() - frame.minX(), frame.maxY() - visible.maxY(), visible.width,
                visible.height};
}

ZonePreviewController::~ZonePreviewController() {
  panel_->orderOut();
}

TRect ZonePreviewController::toView(const TRect& rectAX) const {
  return {rectAX.x - originAX_.x, rectAX.y - originAX_.y, rectAX.width, rectAX.height};
}

void ZonePreviewController::setZones(const std::vector<TRect>& zonesAX) {
  view_.zones.clear();
  view_.zones.reserve(zonesAX.size());
  for (const TRect& zone : zonesAX)
    view_.zones.push_back(toView(zone));
}

void ZonePreviewController::present(std::set<int> highlighted, std::optional<TRect> focusAX,
                                    std::optional<std::string> title) {
  view_.highlighted = std::move(highlighted);
  view_.focus = focusAX ? std::optional<TRect>(toView(*focusAX)) : std::nullopt;
  view_.title = std::move(title);
  redraw();
  if (!panel_->isVisible()) panel_->orderFront();
}

void ZonePreviewController::redraw() {
  // Drag events come many times a second and mostly change nothing on screen.
  Drawing drawing = view_.draw(overlays_);
  if (shown_ && *shown_ == drawing) return;
  shown_ = drawing;
  panel_->setContent(std::move(drawing));
}

void ZonePreviewController::showLayout(const std::vector<TRect>& zones, const std::string& title) {
  setZones(zones);
  present({}, std::nullopt, title);
}

void ZonePreviewController::hide() {
  panel_->orderOut();
}

}  // namespace tavorin
