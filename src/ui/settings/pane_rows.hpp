#pragma once

#include <QLabel>
#include <QSlider>
#include <QString>
#include <string_view>

namespace tavorin::ui {

// Rows the feature panes share beside those of the form itself.

// A symbol and a wrapping text beside it, for warnings, errors and states. `label` receives the
// text's label, so that the text can change later.
QWidget* makeSymbolNote(std::string_view symbol, const QColor& symbolColor, const QString& text,
                        const QColor& textColor, const QFont& font, QLabel** label = nullptr);

// A horizontal slider over `steps` + 1 positions, moved one position at a time.
QSlider* makeStepSlider(int steps);
// The value shown beside a slider: secondary colour, right-aligned, a fixed width.
QLabel* makeSliderValueLabel(int width);
// A titled row with the slider and its value at the trailing side. `titleLabel` receives the
// title's label, so that the rows of one group can give their titles one width.
QWidget* makeSliderRow(const QString& title, QSlider* slider, QLabel* value,
                       QLabel** titleLabel = nullptr);
// Gives the labels the width of the widest, so that the sliders beside them line up.
void alignTitles(std::initializer_list<QLabel*> labels);

}  // namespace tavorin::ui
