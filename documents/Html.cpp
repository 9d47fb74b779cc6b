#include "documents/Formats.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/Edits.h"
#include "documents/HtmlEncoding.h"
#include "documents/SourceText.h"
#include "documents/Unicode.h"

namespace documents {

namespace {

using html::PageEncoding;

// How a character was written in the page, so that a change is written the same way.
enum class Form { None, Literal, Named, Decimal, Hex };

struct Unit {
  std::size_t begin = 0;
  std::size_t end = 0;
  Form form = Form::None;
  bool upperX = false;       // &#X…;
  bool upperDigits = false;  // &#xE0;
  bool inName = false;       // a literal that a Latin letter would make part of a tag or reference
  bool raw = false;          // in <xmp> or <plaintext>, where a reference is no reference
};

struct Piece {
  std::u16string text;
  std::vector<Unit> units;
};

// A character as gumbo decoded it, and the bytes of the UTF-8 page it was read from; form None
// where the two could not be matched.
struct SourceChar {
  char32_t c = 0;
  Unit unit;
};

char32_t NextChar(std::string_view utf8, std::size_t& i) {
  const std::optional<char32_t> c = NextUtf8(utf8, i);
  if (c) return *c;
  ++i;
  return 0xFFFD;
}

bool IsAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What gumbo decodes a stretch of source to, in text or in an attribute's value: its own
// table of references, asked once for each distinct stretch of a page.
class ReferenceDecoder {
 public:
  std::u32string Decoded(std::string_view fragment, bool inAttribute) {
    std::string key(inAttribute ? "a" : "t");
    key += fragment;
    const auto known = decoded_.find(key);
    if (known != decoded_.end()) return known->second;
    std::u32string decoded;
    const std::string page =
        inAttribute ? "<img alt=\"" + std::string(fragment) + "\">" : "<p>" + std::string(fragment);
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    const std::string_view utf8 = DecodedIn(*output->root, inAttribute);
    for (std::size_t i = 0; i < utf8.size();) decoded += NextChar(utf8, i);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return decoded_.emplace(std::move(key), std::move(decoded)).first->second;
  }

 private:
  // The text of the first text node, or the first alt, under node.
  static std::string_view DecodedIn(const GumboNode& node, bool inAttribute) {
    std::vector<const GumboNode*> nodes{&node};
    while (!nodes.empty()) {
      const GumboNode* next = nodes.back();
      nodes.pop_back();
      if (next->type == GUMBO_NODE_TEXT && !inAttribute) return next->v.text.text;
      if (next->type != GUMBO_NODE_ELEMENT) continue;
      const GumboAttribute* alt = gumbo_get_attribute(&next->v.element.attributes, "alt");
      if (alt != nullptr && inAttribute) return alt->value;
      const GumboVector& children = next->v.element.children;
      for (unsigned i = children.length; i > 0; --i) {
        nodes.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
      }
    }
    return {};
  }

  std::map<std::string, std::u32string, std::less<>> decoded_;
};

// Matches the source of a text node or attribute value with gumbo's decoding of it: a
// character reference, a CR LF or a NUL in the source is one character or none in the decoding.
class Aligner {
 public:
  Aligner(std::string_view source, std::size_t offset, std::string_view decoded, bool inAttribute,
          ReferenceDecoder& references)
      : source_(source),
        offset_(offset),
        decoded_(decoded),
        inAttribute_(inAttribute),
        references_(references) {}

  std::vector<SourceChar> Run() {
    while (j_ < decoded_.size()) {
      if (i_ >= source_.size() || !Step()) Unmatched();
    }
    return std::move(chars_);
  }

 private:
  bool Step() {
    const char s = source_[i_];
    if (s == '&') return TakeReference();
    if (s == '\r') {
      const std::size_t begin = i_++;
      if (i_ < source_.size() && source_[i_] == '\n') ++i_;
      return TakeDecoded(u'\n', begin, Form::Literal);
    }
    const std::size_t begin = i_;
    std::size_t next = i_;
    const char32_t c = NextChar(source_, next);
    std::size_t after = j_;
    if (after < decoded_.size() && NextChar(decoded_, after) == c) {
      i_ = next;
      return TakeDecoded(c, begin, Form::Literal);
    }
    // Gumbo drops some characters: a NUL, the newline just after <pre>.
    if (c == 0 || c == '\n') {
      i_ = next;
      return true;
    }
    return false;
  }

  bool TakeDecoded(char32_t expected, std::size_t begin, Form form) {
    std::size_t after = j_;
    if (NextChar(decoded_, after) != expected) return false;
    j_ = after;
    Add(expected, begin, form);
    return true;
  }

