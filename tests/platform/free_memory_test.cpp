#include "platform/x11/qt/free_memory.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "tests/platform/qt_test_application.hpp"

namespace tavorin::qt {
namespace {

void runFor(int milliseconds) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

TEST(FreeMemoryReturnerTest, HidingWindowsInABurstReturnsFreePagesOnceAfterTheDelay) {
  testing::qtTestApplication();
  FreeMemoryReturner returner(50);
  std::vector<std::unique_ptr<QWidget>> windows;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(std::make_unique<QWidget>());
    windows.back()->show();
  }
  // A part of a window that is hidden is no window going away.
  auto* part = new QWidget(windows.front().get());
  part->show();
  part->hide();
  runFor(150);
  EXPECT_EQ(returner.returns(), 0);

  for (auto& window : windows)
    window->hide();
  runFor(20);
  EXPECT_EQ(returner.returns(), 0) << "not before the delay";
  runFor(200);
  EXPECT_EQ(returner.returns(), FreeMemoryReturner::returnFreePages() ? 1 : 0);
}

}  // namespace
}  // namespace tavorin::qt
