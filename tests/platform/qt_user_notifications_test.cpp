#include "platform/x11/qt/qt_user_notifications.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "tests/platform/qt_test_application.hpp"

namespace tavorin::qt {
namespace {

// A session bus of the test's own.
class PrivateBus {
 public:
  PrivateBus() {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
               "--print-address=1", nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* reader = ::fdopen(out[0], "r");
    char line[1024] = {};
    if (reader != nullptr && std::fgets(line, sizeof line, reader) != nullptr) {
      address_ = QString::fromUtf8(line).trimmed();
    }
    if (reader != nullptr) std::fclose(reader);
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const QString& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  QString address_;
};

// The freedesktop notification service, reduced to recording what it is asked to show.
class RecordingServer final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "Notify") return false;
    arguments = message.arguments();
    connection.send(message.createReply(QVariant::fromValue(7u)));
    return true;
  }
  QVariantList arguments;
};

void processEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(5000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST(QtUserNotificationsTest, TheDesktopsNotificationServiceShowsTheMessage) {
  testing::qtTestApplication();
  PrivateBus bus;
  if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
  auto server = QDBusConnection::connectToBus(bus.address(), "notification-server");
  RecordingServer recorder;
  ASSERT_TRUE(server.registerVirtualObject("/org/freedesktop/Notifications", &recorder));
  ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));

  ::testing::internal::CaptureStderr();
  {
    QtUserNotifications notifications({}, QDBusConnection::connectToBus(bus.address(), "client"));
    notifications.post("Window Layout", "Kept as /tmp/a&b.json");
    processEventsUntil([&] { return !recorder.arguments.isEmpty(); });
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(recorder.arguments.size(), 8);
  EXPECT_EQ(recorder.arguments[0].toString(), "Tavorin");
  EXPECT_EQ(recorder.arguments[3].toString(), "Window Layout");
  EXPECT_EQ(recorder.arguments[4].toString(), "Kept as /tmp/a&amp;b.json");  // body is markup
  QDBusConnection::disconnectFromBus("client");
  QDBusConnection::disconnectFromBus("notification-server");
}

TEST(QtUserNotificationsTest, WithoutTheServiceTheMessageStillReachesTheUser) {
  testing::qtTestApplication();
  PrivateBus bus;
  struct Case {
    const char* what;
    QString address;
  };
  const std::vector<Case> cases{
      {"no session bus", "unix:path=/nonexistent/tavorin-bus"},
      {"a bus without a notification service", bus.address()},
  };
  for (const auto& [what, address] : cases) {
    SCOPED_TRACE(what);
    if (address.isEmpty()) continue;  // dbus-daemon is not installed
    ::testing::internal::CaptureStderr();
    std::string output;
    {
      QtUserNotifications notifications([] { return nullptr; },
                                        QDBusConnection::connectToBus(address, what));
      notifications.post("Window Layout", "Some entries could not be read.");
      QDeadlineTimer deadline(5000);
      while (output.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        output = ::testing::internal::GetCapturedStderr();
        if (output.empty()) ::testing::internal::CaptureStderr();
      }
    }
    EXPECT_EQ(output, "tavorin: Window Layout: Some entries could not be read.\n");
    QDBusConnection::disconnectFromBus(what);
  }
}

}  // namespace
}  // namespace tavorin::qt
