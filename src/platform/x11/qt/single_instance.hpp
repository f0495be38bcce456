#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace tavorin::qt {

// One running copy per user session. The first copy holds an advisory lock and listens on a
// local socket beside it; a later copy finds the lock taken and hands its request to the first
// one over the socket instead of starting.
class SingleInstance {
 public:
  // `failed`: the lock itself cannot be created (see `failure()`); `unreachable`: a running copy
  // holds it but does not answer.
  enum class Claim { primary, handedOver, unreachable, failed };

  // `lockPath` names the lock file; the socket is the same path with ".socket".
  explicit SingleInstance(QString lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Becomes the running copy, or gives `request` to the running one.
  Claim claim(const QByteArray& request);
  // Lets a new copy take over (before a relaunch); `reclaim` takes the place back if none did.
  void release();
  bool reclaim();

  // Why the lock could not be created, after `Claim::failed`.
  const QString& failure() const { return failure_; }

  // Sends one request line to the running copy and waits up to `timeoutMilliseconds` for its
  // one-line answer; nothing when no copy answers.
  std::optional<QByteArray> ask(const QByteArray& request, int timeoutMilliseconds) const;

  // Requests handed over by later copies and by commands, one line each; the answer goes back
  // as it is ("ok" when empty). Only processes of this user are heard.
  std::function<QByteArray(const QByteArray&)> onRequest;
  // The answer to a request that is refused unheard (another user's, or too long), given the
  // reason.
  std::function<QByteArray(std::string_view reason)> refusal;

  // Longer request lines are refused unread.
  static constexpr qint64 maxRequestBytes = 64 * 1024;

 private:
  enum class Lock { taken, held, failed };
  Lock lock();
  bool listen();
  void refuse(QLocalSocket& connection, std::string_view reason) const;

  QString lockPath_;
  QString socketPath_;
  QString failure_;
  int lockFd_ = -1;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace tavorin::qt
