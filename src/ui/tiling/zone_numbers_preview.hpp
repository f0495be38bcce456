#pragma once

#include <QSizeF>
#include <QWidget>
#include <vector>

#include "tiling/core/templates.hpp"

namespace tavorin::ui {

// A zone number as a small white figure on an accent-coloured disc; dimmed for a zone that the
// shown layout does not have.
class ZoneBadge final : public QWidget {
 public:
  static constexpr int diameter = 20;

  ZoneBadge(int number, bool dimmed, QWidget* parent = nullptr);
  int number() const { return number_; }
  bool dimmed() const { return dimmed_; }
  void setDimmed(bool dimmed);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int number_;
  bool dimmed_;
};

// A miniature of a layout in the shape of the main screen, each zone outlined with its number.
class ZoneNumbersPreview final : public QWidget {
 public:
  static constexpr int previewHeight = 150;
  static constexpr double gap = 3;

  // `screenShape` is the main screen's visible size (16 × 10 without a screen).
  ZoneNumbersPreview(LayoutTemplate layout, QSizeF screenShape, QWidget* parent = nullptr);
  void setTemplate(LayoutTemplate layout);
  const LayoutTemplate& layoutTemplate() const { return layout_; }
  // The zones as drawn, in widget coordinates, in zone order.
  std::vector<TRect> zoneRects() const;
  // The screen's rectangle as drawn: scaled into the widget and centred.
  TRect screenRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LayoutTemplate layout_;
  QSizeF screenShape_;
};

}  // namespace tavorin::ui
