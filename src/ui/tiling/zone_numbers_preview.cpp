#include "ui/tiling/zone_numbers_preview.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

// Bold, in a rounded face where the desktop has one; `pixels` high.
QFont roundedBold(int pixels) {
  QFont font;
  font.setFamilies({"Nunito", "Ubuntu", "Cantarell", "DejaVu Sans"});
  font.setBold(true);
  font.setPixelSize(pixels);
  return font;
}

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

}  // namespace

ZoneBadge::ZoneBadge(int number, bool dimmed, QWidget* parent)
    : QWidget(parent), number_(number), dimmed_(dimmed) {
  setFixedSize(diameter, diameter);
}

void ZoneBadge::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
}

void ZoneBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(style::accent(palette()), dimmed_ ? 0.35 : 1.0));
  painter.drawEllipse(QRectF(rect()));
  painter.setFont(roundedBold(11));
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
}

ZoneNumbersPreview::ZoneNumbersPreview(LayoutTemplate layout, QSizeF screenShape, QWidget* parent)
    : QWidget(parent), layout_(std::move(layout)), screenShape_(screenShape) {
  if (screenShape_.width() <= 0 || screenShape_.height() <= 0) screenShape_ = QSizeF(16, 10);
  setFixedHeight(previewHeight);
  setMinimumWidth(120);
}

void ZoneNumbersPreview::setTemplate(LayoutTemplate layout) {
  layout_ = std::move(layout);
  update();
}

TRect ZoneNumbersPreview::screenRect() const {
  const double scale = std::min(height() / screenShape_.height(), width() / screenShape_.width());
  const double w = screenShape_.width() * scale;
  const double h = screenShape_.height() * scale;
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

std::vector<TRect> ZoneNumbersPreview::zoneRects() const {
  const TRect screen = screenRect();
  std::vector<TRect> frames = layout_.frames({0, 0, screen.width, screen.height}, gap);
  for (TRect& frame : frames) {
    frame.x += screen.x;
    frame.y += screen.y;
  }
  return frames;
}

void ZoneNumbersPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TRect screen = screenRect();
  const QColor accent = style::accent(palette());
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(style::secondaryText(palette()), 0.12));
  painter.drawRoundedRect(QRectF(screen.x, screen.y, screen.width, screen.height), 6, 6);

  const std::vector<TRect> zones = zoneRects();
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const QRectF zone(zones[i].x, zones[i].y, zones[i].width, zones[i].height);
    painter.setPen(QPen(accent, 1.5));
    painter.setBrush(withAlpha(accent, 0.22));
    painter.drawRoundedRect(zone, 4, 4);
    // The figures grow with the zone, within readable bounds.
    const double size = std::min(std::max(std::min(zone.width(), zone.height()) / 3, 11.0), 28.0);
    painter.setFont(roundedBold(static_cast<int>(size)));
    painter.setPen(accent);
    painter.drawText(zone, Qt::AlignCenter, QString::number(static_cast<int>(i) + 1));
  }
}

}  // namespace tavorin::ui
