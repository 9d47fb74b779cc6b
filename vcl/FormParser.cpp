/*
 * Reads a form description by recursive descent. Object calls itself for nested objects and
 * Property for the rest, and Property hands over to Value, which picks the kind from the first
 * character. The methods share one position and one line counter, and white space is skipped
 * before a token, not after it. The first error throws EReadError with the current line, so no
 * partial tree is returned.
 */
#include "vcl/FormParser.h"

#include <cctype>
#include <charconv>

#include "vcl/Text.h"

namespace vcl {
namespace {

// The casts matter: the ctype functions are undefined for negative values, which UTF-8 bytes can
// be where char is signed.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  TObjectDescription Document() {
    TObjectDescription root = Object();
    SkipSpace();
    if (!AtEnd()) Fail("text after the final 'end'");
    return root;
  }

 private:
  TObjectDescription Object() {
    ExpectKeyword("object");
    TObjectDescription object;
    // Taken before the name is read, as that may skip to a later line.
    object.line = line_;
    object.name = Identifier("a component name");
    Expect(':');
    object.className = Identifier("a class name");
    while (true) {
      SkipSpace();
      // Empty when the next character is punctuation; Property then reports that a name was
      // expected.
      const std::string word = PeekWord();
      if (word == "end") {
        ExpectKeyword("end");
        return object;
      }
      if (word == "object") {
        object.children.push_back(Object());
      } else {
        object.properties.push_back(Property());
      }
    }
  }

  TPropertyDescription Property() {
    TPropertyDescription property;
    property.line = line_;
    property.name = DottedName();
    Expect('=');
    property.value = Value();
    return property;
  }

  TValue Value() {
    SkipSpace();
    TValue value;
    const char c = Peek();
    if (c == '\'' || c == '#') {
      value.kind = TValue::Kind::Text;
      value.text = StringLiteral();
    } else if (c == '-' || IsDigit(c)) {
      value.kind = TValue::Kind::Integer;
      value.integer = Integer();
    } else if (c == '[') {
      value.kind = TValue::Kind::Set;
      value.set = Set();
    } else if (c == '(') {
      value.kind = TValue::Kind::StringList;
      value.strings = StringList();
    } else if (IsIdentifierStart(c)) {
      value.kind = TValue::Kind::Identifier;
      value.identifier = Identifier("a value");
    } else {
      Fail("a value was expected");
    }
    return value;
  }

  std::vector<std::string> Set() {
    Expect('[');
    std::vector<std::string> members;
    // [] is allowed, but after a comma another member must follow, so [akTop,] is an error.
    if (TryConsume(']')) return members;
    do {
      members.push_back(Identifier("a set member"));
    } while (TryConsume(','));
    Expect(']');
    return members;
  }

  std::vector<String> StringList() {
    Expect('(');
    std::vector<String> strings;
    // No commas here: white space alone ends one string and lets the next start.
    while (!TryConsume(')')) {
      SkipSpace();
      if (Peek() != '\'' && Peek() != '#') Fail("a string or ')' was expected");
      strings.push_back(StringLiteral());
    }
    return strings;
  }

  // Quoted parts and #codes, joined with nothing between them.
  String StringLiteral() {
    String result;
    // Parts must touch: 'a'#13'b' is one string, while a space before #13 ends it.
    while (Peek() == '\'' || Peek() == '#') {
      if (Peek() == '#') {
        ++pos_;
        // Integer would skip spaces and take a minus sign, so the digit is checked first.
        if (!IsDigit(Peek())) Fail("a character code must follow '#'");
        const long long code = Integer();
        // Runs up to the last Unicode code point, without the surrogates D800 to DFFF, which are
        // no characters alone: #55296 is D800 and fails.
        if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
          Fail("#" + std::to_string(code) + " is not a character");
        }
        AppendCodePoint(result, static_cast<char32_t>(code));
      } else {
        QuotedPart(result);
      }
    }
    return result;
  }

  void QuotedPart(String& out) {
    ++pos_;
    while (true) {
      // Stopping at the line break keeps the error on the string's own line, as line_ moves on in
      // SkipSpace.
      if (AtEnd() || Peek() == '\n') Fail("the string does not end on its line");
      if (Peek() == '\'') {
        ++pos_;
        // After a quote, a second one stands for a quote in the text: in 'It''s' the first is
        // skipped and the second appended below.
        if (Peek() != '\'') return;
      }
      AppendCodePoint(out, Utf8CodePoint());
    }
  }

  char32_t Utf8CodePoint() {
    const auto decoded = DecodeUtf8At(text_, pos_);
    if (!decoded) Fail("the text is not UTF-8");
    pos_ += decoded->second;
    return decoded->first;
  }

  long long Integer() {
    SkipSpace();
    long long value = 0;
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + text_.size();
    // A number too large for long long comes back as an error here, not as a wrapped value.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first) Fail("an integer was expected");
    pos_ += static_cast<std::size_t>(end - first);
    // Stops 12px from being read as 12 with px left over.
    if (IsIdentifierPart(Peek())) Fail("an integer was expected");
    return value;
  }

  std::string DottedName() {
    std::string name = Identifier("a property name");
    while (Peek() == '.') {
      ++pos_;
      name += '.' + Identifier("a property name after '.'");
    }
    return name;
  }

  std::string Identifier(const std::string& what) {
    SkipSpace();
    if (!IsIdentifierStart(Peek())) Fail(what + " was expected");
    const std::size_t start = pos_;
    while (IsIdentifierPart(Peek())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string PeekWord() {
    if (AtEnd()) Fail("'end' was expected before the end of the text");
    std::size_t end = pos_;
    while (end < text_.size() && IsIdentifierPart(text_[end])) ++end;
    return std::string(text_.substr(pos_, end - pos_));
  }

  void ExpectKeyword(const std::string& keyword) {
    SkipSpace();
    if (PeekWord() != keyword) Fail("'" + keyword + "' was expected");
    pos_ += keyword.size();
  }

  void Expect(char c) {
    if (!TryConsume(c)) Fail(std::string("'") + c + "' was expected");
  }

  bool TryConsume(char c) {
    SkipSpace();
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) {
      if (Peek() == '\n') ++line_;
      ++pos_;
    }
  }

  // The zero at the end matches none of the characters tested for, so the loops stop there.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool AtEnd() const { return pos_ >= text_.size(); }

  [[noreturn]] void Fail(const std::string& message) const {
    throw EReadError("line " + std::to_string(line_) + ": " + message);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

TObjectDescription ParseFormDescription(std::string_view text) { return Parser(text).Document(); }

}  // namespace vcl
