#include "ui/folderpreview/desktop_thumbnailer.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <atomic>
#include <cstdlib>

namespace tavorin::ui {

namespace {

constexpr int kCallTimeoutMs = 2000;

QDBusMessage method(const char* name) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(DesktopThumbnailer::serviceName),
                                        QString::fromLatin1(DesktopThumbnailer::objectPath),
                                        QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1"),
                                        QString::fromLatin1(name));
}

}  // namespace

DesktopThumbnailer& DesktopThumbnailer::shared() {
  // Only a bus that is named: left to find one, the D-Bus library would start a launcher.
  static DesktopThumbnailer thumbnailer(
      QString::fromLocal8Bit(std::getenv("DBUS_SESSION_BUS_ADDRESS")));
  return thumbnailer;
}

DesktopThumbnailer::DesktopThumbnailer(QString busAddress) : address_(std::move(busAddress)) {
  static std::atomic<int> instances{0};
  connectionName_ = QStringLiteral("tavorin-thumbnailer-%1").arg(++instances);
}

bool DesktopThumbnailer::connect() {
  if (unavailable_) return false;
  if (address_.isEmpty() || address_.startsWith(QLatin1String("disabled:"))) {
    unavailable_ = true;
    return false;
  }
  QDBusConnection bus = QDBusConnection::connectToBus(address_, connectionName_);
  if (!bus.isConnected()) {
    unavailable_ = true;
    return false;
  }
  if (!mimeTypes_) {
    // GetSupported answers the URI schemes and MIME types it handles, pairwise.
    const QDBusMessage answer = bus.call(method("GetSupported"), QDBus::Block, kCallTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 2) {
      unavailable_ = true;
      return false;
    }
    mimeTypes_ = answer.arguments().at(1).toStringList();
  }
  return true;
}

bool DesktopThumbnailer::supports(const QString& mimeType) {
  std::lock_guard lock(mutex_);
  return connect() && mimeTypes_->contains(mimeType);
}

bool DesktopThumbnailer::queue(const QString& uri, const QString& mimeType, const QString& flavor) {
  std::lock_guard lock(mutex_);
  if (!connect()) return false;
  QDBusMessage call = method("Queue");
  call.setArguments(
      {QStringList{uri}, QStringList{mimeType}, flavor, QStringLiteral("foreground"), 0u});
  const QDBusMessage answer =
      QDBusConnection(connectionName_).call(call, QDBus::Block, kCallTimeoutMs);
  return answer.type() == QDBusMessage::ReplyMessage;
}

}  // namespace tavorin::ui
