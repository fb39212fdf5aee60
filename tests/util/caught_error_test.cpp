/*
 * Raises one exception of each kind and checks the number and text it is turned into, whether it
 * carries its own number, comes from the standard library or is no exception class at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "util/error.h"

namespace quillmate {
namespace {

// The description is taken inside the handler because an exception is current only while it is
// being handled. Without a throw, the test is marked failed and an empty result returned.
CaughtError Caught(const std::function<void()>& raise) {
  try {
    raise();
  } catch (...) {
    return DescribeCurrentException();
  }
  ADD_FAILURE() << "nothing was raised";
  return {};
}

TEST(CaughtError, EveryFailureBecomesANumberAndItsText) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    int number;
    std::string text;
  };
  const Case cases[] = {
      {"numbered", [] { Raise(err::kOverflow); }, 6, "Overflow (6)"},
      {"own words", [] { Raise(75, "Cannot write x"); }, 75, "Cannot write x (75)"},
      {"out of memory", [] { throw std::bad_alloc(); }, 7, "Out of memory (7)"},
      {"library", [] { throw std::out_of_range("vector"); }, 51, "Internal error: vector (51)"},
      {"anything", [] { throw 3; }, 51, "Internal error (51)"},
  };
  for (const Case& c : cases) {
    const CaughtError error = Caught(c.raise);
    EXPECT_EQ(error.number, c.number) << c.what;
    EXPECT_EQ(error.NumberedText(), c.text) << c.what;
  }
}

}  // namespace
}  // namespace quillmate
