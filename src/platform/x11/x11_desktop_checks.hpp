#pragma once

#include <optional>

#include "platform/x11/x11_connection.hpp"

namespace tavorin::x11 {

// What the X server's desktop offers beyond the core protocol, read afresh on every call (each
// costs one or two round trips with a short deadline). Nothing when the server does not answer.

// An EWMH window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window that names
// itself the same way.
std::optional<bool> hasEwmhWindowManager(Connection& connection);

// A compositing manager runs: someone owns the _NET_WM_CM_S<screen> selection.
std::optional<bool> hasCompositingManager(Connection& connection);

}  // namespace tavorin::x11
