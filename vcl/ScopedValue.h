#pragma once

#include <utility>

namespace vcl {

// A variable holds a value while this lives, and on every way out the value it held before, so
// that a guard inside another of the same variable leaves it as the outer one wants it.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value)
      : variable_(variable), before_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(before_); }

 private:
  T& variable_;
  T before_;
};

}  // namespace vcl
