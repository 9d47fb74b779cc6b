#pragma once

// The basic types every part of the component layer shares.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace vcl {

// Text as the editor holds it: UTF-16 code units, line breaks as CR LF.
using String = std::u16string;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Calls a handler when one is bound. An exception it throws goes to the application's handler
// and never further, so no exception ever crosses the toolkit's event loop.
void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept;

// The system's sound for "there is nothing here".
void Beep();
// Long work of the window's own calls this now and then: while a command runs, the window
// answers meanwhile, where its toolkit lets it.
void KeepAnswering();

// A flag raised while it lives.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;
  ~ScopedFlag() { flag_ = false; }

 private:
  bool& flag_;
};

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
