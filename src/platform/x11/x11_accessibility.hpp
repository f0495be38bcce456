#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/running_applications.hpp"
#include "platform/x11/window_frame.hpp"
#include "platform/x11/window_icons.hpp"
#include "platform/x11/x11_connection.hpp"

namespace tavorin::x11 {

// Other clients' top-level windows as accessibility elements, read and changed through the
// window manager's EWMH interface. A window element's identity is its X window id; an
// application is the set of windows that carry its process id (_NET_WM_PID). Frames are the
// outer frames (decorations included), in global coordinates whose origin is the top-left of
// the primary screen. Writes wait until the window manager has applied them (or the element's
// time-out passed), so that a read right after a write sees the new value. Trust is always
// granted: X11 has no such permission.
class X11Accessibility final : public Accessibility, public RunningApplications {
 public:
  // `origin` gives the primary screen's top-left in root window coordinates.
  X11Accessibility(Connection& connection, std::function<Point()> origin);
  ~X11Accessibility() override;

  AXElement systemWide() override;
  AXElement application(ProcessId pid) override;
  std::optional<AXElement> elementAtPosition(const AXElement& root, Point point) override;
  std::optional<ProcessId> pid(const AXElement& element) override;
  std::optional<AXValue> attribute(const AXElement& element, std::string_view name) override;
  AXError setAttribute(const AXElement& element, std::string_view name,
                       const AXValue& value) override;
  bool isAttributeSettable(const AXElement& element, std::string_view name) override;
  std::vector<AXError> setFrames(const std::vector<AXFrameChange>& changes) override;
  AXError performAction(const AXElement& element, std::string_view action) override;
  bool isProcessTrusted() override { return true; }
  bool isProcessTrustedWithPrompt() override { return true; }
  Subscription observeTrustChanges(std::function<void()>) override { return {}; }
  bool openTrustSettings() override { return false; }

  std::vector<RunningApplication> runningApplications() override;
  std::optional<RunningApplication> frontmostApplication() override;
  ProcessId currentProcessId() const override;
  // The window's pixels (_NET_WM_ICON) and its desktop entry's icon name.
  std::optional<ApplicationIcon> applicationIcon(const AXElement& window) override;

  // How a move reaches the window manager: the EWMH request, or a configure request on the
  // client window (ICCCM) for a window manager that ignores the former.
  // Which one works is learnt from the first move under each window manager.
  enum class MoveRoute { moveResizeMessage, configureRequest };
  // The name the window manager's supporting window announces; empty without one.
  std::string windowManagerName(Deadline deadline);
  std::optional<MoveRoute> rememberedMoveRoute(const std::string& windowManager) const;

  // A time-out for elements that have none of their own.
  static constexpr Seconds defaultTimeout = 2.0;

 private:
  enum class Kind { systemWide, application, window };
  using Frame = WindowFrame;
  struct ClientFacts {
    xcb_window_t window = 0;
    std::optional<ProcessId> pid;
    std::string className;
    bool regular = true;
  };

  static Kind kindOf(const AXElement& element);
  static Deadline deadlineFor(const AXElement& element);
  static AXError errorFrom(int xError);

  std::optional<Frame> frameOf(xcb_window_t window, Deadline deadline, AXError& error);
  std::optional<std::vector<xcb_atom_t>> statesOf(xcb_window_t window, Deadline deadline,
                                                  AXError& error);
  std::optional<std::string> titleOf(xcb_window_t window, Deadline deadline, AXError& error);
  std::optional<std::string> subroleOf(xcb_window_t window, Deadline deadline, AXError& error);
  std::optional<ProcessId> pidOf(xcb_window_t window, Deadline deadline);
  bool exists(xcb_window_t window, Deadline deadline, AXError& error);
  std::optional<std::vector<xcb_window_t>> rootWindows(Atom property, Deadline deadline);
  std::optional<xcb_window_t> activeWindow(Deadline deadline);
  // The windows of one process, front to back.
  std::vector<xcb_window_t> windowsOf(ProcessId pid, Deadline deadline);
  std::vector<ClientFacts> clients(Deadline deadline);

  std::optional<AXValue> windowAttribute(xcb_window_t window, std::string_view name,
                                         Deadline deadline);
  std::optional<AXValue> applicationAttribute(ProcessId pid, std::string_view name,
                                              Deadline deadline);

  void sendToRoot(xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data);
  void watch(xcb_window_t window);
  AXError unmaximize(xcb_window_t window, const std::vector<xcb_atom_t>& states, Deadline deadline);
  struct PendingMove;
  PendingMove target(xcb_window_t window, std::optional<Point> outerOrigin,
                     std::optional<Size> outerSize, Deadline deadline);
  // The window's state and frame, asked for together with those of the other moves.
  struct MoveStart {
    xcb_get_property_cookie_t states;
    FrameRequest frame;
  };
  void beginMove(PendingMove& move, const std::string& windowManager, const MoveStart& start);
  void sendMove(PendingMove& move);
  // Until when the move waits for the window manager; none once it has a result.
  // `request` reads the window's frame; it was sent with those of the other moves.
  std::optional<Deadline> checkMove(PendingMove& move, const std::string& windowManager,
                                    const FrameRequest& request);
  std::vector<AXError> moveResizeAll(std::vector<PendingMove>& moves);
  AXError moveResize(xcb_window_t window, std::optional<Point> outerOrigin,
                     std::optional<Size> outerSize, Deadline deadline);
  AXError changeState(xcb_window_t window, Atom state, bool on, Deadline deadline);
  AXError minimize(xcb_window_t window, Deadline deadline);
  AXError activate(xcb_window_t window, Deadline deadline);
  bool isTopOfItsLayer(xcb_window_t window, Deadline deadline);

  Connection& connection_;
  std::function<Point()> origin_;
  std::set<xcb_window_t> watched_;
  // What moved windows under each window manager seen so far.
  std::map<std::string, MoveRoute> moveRoutes_;
  DesktopEntryIcons entryIcons_;
  Subscription events_;
};

}  // namespace tavorin::x11
