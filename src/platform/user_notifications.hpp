#pragma once

#include <string>

namespace tavorin {

// A message for the user outside any window: a notification bubble of the desktop (the user
// notification centre), for things the user must learn once even when no window is open.
class UserNotifications {
 public:
  virtual ~UserNotifications() = default;
  virtual void post(const std::string& title, const std::string& body) = 0;
};

}  // namespace tavorin
