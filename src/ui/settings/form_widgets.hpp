#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <functional>
#include <vector>

namespace tavorin::ui {

// The pieces of a grouped settings form: a scrolling page of sections, each a header, a rounded
// group of rows separated by hairlines, and a footer; and the controls those rows hold.

// An on/off switch drawn as a pill with a sliding knob. `clicked(bool)` reports the user's
// changes; `showState` shows a value read elsewhere without reporting it.
class ToggleSwitch final : public QAbstractButton {
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);

  void showState(bool on);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override;

 private:
  // 0 with the knob at the off end, 1 at the on end.
  double knob_ = 0;
  QVariantAnimation animation_;
};

// A row of mutually exclusive segments; none is selected when the bound value matches no
// segment.
class SegmentedControl final : public QWidget {
 public:
  explicit SegmentedControl(QStringList labels, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(labels_.size()); }
  QString label(int index) const { return labels_.value(index); }
  // -1: no segment.
  int currentIndex() const { return current_; }
  // Shows `index` as selected without reporting it.
  void setCurrentIndex(int index);
  // Selects `index` as a click on it does, and reports it.
  void activate(int index);
  QRect segmentRect(int index) const;

  // Called with the segment the user picked.
  std::function<void(int)> onActivated;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int segmentAt(const QPoint& point) const;
  int segmentWidth() const;

  QStringList labels_;
  int current_ = -1;
  int hovered_ = -1;
};

// A rounded panel whose rows are separated by hairlines; a hidden row takes no room and no line.
class FormGroup final : public QWidget {
 public:
  explicit FormGroup(QWidget* parent = nullptr);
  void addRow(QWidget* row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Rows that move, resize, show or hide move the hairlines.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QVBoxLayout* rows_;
};

// A header, a group of rows and a footer; header and footer are left out when empty.
class FormSection final : public QWidget {
 public:
  FormSection(const QString& header, const QString& footer, QWidget* parent = nullptr);
  void addRow(QWidget* row) { group_->addRow(row); }
  FormGroup* group() const { return group_; }
  QLabel* headerLabel() const { return header_; }
  QLabel* footerLabel() const { return footer_; }

 private:
  QLabel* header_ = nullptr;
  FormGroup* group_ = nullptr;
  QLabel* footer_ = nullptr;
};

// A vertically scrolling page of sections.
class FormPage : public QScrollArea {
 public:
  explicit FormPage(QWidget* parent = nullptr);
  // Scrolled up and down only: at least as wide as its content needs.
  QSize minimumSizeHint() const override;
  FormSection* addSection(const QString& header = {}, const QString& footer = {});
  std::vector<FormSection*> sections() const { return sections_; }

 private:
  QVBoxLayout* column_;
  std::vector<FormSection*> sections_;
};

// One row of a group: `leading` takes the free width, `trailing` (if any) sits at the trailing
// edge, both centred vertically.
QWidget* makeRow(QWidget* leading, QWidget* trailing = nullptr);

// A title with a detail in the callout font and secondary colour below it (the detail is left out
// when empty).
QWidget* makeTitleWithDetail(const QString& title, const QString& detail);

// A row whose title (and detail) describe `control` at the trailing edge.
QWidget* makeLabeledRow(const QString& title, QWidget* control, const QString& detail = {});

// A row that shows `line` with `notes` below it, each note shown or hidden on its own.
QWidget* makeRowWithNotes(QWidget* line, std::initializer_list<QWidget*> notes);

// A page that shows only its title, for a feature whose settings are not part of the window yet.
FormPage* makeTitleOnlyPage(const QString& title);

// The body text in the secondary colour, wrapping.
QLabel* makeSecondaryLabel(const QString& text, const QFont& font);

}  // namespace tavorin::ui
