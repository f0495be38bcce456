#include "tiling/kit/layout_editor_controller.hpp"

#include <cmath>

#include "localization/localizer.hpp"
#include "tiling/kit/overlay_windows.hpp"

namespace tavorin {

namespace {

// Leading and trailing white space (spaces, tabs, line breaks) removed.
std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

LayoutEditorController::LayoutEditorController(LayoutTemplate layout, TRect area, double gap,
                                               SystemBeep* beep)
    : template_(std::move(layout)),
      name_(template_.name),
      root_(template_.root),
      area_(area),
      gap_(gap),
      beep_(beep) {}

void LayoutEditorController::beep() const {
  if (beep_ != nullptr) beep_->beep();
}

std::optional<LayoutDivider> LayoutEditorController::divider(TPoint p) const {
  std::optional<LayoutDivider> nearest;
  double best = dividerReach;
  for (LayoutDivider& candidate : root_.dividers(area_)) {
    const double distance = candidate.distance(p);
    // Strictly closer replaces: on a tie the earlier divider stays.
    if (distance <= best && (!nearest || distance < best)) {
      best = distance;
      nearest = std::move(candidate);
    }
  }
  return nearest;
}

void LayoutEditorController::mouseMoved(TPoint p, bool controlHeld) {
  hover_ = p;
  altSplitDown_ = controlHeld;
}

void LayoutEditorController::pointerLeft() {
  hover_.reset();
}

void LayoutEditorController::flagsChanged(bool controlHeld) {
  altSplitDown_ = controlHeld;
}

void LayoutEditorController::mouseDown(TPoint p, bool controlHeld) {
  if (auto near = divider(p)) {
    dragging_ = std::move(near);
    return;
  }
  auto path = root_.leafPath(p, area_);
  if (!path) return;  // outside the visible frame
  auto rect = root_.rect(*path, area_);
  if (!rect) return;
  const SplitAxis axis = controlHeld ? SplitAxis::horizontal : SplitAxis::vertical;
  const double ratio = controlHeld ? (p.y - rect->y) / rect->height : (p.x - rect->x) / rect->width;
  if (auto split = root_.splitting(*path, axis, ratio, area_, minimumZoneSize)) {
    root_ = std::move(*split);
  } else {
    beep();
  }
}

void LayoutEditorController::mouseDragged(TPoint p) {
  if (!dragging_) return;
  hover_ = p;
  root_ = root_.settingRatio(dragging_->ratio(p), dragging_->path, dragging_->parentRect,
                             minimumZoneSize);
}

void LayoutEditorController::mouseUp(TPoint p) {
  if (dragging_) hover_ = p;
  dragging_.reset();
}

void LayoutEditorController::rightMouseDown(TPoint p) {
  auto path = root_.leafPath(p, area_);
  if (!path || path->empty()) {
    beep();
    return;
  }
  root_ = root_.merging(*path);
}

bool LayoutEditorController::keyDown(std::uint16_t keyCode) {
  if (keyCode == returnKey || keyCode == keypadEnterKey) {
    save();
    return true;
  }
  if (keyCode == escapeKey) {
    cancel();
    return true;
  }
  return false;
}

void LayoutEditorController::resetLayout() {
  root_ = LayoutNode::leaf();
  dragging_.reset();
}

void LayoutEditorController::cancel() {
  if (onCancel) onCancel();
}

void LayoutEditorController::save() {
  std::string name = trimmed(name_);
  if (name.empty()) name = L("Untitled layout");
  template_.name = std::move(name);
  template_.root = root_;
  if (onSave) onSave(LayoutTemplate(template_));
}

EditorCursor LayoutEditorController::cursor() const {
  auto byAxis = [](SplitAxis axis) {
    return axis == SplitAxis::horizontal ? EditorCursor::resizeUpDown
                                         : EditorCursor::resizeLeftRight;
  };
  if (dragging_) return byAxis(dragging_->axis);
  if (!hover_) return EditorCursor::arrow;
  if (auto near = divider(*hover_)) return byAxis(near->axis);
  return area_.contains(*hover_) ? EditorCursor::crosshair : EditorCursor::arrow;
}

Drawing LayoutEditorController::draw(const Overlays& overlays, Size viewSize) const {
  Drawing drawing;
  drawing.fill(Path().addRect({0, 0, viewSize.width, viewSize.height}),
               Color::black().withAlpha(0.4));

  std::optional<std::size_t> hovered;
  if (hover_) {
    const auto leaves = root_.leaves(area_);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      if (leaves[i].rect.contains(*hover_)) {
        hovered = i;
        break;
      }
    }
  }
  const auto frames = root_.frames(area_, gap_);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    drawZone(drawing, overlays, frames[i], static_cast<int>(i + 1), hovered == i && !dragging_,
             true);
  }

  std::optional<LayoutDivider> emphasised = dragging_;
  if (!emphasised && hover_) emphasised = divider(*hover_);
  for (const LayoutDivider& line : root_.dividers(area_)) {
    Path path;
    const TRect& parent = line.parentRect;
    if (line.axis == SplitAxis::horizontal) {
      path.moveTo({parent.x + 6, line.position}).lineTo({parent.maxX() - 6, line.position});
    } else {
      path.moveTo({line.position, parent.y + 6}).lineTo({line.position, parent.maxY() - 6});
    }
    const bool strong = emphasised && emphasised->path == line.path;
    drawing.stroke(std::move(path), Color::white().withAlpha(strong ? 0.95 : 0.55), strong ? 6 : 3);
  }

  if (!dragging_ && hover_ && !divider(*hover_)) {
    if (auto path = root_.leafPath(*hover_, area_)) {
      if (auto r = root_.rect(*path, area_)) {
        Path cut;
        if (altSplitDown_) {
          cut.moveTo({r->x, hover_->y}).lineTo({r->maxX(), hover_->y});
        } else {
          cut.moveTo({hover_->x, r->y}).lineTo({hover_->x, r->maxY()});
        }
        drawing.stroke(std::move(cut), Color::white().withAlpha(0.9), 2, {8, 6});
      }
    }
  }
  return drawing;
}

}  // namespace tavorin
