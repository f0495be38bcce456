#include "ui/tiling/layout_editor_view.hpp"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "localization/localizer.hpp"
#include "platform/x11/qt/overlay_shape.hpp"
#include "platform/x11/qt/qt_overlays.hpp"

namespace tavorin::ui {

namespace {

QString text(std::string_view key) {
  return QString::fromStdString(L(key));
}

TPoint toPoint(const QPointF& p) {
  return {p.x(), p.y()};
}

Qt::CursorShape cursorShape(EditorCursor cursor) {
  switch (cursor) {
    case EditorCursor::arrow:
      return Qt::ArrowCursor;
    case EditorCursor::crosshair:
      return Qt::CrossCursor;
    case EditorCursor::resizeUpDown:
      return Qt::SizeVerCursor;
    case EditorCursor::resizeLeftRight:
      return Qt::SizeHorCursor;
  }
  return Qt::ArrowCursor;
}

// The bar: clicks and drags on its background end here, so they never split a zone below; the
// pointer over it hides the split preview.
class EditorBar final : public QFrame {
 public:
  explicit EditorBar(QWidget* parent, std::function<void()> entered)
      : QFrame(parent), entered_(std::move(entered)) {
    setObjectName("editorBar");
    setStyleSheet(
        "#editorBar { background: rgba(30, 30, 32, 235); border-radius: 12px; }"
        "#editorBar QLabel { color: white; }"
        "#editorBar QLabel#help { color: rgba(235, 235, 245, 150); }");
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void enterEvent(QEnterEvent*) override {
    if (entered_) entered_();
  }

 private:
  std::function<void()> entered_;
};

class QtLayoutEditorSession final : public LayoutEditorSession {
 public:
  QtLayoutEditorSession(LayoutEditorRequest request, const Overlays& overlays, SystemBeep* beep,
                        double primaryHeight)
      : controller_(std::move(request.layout), visibleArea(request.screen), request.gap, beep) {
    controller_.onSave = std::move(request.onSave);
    controller_.onCancel = std::move(request.onCancel);
    view_ = std::make_unique<LayoutEditorView>(controller_, overlays,
                                               rootGeometry(request.screen, primaryHeight));
    view_->present();
  }
  void close() override { view_->dismiss(); }

 private:
  // The visible frame in the view's coordinates (origin at the top-left of the screen, y down).
  static TRect visibleArea(const Screen& screen) {
    return {screen.visibleFrame.x - screen.frame.x,
            screen.frame.maxY() - screen.visibleFrame.maxY(), screen.visibleFrame.width,
            screen.visibleFrame.height};
  }
  // Screens come bottom-left, y up, from the primary screen's bottom-left corner; the root
  // window's origin is the primary screen's top-left one.
  static QRect rootGeometry(const Screen& screen, double primaryHeight) {
    return QRect(static_cast<int>(std::lround(screen.frame.x)),
                 static_cast<int>(std::lround(primaryHeight - screen.frame.maxY())),
                 static_cast<int>(std::lround(screen.frame.width)),
                 static_cast<int>(std::lround(screen.frame.height)));
  }

