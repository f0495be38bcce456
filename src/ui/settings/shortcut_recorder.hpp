#pragma once

#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "app/shortcut_recording.hpp"
#include "ui/settings/key_event_translation.hpp"

namespace tavorin::ui {

// The button every settings pane records a shortcut with. It shows the shortcut in the notation
// the program chose ("Ctrl+Alt+Left" on Linux); a click starts recording ("Press keys…", in the
// accent colour) and a second click ends it. While it records, every key press of the program
// comes here and reaches no other control; the keyboard is held by the recorder, so that
// combinations another program takes for itself arrive too. Each press, read from the key event
// with the keyboard's layout, goes to the owner's `validate` through the recording: accepted
// ends recording, refused shows why (`recording().error()`) and recording goes on, Escape
// cancels. Only one recorder of the program records at a time; starting one ends the other.
class ShortcutRecorder final : public QPushButton {
 public:
  explicit ShortcutRecorder(std::shared_ptr<OwnHotKeys> ownHotKeys = nullptr,
                            KeyEventTranslator translator = KeyEventTranslator(),
                            QWidget* parent = nullptr);
  ~ShortcutRecorder() override;

  // The stored display text of the shortcut ("⌃⌥P"); empty for none.
  void setShortcut(const std::string& display);
  const std::string& shortcut() const { return shortcut_; }

  // Decides on every combination pressed while recording (see `ShortcutRecording`).
  std::function<RecordVerdict(const KeyEvent&)> validate;
  // So that the owner can show the recording's state, error included.
  std::function<void()> onChange;
  std::function<void()> onStarted;
  std::function<void(bool accepted)> onStopped;

  const ShortcutRecording& recording() const { return recording_; }
  // Escape ends recording also with modifiers held.
  void setAnyEscapeCancels(bool on) { recording_.anyEscapeCancels = on; }
  bool isRecording() const { return recording_.isRecording(); }

  void startRecording();
  void stopRecording();
  // A key press while recording, as the key capture hands it over (tests call it directly).
  void recordKeyDown(const KeyEvent& event);

 protected:
  // A recorder that is no longer shown lets go of the keyboard: it ends recording.
  void hideEvent(QHideEvent* event) override;

 private:
  void recordingChanged(bool nowRecording);
  void showState();

  KeyEventTranslator translator_;
  ShortcutRecording recording_;
  std::string shortcut_;
  // The application-wide key filter while recording.
  QPointer<QObject> capture_;
};

}  // namespace tavorin::ui
