#include "ui/settings/language_picker.hpp"

#include <QApplication>
#include <QCollator>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

// `text` without case and diacritics, for searching.
QString searchFolded(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_KD);
  QString folded;
  folded.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    folded.append(c);
  }
  return folded.toCaseFolded();
}

// The rounded field behind the search row.
class SearchBox final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style::groupBorder(palette()), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
};

// A hairline between the system's row and the languages.
class Divider final : public QWidget {
 public:
  Divider() { setFixedHeight(9); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(style::separator(palette()), 1));
    painter.drawLine(6, height() / 2, width() - 6, height() / 2);
  }
};

}  // namespace

// ---- LanguageRow ----

LanguageRow::LanguageRow(std::string id, QString title, QString subtitle, bool current,
                         QWidget* parent)
    : QAbstractButton(parent),
      id_(std::move(id)),
      subtitle_(std::move(subtitle)),
      current_(current) {
  setText(title);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(title);
}

QSize LanguageRow::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + metrics.horizontalAdvance(subtitle_) + 60,
          metrics.height() + 10};
}

void LanguageRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colors = palette();
  if (underMouse() || isDown() || hasFocus()) {
    QColor hover = colors.color(QPalette::Text);
    hover.setAlpha(isDown() ? 26 : 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hover);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 0.5, -1, -0.5), 5, 5);
  }
  const QRect inner = rect().adjusted(6, 0, -6, 0);
  const QFontMetrics metrics(font());
  constexpr int checkSize = 13;
  const int available = inner.width() - checkSize - 8;
  const QString title = metrics.elidedText(text(), Qt::ElideRight, available);
  painter.setPen(colors.color(QPalette::Text));
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, title);
  const int titleWidth = metrics.horizontalAdvance(title);
  if (!subtitle_.isEmpty() && titleWidth + 8 < available) {
    painter.setPen(style::secondaryText(colors));
    const QString subtitle =
        metrics.elidedText(subtitle_, Qt::ElideRight, available - titleWidth - 8);
    painter.drawText(inner.adjusted(titleWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     subtitle);
  }
  if (current_) {
    const QPixmap check = symbolPixmap("checkmark", style::accent(colors), checkSize);
    painter.drawPixmap(inner.right() - checkSize + 1, inner.center().y() - checkSize / 2, check);
  }
}

void LanguageRow::enterEvent(QEnterEvent* event) {
  update();
  QAbstractButton::enterEvent(event);
}

void LanguageRow::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

// ---- LanguagePicker ----

std::vector<Language> LanguagePicker::languages(std::string_view query,
                                                std::string_view localeCode) {
  std::vector<Language> matching;
  for (const Language& language : Language::all()) {
    if (language.matches(query)) matching.push_back(language);
  }
  QCollator collator{QLocale(qs(localeCode))};
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(matching.begin(), matching.end(), [&](const Language& a, const Language& b) {
    return collator.compare(qs(a.nativeName), qs(b.nativeName)) < 0;
  });
  return matching;
}

LanguagePicker::LanguagePicker(const Platform& platform, Localizer& localizer, QWidget* parent)
    : QWidget(parent), platform_(platform), localizer_(localizer) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);

  auto* box = new SearchBox;
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(7, 5, 5, 5);
  boxLayout->setSpacing(6);
  const QColor secondary = style::secondaryText(palette());
  boxLayout->addWidget(makeSymbolLabel("magnifyingglass", secondary, 14));
  search_ = new QLineEdit;
  search_->setFrame(false);
  search_->setPlaceholderText(qs(L("Search languages")));
  search_->setClearButtonEnabled(false);
  QPalette fieldColors = search_->palette();
  fieldColors.setColor(QPalette::Base, Qt::transparent);
  search_->setPalette(fieldColors);
  boxLayout->addWidget(search_, 1);
  clear_ = new QToolButton;
  clear_->setAutoRaise(true);
  clear_->setIcon(QIcon(symbolPixmap("xmark.circle.fill", secondary, 14)));
  clear_->setIconSize(QSize(14, 14));
  clear_->setToolTip(qs(L("Clear")));
  clear_->setCursor(Qt::ArrowCursor);
  clear_->setFocusPolicy(Qt::NoFocus);
  clear_->setVisible(false);
  boxLayout->addWidget(clear_);
  layout->addWidget(box);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setFixedHeight(listHeight);
  scroll->viewport()->setAutoFillBackground(false);
  list_ = new QWidget;
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(0);
  listLayout_->addStretch(1);
  scroll->setWidget(list_);
  layout->addWidget(scroll);

  QObject::connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    clear_->setVisible(!text.isEmpty());
    rebuildRows();
  });
  QObject::connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });
  // The checkmark and the names follow the language wherever it is changed.
  localizerObserver_ = localizer_.observe([this] { rebuildRows(); });
  rebuildRows();
}

void LanguagePicker::rebuildRows() {
  // The row that was pressed may be among these; it goes once its click is over.
  for (QWidget* old : listed_) {
    old->hide();
    old->deleteLater();
  }
  listed_.clear();
  rows_.clear();
  noMatch_ = nullptr;

  const std::string query = search_->text().toStdString();
  const QString trimmed = search_->text().trimmed();
  const std::string preference = localizer_.preference();
  auto add = [this](QWidget* widget) {
    listLayout_->insertWidget(listLayout_->count() - 1, widget);
    listed_.push_back(widget);
  };
  auto addRow = [&](std::string id, const QString& title, const QString& subtitle) {
    auto* row = new LanguageRow(id, title, subtitle, preference == id);
    QObject::connect(row, &QAbstractButton::clicked, this,
                     [this, id] { localizer_.setPreference(id); });
    add(row);
    rows_.push_back(row);
  };

  const QString systemTitle =
      qs(L("System language (%@)", std::string(Localizer::systemLanguage(platform_).nativeName)));
  if (trimmed.isEmpty() || searchFolded(systemTitle).contains(searchFolded(trimmed))) {
    addRow(std::string(Localizer::systemPreference), systemTitle, {});
    add(new Divider);
  }
  const auto matching = languages(query, localizer_.localeCode());
  for (const Language& language : matching) {
    const std::string localized = language.localizedName();
    addRow(std::string(language.code), qs(language.nativeName),
           localized != language.nativeName ? qs(localized) : QString());
  }
  if (matching.empty()) {
    noMatch_ =
        makeTextLabel(qs(L("No matching language")), font(), style::secondaryText(palette()), true);
    noMatch_->setContentsMargins(8, 8, 8, 8);
    add(noMatch_);
  }
}

}  // namespace tavorin::ui
