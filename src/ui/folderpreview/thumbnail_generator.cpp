#include "ui/folderpreview/thumbnail_generator.hpp"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSaveFile>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace tavorin::ui {

namespace {

// The cache's size folders and the edge of their thumbnails in pixels, smallest first.
constexpr std::array<std::pair<const char*, int>, 4> cacheSizes{
    {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

bool isUnescaped(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view allowed = "-._~!$&'()*+,;=:@/";
  return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

bool isReadableImage(const QMimeType& mime) {
  static const QList<QByteArray> supported = QImageReader::supportedMimeTypes();
  if (supported.contains(mime.name().toUtf8())) return true;
  for (const QString& alias : mime.aliases()) {
    if (supported.contains(alias.toUtf8())) return true;
  }
  return false;
}

// Pictures with a palette (a two-colour PNG above all) lose their colours when scaled as they
// are: they become true colour first.
QImage trueColour(QImage image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8:
      return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                           : QImage::Format_RGB32);
    default:
      return image;
  }
}

QImage fitInto(QImage image, int pixels) {
  image = trueColour(std::move(image));
  if (image.width() > pixels || image.height() > pixels) {
    image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

// The picture at `file` fitted into a square of `pixels`; `fullSize` is set to its size as
// stored (turned by its orientation tag), so that smaller thumbnails made from this one keep
// its exact proportions.
QImage readScaled(const QString& file, int pixels, QSize& fullSize) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  // The box is square, so a picture turned by its orientation tag after reading fits it too.
  // Readers scale a palette picture within its palette, so those are read whole.
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  const bool paletted = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                        format == QImage::Format_Indexed8;
  if (!paletted && size.isValid() && (size.width() > pixels || size.height() > pixels)) {
    reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
  }
  QImage image = reader.read();
  if (image.isNull()) return {};
  fullSize = size.isValid() ? size : image.size();
  if ((fullSize.width() > fullSize.height()) != (image.width() > image.height())) {
    fullSize.transpose();
  }
  return fitInto(std::move(image), pixels);
}

// The cache folder whose thumbnails are the smallest that are at least `pixels` large.
std::pair<const char*, int> cacheSizeFor(int pixels) {
  for (const auto& size : cacheSizes) {
    if (size.second >= pixels) return size;
  }
  return cacheSizes.back();
}

bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

DesktopThumbnailGenerator::DesktopThumbnailGenerator(std::filesystem::path cacheFolder,
                                                     DesktopThumbnailer* thumbnailer)
    : cacheFolder_(std::move(cacheFolder)), thumbnailer_(thumbnailer) {}

std::string DesktopThumbnailGenerator::fileURI(const std::filesystem::path& absolutePath) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : absolutePath.string()) {
    if (isUnescaped(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 0xF];
    }
  }
  return uri;
}

std::string DesktopThumbnailGenerator::cacheFileName(const std::string& uri) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5);
  return digest.toHex().toStdString() + ".png";
}

QImage DesktopThumbnailGenerator::generate(const std::filesystem::path& path, double pointSize,
                                           double scale) const {
  // Only regular files are opened: a named pipe would block the reader for ever.
  struct stat attributes {};
  if (::stat(path.c_str(), &attributes) != 0 || !S_ISREG(attributes.st_mode)) return {};
  const double pixelScale = std::max(scale, 1.0);
  const int pixels = std::max(1, static_cast<int>(std::ceil(pointSize * pixelScale)));
  const QString file = QString::fromStdString(path.string());

  // The shared cache first: whatever made it (a file manager, the desktop's thumbnailer, we),
  // it is up to date when it names this file and its modification time.
  const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
  const long long modified = static_cast<long long>(attributes.st_mtim.tv_sec);
  QImage image = fromCache(absolute, modified, pixels);
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(file);
  if (image.isNull() && thumbnailer_ != nullptr && !isWithin(absolute, cacheFolder_) &&
      thumbnailer_->supports(mime.name())) {
    // The desktop's thumbnailer writes into the cache; its answer is awaited there.
    const auto [folder, edge] = cacheSizeFor(pixels);
    if (thumbnailer_->queue(QString::fromStdString(fileURI(absolute)), mime.name(),
                            QString::fromLatin1(folder))) {
      const auto deadline = std::chrono::steady_clock::now() + thumbnailerWait;
      while (image.isNull() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        image = fromCache(absolute, modified, pixels);
      }
    }
  }
  if (image.isNull() && isReadableImage(mime)) {
    // Made here at the cache's size and left there for every other program, unless the
    // picture is itself one of the cache's.
    const auto [folder, edge] = cacheSizeFor(pixels);
    QSize fullSize;
    image = readScaled(file, edge, fullSize);
    if (!image.isNull() && !isWithin(absolute, cacheFolder_)) {
      store(image, cacheFolder_ / folder, absolute, modified);
    }
    if (!image.isNull() && (image.width() > pixels || image.height() > pixels)) {
      const QSize target = fullSize.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo({1, 1});
      image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  if (!image.isNull()) image.setDevicePixelRatio(pixelScale);
  return image;
}

void DesktopThumbnailGenerator::store(QImage image, const std::filesystem::path& folder,
                                      const std::filesystem::path& path, long long modified) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return;
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::owner_all, error);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  const std::string uri = fileURI(path);
  image.setText(QStringLiteral("Thumb::URI"), QString::fromStdString(uri));
  image.setText(QStringLiteral("Thumb::MTime"), QString::number(modified));
  image.setText(QStringLiteral("Software"), QStringLiteral("Quillon"));
  const QString target = QString::fromStdString((folder / cacheFileName(uri)).string());
  // Written beside its place and renamed over it, so that no reader sees half a thumbnail.
  QSaveFile output(target);
  if (!output.open(QIODevice::WriteOnly)) return;
  output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!image.save(&output, "PNG")) {
    output.cancelWriting();
    return;
  }
  output.commit();
}

QImage DesktopThumbnailGenerator::fromCache(const std::filesystem::path& path,
                                            long long modifiedSeconds, int pixels) const {
  const std::string uri = fileURI(path);
  const std::string name = cacheFileName(uri);
  // The smallest thumbnail at least as large as asked; else the largest smaller one.
  std::vector<std::pair<const char*, int>> order;
  for (const auto& size : cacheSizes) {
    if (size.second >= pixels) order.push_back(size);
  }
  for (auto it = cacheSizes.rbegin(); it != cacheSizes.rend(); ++it) {
    if (it->second < pixels) order.push_back(*it);
  }
  for (const auto& [folder, edge] : order) {
    const std::filesystem::path candidate = cacheFolder_ / folder / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    QImage image(QString::fromStdString(candidate.string()), "PNG");
    if (image.isNull()) continue;
    // A thumbnail of another file with the same digest, or of an older version of this one,
    // is not this file's.
    if (image.text(QStringLiteral("Thumb::URI")).toStdString() != uri) continue;
    bool isNumber = false;
    const long long stored = image.text(QStringLiteral("Thumb::MTime")).toLongLong(&isNumber);
    if (!isNumber || stored != modifiedSeconds) continue;
    return fitInto(std::move(image), pixels);
  }
  return {};
}

}  // namespace tavorin::ui
