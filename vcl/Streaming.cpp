/*
 * Turns a value from a form description into the type a property wants, or throws EReadError.
 * Numbers, strings and identifiers have their kind checked before the matching field is used.
 * Booleans and colours are identifiers looked up in the tables here, and a name missing from its
 * table is an error, not a default.
 */
#include "vcl/Streaming.h"

#include <limits>
#include <utility>

namespace vcl {
namespace {

const char* KindName(TValue::Kind kind) {
  switch (kind) {
    case TValue::Kind::Integer:
      return "an integer";
    case TValue::Kind::Text:
      return "a string";
    case TValue::Kind::Identifier:
      return "an identifier";
    case TValue::Kind::Set:
      return "a set";
    case TValue::Kind::StringList:
      return "a list of strings";
  }
  return "a value";
}

void ExpectKind(const TValue& value, TValue::Kind kind) {
  if (value.kind != kind) {
    throw EReadError(std::string(KindName(kind)) + " was expected, not " + KindName(value.kind));
  }
}

const std::pair<const char*, TColor> kColorNames[] = {
    {"clRed", clRed}, {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}};
// Matched with case, so "true" is refused.
const std::pair<const char*, bool> kBooleanNames[] = {{"True", true}, {"False", false}};

}  // namespace

int TValue::AsInteger() const {
  ExpectKind(*this, Kind::Integer);
  // Checked before the cast: with a 32-bit int, 2147483648 throws instead of turning into another
  // number.
  if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max()) {
    throw EReadError(std::to_string(integer) + " is out of range");
  }
  return static_cast<int>(integer);
}

bool TValue::AsBoolean() const { return AsEnum(kBooleanNames); }

const String& TValue::AsString() const {
  ExpectKind(*this, Kind::Text);
  return text;
}

const std::string& TValue::AsIdentifier() const {
  ExpectKind(*this, Kind::Identifier);
  return identifier;
}

TColor TValue::AsColor() const { return AsEnum(kColorNames); }

}  // namespace vcl
