#include "platform/x11/qt/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "platform/native/peer_credentials.hpp"

namespace tavorin::qt {

namespace {
constexpr int kHandOverMilliseconds = 3000;
const QByteArray kAcknowledgement = "ok\n";
}  // namespace

SingleInstance::SingleInstance(QString lockPath)
    : lockPath_(std::move(lockPath)), socketPath_(lockPath_ + ".socket") {}

SingleInstance::~SingleInstance() {
  release();
}

SingleInstance::Lock SingleInstance::lock() {
  lockFd_ = ::open(lockPath_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    failure_ = lockPath_ + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return Lock::failed;
  }
  int result = 0;
  while ((result = ::flock(lockFd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) return Lock::taken;
  const int error = errno;
  ::close(lockFd_);
  lockFd_ = -1;
  if (error == EWOULDBLOCK) return Lock::held;
  failure_ = lockPath_ + ": " + QString::fromLocal8Bit(std::strerror(error));
  return Lock::failed;
}

bool SingleInstance::listen() {
  // A socket left by a copy that crashed would block the name; the lock proves it is stale.
  QLocalServer::removeServer(socketPath_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath_)) return false;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
      QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
      // The socket's folder is the user's own, but its rights are not the only guard: a process
      // of another user never gets a hearing.
      if (!native::isOwnUserAtOtherEnd(static_cast<int>(connection->socketDescriptor()))) {
        refuse(*connection, "the request comes from another user");
        continue;
      }
      QObject::connect(connection, &QLocalSocket::readyRead, connection, [this, connection] {
        if (!connection->canReadLine()) {
          if (connection->bytesAvailable() > maxRequestBytes) refuse(*connection, "too long");
          return;
        }
        const QByteArray request = connection->readLine(maxRequestBytes + 1).trimmed();
        QByteArray answer = onRequest ? onRequest(request) : QByteArray();
        if (answer.isEmpty()) answer = kAcknowledgement;
        connection->write(answer);
        connection->flush();
      });
    }
  });
  return true;
}

void SingleInstance::refuse(QLocalSocket& connection, std::string_view reason) const {
  connection.write(
      refusal
          ? refusal(reason)
          : "refused: " + QByteArray(reason.data(), static_cast<qsizetype>(reason.size())) + "\n");
  connection.flush();
  connection.disconnectFromServer();
}

std::optional<QByteArray> SingleInstance::ask(const QByteArray& request,
                                              int timeoutMilliseconds) const {
  QDeadlineTimer deadline(timeoutMilliseconds);
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return std::nullopt;
  socket.write(request.endsWith('\n') ? request : request + "\n");
  socket.flush();
  while (!socket.canReadLine() && !deadline.hasExpired() &&
         socket.state() == QLocalSocket::ConnectedState &&
         socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
  }
  if (!socket.canReadLine()) return std::nullopt;
  return socket.readLine();
}

SingleInstance::Claim SingleInstance::claim(const QByteArray& request) {
  switch (lock()) {
    case Lock::taken:
      listen();
      return Claim::primary;
    case Lock::failed:
      return Claim::failed;
    case Lock::held:
      break;
  }
  // The running copy may still be starting: keep trying for a moment.
  QDeadlineTimer deadline(kHandOverMilliseconds);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      socket.write(request + "\n");
      socket.flush();
      while (socket.bytesAvailable() < kAcknowledgement.size() &&
             socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      }
      if (socket.readAll().startsWith(kAcknowledgement.trimmed())) return Claim::handedOver;
    }
    switch (lock()) {
      case Lock::taken:  // the other copy ended meanwhile
        listen();
        return Claim::primary;
      case Lock::failed:
        return Claim::failed;
      case Lock::held:
        break;
    }
    QThread::msleep(50);
  }
  return Claim::unreachable;
}

void SingleInstance::release() {
  if (server_) {
    server_->close();
    server_.reset();
  }
  if (lockFd_ >= 0) {
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

bool SingleInstance::reclaim() {
  if (lockFd_ >= 0) return true;
  return lock() == Lock::taken && listen();
}

}  // namespace tavorin::qt
