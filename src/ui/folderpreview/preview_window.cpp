#include "ui/folderpreview/preview_window.hpp"

#include <QCloseEvent>
#include <QShortcut>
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
      setWindowIcon(smallWindowIcon(fileIcon(model->folderURL())));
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
  setWindowIcon(smallWindowIcon(fileIcon(item)));
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  controller_.viewWillDisappear();
  QWidget::closeEvent(event);
}

}  // namespace tavorin::ui
