#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.hpp"
#include "platform/x11/x11_connection.hpp"

namespace tavorin::x11 {

// A client window's outer frame: the client with its border and the decorations the window
// manager announces (_NET_FRAME_EXTENTS), in root window coordinates.
struct WindowFrame {
  Rect outer;
  std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
  std::uint32_t border = 0;

  bool sameDecorations(const WindowFrame& other) const {
    return left == other.left && right == other.right && top == other.top &&
           bottom == other.bottom && border == other.border;
  }
};

// The requests a frame is read from. Sent for many windows before any reply is awaited, they
// cost one round trip for all.
struct FrameRequest {
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t position;
  xcb_get_property_cookie_t extents;
};

FrameRequest requestFrame(Connection& connection, xcb_window_t window);
// Collects every reply of the request, also when an earlier one failed; `xError` gets the X
// error of a window that is gone. None when the window cannot be measured.
std::optional<WindowFrame> collectFrame(Connection& connection, const FrameRequest& request,
                                        Deadline deadline, int* xError = nullptr);

}  // namespace tavorin::x11
