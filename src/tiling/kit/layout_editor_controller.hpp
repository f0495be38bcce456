#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/drawing.hpp"
#include "platform/overlays.hpp"
#include "platform/system_beep.hpp"
#include "tiling/core/layout_node.hpp"
#include "tiling/core/templates.hpp"

namespace tavorin {

// The pointer shapes the layout editor asks for.
enum class EditorCursor { arrow, crosshair, resizeUpDown, resizeLeftRight };

// The layout editor's behaviour: a template's tree edited on a screen by clicks, Control-clicks,
// right-clicks and divider drags, drawn at its real size with the real gap. Coordinates are the
// editor view's (origin at the top-left of the screen's frame, y down). The view that hosts it
// forwards the pointer and keys and draws `draw()`; the name field and the buttons are the
// view's, and report here.
class LayoutEditorController {
 public:
  // No zone is made smaller than this, in either direction.
  static constexpr double minimumZoneSize = 80;
  // A press this close to a dividing line drags the line instead of splitting.
  static constexpr double dividerReach = 7;
  static constexpr std::uint16_t returnKey = 36;
  static constexpr std::uint16_t keypadEnterKey = 76;
  static constexpr std::uint16_t escapeKey = 53;

  // `area`: the screen's visible frame in view coordinates. `beep` may be null.
  LayoutEditorController(LayoutTemplate layout, TRect area, double gap, SystemBeep* beep);

  // Called with the edited template (its id unchanged); the editor stays open until its owner
  // closes it.
  std::function<void(const LayoutTemplate&)> onSave;
  std::function<void()> onCancel;

  // The pointer moved over the editor (not over its bar).
  void mouseMoved(TPoint p, bool controlHeld);
  // The pointer left the editor or went over its bar.
  void pointerLeft();
  void flagsChanged(bool controlHeld);
  void mouseDown(TPoint p, bool controlHeld);
  void mouseDragged(TPoint p);
  void mouseUp(TPoint p);
  void rightMouseDown(TPoint p);
  // Return and keypad Enter save, Escape cancels; false for every other key.
  bool keyDown(std::uint16_t keyCode);
  // The buttons.
  void resetLayout();
  void cancel();
  void save();

  // The name field's text.
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

  const LayoutNode& root() const { return root_; }
  const TRect& area() const { return area_; }
  const std::optional<TPoint>& hover() const { return hover_; }
  const std::optional<LayoutDivider>& dragging() const { return dragging_; }
  bool altSplitDown() const { return altSplitDown_; }

  // The divider within reach of `p`: the closest, the earlier one on a tie.
  std::optional<LayoutDivider> divider(TPoint p) const;
  EditorCursor cursor() const;
  // The dimmed screen with the zones (numbered, with their sizes), the dividing lines and where
  // a click would cut, in a view of `viewSize`.
  Drawing draw(const Overlays& overlays, Size viewSize) const;

 private:
  void beep() const;

  LayoutTemplate template_;
  std::string name_;
  LayoutNode root_;
  TRect area_;
  double gap_ = 0;
  SystemBeep* beep_ = nullptr;
  std::optional<TPoint> hover_;
  bool altSplitDown_ = false;
  std::optional<LayoutDivider> dragging_;
};

}  // namespace tavorin
