#pragma once

#include <QApplication>

namespace tavorin::x11::testing {

// The Qt application of the x11 test program, drawing on the test display (one per process:
// an earlier test may have made it).
inline QApplication& displayApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "tavorin-x11-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace tavorin::x11::testing