  void Add(char32_t c, std::size_t begin, Form form) {
    SourceChar added{c, Unit{offset_ + begin, offset_ + i_, form}};
    if (form == Form::Hex) {
      added.unit.upperX = source_[begin + 2] == 'X';
      const std::string_view digits = source_.substr(begin + 3, i_ - begin - 3);
      added.unit.upperDigits =
          std::any_of(digits.begin(), digits.end(), [](char d) { return d >= 'A' && d <= 'F'; });
    }
    chars_.push_back(added);
  }

  // The & at i_ and what may belong to a reference after it: a name's letters and digits, or
  // a # and every digit after it, however many (a number too large is one U+FFFD); a
  // semicolon; and in an attribute the = that keeps a name without one from being read.
  std::string_view Fragment() const {
    constexpr std::size_t kLongestName = 40;
    std::size_t end = i_ + 1;
    if (end < source_.size() && source_[end] == '#') {
      ++end;
      const bool hex = end < source_.size() && (source_[end] == 'x' || source_[end] == 'X');
      if (hex) ++end;
      const auto isDigit = [hex](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
      };
      while (end < source_.size() && isDigit(source_[end])) ++end;
    } else {
      while (end < source_.size() && end - i_ < kLongestName && IsAlphanumeric(source_[end])) {
        ++end;
      }
    }
    if (end < source_.size() && (source_[end] == ';' || (inAttribute_ && source_[end] == '='))) {
      ++end;
    }
    return source_.substr(i_, end - i_);
  }

  // The fragment decoded is the reference's characters and then the rest of the fragment as it
  // is written: what the two end with alike is no part of the reference.
  bool TakeReference() {
    const std::string_view fragment = Fragment();
    const std::u32string decoded = references_.Decoded(fragment, inAttribute_);
    std::size_t same = 0;
    while (same < decoded.size() && same < fragment.size() &&
           decoded[decoded.size() - 1 - same] ==
               static_cast<unsigned char>(fragment[fragment.size() - 1 - same])) {
      ++same;
    }
    const std::size_t written = fragment.size() - same;
    if (written == 0) return TakeDecoded(u'&', i_++, Form::Literal);
    const std::u32string characters = decoded.substr(0, decoded.size() - same);
    std::size_t after = j_;
    for (const char32_t c : characters) {
      if (after >= decoded_.size() || NextChar(decoded_, after) != c) return false;
    }
    const std::size_t begin = i_;
    i_ += written;
    j_ = after;
    const Form form = fragment.size() > 1 && fragment[1] != '#' ? Form::Named
                      : fragment.size() > 2 && (fragment[2] == 'x' || fragment[2] == 'X')
                          ? Form::Hex
                          : Form::Decimal;
    // Two characters of one reference cannot be changed apart.
    for (const char32_t c : characters) Add(c, begin, characters.size() == 1 ? form : Form::None);
    return true;
  }

  void Unmatched() {
    while (j_ < decoded_.size()) chars_.push_back({NextChar(decoded_, j_), Unit{}});
  }

