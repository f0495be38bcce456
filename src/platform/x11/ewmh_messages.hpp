#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavorin::x11 {

// Source indication of EWMH client messages: a pager, that is a program acting for the user.
// Window managers honour such requests where they would question an application's own.
inline constexpr std::uint32_t sourcePager = 2;

// Whether a list of atoms read from a property (_NET_WM_STATE, _NET_WM_WINDOW_TYPE) holds one.
inline bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace tavorin::x11
