#pragma once

#include <QApplication>

namespace tavorin::ui::testing {

// The one Qt application of these tests, drawing off screen.
inline QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "tavorin-tiling-view-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace tavorin::ui::testing
