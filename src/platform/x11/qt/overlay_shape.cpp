#include "platform/x11/qt/overlay_shape.hpp"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/signal.hpp"
#include "platform/x11/qt/qt_overlays.hpp"

namespace tavorin::qt {

namespace {

QRegion regionOf(const QPainterPath& path) {
  QRegion region;
  // Each closed figure on its own: one polygon for all of them would join them with seams.
  for (const QPolygonF& polygon : path.toFillPolygons()) {
    region += QRegion(polygon.toPolygon(), path.fillRule());
  }
  return region;
}

// Rows of `area`, one pixel high, one row apart.
QRegion everyOtherRow(const QRect& area) {
  std::vector<QRect> rows;
  rows.reserve(static_cast<std::size_t>(area.height() / 2 + 1));
  for (int y = area.top(); y <= area.bottom(); y += 2) {
    rows.emplace_back(area.left(), y, area.width(), 1);
  }
  QRegion region;
  // Sorted bands that do not overlap: built at once instead of by one union per row.
  region.setRects(rows.data(), static_cast<int>(rows.size()));
  return region;
}

// The screen number of the display Qt opened, from the display name ("host:display.screen").
int screenNumber() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) return 0;
  const std::string name(display);
  const auto colon = name.rfind(':');
  const auto dot = name.find('.', colon == std::string::npos ? 0 : colon);
  if (dot == std::string::npos) return 0;
  return std::atoi(name.c_str() + dot + 1);
}

class X11CompositorWatch final : public CompositorWatch, public QAbstractNativeEventFilter {
 public:
  X11CompositorWatch() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    connection_ = x11->connection();
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber());
    auto atomCookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    auto* atom = xcb_intern_atom_reply(connection_, atomCookie, nullptr);
    if (atom == nullptr) {
      connection_ = nullptr;
      return;
    }
    selection_ = atom->atom;
    std::free(atom);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    if (xfixes != nullptr && xfixes->present != 0) {
      free(xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 5, 0),
                                          nullptr));
      xfixesEvent_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
      xcb_xfixes_select_selection_input(
          connection_, root_, selection_,
          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
      QCoreApplication::instance()->installNativeEventFilter(this);
    }
    auto* owner = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection_), nullptr);
    active_ = owner != nullptr && owner->owner != XCB_NONE;
    std::free(owner);
  }
  ~X11CompositorWatch() override {
    if (xfixesEvent_ != 0 && QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeNativeEventFilter(this);
    }
  }

  bool isActive() const override { return connection_ == nullptr || active_; }
  Subscription observe(std::function<void()> changed) override {
    return changed_.connect(std::move(changed));
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != xfixesEvent_) return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != selection_) return false;
    const bool active = notify->owner != XCB_NONE;
    if (active != active_) {
      active_ = active;
      changed_.emit();
    }
    return false;
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t selection_ = 0;
  std::uint8_t xfixesEvent_ = 0;
  bool active_ = false;
  Signal<> changed_;
};

}  // namespace

QRegion drawnRegion(const Drawing& drawing, const QFont& font, double minimumFillAlpha) {
  QRegion region;
  for (const DrawOperation& operation : drawing.operations) {
    if (const auto* fill = std::get_if<FillPath>(&operation)) {
      const QPainterPath path = toQPainterPath(fill->path, fill->rule);
      if (fill->color.alpha >= solidFillAlpha) {
        region += regionOf(path);
        continue;
      }
      QPainterPathStroker outline;
      outline.setWidth(1);
      region += regionOf(outline.createStroke(toQPainterPath(fill->path, FillRule::nonZero)));
      if (fill->color.alpha >= minimumFillAlpha) {
        const QRegion filled = regionOf(path);
        region += filled & everyOtherRow(filled.boundingRect());
      }
    } else if (const auto* stroke = std::get_if<StrokePath>(&operation)) {
      if (stroke->lineWidth <= 0 || stroke->color.alpha <= 0) continue;
      QPainterPathStroker stroker;
      // A pixel more than the pen, so that the smoothed edge stays inside.
      stroker.setWidth(stroke->lineWidth + 1);
      stroker.setCapStyle(Qt::RoundCap);
      stroker.setJoinStyle(Qt::RoundJoin);
      region += regionOf(stroker.createStroke(toQPainterPath(stroke->path, FillRule::nonZero)));
    } else if (const auto* text = std::get_if<DrawText>(&operation)) {
      if (text->color.alpha <= 0) continue;
      const QFont sized = sizedFont(font, text->fontSize, text->weight);
      const TextLayout layout = layoutText(*text, sized);
      const QFontMetricsF metrics(sized);
      const QRectF placed =
          metrics.boundingRect(QRectF(text->box.x, text->box.y, text->box.width, text->box.height),
                               static_cast<int>(layout.alignment), layout.text);
      QPainterPath glyphs;
      glyphs.addText(QPointF(placed.left(), placed.top() + metrics.ascent()), sized, layout.text);
      QPainterPathStroker edge;
      edge.setWidth(2);
      region += regionOf(glyphs) + regionOf(edge.createStroke(glyphs));
    }
  }
  return region;
}

Drawing screenDoorDrawing(Drawing drawing, double minimumFillAlpha) {
  for (DrawOperation& operation : drawing.operations) {
    auto* fill = std::get_if<FillPath>(&operation);
    if (fill != nullptr && fill->color.alpha >= minimumFillAlpha &&
        fill->color.alpha < solidFillAlpha) {
      fill->color = fill->color.withAlpha(1);
    }
  }
  return drawing;
}

CompositorWatch& CompositorWatch::shared() {
  static X11CompositorWatch watch;
  return watch;
}

}  // namespace tavorin::qt
