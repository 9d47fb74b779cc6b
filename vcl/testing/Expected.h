#pragma once

// What tests expect of the editor, written once for the layer's tests, the window's tests and
// the fuzzers.

#include <functional>
#include <string>

#include "vcl/String.h"

namespace vcl::testing {

bool IsAsciiLetter(char16_t c);
// One character per text position, as ColourMap gives it, when exactly the characters that
// red accepts are red: 'r' red, '.' automatic colour, '|' each half of a line break.
std::string ColourMapWithRed(const String& text, const std::function<bool(char16_t)>& red);

}  // namespace vcl::testing

// Expects statement to throw an exception of type exception whose what() is message.
#define EXPECT_THROW_MSG(statement, exception, message)                \
  EXPECT_THROW(                                                        \
      {                                                                \
        try {                                                          \
          statement;                                                   \
        } catch (const exception& thrown) {                            \
          EXPECT_EQ(std::string(thrown.what()), std::string(message)); \
          throw;                                                       \
        }                                                              \
      },                                                               \
      exception)
