#include "platform/x11/window_frame.hpp"

namespace tavorin::x11 {

FrameRequest requestFrame(Connection& connection, xcb_window_t window) {
  return {xcb_get_geometry(connection.xcb(), window),
          xcb_translate_coordinates(connection.xcb(), window, connection.root(), 0, 0),
          requestProperty(connection, window, connection.atom(Atom::_NET_FRAME_EXTENTS), 4)};
}

std::optional<WindowFrame> collectFrame(Connection& connection, const FrameRequest& request,
                                        Deadline deadline, int* xError) {
  int error = 0;
  auto geometry =
      connection.reply<xcb_get_geometry_reply_t>(request.geometry.sequence, deadline, &error);
  auto position = connection.reply<xcb_translate_coordinates_reply_t>(
      request.position.sequence, deadline, geometry ? &error : nullptr);
  auto extents =
      connection.reply<xcb_get_property_reply_t>(request.extents.sequence, deadline, nullptr);
  if (!geometry || !position) {
    if (xError != nullptr) *xError = error;
    return std::nullopt;
  }
  WindowFrame frame;
  if (auto values = propertyValues32(extents.get()); values && values->size() == 4) {
    frame.left = (*values)[0];
    frame.right = (*values)[1];
    frame.top = (*values)[2];
    frame.bottom = (*values)[3];
  }
  frame.border = geometry->border_width;
  const double border = frame.border;
  frame.outer = Rect{position->dst_x - border - frame.left, position->dst_y - border - frame.top,
                     geometry->width + 2 * border + frame.left + frame.right,
                     geometry->height + 2 * border + frame.top + frame.bottom};
  return frame;
}

}  // namespace tavorin::x11
