#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <optional>

#include "ui/folderpreview/file_preview_view.hpp"
#include "ui/folderpreview/preview_view_controller.hpp"

namespace tavorin::ui {

// A window that previews a folder the way a quick look does: titled with the folder's name,
// closed by Escape or Space, and its work stopped when it closes. Something that is not a
// folder is shown by a file preview in the same window, for file managers that send every
// item they preview. The folder is read, and the window's icon too, once the window's first
// frame is on screen: the "Loading…" state shows at once, without that work competing for the
// processor.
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
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startWhenDrawn();
  void afterFirstFrame();

  PreviewViewController controller_;
  QPointer<FilePreviewView> filePreview_;
  std::filesystem::path shown_;
  // The item whose icon the window still has to take.
  std::optional<std::filesystem::path> pendingIcon_;
  QPointer<QWindow> watchedWindow_;
};

}  // namespace tavorin::ui
