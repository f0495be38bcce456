#pragma once

#include <QWidget>
#include <memory>

#include "platform/overlays.hpp"
#include "platform/screens.hpp"
#include "platform/system_beep.hpp"
#include "tiling/kit/layout_editor_controller.hpp"
#include "tiling/kit/tiling_companions.hpp"

class QLineEdit;

namespace tavorin::ui {

// The layout editor on screen: a full-screen window over one screen that, unlike the other
// overlays, takes the keyboard focus. It forwards the pointer and keys to its controller, paints
// the controller's drawing, and holds the bar at the top of the visible frame (the name field,
// Reset, Cancel, Save and a line of help). Clicks on the bar's background stay on the bar.
class LayoutEditorView final : public QWidget {
 public:
  // `geometry`: the screen's frame in root window coordinates.
  LayoutEditorView(LayoutEditorController& controller, const Overlays& overlays, QRect geometry);

  // Shows the editor in front and gives it the keyboard.
  void present();
  QWidget& bar() { return *bar_; }
  QLineEdit& nameField() { return *nameField_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void buildBar();
  void refresh();

  LayoutEditorController& controller_;
  const Overlays& overlays_;
  QWidget* bar_ = nullptr;
  QLineEdit* nameField_ = nullptr;
};

// Opens layout editors for the tiling manager: each on its screen, closed by the manager.
// `beep` may be null; `screens` places the editor.
LayoutEditorFactory layoutEditorFactory(const Overlays& overlays, SystemBeep* beep,
                                        Screens& screens);

}  // namespace tavorin::ui
