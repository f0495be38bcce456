#pragma once

#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace tavorin::ui {

// The desktop's thumbnailer on the session bus ("org.freedesktop.thumbnails.Thumbnailer1", as
// tumbler provides it), which writes thumbnails of the types it knows into the shared cache.
// Thread-safe: asked from the generator's worker threads. Without a session bus, or when no
// thumbnailer answers, it is asked nothing more.
class DesktopThumbnailer {
 public:
  static constexpr const char* serviceName = "org.freedesktop.thumbnails.Thumbnailer1";
  static constexpr const char* objectPath = "/org/freedesktop/thumbnails/Thumbnailer1";

  // The process's thumbnailer, on the session bus named by DBUS_SESSION_BUS_ADDRESS.
  static DesktopThumbnailer& shared();
  explicit DesktopThumbnailer(QString busAddress);

  // Whether the thumbnailer makes thumbnails of files of `mimeType`.
  bool supports(const QString& mimeType);
  // Asks for a thumbnail of `uri` in the cache folder `flavor` ("normal", "large", ...). The
  // thumbnail is written later; answers whether the request was taken.
  bool queue(const QString& uri, const QString& mimeType, const QString& flavor);

 private:
  bool connect();

  std::mutex mutex_;
  QString address_;
  bool unavailable_ = false;
  std::optional<QStringList> mimeTypes_;
  QString connectionName_;
};

}  // namespace tavorin::ui
