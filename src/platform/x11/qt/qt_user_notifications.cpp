#include "platform/x11/qt/qt_user_notifications.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace tavorin::qt {

namespace {
// The notification server may first have to be started by the bus.
constexpr int kAnswerMilliseconds = 5000;
}  // namespace

QtUserNotifications::QtUserNotifications(std::function<QSystemTrayIcon*()> trayIcon,
                                         QDBusConnection bus)
    : trayIcon_(std::move(trayIcon)), bus_(std::move(bus)) {}

void QtUserNotifications::post(const std::string& title, const std::string& body) {
  const QString summary = QString::fromStdString(title);
  const QString text = QString::fromStdString(body);
  if (!bus_.isConnected()) {
    postWithoutService(summary, text);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  // app_name, replaces_id, app_icon, summary, body (servers may read it as markup), actions,
  // hints, expire_timeout (-1: the server's default).
  call << QStringLiteral("Tavorin") << 0u << QStringLiteral("dialog-information") << summary
       << text.toHtmlEscaped() << QStringList() << QVariantMap() << -1;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerMilliseconds), &context_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_,
                   [this, watcher, summary, text] {
                     if (watcher->isError()) postWithoutService(summary, text);
                     watcher->deleteLater();
                   });
}

void QtUserNotifications::postWithoutService(const QString& title, const QString& body) {
  if (QSystemTrayIcon* icon = trayIcon_ ? trayIcon_() : nullptr) {
    icon->showMessage(title, body);
    return;
  }
  std::fprintf(stderr, "tavorin: %s: %s\n", title.toUtf8().constData(), body.toUtf8().constData());
}

}  // namespace tavorin::qt
