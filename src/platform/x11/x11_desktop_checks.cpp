#include "platform/x11/x11_desktop_checks.hpp"

#include <string>

namespace tavorin::x11 {

namespace {

constexpr double timeout = 0.5;

std::optional<xcb_window_t> supportingWindow(Connection& connection, xcb_window_t window,
                                             Deadline deadline) {
  int error = 0;
  auto reply = getProperty(connection, window, connection.atom(Atom::_NET_SUPPORTING_WM_CHECK),
                           deadline, &error);
  if (!reply) return std::nullopt;
  auto values = propertyValues32(reply.get());
  if (!values || values->empty()) return xcb_window_t{XCB_WINDOW_NONE};
  return xcb_window_t{values->front()};
}

int screenNumber(const Connection& connection) {
  int number = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection.xcb())); it.rem;
       xcb_screen_next(&it), ++number) {
    if (it.data->root == connection.root()) return number;
  }
  return 0;
}

}  // namespace

std::optional<bool> hasEwmhWindowManager(Connection& connection) {
  const Deadline deadline = deadlineIn(timeout);
  const auto child = supportingWindow(connection, connection.root(), deadline);
  if (!child) return std::nullopt;
  if (*child == XCB_WINDOW_NONE) return false;
  // A window left behind by a window manager that has gone no longer names itself (or is gone).
  const auto self = supportingWindow(connection, *child, deadline);
  return self.has_value() && *self == *child;
}

std::optional<bool> hasCompositingManager(Connection& connection) {
  const Deadline deadline = deadlineIn(timeout);
  const xcb_atom_t selection =
      connection.internAtom("_NET_WM_CM_S" + std::to_string(screenNumber(connection)), deadline);
  if (selection == XCB_ATOM_NONE) return std::nullopt;
  auto cookie = xcb_get_selection_owner(connection.xcb(), selection);
  auto reply = connection.reply<xcb_get_selection_owner_reply_t>(cookie.sequence, deadline);
  if (!reply) return std::nullopt;
  return reply->owner != XCB_WINDOW_NONE;
}

}  // namespace tavorin::x11
