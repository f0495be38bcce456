#include "ui/tiling/suggestions_panel.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "localization/localizer.hpp"

namespace tavorin::ui {

namespace {

QString text(std::string_view key) {
  return QString::fromStdString(L(key));
}

// The icon the desktop gives the item's application: an icon of the theme (or a file) by name,
// else its pixels. Else the theme's icon by the file name of the program the process runs, else
// the theme's window icon.
QIcon applicationIcon(const SuggestionItem& item) {
  if (item.icon && !item.icon->themeName.empty()) {
    const QString name = QString::fromStdString(item.icon->themeName);
    if (QFileInfo(name).isAbsolute()) {
      if (QFileInfo::exists(name)) return QIcon(name);
    } else if (QIcon::hasThemeIcon(name)) {
      return QIcon::fromTheme(name);
    }
  }
  if (item.icon && item.icon->width > 0 && item.icon->height > 0 &&
      item.icon->argb.size() == static_cast<std::size_t>(item.icon->width) *
                                    static_cast<std::size_t>(item.icon->height)) {
    // _NET_WM_ICON holds unpremultiplied 0xAARRGGBB values, which is ARGB32 in host order.
    const QImage image(reinterpret_cast<const uchar*>(item.icon->argb.data()), item.icon->width,
                       item.icon->height, item.icon->width * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image.copy()));
  }
  const QString program = QFileInfo(QString("/proc/%1/exe").arg(item.pid)).symLinkTarget();
  const QString name = QFileInfo(program).fileName();
  if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return QIcon::fromTheme("window", QIcon::fromTheme("application-x-executable"));
}

class QtSuggestionsPanel final : public SuggestionsPanel {
 public:
  void show(const TRect& frame, const std::vector<SuggestionItem>& items,
            std::function<void(std::size_t)> pick, std::function<void()> skip,
            std::function<void()> close) override {
    window_ = std::make_unique<QWidget>();
    window_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setObjectName("suggestions");
    window_->setStyleSheet(
        "#suggestions { background: rgb(32, 32, 36); }"
        "#suggestions QLabel { color: white; font-weight: 600; }"
        "#suggestions QScrollArea, #suggestions #list { background: transparent; border: none; }"
        "QPushButton#candidate { color: white; text-align: left; padding: 2px 6px;"
        " border: 1px solid transparent; border-radius: 5px; background: transparent; }"
        "QPushButton#candidate:hover { border-color: rgba(255, 255, 255, 90);"
        " background: rgba(255, 255, 255, 25); }");
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    window_->setGeometry(static_cast<int>(frame.x), static_cast<int>(frame.y), width, height);
    // Rounded corners that need no compositor.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, height), 12, 12);
    window_->setMask(QRegion(outline.toFillPolygon().toPolygon()));

    auto* column = new QVBoxLayout(window_.get());
    column->setSpacing(8);
    column->setContentsMargins(14, 12, 14, 12);
    auto* title = new QLabel(text("Which window should go in this zone?"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(13);
    title->setFont(titleFont);
    column->addWidget(title);

    auto* list = new QWidget();
    list->setObjectName("list");
    auto* rows = new QVBoxLayout(list);
    rows->setSpacing(2);
    rows->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* button =
          new QPushButton(applicationIcon(items[i]), QString::fromStdString(items[i].title));
      button->setObjectName("candidate");
      button->setIconSize(QSize(18, 18));
      button->setFixedSize(width - 28, 28);
      button->setToolTip(QString::fromStdString(items[i].title));
      QObject::connect(button, &QPushButton::clicked, [pick, i] { pick(i); });
      rows->addWidget(button);
    }
    rows->addStretch();
    auto* scroll = new QScrollArea();
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(items.size() > 8 ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
    const int listHeight = static_cast<int>(std::min<std::size_t>(items.size(), 8)) * 30;
    scroll->setFixedSize(width - 28, std::min(height - 78, listHeight));
    column->addWidget(scroll);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    auto* skipButton = new QPushButton(text("Skip this zone"));
    QObject::connect(skipButton, &QPushButton::clicked, [skip] { skip(); });
    auto* closeButton = new QPushButton(text("Close"));
    QObject::connect(closeButton, &QPushButton::clicked, [close] { close(); });
    buttons->addWidget(skipButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    column->addLayout(buttons);
    window_->show();
    window_->raise();
  }
  void hide() override {
    if (!window_) return;
    window_->hide();
    // A button may be reporting its click right now: the window goes once that has ended.
    window_.release()->deleteLater();
  }
  ~QtSuggestionsPanel() override { hide(); }

 private:
  std::unique_ptr<QWidget> window_;
};

}  // namespace

SuggestionsPanelFactory suggestionsPanelFactory() {
  return [] { return std::make_unique<QtSuggestionsPanel>(); };
}

}  // namespace tavorin::ui
