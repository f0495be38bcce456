#include "ui/folderpreview/file_preview_view.hpp"

#include <sys/stat.h>

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "ui/folderpreview/file_icons.hpp"
#include "ui/folderpreview/item_text.hpp"
#include "ui/folderpreview/preview_style.hpp"

namespace tavorin::ui {

namespace {

// A label that keeps a picture fitted into its room as the window changes size.
class PictureLabel final : public QLabel {
 public:
  explicit PictureLabel(QImage image) : image_(std::move(image)) {
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    const QSize room = size() * devicePixelRatioF();
    QImage fitted = image_;
    if (image_.width() > room.width() || image_.height() > room.height()) {
      fitted = image_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(fitted);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(pixmap);
  }

 private:
  QImage image_;
};

bool isRegularFile(const std::filesystem::path& file) {
  struct stat attributes {};
  return ::stat(file.c_str(), &attributes) == 0 && S_ISREG(attributes.st_mode);
}

}  // namespace

FilePreviewView::FilePreviewView(const std::filesystem::path& file, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 10, 14, 10);
  const QString name = QString::fromStdString(file.string());
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(name);
  // Only regular files are opened: a named pipe or a device would block the reader.
  const bool regular = isRegularFile(file);

  if (regular && mime.name().startsWith(QStringLiteral("image/"))) {
    QImageReader reader(name);
    reader.setAutoTransform(true);
    // A huge picture is read at most at twice the view's size.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 2048 || size.height() > 2048)) {
      reader.setScaledSize(size.scaled(2048, 2048, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (!image.isNull()) {
      kind_ = Kind::picture;
      layout->addWidget(new PictureLabel(image.convertToFormat(QImage::Format_ARGB32)));
      return;
    }
  }
  if (regular && mime.inherits(QStringLiteral("text/plain"))) {
    QFile input(name);
    if (input.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = input.read(textLimit);
      QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      auto* text = new QPlainTextEdit(this);
      text->setReadOnly(true);
      text->setLineWrapMode(QPlainTextEdit::NoWrap);
      text->setFont(QFont(QStringLiteral("monospace")));
      text->setPlainText(decoder(bytes));
      kind_ = Kind::text;
      layout->addWidget(text);
      return;
    }
  }

  // The icon and what is known of the file.
  layout->addStretch();
  auto* icon = new QLabel(this);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(fileIcon(file).pixmap(128, 128));
  layout->addWidget(icon);
  auto* title = new QLabel(displayName(QString::fromStdString(file.filename().string())), this);
  title->setAlignment(Qt::AlignCenter);
  title->setFont(style::headline());
  layout->addWidget(title);
  QStringList details{mime.comment()};
  std::error_code error;
  if (regular) {
    const auto bytes = std::filesystem::file_size(file, error);
    if (!error) details << QLocale().formattedDataSize(static_cast<qint64>(bytes));
  }
  auto* detailLabel = new QLabel(details.join(QStringLiteral(" · ")), this);
  detailLabel->setAlignment(Qt::AlignCenter);
  QPalette palette = detailLabel->palette();
  palette.setColor(QPalette::WindowText, style::secondaryText(palette));
  detailLabel->setPalette(palette);
  layout->addWidget(detailLabel);
  layout->addStretch();
}

}  // namespace tavorin::ui
