#include "platform/x11/x11_desktop_checks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "x11_test_support.hpp"

namespace tavorin::x11 {
namespace {

TEST(X11DesktopChecksTest, SeesTheWindowManagerAndACompositorThatOwnsItsSelection) {
  if (auto reason = testing::missingDisplayReason(); !reason.empty()) GTEST_SKIP() << reason;
  auto connection = Connection::open();
  ASSERT_TRUE(connection);
  // The test desktop runs openbox, an EWMH window manager.
  EXPECT_EQ(hasEwmhWindowManager(*connection), true);

  // A compositing manager announces itself by owning _NET_WM_CM_S<screen>; this test plays one.
  auto other = Connection::open();
  ASSERT_TRUE(other);
  const xcb_atom_t selection = other->internAtom("_NET_WM_CM_S0", deadlineIn(2));
  ASSERT_NE(selection, XCB_ATOM_NONE);
  auto ownerOf = [&] {
    auto cookie = xcb_get_selection_owner(other->xcb(), selection);
    auto reply = other->reply<xcb_get_selection_owner_reply_t>(cookie.sequence, deadlineIn(2));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
  };
  if (ownerOf() != XCB_WINDOW_NONE) {
    EXPECT_EQ(hasCompositingManager(*connection), true);
    GTEST_SKIP() << "a compositing manager already runs on this display";
  }
  EXPECT_EQ(hasCompositingManager(*connection), false);

  const xcb_window_t window = xcb_generate_id(other->xcb());
  xcb_create_window(other->xcb(), XCB_COPY_FROM_PARENT, window, other->root(), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(other->xcb(), window, selection, XCB_CURRENT_TIME);
  ASSERT_TRUE(other->sync(deadlineIn(2)));
  EXPECT_EQ(hasCompositingManager(*connection), true);

  // The compositor goes away: its selection is freed with its window.
  xcb_destroy_window(other->xcb(), window);
  ASSERT_TRUE(other->sync(deadlineIn(2)));
  EXPECT_EQ(hasCompositingManager(*connection), false);
}

}  // namespace
}  // namespace tavorin::x11
