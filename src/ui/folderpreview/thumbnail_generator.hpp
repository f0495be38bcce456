#pragma once

#include <QImage>
#include <chrono>
#include <filesystem>
#include <string>

#include "ui/folderpreview/desktop_thumbnailer.hpp"

namespace tavorin::ui {

// Makes thumbnails of files (`QLThumbnailGenerator`). Called on background threads, several at
// a time: implementations are thread-safe.
class ThumbnailGenerator {
 public:
  virtual ~ThumbnailGenerator() = default;
  // A thumbnail of the file at `path` that fits a square of `pointSize` points at `scale`
  // pixels per point (its device pixel ratio is `scale`), or a null image when there is none.
  virtual QImage generate(const std::filesystem::path& path, double pointSize,
                          double scale) const = 0;
};

// The thumbnails a Linux desktop has, through its shared thumbnail cache (the freedesktop.org
// convention): a thumbnail there is used while it is up to date with the file; else the
// desktop's thumbnailer is asked to make one there; pictures in a
// format Qt reads are otherwise scaled down as they are read, and the result is written to the
// cache in the convention's form, so that other programs find it too.
class DesktopThumbnailGenerator final : public ThumbnailGenerator {
 public:
  // How long a thumbnail asked of the desktop's thumbnailer is waited for in the cache.
  static constexpr std::chrono::milliseconds thumbnailerWait{1500};

  // `cacheFolder`: the shared thumbnail cache, "$XDG_CACHE_HOME/thumbnails". `thumbnailer`, when
  // given, is asked for what the cache lacks before pictures are read here.
  explicit DesktopThumbnailGenerator(std::filesystem::path cacheFolder,
                                     DesktopThumbnailer* thumbnailer = nullptr);

  QImage generate(const std::filesystem::path& path, double pointSize, double scale) const override;

  // The URI the cache names a file by: "file://" and the absolute path, every byte escaped
  // except letters, digits, "-._~!$&'()*+,;=:@/".
  static std::string fileURI(const std::filesystem::path& absolutePath);
  // The cache's file name for that URI: the MD5 digest of the URI in hexadecimal, ".png".
  static std::string cacheFileName(const std::string& uri);

 private:
  static void store(QImage image, const std::filesystem::path& folder,
                    const std::filesystem::path& path, long long modified);
  QImage fromCache(const std::filesystem::path& path, long long modifiedSeconds, int pixels) const;

  std::filesystem::path cacheFolder_;
  DesktopThumbnailer* thumbnailer_;
};

}  // namespace tavorin::ui
