#include "ui/settings/form_widgets.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

// ---- ToggleSwitch ----

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  animation_.setDuration(120);
  animation_.setEasingCurve(QEasingCurve::OutCubic);
  QObject::connect(&animation_, &QVariantAnimation::valueChanged, this,
                   [this](const QVariant& value) {
                     knob_ = value.toDouble();
                     update();
                   });
}

void ToggleSwitch::showState(bool on) {
  animation_.stop();
  const QSignalBlocker blocker(this);
  setChecked(on);
  knob_ = on ? 1 : 0;
  update();
}

QSize ToggleSwitch::sizeHint() const {
  return {38, 22};
}

void ToggleSwitch::nextCheckState() {
  QAbstractButton::nextCheckState();
  animation_.stop();
  animation_.setStartValue(knob_);
  animation_.setEndValue(isChecked() ? 1.0 : 0.0);
  animation_.start();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.45);
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double radius = track.height() / 2;
  const QColor off = style::separator(palette()).darker(118);
  const QColor on = style::accent(palette());
  // The track's colour follows the knob, so the animation fades it.
  const double t = std::clamp(knob_, 0.0, 1.0);
  const QColor fill =
      QColor::fromRgbF(static_cast<float>(off.redF() + (on.redF() - off.redF()) * t),
                       static_cast<float>(off.greenF() + (on.greenF() - off.greenF()) * t),
                       static_cast<float>(off.blueF() + (on.blueF() - off.blueF()) * t));
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(track, radius, radius);

  const double diameter = track.height() - 4;
  const double x = track.left() + 2 + (track.width() - 4 - diameter) * t;
  const QRectF knob(x, track.top() + 2, diameter, diameter);
  painter.setBrush(QColor(0, 0, 0, 40));
  painter.drawEllipse(knob.translated(0, 0.8));
  painter.setBrush(Qt::white);
  painter.drawEllipse(knob);
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    QColor ring = style::accent(palette());
    ring.setAlpha(110);
    painter.setPen(QPen(ring, 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
  }
}

// ---- SegmentedControl ----

SegmentedControl::SegmentedControl(QStringList labels, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)) {
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void SegmentedControl::setCurrentIndex(int index) {
  current_ = index >= 0 && index < count() ? index : -1;
  update();
}

void SegmentedControl::activate(int index) {
  if (index < 0 || index >= count()) return;
  current_ = index;
  update();
  if (onActivated) onActivated(index);
}

int SegmentedControl::segmentWidth() const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const QString& label : labels_)
    widest = std::max(widest, metrics.horizontalAdvance(label));
  return widest + 26;
}

QSize SegmentedControl::sizeHint() const {
  const QFontMetrics metrics(font());
  return {segmentWidth() * std::max(1, count()) + 4, metrics.height() + 12};
}

QRect SegmentedControl::segmentRect(int index) const {
  const int inner = width() - 4;
  const int left = 2 + inner * index / std::max(1, count());
  const int right = 2 + inner * (index + 1) / std::max(1, count());
  return QRect(left, 2, right - left, height() - 4);
}

int SegmentedControl::segmentAt(const QPoint& point) const {
  for (int index = 0; index < count(); ++index) {
    if (segmentRect(index).contains(point)) return index;
  }
  return -1;
}

void SegmentedControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  const QPalette& colors = palette();
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(style::groupBorder(colors), 1));
  painter.setBrush(style::separator(colors));
  painter.drawRoundedRect(track, 6, 6);

  for (int index = 0; index < count(); ++index) {
    const QRectF segment = segmentRect(index);
    if (index == current_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0, 0, 0, 30));
      painter.drawRoundedRect(segment.translated(0, 0.7), 4.5, 4.5);
      painter.setBrush(style::groupBackground(colors));
      painter.drawRoundedRect(segment, 4.5, 4.5);
    } else if (index == hovered_) {
      QColor hover = colors.color(QPalette::Text);
      hover.setAlpha(16);
      painter.setPen(Qt::NoPen);
      painter.setBrush(hover);
      painter.drawRoundedRect(segment, 4.5, 4.5);
    }
    // A hairline between two unselected neighbours.
    if (index > 0 && index != current_ && index - 1 != current_) {
      painter.setPen(QPen(style::groupBorder(colors), 1));
      const double x = segment.left();
      painter.drawLine(QPointF(x, segment.top() + 5), QPointF(x, segment.bottom() - 5));
    }
    QFont font = this->font();
    if (index == current_) font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(colors.color(QPalette::Text));
    painter.drawText(segment, Qt::AlignCenter, labels_[index]);
  }
  if (hasFocus()) {
    QColor ring = style::accent(colors);
    ring.setAlpha(110);
    painter.setPen(QPen(ring, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, 6, 6);
  }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) activate(segmentAt(event->position().toPoint()));
}

void SegmentedControl::mouseMoveEvent(QMouseEvent* event) {
  const int hovered = segmentAt(event->position().toPoint());
  if (hovered != hovered_) {
    hovered_ = hovered;
    update();
  }
}

