#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>

#include "platform/overlays.hpp"
#include "platform/screens.hpp"
#include "platform/signal.hpp"
#include "platform/system_beep.hpp"
#include "tiling/kit/layout_editor_controller.hpp"
#include "tiling/kit/tiling_companions.hpp"

class QLineEdit;

namespace tavorin::ui {

// The layout editor on screen: a full-screen window over one screen that, unlike the other
// overlays, takes the keyboard focus. It forwards the pointer and keys to its controller, paints
// the controller's drawing, and holds the bar at the top of the visible frame (the name field,
// Reset, Cancel, Save and a line of help). Clicks on the bar's background stay on the bar.
//
// Its dimmed sheet is translucent where a compositing manager blends it with the desktop.
// Without one the X server shows every pixel of the window as it is, and the sheet would be a
// black wall: the editor then paints a picture of the desktop, taken just before it shows, under
// the sheet. (Shaping it to its drawing would not do: clicks anywhere in the visible frame belong
// to the editor.)
class LayoutEditorView final : public QWidget {
 public:
  // `geometry`: the screen's frame in root window coordinates.
  LayoutEditorView(LayoutEditorController& controller, const Overlays& overlays, QRect geometry);

  // Shows the editor in front and gives it the keyboard.
  void present();
  // Hides the editor for good.
  void dismiss();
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
  // The desktop under the editor's window, while it is not shown; null when it cannot be read.
  QPixmap grabDesktop() const;
  void compositorChanged();

  LayoutEditorController& controller_;
  const Overlays& overlays_;
  QWidget* bar_ = nullptr;
  QLineEdit* nameField_ = nullptr;
  // What lies under the editor, painted below its drawing while no compositor runs.
  QPixmap desktop_;
  bool dismissed_ = false;
  Subscription compositor_;
};

// Opens layout editors for the tiling manager: each on its screen, closed by the manager.
// `beep` may be null; `screens` places the editor.
LayoutEditorFactory layoutEditorFactory(const Overlays& overlays, SystemBeep* beep,
                                        Screens& screens);

}  // namespace tavorin::ui