  std::string_view source_;
  std::size_t offset_;
  std::string_view decoded_;
  bool inAttribute_;
  ReferenceDecoder& references_;
  std::size_t i_ = 0;
  std::size_t j_ = 0;
  std::vector<SourceChar> chars_;
};

constexpr std::string_view kInline[] = {
    "a",    "abbr",   "acronym", "b",   "bdi",  "bdo",  "big",  "blink", "cite",  "code",
    "data", "del",    "dfn",     "em",  "font", "i",    "ins",  "kbd",   "label", "mark",
    "nobr", "q",      "rb",      "rp",  "rt",   "rtc",  "ruby", "s",     "samp",  "small",
    "span", "strike", "strong",  "sub", "sup",  "time", "tt",   "u",     "var",   "wbr",
};
constexpr std::string_view kPreformatted[] = {"pre", "textarea", "listing", "plaintext", "xmp"};
constexpr std::string_view kRawText[] = {"plaintext", "xmp"};
constexpr std::string_view kNoText[] = {"script", "style", "iframe", "noembed", "noframes"};

template <class Table>
bool Contains(const Table& table, std::string_view name) {
  return std::find(std::begin(table), std::end(table), name) != std::end(table);
}

// Whether the text at `at` follows <, </, & or &# and a few ASCII letters: there a Latin letter
// for a Cyrillic one («<рaper», «&аmp;») would turn text into a tag or a reference.
bool FollowsMarkupStart(std::string_view page, std::size_t at) {
  constexpr std::size_t kLongestName = 32;
  std::size_t start = at;
  while (start > 0 && at - start < kLongestName && IsAlphanumeric(page[start - 1])) --start;
  if (start == 0) return false;
  const char before = page[start - 1];
  const char twoBefore = start >= 2 ? page[start - 2] : '\0';
  return before == '<' || before == '&' || (before == '/' && twoBefore == '<') ||
         (before == '#' && twoBefore == '&');
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The text as a browser lays it out: spaces collapsed, blocks on lines of their own.
class TextBuilder {
 public:
  TextBuilder(const char* buffer, const html::Utf8Page& page) : buffer_(buffer), page_(page) {}

  void Walk(const GumboNode* root) {
    struct Frame {
      const GumboNode* node;
      unsigned next;
    };
    std::vector<Frame> frames{{root, 0}};
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const GumboVector& children = ChildrenOf(*frame.node);
      if (frame.next == children.length) {
        Close(*frame.node);
        frames.pop_back();
        continue;
      }
      const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
      if (Open(*child)) frames.push_back({child, 0});
    }
    EndLine(false);
  }

  Piece Built() && { return std::move(piece_); }

 private:
  static const GumboVector& ChildrenOf(const GumboNode& node) {
    return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
  }

  static std::string_view NameOf(const GumboNode& element) {
    if (element.v.element.tag == GUMBO_TAG_UNKNOWN) return {};
    return gumbo_normalized_tagname(element.v.element.tag);
  }

  static bool IsBlock(const GumboNode& element) {
    if (element.v.element.tag_namespace != GUMBO_NAMESPACE_HTML) return false;
    const std::string_view name = NameOf(element);
    return !name.empty() && !Contains(kInline, name) && name != "img" && name != "br";
  }

  // Whether to go into the node's children.
  bool Open(const GumboNode& node) {
    switch (node.type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        AddText(node.v.text);
        return false;
      case GUMBO_NODE_ELEMENT:
        break;
      default:  // comments and templates
        return false;
    }
    const std::string_view name = NameOf(node);
    if (Contains(kNoText, name)) return false;
    if (IsBlock(node)) EndLine(false);
    if (name == "br") EndLine(true);
    if (name == "img") AddAlt(node);
    if (Contains(kPreformatted, name)) ++preformatted_;
    if (Contains(kRawText, name)) ++raw_;
    return true;
  }

  void Close(const GumboNode& node) {
    if (node.type != GUMBO_NODE_ELEMENT) return;
    if (IsBlock(node)) EndLine(false);
    if (Contains(kPreformatted, NameOf(node))) --preformatted_;
    if (Contains(kRawText, NameOf(node))) --raw_;
  }

  void AddText(const GumboText& text) {
    const std::size_t offset = static_cast<std::size_t>(text.original_text.data - buffer_);
    const std::string_view source(text.original_text.data, text.original_text.length);
    for (const SourceChar& c : Aligner(source, offset, text.text, false, references_).Run()) {
      Add(c);
    }
  }

  void AddAlt(const GumboNode& image) {
    const GumboAttribute* alt = gumbo_get_attribute(&image.v.element.attributes, "alt");
    if (alt == nullptr || *alt->value == '\0') return;
    std::string_view source(alt->original_value.data, alt->original_value.length);
    std::size_t offset = static_cast<std::size_t>(alt->original_value.data - buffer_);
    if (source.size() >= 2 && (source[0] == '"' || source[0] == '\'')) {
      source = source.substr(1, source.size() - 2);
      ++offset;
    }
    // The alt text is a line of its own, after the line the image is in, which it never splits.
    Piece line = std::exchange(piece_, Piece{});
    Piece pending = std::exchange(pending_, Piece{});
    const std::size_t lineStart = std::exchange(lineStart_, 0);
    const std::optional<Unit> space = std::exchange(space_, std::nullopt);
    const int preformatted = std::exchange(preformatted_, 0);
    for (const SourceChar& c : Aligner(source, offset, alt->value, true, references_).Run()) {
      Add(c);
    }
    EndLine(false);
    Piece altText = std::exchange(piece_, std::move(line));
    pending_ = std::move(pending);
    lineStart_ = lineStart;
    space_ = space;
    preformatted_ = preformatted;
    Piece& after = piece_.text.size() == lineStart_ ? piece_ : pending_;
    after.text += altText.text;
    after.units.insert(after.units.end(), altText.units.begin(), altText.units.end());
    if (&after == &piece_) lineStart_ = piece_.text.size();
  }

  void Add(const SourceChar& c) {
    if (preformatted_ > 0 && c.c == '\n') {
      EndLine(true);
      return;
    }
    if (preformatted_ == 0 && IsSpace(c.c)) {
      if (!space_) space_ = c.unit;
      return;
    }
    if (space_ && piece_.text.size() > lineStart_) AddUnit(u' ', *space_);
    space_.reset();
    std::u16string units;
    AppendUtf16(c.c, units);
    for (const char16_t unit : units) AddUnit(unit, c.unit);
  }

  void AddUnit(char16_t c, Unit unit) {
    if (unit.form == Form::Literal) unit.inName = FollowsMarkupStart(page_.Text(), unit.begin);
    unit.raw = raw_ > 0;
    if (unit.form != Form::None) {
      unit.begin = page_.OriginOf(unit.begin);
      unit.end = page_.OriginOf(unit.end);
    }
    piece_.text += c;
    piece_.units.push_back(unit);
  }

  void EndLine(bool evenEmpty) {
    space_.reset();
    if (piece_.text.size() == lineStart_ && !evenEmpty) return;
    piece_.text += u'\n';
    piece_.units.push_back(Unit{});
    piece_.text += pending_.text;
    piece_.units.insert(piece_.units.end(), pending_.units.begin(), pending_.units.end());
    pending_ = Piece{};
    lineStart_ = piece_.text.size();
  }

  const char* buffer_;
  const html::Utf8Page& page_;
  ReferenceDecoder references_;
  Piece piece_;
  Piece pending_;  // the alt text of images in the line, to follow it
  std::size_t lineStart_ = 0;
  std::optional<Unit> space_;  // the first of the spaces since the last character
  int preformatted_ = 0;
  int raw_ = 0;
};

struct NamedLetter {
  char16_t c;
  std::string_view name;
};

// The names HTML gives Russian letters: what a letter read from a named reference is written
// as; a letter without one (a Latin one) is written as a decimal reference.
constexpr std::string_view kUpperNames[] = {
    "Acy",  "Bcy",  "Vcy",  "Gcy",    "Dcy",    "IEcy", "ZHcy",   "Zcy", "Icy",  "Jcy",  "Kcy",
    "Lcy",  "Mcy",  "Ncy",  "Ocy",    "Pcy",    "Rcy",  "Scy",    "Tcy", "Ucy",  "Fcy",  "KHcy",
    "TScy", "CHcy", "SHcy", "SHCHcy", "HARDcy", "Ycy",  "SOFTcy", "Ecy", "YUcy", "YAcy",
};

std::optional<std::string> NameOf(char32_t c) {
  if (c == 0x401) return "IOcy";
  if (c == 0x451) return "iocy";
  if (c >= 0x410 && c < 0x430) return std::string(kUpperNames[c - 0x410]);
  if (c >= 0x430 && c < 0x450) {
    std::string name(kUpperNames[c - 0x430]);
    std::transform(name.begin(), name.end() - 2, name.begin(),
                   [](char l) { return static_cast<char>(l - 'A' + 'a'); });
    return name;
  }
  return std::nullopt;
}

std::string Reference(char32_t c, const Unit& unit) {
  if (unit.form == Form::Named) {
    if (const std::optional<std::string> name = NameOf(c)) return "&" + *name + ";";
  }
  if (unit.form != Form::Hex) return "&#" + std::to_string(c) + ";";
  std::string digits;
  const char* const kDigits = unit.upperDigits ? "0123456789ABCDEF" : "0123456789abcdef";
  for (char32_t rest = c; rest > 0 || digits.empty(); rest >>= 4) digits += kDigits[rest & 15];
  std::reverse(digits.begin(), digits.end());
  return std::string("&#") + (unit.upperX ? 'X' : 'x') + digits + ";";
}

class HtmlDocument : public Document {
 public:
  HtmlDocument(std::string bytes, PageEncoding encoding, Piece text)
      : bytes_(std::move(bytes)), encoding_(std::move(encoding)), text_(std::move(text)) {}

