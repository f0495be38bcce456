#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <thread>

#include "app/shortcut_recording.hpp"
#include "ui/settings/shortcut_recorder.hpp"
#include "x11_qt_support.hpp"
#include "x11_test_support.hpp"

namespace tavorin::x11 {
namespace {

constexpr std::uint32_t keyE = 14;
constexpr std::uint16_t keyL = 37;
constexpr std::uint32_t controlOption = hotKeyModifiers::control | hotKeyModifiers::option;

// Runs Qt's and the desktop's events until `condition` holds or the time is up.
bool settleUntil(X11Desktop& desktop, const std::function<bool()>& condition,
                 double seconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    QApplication::processEvents();
    desktop.processPendingEvents();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The recorder in a window of its own on the test display, with another program that holds
// Ctrl+Alt+E: recording takes the keyboard, so even that combination arrives, and the real hot
// key service tells it is taken.
TEST(X11ShortcutRecorderTest, ACombinationAnotherProgramGrabsArrivesAndIsRefused) {
  if (auto reason = testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  testing::displayApplication();
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);
  auto other = X11Desktop::open();
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->hotKeys().registerHotKey(keyE, controlOption, {1, 1}).succeeded());

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* recorder = new ui::ShortcutRecorder(
      nullptr, ui::KeyEventTranslator(&desktop->keyboard(), &desktop->keyboardLayout()));
  layout->addWidget(recorder);
  std::vector<KeyEvent> accepted;
  recorder->validate = [&](const KeyEvent& event) {
    if (isHotKeyHeldElsewhere(desktop->hotKeys(), event.keyCode,
                              hotKeyModifiersOfEventFlags(event.modifierFlags))) {
      return RecordVerdict::refuse("taken");
    }
    accepted.push_back(event);
    return RecordVerdict::accept();
  };
  recorder->setShortcut("⌃⌥P");
  window.show();
  ASSERT_TRUE(settleUntil(*desktop, [&] { return window.isVisible(); }));
  ASSERT_TRUE(testing::syncWithWindowManager(*desktop));
  recorder->startRecording();
  ASSERT_TRUE(settleUntil(*desktop, [&] { return QWidget::keyboardGrabber() == recorder; }));

  testing::pressChord(*desktop, {"LCTL", "LALT", "AD03"});
  EXPECT_TRUE(settleUntil(*desktop, [&] { return recorder->recording().error().has_value(); }))
      << "Ctrl+Alt+E, grabbed by the other program, did not reach the recorder";
  EXPECT_TRUE(recorder->isRecording());

  testing::pressChord(*desktop, {"LCTL", "LALT", "AC09"});
  EXPECT_TRUE(settleUntil(*desktop, [&] { return !recorder->isRecording(); }));
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].keyCode, keyL);
  EXPECT_EQ(accepted[0].modifierFlags & eventFlags::modifierMask,
            eventFlags::control | eventFlags::option);
  EXPECT_EQ(QWidget::keyboardGrabber(), nullptr) << "the keyboard is given back";
}

}  // namespace
}  // namespace tavorin::x11
