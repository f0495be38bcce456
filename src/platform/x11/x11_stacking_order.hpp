#pragma once

#include <optional>
#include <vector>

#include "platform/x11/x11_connection.hpp"

namespace tavorin::x11 {

// The window manager's clients (_NET_CLIENT_LIST_STACKING) from the bottom up, in the order the
// server really stacks their frames. Some window managers (fluxbox) publish the stacking list
// only when a client comes or goes, not when one is raised, so the list alone says nothing of a
// raise; the server's window tree always does. Each client counts where its top-level ancestor
// (the window manager's frame, or the client itself without one) lies among the root window's
// children. Clients that are gone meanwhile are left out; nothing when the list cannot be read.
std::optional<std::vector<xcb_window_t>> stackingOrder(Connection& connection, Deadline deadline);

// The top-level ancestor of each window (the child of the root window that holds it: the window
// manager's frame, or the window itself), in the same order; nothing for a window that is gone.
std::vector<std::optional<xcb_window_t>> topLevelsOf(Connection& connection,
                                                     const std::vector<xcb_window_t>& windows,
                                                     Deadline deadline);

}  // namespace tavorin::x11
