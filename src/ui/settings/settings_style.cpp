#include "ui/settings/settings_style.hpp"

#include <QPainter>
#include <cmath>

#include "platform/x11/qt/symbol_icons.hpp"

namespace tavorin::ui {

namespace settingsStyle {

namespace {

QColor mix(const QColor& a, const QColor& b, double amountOfB) {
  const double keep = 1.0 - amountOfB;
  return QColor::fromRgbF(static_cast<float>(a.redF() * keep + b.redF() * amountOfB),
                          static_cast<float>(a.greenF() * keep + b.greenF() * amountOfB),
                          static_cast<float>(a.blueF() * keep + b.blueF() * amountOfB));
}

bool isDark(const QPalette& palette) {
  return palette.color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace

QColor secondaryText(const QPalette& palette) {
  return mix(palette.color(QPalette::Text), palette.color(QPalette::Base), 0.48);
}

QColor separator(const QPalette& palette) {
  return mix(palette.color(QPalette::Base), palette.color(QPalette::Text), 0.11);
}

QColor groupBackground(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  return isDark(palette) ? mix(base, QColor(Qt::white), 0.06) : base;
}

QColor groupBorder(const QPalette& palette) {
  return mix(palette.color(QPalette::Window), palette.color(QPalette::Text), 0.13);
}

QColor sidebarBackground(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  return isDark(palette) ? mix(window, QColor(Qt::black), 0.18)
                         : mix(window, QColor(Qt::black), 0.035);
}

QColor accent(const QPalette& palette) {
  return palette.color(QPalette::Highlight);
}

QColor green() {
  return QColor(0x30, 0xB0, 0x50);
}

QColor orange() {
  return QColor(0xF0, 0x8C, 0x00);
}

QColor red() {
  return QColor(0xE0, 0x36, 0x2C);
}

QFont callout(const QFont& body) {
  QFont font = body;
  font.setPointSizeF(body.pointSizeF() * 0.93);
  return font;
}

QFont footnote(const QFont& body) {
  QFont font = body;
  font.setPointSizeF(body.pointSizeF() * 0.86);
  return font;
}

QFont header(const QFont& body) {
  QFont font = body;
  font.setWeight(QFont::DemiBold);
  return font;
}

}  // namespace settingsStyle

QPixmap symbolPixmap(std::string_view name, const QColor& color, int size, qreal devicePixelRatio) {
  const int pixels = static_cast<int>(std::ceil(size * devicePixelRatio));
  QPixmap picture(pixels, pixels);
  picture.fill(Qt::transparent);
  const QIcon icon = qt::iconForSymbol(std::string(name), qt::IconPlace::menu);
  if (!icon.isNull()) {
    QPainter painter(&picture);
    icon.paint(&painter, QRect(0, 0, pixels, pixels));
    // Keep the glyph's coverage, take the colour asked for.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
  }
  picture.setDevicePixelRatio(devicePixelRatio);
  return picture;
}

QLabel* makeTextLabel(const QString& text, const QFont& font, const QColor& color, bool wrap,
                      QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  label->setPalette(palette);
  label->setWordWrap(wrap);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* makeSymbolLabel(std::string_view name, const QColor& color, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(symbolPixmap(name, color, size));
  label->setFixedSize(size, size);
  label->setObjectName(qs(name));
  return label;
}

}  // namespace tavorin::ui
