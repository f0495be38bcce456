#include "ui/folderpreview/preview_window.hpp"

#include <QCloseEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/folderpreview/file_icons.hpp"
#include "ui/folderpreview/file_preview_view.hpp"
#include "ui/folderpreview/item_text.hpp"

namespace tavorin::ui {

PreviewWindow::PreviewWindow(const Platform& platform, ThumbnailLoader& loader)
    : controller_(platform, loader) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(controller_.loadView(this));
  resize(PreviewViewController::preferredContentSize);
  controller_.holdBackgroundWork(true);
  for (const auto key : {Qt::Key_Escape, Qt::Key_Space}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    // Also while the text of a file preview has the focus.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, [this] { close(); });
  }
}

void PreviewWindow::preview(const std::filesystem::path& item) {
  shown_ = item;
  if (filePreview_) {
    filePreview_->hide();
    filePreview_->deleteLater();
    filePreview_ = nullptr;
  }
  std::error_code error;
  if (std::filesystem::is_directory(item, error)) {
    controller_.view()->show();
    controller_.preparePreviewOfFile(item, nullptr);
    if (const auto& model = controller_.model()) {
      setWindowTitle(displayName(model->folderName()));
      pendingIcon_ = model->folderURL();
      startWhenDrawn();
    }
    return;
  }
  // Not a folder: the folder shown before stops its work and gives up its place.
  controller_.viewWillDisappear();
  controller_.view()->hide();
  filePreview_ = new FilePreviewView(item, this);
  layout()->addWidget(filePreview_);
  filePreview_->setFocus();
  setWindowTitle(displayName(item.filename().string()));
  pendingIcon_ = item;
  startWhenDrawn();
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The native window exists from now on: its first exposure is when the first frame is drawn.
  if (QWindow* native = windowHandle(); native != nullptr && native != watchedWindow_) {
    native->installEventFilter(this);
    watchedWindow_ = native;
  }
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // The frame is drawn while the exposure is handled; the folder's reading and the icon follow
  // right after it.
  if (watched == watchedWindow_ && event->type() == QEvent::Expose && watchedWindow_->isExposed()) {
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
  }
  return QWidget::eventFilter(watched, event);
}

void PreviewWindow::startWhenDrawn() {
  // Already on screen: no new exposure comes, so the work starts at once.
  if (isVisible() && windowHandle() != nullptr && windowHandle()->isExposed()) {
    controller_.startBackgroundWork();
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
  }
}

void PreviewWindow::afterFirstFrame() {
  controller_.startBackgroundWork();
  if (!pendingIcon_) return;
  setWindowIcon(smallWindowIcon(fileIcon(*pendingIcon_)));
  pendingIcon_.reset();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  controller_.viewWillDisappear();
  QWidget::closeEvent(event);
}

}  // namespace tavorin::ui
