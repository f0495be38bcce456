#include "ui/settings/shortcut_recorder.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>

#include "localization/key_notation.hpp"
#include "localization/localizer.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace {

constexpr int recorderMinimumWidth = 110;

// The one recorder that records now, if any.
QPointer<ShortcutRecorder>& activeRecorder() {
  static QPointer<ShortcutRecorder> active;
  return active;
}

// Every key press of the program while a shortcut is recorded; nothing reaches other controls.
class KeyCapture final : public QObject {
 public:
  explicit KeyCapture(std::function<void(const QKeyEvent&)> onKeyDown)
      : onKeyDown_(std::move(onKeyDown)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Keeps menu and button shortcuts from taking the keys.
        event->accept();
        return true;
      case QEvent::KeyPress:
        onKeyDown_(static_cast<const QKeyEvent&>(*event));
        return true;
      case QEvent::KeyRelease:
        return true;
      default:
        return false;
    }
  }

 private:
  std::function<void(const QKeyEvent&)> onKeyDown_;
};

}  // namespace

ShortcutRecorder::ShortcutRecorder(std::shared_ptr<OwnHotKeys> ownHotKeys,
                                   KeyEventTranslator translator, QWidget* parent)
    : QPushButton(parent), translator_(translator), recording_(std::move(ownHotKeys)) {
  setMinimumWidth(recorderMinimumWidth);
  setFocusPolicy(Qt::TabFocus);
  // Monospaced, so that the keys of a combination line up as the user reads them.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(QApplication::font().pointSizeF());
  font.setWeight(QFont::Medium);
  setFont(font);
  recording_.validate = [this](const KeyEvent& event) {
    return validate ? validate(event) : RecordVerdict::ignore();
  };
  recording_.onStarted = [this] {
    if (onStarted) onStarted();
  };
  recording_.onStopped = [this](bool accepted) {
    recordingChanged(false);
    if (onStopped) onStopped(accepted);
  };
  recording_.onChange = [this] {
    showState();
    if (onChange) onChange();
  };
  // Another program brought to the front by a click: the keys typed there are not meant for
  // the recorder.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                   [this](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) stopRecording();
                   });
  QObject::connect(this, &QPushButton::clicked, this, [this] {
    if (isRecording()) {
      stopRecording();
    } else {
      startRecording();
    }
  });
  showState();
}

ShortcutRecorder::~ShortcutRecorder() {
  // A pane that closes while recording gives the held-back hot keys and the keyboard back.
  recording_.onChange = nullptr;
  recording_.onStarted = nullptr;
  recording_.onStopped = nullptr;
  recording_.stop();
  recordingChanged(false);
}

void ShortcutRecorder::setShortcut(const std::string& display) {
  shortcut_ = display;
  showState();
}

void ShortcutRecorder::startRecording() {
  if (isRecording()) return;
  if (ShortcutRecorder* other = activeRecorder(); other != nullptr && other != this) {
    other->stopRecording();
  }
  activeRecorder() = this;
  recordingChanged(true);
  recording_.start();
}

void ShortcutRecorder::stopRecording() {
  recording_.stop();
}

void ShortcutRecorder::hideEvent(QHideEvent* event) {
  QPushButton::hideEvent(event);
  stopRecording();
}

void ShortcutRecorder::recordKeyDown(const KeyEvent& event) {
  recording_.keyDown(event);
}

void ShortcutRecorder::recordingChanged(bool nowRecording) {
  if (nowRecording) {
    auto* capture = new KeyCapture([this](const QKeyEvent& event) {
      if (auto translated = translator_.translate(event)) recordKeyDown(*translated);
    });
    qApp->installEventFilter(capture);
    capture_ = capture;
    // Held, the keyboard brings also the combinations other programs grab for themselves.
    if (isVisible()) grabKeyboard();
    return;
  }
  if (capture_ != nullptr) {
    qApp->removeEventFilter(capture_);
    // It may be the filter that is handling the key that ends the recording.
    capture_->deleteLater();
    capture_ = nullptr;
    releaseKeyboard();
  }
  if (activeRecorder() == this) activeRecorder() = nullptr;
}

void ShortcutRecorder::showState() {
  setText(isRecording() ? qs(L("Press keys…")) : qs(shortcutNotation(shortcut_)));
  QPalette colors = QApplication::palette();
  if (isRecording()) {
    colors.setColor(QPalette::Button, settingsStyle::accent(colors));
    colors.setColor(QPalette::ButtonText, Qt::white);
  }
  setPalette(colors);
}

}  // namespace tavorin::ui
