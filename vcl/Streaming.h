#pragma once

// What a form description says about one property, and how components read it.

#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Object.h"
#include "vcl/Set.h"
#include "vcl/String.h"

namespace vcl {

// A description that cannot be read; the message names what is wrong and the line.
class EReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TValue {
  enum class Kind { Integer, Text, Identifier, Set, StringList };

  Kind kind = Kind::Integer;
  long long integer = 0;
  String text;                   // Kind::Text
  std::string identifier;        // Kind::Identifier
  std::vector<std::string> set;  // Kind::Set
  std::vector<String> strings;   // Kind::StringList

  // Each throws EReadError when the value is of another kind or out of range.
  int AsInteger() const;
  bool AsBoolean() const;
  const String& AsString() const;
  const std::string& AsIdentifier() const;
  TColor AsColor() const;

  // Looks an identifier up in a table of (name, enumerator) pairs.
  template <class Enum, std::size_t N>
  Enum AsEnum(const std::pair<const char*, Enum> (&names)[N]) const {
    for (const auto& [name, value] : names) {
      if (AsIdentifier() == name) return value;
    }
    throw EReadError("'" + identifier + "' is not a valid value here");
  }

  // A set whose members are looked up in a table of (name, enumerator) pairs.
  template <class Enum, std::size_t N>
  TSet<Enum> AsSet(const std::pair<const char*, Enum> (&names)[N]) const {
    if (kind != Kind::Set) throw EReadError("a set was expected");
    TSet<Enum> members;
    for (const std::string& member : set) {
      TValue one;
      one.kind = Kind::Identifier;
      one.identifier = member;
      members.Include(one.AsEnum(names));
    }
    return members;
  }
};

// What a component may ask of the reader while it reads its properties.
class TReader {
 public:
  virtual ~TReader() = default;
  // The form's published handler of that name; throws EReadError when there is none.
  virtual TNotifyEvent Handler(const std::string& name) const = 0;
};

}  // namespace vcl