void SegmentedControl::leaveEvent(QEvent*) {
  hovered_ = -1;
  update();
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    const int step = (event->key() == Qt::Key_Right) != rightToLeft ? 1 : -1;
    activate(std::clamp(current_ + step, 0, count() - 1));
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- FormGroup, FormSection, FormPage ----

FormGroup::FormGroup(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
  rows_->setContentsMargins(0, 2, 0, 2);
  rows_->setSpacing(0);
}

void FormGroup::addRow(QWidget* row) {
  rows_->addWidget(row);
  row->installEventFilter(this);
}

bool FormGroup::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
      update();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void FormGroup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colors = palette();
  const double radius = style::groupCornerRadius;
  painter.setPen(QPen(style::groupBorder(colors), 1));
  painter.setBrush(style::groupBackground(colors));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(style::separator(colors), 1));
  bool first = true;
  for (int index = 0; index < rows_->count(); ++index) {
    QWidget* row = rows_->itemAt(index)->widget();
    if (row == nullptr || row->isHidden()) continue;
    if (!first) {
      const int y = row->geometry().top();
      painter.drawLine(style::rowHorizontalPadding, y, width() - style::rowHorizontalPadding, y);
    }
    first = false;
  }
}

FormSection::FormSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(7);
  const QFont body = QApplication::font();
  if (!header.isEmpty()) {
    header_ = makeTextLabel(header, style::header(body), palette().color(QPalette::Text), true);
    header_->setContentsMargins(style::rowHorizontalPadding - 4, 0, 0, 0);
    layout->addWidget(header_);
  }
  group_ = new FormGroup;
  layout->addWidget(group_);
  if (!footer.isEmpty()) {
    footer_ = makeTextLabel(footer, style::footnote(body), style::secondaryText(palette()), true);
    footer_->setContentsMargins(style::rowHorizontalPadding - 4, 0, style::rowHorizontalPadding, 0);
    layout->addWidget(footer_);
  }
}

FormPage::FormPage(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(24, 22, 24, 24);
  column_->setSpacing(22);
  column_->addStretch(1);
  setWidget(content);
  viewport()->setAutoFillBackground(false);
}

QSize FormPage::minimumSizeHint() const {
  QSize size = QScrollArea::minimumSizeHint();
  if (const QWidget* content = widget()) {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    size.setWidth(
        std::max(size.width(), content->minimumSizeHint().width() + scrollBar + 2 * frameWidth()));
  }
  return size;
}

FormSection* FormPage::addSection(const QString& header, const QString& footer) {
  auto* section = new FormSection(header, footer);
  // Before the stretch that keeps the sections at the top.
  column_->insertWidget(column_->count() - 1, section);
  sections_.push_back(section);
  return section;
}

// ---- Rows ----

QWidget* makeRow(QWidget* leading, QWidget* trailing) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(style::rowHorizontalPadding, style::rowVerticalPadding,
                             style::rowHorizontalPadding, style::rowVerticalPadding);
  layout->setSpacing(16);
  if (leading != nullptr) layout->addWidget(leading, 1, Qt::AlignVCenter);
  if (trailing != nullptr) layout->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
  return row;
}

QWidget* makeTitleWithDetail(const QString& title, const QString& detail) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  const QFont body = QApplication::font();
  auto* titleLabel = makeTextLabel(title, body, box->palette().color(QPalette::Text), true);
  titleLabel->setObjectName("title");
  layout->addWidget(titleLabel);
  if (!detail.isEmpty()) {
    auto* detailLabel = makeSecondaryLabel(detail, style::callout(body));
    detailLabel->setObjectName("detail");
    layout->addWidget(detailLabel);
  }
  return box;
}

QWidget* makeLabeledRow(const QString& title, QWidget* control, const QString& detail) {
  return makeRow(makeTitleWithDetail(title, detail), control);
}

QWidget* makeRowWithNotes(QWidget* line, std::initializer_list<QWidget*> notes) {
  auto* row = new QWidget;
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(line);
  for (QWidget* note : notes) {
    // Under the line's text, with the row's own room at the bottom; a hidden note leaves no gap.
    note->setContentsMargins(style::rowHorizontalPadding, 0, style::rowHorizontalPadding,
                             style::rowVerticalPadding);
    layout->addWidget(note);
  }
  return row;
}

QLabel* makeSecondaryLabel(const QString& text, const QFont& font) {
  auto* label = makeTextLabel(text, font, QColor(), true);
  QPalette palette = label->palette();
  const QColor secondary = style::secondaryText(QApplication::palette());
  palette.setColor(QPalette::WindowText, secondary);
  label->setPalette(palette);
  return label;
}

FormPage* makeTitleOnlyPage(const QString& title) {
  auto* page = new FormPage;
  FormSection* section = page->addSection(title);
  // No rows yet: no empty panel under the title.
  section->group()->hide();
  return page;
}

}  // namespace tavorin::ui
