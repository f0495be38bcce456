#include "smartdock/core/dock_visibility_decider.hpp"

namespace tavorin {

namespace {
// Samples taken a delay apart on a clock that has run for a while measure a hair less than the
// delay (1000.15 + 0.15 − 1000.15 < 0.15 in floating point). Without this allowance such a change
// would slip by a whole sampling interval.
constexpr Seconds clockResolution = 1e-6;
}  // namespace

std::optional<bool> DockVisibilityDecider::update(bool contact, Seconds now) {
  if (contact == isHidden_) {
    pendingSince_.reset();
    return std::nullopt;
  }
  if (!pendingSince_) pendingSince_ = now;
  const Seconds delay = contact ? hideDelay : showDelay;
  if (delay <= now - *pendingSince_ + clockResolution) {
    isHidden_ = contact;
    pendingSince_.reset();
    return contact;
  }
  return std::nullopt;
}

void DockVisibilityDecider::reset(bool isHidden) {
  isHidden_ = isHidden;
  pendingSince_.reset();
}

}  // namespace tavorin
