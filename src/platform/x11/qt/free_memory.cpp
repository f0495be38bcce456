#include "platform/x11/qt/free_memory.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavorin::qt {

FreeMemoryReturner::FreeMemoryReturner(int delayMilliseconds) {
  timer_.setSingleShot(true);
  timer_.setInterval(delayMilliseconds);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    if (returnFreePages()) ++returns_;
  });
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
}

FreeMemoryReturner::~FreeMemoryReturner() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FreeMemoryReturner::returnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
  return true;
#else
  return false;
#endif
}

bool FreeMemoryReturner::eventFilter(QObject* watched, QEvent* event) {
  // A burst of hidings (a drag's overlays, a menu and its submenus) ends in one return.
  if (event->type() == QEvent::Hide && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow()) {
    timer_.start();
  }
  return false;
}

}  // namespace tavorin::qt
