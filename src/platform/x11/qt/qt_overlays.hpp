#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/overlays.hpp"

class QFont;
class QPainter;
class QPainterPath;

namespace tavorin::qt {

// Overlay panels as frameless Qt windows that the window manager leaves alone
// (override-redirect), never take focus, and, while ignoring the mouse, have an empty input
// region so clicks pass through. Levels are kept by raising panels of higher levels after a
// lower one comes to the front. Translucency needs a compositing manager; without one a panel is
// shaped to what it draws (see overlay_shape.hpp), and it switches when one starts or stops.
class QtOverlays final : public Overlays {
 public:
  std::unique_ptr<OverlayPanel> createPanel() override;
  // With the font the panels draw in.
  Size measureText(const std::string& text, double fontSize, FontWeight weight) const override;
};

// Paints a display list; the panels use it and tests render drawings to images with it.
void paint(QPainter& painter, const Drawing& drawing);

// The Qt forms of a path and of the font a text of the display list is drawn in.
QPainterPath toQPainterPath(const Path& path, FillRule rule);
QFont sizedFont(QFont font, double fontSize, FontWeight weight);

// How a text of the display list is placed in its box: elided to fit, and aligned.
struct TextLayout {
  QString text;
  Qt::Alignment alignment;
};
TextLayout layoutText(const DrawText& text, const QFont& font);

}  // namespace tavorin::qt
