#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <string>

#include "platform/user_notifications.hpp"

namespace tavorin::qt {

// Notification bubbles of the desktop: the freedesktop notification service on the session
// bus when one answers, otherwise a balloon of the tray icon when one is shown, otherwise one
// line on the standard error output, so the message is never lost.
class QtUserNotifications final : public UserNotifications {
 public:
  // `trayIcon` answers the tray icon shown at the moment, or null.
  explicit QtUserNotifications(std::function<QSystemTrayIcon*()> trayIcon,
                               QDBusConnection bus = QDBusConnection::sessionBus());

  void post(const std::string& title, const std::string& body) override;

 private:
  void postWithoutService(const QString& title, const QString& body);

  std::function<QSystemTrayIcon*()> trayIcon_;
  QDBusConnection bus_;
  // Answers still awaited are tied to it, so none arrives after the service is gone.
  QObject context_;
};

}  // namespace tavorin::qt
