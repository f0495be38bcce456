#include "platform/x11/qt/qt_overlays.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/x11/qt/overlay_shape.hpp"

namespace tavorin::qt {

namespace {

QColor toQColor(const Color& color) {
  auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(
      static_cast<float>(unit(color.red)), static_cast<float>(unit(color.green)),
      static_cast<float>(unit(color.blue)), static_cast<float>(unit(color.alpha)));
}

QRectF toQRect(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

QFont::Weight toQWeight(FontWeight weight) {
  switch (weight) {
    case FontWeight::regular:
      return QFont::Normal;
    case FontWeight::medium:
      return QFont::Medium;
    case FontWeight::semibold:
      return QFont::DemiBold;
    case FontWeight::bold:
      return QFont::Bold;
  }
  return QFont::Normal;
}

// Spreads `alpha` (width × height) by three box blurs, which come close to a Gaussian blur with
// a standard deviation of `sigma` pixels.
void blur(std::vector<float>& alpha, int width, int height, double sigma) {
  const int radius = std::max(1, static_cast<int>(std::lround(std::sqrt(sigma * sigma + 1) - 0.5)));
  std::vector<float> line;
  auto pass = [&](int count, int length, auto at) {
    line.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < length; ++j)
        line[static_cast<std::size_t>(j)] = at(i, j);
      float sum = 0;
      for (int j = 0; j <= std::min(radius, length - 1); ++j)
        sum += line[static_cast<std::size_t>(j)];
      for (int j = 0; j < length; ++j) {
        at(i, j) = sum / static_cast<float>(2 * radius + 1);
        if (j + radius + 1 < length) sum += line[static_cast<std::size_t>(j + radius + 1)];
        if (j - radius >= 0) sum -= line[static_cast<std::size_t>(j - radius)];
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    pass(height, width, [&](int y, int x) -> float& {
      return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    });
    pass(width, height, [&](int x, int y) -> float& {
      return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    });
  }
}

// A shadow with a blur radius is the text's shape, blurred, in the shadow's colour: drawn into
// an image of its own at the painter's pixel density and painted under the text.
void paintShadow(QPainter& painter, const QFont& font, const QRectF& box, Qt::Alignment alignment,
                 const QString& text, const TextShadow& shadow) {
  const QRectF shifted = box.translated(shadow.offset.width, shadow.offset.height);
  if (shadow.blurRadius <= 0) {
    painter.setPen(toQColor(shadow.color));
    painter.drawText(shifted, alignment, text);
    return;
  }
  const double margin = std::ceil(shadow.blurRadius * 2);
  const QRectF bounds = QFontMetricsF(font)
                            .boundingRect(shifted, static_cast<int>(alignment), text)
                            .adjusted(-margin, -margin, margin, margin);
  const QTransform& transform = painter.worldTransform();
  const double scale = std::max(
      1.0, painter.device()->devicePixelRatioF() * std::hypot(transform.m11(), transform.m12()));
  const int width = static_cast<int>(std::ceil(bounds.width() * scale));
  const int height = static_cast<int>(std::ceil(bounds.height() * scale));
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return;

  QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  {
    QPainter shapePainter(&shape);
    shapePainter.setRenderHint(QPainter::TextAntialiasing);
    shapePainter.scale(scale, scale);
    shapePainter.setFont(font);
    shapePainter.setPen(Qt::black);
    shapePainter.drawText(shifted.translated(-bounds.topLeft()), alignment, text);
  }
  std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    for (int x = 0; x < width; ++x)
      alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)] = static_cast<float>(qAlpha(row[x])) / 255.0f;
  }
  // The blur radius spans about two standard deviations.
  blur(alpha, width, height, shadow.blurRadius * scale / 2);
  const QColor color = toQColor(shadow.color);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(shape.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const float a = alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)] *
                      static_cast<float>(color.alphaF());
      const int value = std::clamp(static_cast<int>(std::lround(a * 255)), 0, 255);
      row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), value));
    }
  }
  shape.setDevicePixelRatio(scale);
  painter.drawImage(bounds.topLeft(), shape);
}

void paintText(QPainter& painter, const DrawText& text) {
  const QFont font = sizedFont(painter.font(), text.fontSize, text.weight);
  painter.setFont(font);
  const QRectF box = toQRect(text.box);
  const TextLayout layout = layoutText(text, font);
  if (text.shadow) paintShadow(painter, font, box, layout.alignment, layout.text, *text.shadow);
  painter.setPen(toQColor(text.color));
  painter.drawText(box, layout.alignment, layout.text);
}

// The global coordinate space of the services has its origin at the bottom-left corner of the
// primary screen, y up; Qt's is the root window's, y down.
QRect toRootGeometry(const Rect& frame) {
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect primaryGeometry = primary != nullptr ? primary->geometry() : QRect();
  const double top = primaryGeometry.y() + primaryGeometry.height() - frame.maxY();
  return QRect(static_cast<int>(std::lround(primaryGeometry.x() + frame.x)),
               static_cast<int>(std::lround(top)), static_cast<int>(std::lround(frame.width)),
               static_cast<int>(std::lround(frame.height)));
}

