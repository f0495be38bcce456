#pragma once

#include <string>
#include <vector>

#include "platform/user_notifications.hpp"

namespace tavorin::sim {

// Keeps every posted notification for a test to read.
class SimUserNotifications final : public UserNotifications {
 public:
  struct Posted {
    std::string title;
    std::string body;
  };

  void post(const std::string& title, const std::string& body) override {
    posted_.push_back({title, body});
  }
  const std::vector<Posted>& posted() const { return posted_; }

 private:
  std::vector<Posted> posted_;
};

}  // namespace tavorin::sim
