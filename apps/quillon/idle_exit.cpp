#include "idle_exit.hpp"

#include <QEvent>

namespace tavorin {

IdleExit::IdleExit(QWidget& window, std::chrono::milliseconds idleTime, std::function<void()> quit)
    : window_(&window), quit_(std::move(quit)) {
  timer_.setSingleShot(true);
  timer_.setInterval(idleTime);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    // Shown again in the meantime without an event reaching us: count again from now.
    if (window_ && window_->isVisible()) return;
    quit_();
  });
  window.installEventFilter(this);
  follow();
}

bool IdleExit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    // After the event: visibility is only final once it has been handled.
    QTimer::singleShot(0, this, [this] { follow(); });
  }
  return false;
}

void IdleExit::follow() {
  if (window_ && window_->isVisible()) {
    timer_.stop();
  } else {
    timer_.start();
  }
}

}  // namespace tavorin