class OverlayWidget final : public QWidget {
 public:
  OverlayWidget() {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  void setDrawing(Drawing drawing) {
    drawing_ = std::move(drawing);
    applyShape();
    update();
  }

  // Translucent with a compositing manager, shaped to the drawing without one.
  void applyShape() {
    if (CompositorWatch::shared().isActive()) {
      painted_.reset();
      if (!mask().isEmpty()) clearMask();
      return;
    }
    QRegion region = drawnRegion(drawing_, font());
    // An empty mask would mean no mask at all: one corner pixel stands for nothing drawn.
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1);
    setMask(region);
    painted_ = screenDoorDrawing(drawing_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paint(painter, painted_ ? *painted_ : drawing_);
  }

 private:
  Drawing drawing_;
  // What is painted instead while the overlay is shaped.
  std::optional<Drawing> painted_;
};

class QtOverlayPanel;

// The panels on screen, to keep higher levels above lower ones.
std::vector<QtOverlayPanel*>& shownPanels() {
  static std::vector<QtOverlayPanel*> panels;
  return panels;
}

class QtOverlayPanel final : public OverlayPanel {
 public:
  QtOverlayPanel() {
    applyFlags();
    compositor_ = CompositorWatch::shared().observe([this] { widget_.applyShape(); });
  }
  ~QtOverlayPanel() override { std::erase(shownPanels(), this); }

  void setFrame(Rect frame) override {
    frame_ = frame;
    widget_.setGeometry(toRootGeometry(frame));
  }
  Rect frame() const override { return frame_; }
  void setLevel(int level) override { level_ = level; }
  void setIgnoresMouseEvents(bool ignores) override {
    if (ignores == ignoresMouse_) return;
    ignoresMouse_ = ignores;
    const bool wasVisible = widget_.isVisible();
    applyFlags();  // changing the flags hides the window
    if (wasVisible) orderFront();
  }
  void setContent(Drawing drawing) override { widget_.setDrawing(std::move(drawing)); }
  void orderFront() override {
    widget_.show();
    widget_.raise();
    auto& shown = shownPanels();
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
    std::stable_sort(
        shown.begin(), shown.end(),
        [](const QtOverlayPanel* a, const QtOverlayPanel* b) { return a->level_ < b->level_; });
    for (QtOverlayPanel* other : shown) {
      if (other->level_ > level_) other->widget_.raise();
    }
  }
  void orderOut() override {
    widget_.hide();
    std::erase(shownPanels(), this);
  }
  bool isVisible() const override { return widget_.isVisible(); }

 private:
  void applyFlags() {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                            Qt::NoDropShadowWindowHint;
    if (ignoresMouse_) flags |= Qt::WindowTransparentForInput;
    widget_.setWindowFlags(flags);
    widget_.setAttribute(Qt::WA_TransparentForMouseEvents, ignoresMouse_);
  }

  OverlayWidget widget_;
  Rect frame_;
  int level_ = 0;
  bool ignoresMouse_ = false;
  Subscription compositor_;
};

}  // namespace

QPainterPath toQPainterPath(const Path& path, FillRule rule) {
  QPainterPath out;
  out.setFillRule(rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  for (const Path::Element& element : path.elements()) {
    switch (element.type) {
      case Path::ElementType::moveTo:
        out.moveTo(element.point.x, element.point.y);
        break;
      case Path::ElementType::lineTo:
        out.lineTo(element.point.x, element.point.y);
        break;
      case Path::ElementType::close:
        out.closeSubpath();
        break;
      case Path::ElementType::rectangle:
        out.addRect(toQRect(element.rect));
        break;
      case Path::ElementType::roundedRectangle:
        out.addRoundedRect(toQRect(element.rect), element.radius, element.radius);
        break;
      case Path::ElementType::ellipse:
        out.addEllipse(toQRect(element.rect));
        break;
    }
  }
  return out;
}

QFont sizedFont(QFont font, double fontSize, FontWeight weight) {
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
  font.setWeight(toQWeight(weight));
  return font;
}

TextLayout layoutText(const DrawText& text, const QFont& font) {
  TextLayout layout;
  layout.text = QFontMetricsF(font).elidedText(QString::fromStdString(text.text), Qt::ElideMiddle,
                                               text.box.width);
  layout.alignment = Qt::AlignVCenter;
  switch (text.alignment) {
    case TextAlignment::leading:
      layout.alignment |= Qt::AlignLeft;
      break;
    case TextAlignment::center:
      layout.alignment |= Qt::AlignHCenter;
      break;
    case TextAlignment::trailing:
      layout.alignment |= Qt::AlignRight;
      break;
  }
  return layout;
}

void paint(QPainter& painter, const Drawing& drawing) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const DrawOperation& operation : drawing.operations) {
    if (const auto* fill = std::get_if<FillPath>(&operation)) {
      painter.fillPath(toQPainterPath(fill->path, fill->rule), toQColor(fill->color));
    } else if (const auto* stroke = std::get_if<StrokePath>(&operation)) {
      QPen pen(toQColor(stroke->color), stroke->lineWidth, Qt::SolidLine, Qt::RoundCap,
               Qt::RoundJoin);
      if (!stroke->dash.empty() && stroke->lineWidth > 0) {
        // Qt measures dashes in line widths.
        QList<qreal> pattern;
        for (double length : stroke->dash)
          pattern.append(length / stroke->lineWidth);
        if (pattern.size() % 2 != 0) pattern.append(pattern.back());
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
      }
      painter.strokePath(toQPainterPath(stroke->path, FillRule::nonZero), pen);
    } else if (const auto* text = std::get_if<DrawText>(&operation)) {
      paintText(painter, *text);
    }
  }
  painter.restore();
}

std::unique_ptr<OverlayPanel> QtOverlays::createPanel() {
  return std::make_unique<QtOverlayPanel>();
}

Size QtOverlays::measureText(const std::string& text, double fontSize, FontWeight weight) const {
  const QFontMetricsF metrics(sizedFont(QGuiApplication::font(), fontSize, weight));
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

}  // namespace tavorin::qt
