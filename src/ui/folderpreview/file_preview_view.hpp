#pragma once

#include <QWidget>
#include <filesystem>

namespace tavorin::ui {

// The preview of something that is not a folder, for file managers that hand every previewed
// item to one previewer: a picture fitted into the view, the start of a text file, or else the
// file's icon with its name, size and kind.
class FilePreviewView final : public QWidget {
 public:
  // Text files are shown up to this many bytes, so a huge log opens at once.
  static constexpr qint64 textLimit = 256 * 1024;

  explicit FilePreviewView(const std::filesystem::path& file, QWidget* parent = nullptr);

  enum class Kind { picture, text, details };
  Kind kind() const { return kind_; }

 private:
  Kind kind_ = Kind::details;
};

}  // namespace tavorin::ui
