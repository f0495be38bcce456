#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>

#include "ui/folderpreview/file_preview_view.hpp"
#include "ui/folderpreview/preview_view_controller.hpp"

namespace tavorin::ui {

// A window that previews a folder the way a quick look does: titled with the folder's name,
// closed by Escape or Space, and its work stopped when it closes. Something that is not a
// folder is shown by a file preview in the same window, for file managers that send every
// item they preview.
class PreviewWindow final : public QWidget {
 public:
  PreviewWindow(const Platform& platform, ThumbnailLoader& loader);

  // Shows `item` in this window, replacing what it showed (and stopping that folder's work).
  void preview(const std::filesystem::path& item);
  // What the window shows, or was last asked to show.
  const std::filesystem::path& shown() const { return shown_; }
  PreviewViewController& controller() { return controller_; }
  FilePreviewView* filePreview() const { return filePreview_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  PreviewViewController controller_;
  QPointer<FilePreviewView> filePreview_;
  std::filesystem::path shown_;
};

}  // namespace tavorin::ui
