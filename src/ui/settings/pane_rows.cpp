#include "ui/settings/pane_rows.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <algorithm>

#include "ui/settings/form_widgets.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

QWidget* makeSymbolNote(std::string_view symbol, const QColor& symbolColor, const QString& text,
                        const QColor& textColor, const QFont& font, QLabel** label) {
  auto* note = new QWidget;
  auto* layout = new QHBoxLayout(note);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  layout->addWidget(makeSymbolLabel(symbol, symbolColor, 14), 0, Qt::AlignTop);
  auto* shown = makeTextLabel(text, font, textColor, true);
  layout->addWidget(shown, 1);
  if (label != nullptr) *label = shown;
  return note;
}

QSlider* makeStepSlider(int steps) {
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(0, steps);
  slider->setSingleStep(1);
  slider->setPageStep(1);
  slider->setMinimumWidth(200);
  return slider;
}

QLabel* makeSliderValueLabel(int width) {
  auto* label = makeSecondaryLabel({}, QApplication::font());
  label->setWordWrap(false);
  label->setFixedWidth(width);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QWidget* makeSliderRow(const QString& title, QSlider* slider, QLabel* value, QLabel** titleLabel) {
  auto* controls = new QWidget;
  auto* layout = new QHBoxLayout(controls);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(slider, 1);
  layout->addWidget(value);
  auto* shownTitle = makeTextLabel(title, QApplication::font(),
                                   QApplication::palette().color(QPalette::Text), false);
  if (titleLabel != nullptr) *titleLabel = shownTitle;
  auto* row = makeRow(shownTitle, nullptr);
  static_cast<QHBoxLayout*>(row->layout())->addWidget(controls, 2);
  return row;
}

void alignTitles(std::initializer_list<QLabel*> labels) {
  int widest = 0;
  for (QLabel* label : labels)
    widest = std::max(widest, label->sizeHint().width());
  for (QLabel* label : labels)
    label->setFixedWidth(widest);
}

}  // namespace tavorin::ui
