#include "cutpaste/kit/cut_paste_controller.hpp"

#include <gtest/gtest.h>

namespace tavorin {
namespace {
TEST(Placeholder, Builds) {}
}  // namespace
}  // namespace tavorin
