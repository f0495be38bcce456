#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace tavorin {

// Ends the previewer's service once its window has stayed hidden for `idleTime`: a process
// nobody looks at gives its memory back, and the session bus starts it again for the next
// preview. Any showing of the window stops the count; hiding it starts it afresh.
class IdleExit final : public QObject {
 public:
  // The service's default: long enough that a user browsing folders keeps a warm previewer.
  static constexpr std::chrono::seconds defaultIdleTime{300};

  // `quit` is called once the window has been hidden for `idleTime` (which must be positive).
  IdleExit(QWidget& window, std::chrono::milliseconds idleTime, std::function<void()> quit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();

  QPointer<QWidget> window_;
  QTimer timer_;
  std::function<void()> quit_;
};

}  // namespace tavorin
