#pragma once
// The number a reference file's text holds; a text that is none fails the test that reads it.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/RealText.h"

namespace velix::blocks::test {

inline long double Real(const std::string& text) {
  long double v = 0;
  if (!rtl::ParseReal(text, v)) ADD_FAILURE() << "not a number: " << text;
  return v;
}

}  // namespace velix::blocks::test
