#include "platform/x11/x11_stacking_order.hpp"

#include <algorithm>
#include <map>

namespace tavorin::x11 {

namespace {

// Window managers nest a client a level or three below the root; more is not a frame.
constexpr int deepestFrame = 8;

}  // namespace

std::optional<std::vector<xcb_window_t>> stackingOrder(Connection& connection, Deadline deadline) {
  auto listCookie = requestProperty(connection, connection.root(),
                                    connection.atom(Atom::_NET_CLIENT_LIST_STACKING), 4096);
  auto rootCookie = xcb_query_tree(connection.xcb(), connection.root());
  auto list = connection.reply<xcb_get_property_reply_t>(listCookie.sequence, deadline);
  auto rootTree = connection.reply<xcb_query_tree_reply_t>(rootCookie.sequence, deadline);
  if (!list) return std::nullopt;
  std::vector<xcb_window_t> clients =
      propertyValues32(list.get()).value_or(std::vector<xcb_window_t>{});
  if (!rootTree || clients.size() < 2) return clients;

  // Bottom first, as the server lists the root window's children.
  std::map<xcb_window_t, std::size_t> position;
  const xcb_window_t* children = xcb_query_tree_children(rootTree.get());
  const int count = xcb_query_tree_children_length(rootTree.get());
  for (int i = 0; i < count; ++i)
    position.emplace(children[i], static_cast<std::size_t>(i));

  // Walk every client up to the root, one level per round for all of them at once.
  struct Walk {
    xcb_window_t client;
    xcb_window_t current;
    std::optional<std::size_t> place;
    bool gone = false;
  };
  std::vector<Walk> walks;
  walks.reserve(clients.size());
  for (xcb_window_t client : clients)
    walks.push_back({client, client, std::nullopt, false});
  for (int depth = 0; depth < deepestFrame; ++depth) {
    std::vector<std::pair<Walk*, xcb_query_tree_cookie_t>> pending;
    for (Walk& walk : walks) {
      if (walk.gone || walk.place) continue;
      if (auto it = position.find(walk.current); it != position.end()) {
        walk.place = it->second;
        continue;
      }
      pending.emplace_back(&walk, xcb_query_tree(connection.xcb(), walk.current));
    }
    if (pending.empty()) break;
    for (auto& [walk, cookie] : pending) {
      auto tree = connection.reply<xcb_query_tree_reply_t>(cookie.sequence, deadline);
      if (!tree || tree->parent == XCB_WINDOW_NONE) {
        walk->gone = true;
      } else {
        walk->current = tree->parent;
      }
    }
  }

  // A client whose frame was not found keeps its place in the list relative to its neighbours
  // below it: it sorts with the one under it.
  std::vector<std::pair<std::size_t, xcb_window_t>> ordered;
  std::size_t below = 0;
  for (const Walk& walk : walks) {
    if (walk.gone) continue;
    if (walk.place) below = *walk.place;
    ordered.emplace_back(walk.place.value_or(below), walk.client);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<xcb_window_t> result;
  result.reserve(ordered.size());
  for (const auto& entry : ordered)
    result.push_back(entry.second);
  return result;
}

std::vector<std::optional<xcb_window_t>> topLevelsOf(Connection& connection,
                                                     const std::vector<xcb_window_t>& windows,
                                                     Deadline deadline) {
  std::vector<std::optional<xcb_window_t>> result(windows.size());
  std::vector<xcb_window_t> current = windows;
  std::vector<bool> done(windows.size(), false);
  for (int depth = 0; depth < deepestFrame; ++depth) {
    std::vector<std::pair<std::size_t, xcb_query_tree_cookie_t>> pending;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (!done[i]) pending.emplace_back(i, xcb_query_tree(connection.xcb(), current[i]));
    }
    if (pending.empty()) break;
    for (const auto& [i, cookie] : pending) {
      auto tree = connection.reply<xcb_query_tree_reply_t>(cookie.sequence, deadline);
      if (!tree || tree->parent == XCB_WINDOW_NONE) {
        done[i] = true;
      } else if (tree->parent == connection.root()) {
        result[i] = current[i];
        done[i] = true;
      } else {
        current[i] = tree->parent;
      }
    }
  }
  return result;
}

}  // namespace tavorin::x11
