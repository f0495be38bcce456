#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/geometry.hpp"

namespace tavorin {

// Window levels as the window server numbers them.
namespace windowLayer {
inline constexpr std::int64_t normal = 0;
inline constexpr std::int64_t floating = 3;
inline constexpr std::int64_t modalPanel = 8;
inline constexpr std::int64_t dock = 20;
inline constexpr std::int64_t status = 25;
inline constexpr std::int64_t popUpMenu = 101;
inline constexpr std::int64_t help = 200;
inline constexpr std::int64_t dragging = 500;
}  // namespace windowLayer

// One entry of the window list: the values of "kCGWindowLayer", "kCGWindowOwnerPID",
// "kCGWindowOwnerName", "kCGWindowAlpha", "kCGWindowBounds" and "kCGWindowNumber". Any of them
// may be missing.
struct WindowInfo {
  std::optional<std::int64_t> layer;
  std::optional<ProcessId> ownerPID;
  std::optional<std::string> ownerName;
  std::optional<double> alpha;
  // Global coordinates: origin at the top-left of the primary screen, y down.
  std::optional<Rect> bounds;
  // The window's identity for as long as it exists.
  std::optional<std::uint64_t> number = std::nullopt;
  bool operator==(const WindowInfo&) const = default;
};

// Every window of every process as the window server lists them (`CGWindowListCopyWindowInfo`
// with on-screen-only and exclude-desktop-elements, relative to no window). Needs no permission.
class WindowList {
 public:
  virtual ~WindowList() = default;
  // The windows on screen without the desktop's own elements, front to back.
  virtual std::vector<WindowInfo> onScreenWindows() = 0;
};

}  // namespace tavorin