  LayoutEditorController controller_;
  std::unique_ptr<LayoutEditorView> view_;
};

}  // namespace

LayoutEditorView::LayoutEditorView(LayoutEditorController& controller, const Overlays& overlays,
                                   QRect geometry)
    : controller_(controller), overlays_(overlays) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(text("Edit layout"));
  setGeometry(geometry);
  buildBar();
  compositor_ = qt::CompositorWatch::shared().observe([this] { compositorChanged(); });
}

namespace {
// How long the windows under a hidden editor get to draw themselves again.
constexpr int redrawDelayMs = 250;
}  // namespace

QPixmap LayoutEditorView::grabDesktop() const {
  QScreen* screen = QGuiApplication::screenAt(geometry().center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect within = geometry().translated(-screen->geometry().topLeft());
  return screen->grabWindow(0, within.x(), within.y(), within.width(), within.height());
}

void LayoutEditorView::compositorChanged() {
  if (!qt::CompositorWatch::shared().isActive() && desktop_.isNull() && isVisible() &&
      !dismissed_) {
    // The compositor went away while the editor is open: a picture of the desktop is taken
    // without the editor in it, once the windows below have drawn themselves again.
    hide();
    QTimer::singleShot(redrawDelayMs, this, [this] {
      if (dismissed_) return;
      desktop_ = grabDesktop();
      present();
    });
    return;
  }
  update();
}

void LayoutEditorView::buildBar() {
  bar_ = new EditorBar(this, [this] {
    controller_.pointerLeft();
    unsetCursor();
    update();
  });
  auto* column = new QVBoxLayout(bar_);
  column->setSpacing(6);
  column->setContentsMargins(14, 10, 14, 10);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  row->addWidget(new QLabel(text("Name:"), bar_));
  nameField_ = new QLineEdit(QString::fromStdString(controller_.name()), bar_);
  nameField_->setPlaceholderText(text("Layout name"));
  nameField_->setFixedWidth(200);
  QObject::connect(nameField_, &QLineEdit::textChanged,
                   [this](const QString& name) { controller_.setName(name.toStdString()); });
  QObject::connect(nameField_, &QLineEdit::returnPressed, [this] { controller_.save(); });
  row->addWidget(nameField_);
  auto button = [&](std::string_view title, std::function<void()> action) {
    auto* b = new QPushButton(text(title), bar_);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, [action = std::move(action)] { action(); });
    row->addWidget(b);
  };
  button("Reset", [this] {
    controller_.resetLayout();
    update();
  });
  button("Cancel", [this] { controller_.cancel(); });
  button("Save", [this] { controller_.save(); });
  column->addLayout(row);
  auto* help = new QLabel(
      text("Click: split  \u00b7  Control-click: split the other way  \u00b7  Right-click: delete"
           "  \u00b7  Drag a line: resize  \u00b7  Return: save  \u00b7  Esc: cancel"),
      bar_);
  help->setObjectName("help");
  QFont small = help->font();
  small.setPixelSize(11);
  help->setFont(small);
  help->setAlignment(Qt::AlignHCenter);
  column->addWidget(help, 0, Qt::AlignHCenter);
  bar_->adjustSize();
  const TRect& area = controller_.area();
  bar_->move(static_cast<int>(std::lround(area.midX() - bar_->width() * 0.5)),
             static_cast<int>(std::lround(area.y + 16)));
}

void LayoutEditorView::dismiss() {
  dismissed_ = true;
  hide();
}

void LayoutEditorView::present() {
  if (!qt::CompositorWatch::shared().isActive() && desktop_.isNull()) desktop_ = grabDesktop();
  show();
  raise();
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

void LayoutEditorView::refresh() {
  setCursor(cursorShape(controller_.cursor()));
  update();
}

void LayoutEditorView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (!qt::CompositorWatch::shared().isActive() && !desktop_.isNull()) {
    painter.drawPixmap(rect(), desktop_);
  } else {
    painter.fillRect(rect(), Qt::transparent);
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  qt::paint(painter, controller_.draw(
                         overlays_, {static_cast<double>(width()), static_cast<double>(height())}));
}

void LayoutEditorView::mouseMoveEvent(QMouseEvent* event) {
  const TPoint p = toPoint(event->position());
  if (controller_.dragging()) {
    controller_.mouseDragged(p);
  } else {
    controller_.mouseMoved(p, (event->modifiers() & Qt::ControlModifier) != 0);
  }
  refresh();
}

void LayoutEditorView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const TPoint p = toPoint(event->position());
  if (event->button() == Qt::LeftButton) {
    controller_.mouseDown(p, (event->modifiers() & Qt::ControlModifier) != 0);
  } else if (event->button() == Qt::RightButton) {
    controller_.rightMouseDown(p);
  }
  refresh();
}

void LayoutEditorView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) controller_.mouseUp(toPoint(event->position()));
  refresh();
}

void LayoutEditorView::leaveEvent(QEvent*) {
  controller_.pointerLeft();
  update();
}

void LayoutEditorView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
      // The name field saves on its own Return.
      if (nameField_->hasFocus()) return;
      controller_.keyDown(LayoutEditorController::returnKey);
      return;
    case Qt::Key_Enter:
      if (nameField_->hasFocus()) return;
      controller_.keyDown(LayoutEditorController::keypadEnterKey);
      return;
    case Qt::Key_Escape:
      controller_.keyDown(LayoutEditorController::escapeKey);
      return;
    case Qt::Key_Control:
      controller_.flagsChanged(true);
      update();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void LayoutEditorView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) {
    controller_.flagsChanged(false);
    update();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

LayoutEditorFactory layoutEditorFactory(const Overlays& overlays, SystemBeep* beep,
                                        Screens& screens) {
  return [&overlays, beep,
          &screens](LayoutEditorRequest request) -> std::unique_ptr<LayoutEditorSession> {
    const auto all = screens.screens();
    if (all.empty()) return nullptr;
    return std::make_unique<QtLayoutEditorSession>(std::move(request), overlays, beep,
                                                   all.front().frame.height);
  };
}

}  // namespace tavorin::ui
