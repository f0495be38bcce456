#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <string>
#include <string_view>

namespace tavorin::ui {

// The look the settings panes share: colours derived from the palette, so that light and dark
// themes both work, and the text styles of a grouped form.
namespace settingsStyle {

// Text that explains rather than names.
QColor secondaryText(const QPalette& palette);
// Hairlines between the rows of a group.
QColor separator(const QPalette& palette);
// The rounded panel behind a group of rows, and its edge.
QColor groupBackground(const QPalette& palette);
QColor groupBorder(const QPalette& palette);
// The sidebar's own background, a shade off the window's.
QColor sidebarBackground(const QPalette& palette);
QColor accent(const QPalette& palette);
QColor green();
QColor orange();
QColor red();

// One step below the body text (notes under a control).
QFont callout(const QFont& body);
// Two steps below (section footers).
QFont footnote(const QFont& body);
// Section headers.
QFont header(const QFont& body);

// Room around the content of one row of a group.
inline constexpr int rowHorizontalPadding = 14;
inline constexpr int rowVerticalPadding = 9;
inline constexpr int groupCornerRadius = 9;

}  // namespace settingsStyle

// The system symbol `name` in `color`, `size` pixels square, drawn for `devicePixelRatio`. An
// unknown name gives a transparent picture.
QPixmap symbolPixmap(std::string_view name, const QColor& color, int size,
                     qreal devicePixelRatio = 2.0);

// A label that shows `text` in the given font and colour, wrapping over as many lines as it
// needs when `wrap` is set.
QLabel* makeTextLabel(const QString& text, const QFont& font, const QColor& color, bool wrap,
                      QWidget* parent = nullptr);

// A label that shows the symbol `name`, `size` pixels square, in `color`.
QLabel* makeSymbolLabel(std::string_view name, const QColor& color, int size,
                        QWidget* parent = nullptr);

// Text for a Qt widget from the program's UTF-8 texts.
inline QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tavorin::ui
