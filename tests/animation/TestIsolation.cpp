// A value refused by a property check stays pending in the element unit until the designer takes
// it (so that the designer selects its cell), and while one is pending no element takes a press.
// Many tests here refuse values on purpose; every test starts with none pending, so that no
// test's result depends on the tests that ran before it.
#include "animation/PropertyChecks.h"

#include <gtest/gtest.h>

namespace velix::anx {
namespace {

class TPendingRefusalReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { PropertyErrors() = {}; }
};

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TPendingRefusalReset);
  return true;
}();

}  // namespace
}  // namespace velix::anx
