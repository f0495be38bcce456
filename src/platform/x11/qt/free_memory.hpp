#pragma once

#include <QObject>
#include <QTimer>

namespace tavorin::qt {

// Gives the heap's free pages back to the system a short while after one of the program's
// windows was hidden. Overlays, menus and the settings window free large pictures and layouts
// when they go; the C library keeps such pages for later unless asked, and a program that runs
// for weeks would otherwise keep growing with the scattered holes they leave.
class FreeMemoryReturner final : public QObject {
 public:
  explicit FreeMemoryReturner(int delayMilliseconds = 2000);
  ~FreeMemoryReturner() override;
  FreeMemoryReturner(const FreeMemoryReturner&) = delete;
  FreeMemoryReturner& operator=(const FreeMemoryReturner&) = delete;

  // How many times free pages were handed back.
  int returns() const { return returns_; }

  // Hands the free pages back now; false where the C library offers no way to.
  static bool returnFreePages();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTimer timer_;
  int returns_ = 0;
};

}  // namespace tavorin::qt
