#pragma once

// What both benchmarks measure with, and the text they measure on.

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

// How long an action takes.
double Milliseconds(const std::function<void()>& action);
// The median of several runs, each after its own preparation, which is not timed.
double Median(int runs, const std::function<void()>& prepare, const std::function<void()>& action);
// Russian prose of about 80 characters a line, about 5% of its letters Latin.
std::u16string GeneratedProse(std::size_t length);

}  // namespace bench
