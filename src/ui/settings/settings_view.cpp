#include "ui/settings/settings_view.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

constexpr int idRole = Qt::UserRole;
constexpr int symbolRole = Qt::UserRole + 1;
constexpr int rowHeight = 34;
constexpr int tileSize = 22;
// A row's inset from the sidebar's edges, the padding inside it, and the gap between the tile
// and the title.
constexpr int rowInset = 10;
constexpr int rowPadding = 6;
constexpr int titleGap = 8;
// From the sidebar's edges to a title, on both sides.
constexpr int titleInsets = rowInset + rowPadding + tileSize + titleGap + rowPadding + rowInset;

class SidebarDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), rowHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = option.palette;
    const QRectF row = QRectF(option.rect).adjusted(rowInset, 1, -rowInset, -1);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    if (selected || hovered) {
      QColor fill = colors.color(QPalette::Text);
      fill.setAlpha(selected ? 26 : 12);
      painter->setPen(Qt::NoPen);
      painter->setBrush(fill);
      painter->drawRoundedRect(row, 6, 6);
    }

    // The symbol in white on an accent tile.
    const QRectF tile(row.left() + rowPadding, row.center().y() - tileSize / 2.0, tileSize,
                      tileSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(style::accent(colors));
    painter->drawRoundedRect(tile, 5, 5);
    const std::string symbol = index.data(symbolRole).toString().toStdString();
    constexpr int glyph = 14;
    painter->drawPixmap(QPointF(tile.center().x() - glyph / 2.0, tile.center().y() - glyph / 2.0),
                        symbolPixmap(symbol, Qt::white, glyph));

    QFont font = option.font;
    if (selected) font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    painter->setPen(colors.color(QPalette::Text));
    const QRectF text = row.adjusted(rowPadding + tileSize + titleGap, 0, -rowPadding, 0);
    const QString title = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, int(text.width()));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->restore();
  }
};

// The hairline between the sidebar and the pane.
constexpr int dividerWidth = 1;

class VerticalDivider final : public QWidget {
 public:
  VerticalDivider() { setFixedWidth(dividerWidth); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), style::groupBorder(palette()));
  }
};

}  // namespace

// ---- SettingsSidebar ----

SettingsSidebar::SettingsSidebar(QWidget* parent) : QListWidget(parent) {
  setFixedWidth(width);
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new SidebarDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  setUniformItemSizes(true);
  setSpacing(0);
  setViewportMargins(0, 10, 0, 10);
  setFocusPolicy(Qt::StrongFocus);
  QPalette colors = palette();
  colors.setColor(QPalette::Base, style::sidebarBackground(colors));
  setPalette(colors);
  setAutoFillBackground(true);
  viewport()->setAutoFillBackground(true);
  viewport()->setPalette(colors);
}

void SettingsSidebar::setPanes(const std::vector<SettingsPane>& panes) {
  const QSignalBlocker blocker(this);
  clear();
  for (const SettingsPane& pane : panes) {
    auto* item = new QListWidgetItem(qs(pane.title), this);
    item->setData(idRole, qs(pane.id));
    item->setData(symbolRole, qs(pane.symbol));
    item->setToolTip(qs(pane.title));
  }
  // As wide as the longest title needs in the bold of the selected row, within limits: some
  // languages name the panes at length.
  QFont bold = font();
  bold.setWeight(QFont::DemiBold);
  const QFontMetrics metrics(bold);
  int needed = width;
  for (const SettingsPane& pane : panes) {
    needed = std::max(needed, metrics.horizontalAdvance(qs(pane.title)) + titleInsets + 2);
  }
  setFixedWidth(std::min(needed, maximumWidth));
}

void SettingsSidebar::showSelection(const std::string& id) {
  const QSignalBlocker blocker(this);
  clearSelection();
  setCurrentRow(-1);
  for (int row = 0; row < count(); ++row) {
    if (paneId(row) == id) {
      setCurrentRow(row);
      item(row)->setSelected(true);
      return;
    }
  }
}

std::string SettingsSidebar::paneId(int row) const {
  const QListWidgetItem* it = item(row);
  return it == nullptr ? std::string() : it->data(idRole).toString().toStdString();
}

// ---- TavorinSettingsView ----

TavorinSettingsView::TavorinSettingsView(std::function<std::vector<SettingsPane>()> makePanes,
                                         std::shared_ptr<SettingsSelection> selection,
                                         Localizer* localizer, QWidget* parent)
    : QWidget(parent), makePanes_(std::move(makePanes)), selection_(std::move(selection)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  sidebar_ = new SettingsSidebar;
  layout->addWidget(sidebar_);
  layout->addWidget(new VerticalDivider);
  auto* host = new QWidget;
  contentHost_ = new QVBoxLayout(host);
  contentHost_->setContentsMargins(0, 0, 0, 0);
  contentHost_->setSpacing(0);
  layout->addWidget(host, 1);

  QObject::connect(sidebar_, &QListWidget::itemSelectionChanged, this, [this] {
    const auto chosen = sidebar_->selectedItems();
    if (chosen.isEmpty()) return;
    selection_->setPane(sidebar_->paneId(sidebar_->row(chosen.first())));
  });
  selectionObserver_ = selection_->observe([this] { showSelectedPane(); });
  if (localizer != nullptr) languageObserver_ = localizer->observe([this] { rebuild(); });
  rebuild();
}

void TavorinSettingsView::rebuild() {
  panes_ = makePanes_();
  sidebar_->setPanes(panes_);
  contentPaneId_.clear();
  showSelectedPane();
}

void TavorinSettingsView::showSelectedPane() {
  const std::string& wanted = selection_->pane();
  const SettingsPane* current = nullptr;
  for (const SettingsPane& pane : panes_) {
    if (pane.id == wanted) {
      current = &pane;
      break;
    }
  }
  // An id that names no pane shows the first pane, with nothing selected in the sidebar.
  if (current == nullptr && !panes_.empty()) current = &panes_.front();
  sidebar_->showSelection(wanted);
  if (current == nullptr || (content_ != nullptr && current->id == contentPaneId_)) return;

  if (content_ != nullptr) {
    // The old pane may be the one whose button asked for this; it goes once that is over.
    content_->hide();
    contentHost_->removeWidget(content_);
    content_->deleteLater();
  }
  contentPaneId_ = current->id;
  content_ = current->makeContent ? current->makeContent() : new QWidget;
  contentHost_->addWidget(content_);
  content_->show();
  fitWindowToContent();
}

void TavorinSettingsView::fitWindowToContent() {
  // A pane that needs more room than the window has (longer texts in some languages) widens
  // the window, instead of running past its edge.
  QWidget* top = window();
  if (top == this || content_ == nullptr) return;
  const int needed = (top->width() - QWidget::width()) + sidebar_->QWidget::width() + dividerWidth +
                     content_->minimumSizeHint().width();
  if (needed > top->minimumWidth()) top->setMinimumWidth(needed);
  if (needed > top->width()) top->resize(needed, top->height());
}

}  // namespace tavorin::ui