  Format Kind() const override { return Format::Html; }
  std::u16string_view Text() const override { return text_.text; }
  bool Writable() const override { return true; }

  std::string Changed(const std::vector<Change>& changes) const override {
    std::vector<Edit> edits;
    for (const Change& change : changes) {
      if (change.length == 0 || change.position + change.length > text_.units.size()) {
        throw DocumentError("a change falls outside the document's text");
      }
      for (std::size_t i = change.position; i < change.position + change.length; ++i) {
        const Unit& unit = text_.units[i];
        if (unit.form == Form::None) {
          throw DocumentError("a change falls on a character that the page's markup does not hold");
        }
        if (i > change.position && unit.begin == text_.units[i - 1].begin) continue;
        if (i == change.position && EndsAName(unit, text_.text[i], change.replacement)) {
          throw DocumentError(
              "a letter after \"&\" or \"<\" on the page: changing it would change the markup");
        }
        edits.push_back(
            {unit.begin, unit.end, i == change.position ? Written(change.replacement, unit) : ""});
      }
    }
    return Edited(bytes_, std::move(edits));
  }

 private:
  // Whether the change would end the run of letters after & or < early, so that what comes
  // before reads otherwise: «&notit;» in an attribute is no reference, «&notоt;» is one.
  static bool EndsAName(const Unit& unit, char16_t original, std::u16string_view replacement) {
    const auto isAsciiAlphanumeric = [](char16_t c) {
      return c < 0x80 && IsAlphanumeric(static_cast<char>(c));
    };
    return unit.inName && isAsciiAlphanumeric(original) &&
           (replacement.empty() || !isAsciiAlphanumeric(replacement[0]));
  }

