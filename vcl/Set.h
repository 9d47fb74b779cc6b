#pragma once

#include <cstdint>
#include <initializer_list>

namespace vcl {

// A set of enumerators, as the form descriptions write them: [akTop, akRight].
template <class Enum>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<Enum> members) {
    for (Enum member : members) Include(member);
  }
  constexpr void Include(Enum member) { bits_ |= Bit(member); }
  constexpr bool Contains(Enum member) const { return (bits_ & Bit(member)) != 0; }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr std::uint32_t Bit(Enum member) {
    return std::uint32_t{1} << static_cast<unsigned>(member);
  }
  std::uint32_t bits_ = 0;
};

}  // namespace vcl
