#pragma once

#include <QRegion>
#include <functional>
#include <memory>

#include "platform/drawing.hpp"
#include "platform/signal.hpp"

class QFont;

namespace tavorin::qt {

// Without a compositing manager the X server cannot blend a window with what lies below it:
// every pixel of an overlay, transparent or not, hides the desktop. Such overlays are shaped to
// what they draw instead. This is the part of `drawing` that is kept then: strokes, text (the
// glyphs, not their shadows), fills of at least `solidFillAlpha` whole, and translucent fills of
// at least `minimumFillAlpha` as every other pixel row (a screen door: the desktop shows between
// the rows, as it would through the tint); fainter fills would only show as dark sheets, so
// their outlines stand for them.
inline constexpr double solidFillAlpha = 0.6;
QRegion drawnRegion(const Drawing& drawing, const QFont& font, double minimumFillAlpha = 0.3);
// What a shaped overlay paints: the translucent fills that keep every other row in full colour,
// since the share of rows kept already stands for their translucency (painted translucent, they
// would only darken towards the black an uncomposited window is blended with).
Drawing screenDoorDrawing(Drawing drawing, double minimumFillAlpha = 0.3);

// Whether a compositing manager runs on the display Qt draws on (an owner of the `_NET_WM_CM_Sn`
// selection of its screen), kept up to date through XFixes selection events. Off X11 (the
// offscreen platform of tests) panels count as composited.
class CompositorWatch {
 public:
  static CompositorWatch& shared();
  virtual ~CompositorWatch() = default;
  virtual bool isActive() const = 0;
  // `changed` runs on the main thread after a compositing manager started or stopped.
  [[nodiscard]] virtual Subscription observe(std::function<void()> changed) = 0;
};

}  // namespace tavorin::qt