  std::string Written(std::u16string_view replacement, const Unit& unit) const {
    std::string written;
    for (const char32_t c : CodePoints(replacement)) {
      // A literal the page's encoding lacks is written as a decimal reference, as the XML
      // documents' parts are.
      const bool asReference = (unit.inName && c < 0x80 && IsAlphanumeric(static_cast<char>(c))) ||
                               !html::CanHold(c, encoding_);
      if (asReference && unit.raw) {
        throw DocumentError(
            "in <xmp> or <plaintext> no letter is written as a reference, and the page's "
            "encoding cannot hold this one",
            encoding_.label);
      }
      if (unit.form == Form::Literal && !asReference) {
        written += html::Encoded(c, encoding_);
      } else {
        for (const char ascii : Reference(c, unit)) {
          written += html::Encoded(static_cast<unsigned char>(ascii), encoding_);
        }
      }
    }
    return written;
  }

  std::string bytes_;
  PageEncoding encoding_;
  Piece text_;
};

struct GumboParse {
  explicit GumboParse(std::string_view utf8) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    output = gumbo_parse_with_options(&options, utf8.data(), utf8.size());
    if (output == nullptr) throw DocumentError("the page could not be parsed");
  }
  ~GumboParse() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
  GumboParse(const GumboParse&) = delete;
  GumboParse& operator=(const GumboParse&) = delete;

  GumboOutput* output = nullptr;
};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The charset that the page's <meta> elements name; empty when none does.
std::string MetaCharset(const GumboNode& root) {
  std::vector<const GumboNode*> nodes{&root};
  while (!nodes.empty()) {
    const GumboNode* node = nodes.back();
    nodes.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) continue;
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_META) {
      const GumboVector* attributes = &node->v.element.attributes;
      if (const GumboAttribute* charset = gumbo_get_attribute(attributes, "charset")) {
        return charset->value;
      }
      const GumboAttribute* equiv = gumbo_get_attribute(attributes, "http-equiv");
      const GumboAttribute* content = gumbo_get_attribute(attributes, "content");
      if (equiv != nullptr && content != nullptr && Lowered(equiv->value) == "content-type") {
        const std::string named = html::CharsetOfContentType(content->value);
        if (!named.empty()) return named;
      }
    }
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = children.length; i > 0; --i) {
      nodes.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
  }
  return {};
}

Piece TextOf(const html::Utf8Page& page, const GumboParse& parse) {
  TextBuilder builder(page.Text().data(), page);
  builder.Walk(parse.output->document);
  return std::move(builder).Built();
}

}  // namespace

std::unique_ptr<Document> ReadHtml(std::string bytes) {
  std::optional<PageEncoding> encoding = html::AnnouncedEncoding(bytes);
  std::optional<GumboParse> asIs;
  if (!encoding) {
    // The page as if it were UTF-8 is enough to find its <meta>, which is ASCII; when it does
    // say UTF-8, or nothing, that parse is the page's.
    asIs.emplace(bytes);
    const std::string charset = MetaCharset(*asIs->output->document);
    encoding = html::EncodingNamed(charset.empty() ? "utf-8" : charset);
  }
  const html::Utf8Page page(bytes, *encoding);
  if (!asIs || encoding->encoding.kind != NamedEncoding::Kind::Utf8 || !page.AsItIs()) {
    asIs.emplace(page.Text());
  }
  Piece text = TextOf(page, *asIs);
  return std::make_unique<HtmlDocument>(std::move(bytes), std::move(*encoding), std::move(text));
}

}  // namespace documents
