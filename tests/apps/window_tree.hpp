#pragma once

// The programs' windows found the way a person sees them: anywhere in the X window tree.
// Include after GoogleTest: Xlib's macros (None, Bool, Status) clash with its names.

#include <X11/Xlib.h>

namespace tavorin::testing {

inline bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// The first window, depth first from `window` itself, for which `matches(window, inside)` holds;
// `inside` tells whether `window` or one of its ancestors is marked by `marks`. 0 when none.
template <typename Matches, typename Marks>
Window findInWindowTree(Display* display, Window window, const Matches& matches, const Marks& marks,
                        bool inside = false) {
  inside = inside || marks(window);
  if (matches(window, inside)) return window;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    found = findInWindowTree(display, children[i], matches, marks, inside);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace tavorin::testing
