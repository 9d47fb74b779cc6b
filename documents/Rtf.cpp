/*
 * Reads the text of an RTF file and writes changes back over just the bytes that held the changed
 * characters. Reader walks the tokens with a stack of groups, for the state that braces restore,
 * and a stack of stories, for text such as footnotes. Its result, a Piece, pairs each character
 * with the Unit that says where and how it was written. RtfDocument keeps that beside the original
 * bytes. Changed turns changes into edits through Written, and Applied splices them into the file,
 * so everything else stays byte for byte.
 */
#include "documents/Formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/CodePages.h"
#include "documents/Edits.h"
#include "documents/RtfTokenizer.h"

namespace documents {

namespace {

using rtf::Token;

// Counts the body too, so at most seven stories are open inside it.
constexpr std::size_t kDeepestStory = 8;

// A font of the Symbol charset draws its own glyphs: its bytes are no letters of any alphabet.
constexpr int kSymbolFont = -1;

// How a unit of the text was written in the file, so that a change is written the same way.
enum class Form { None, Literal, Hex, Unicode, Symbol };

// The bytes from begin up to, not including, end. The default unit, with Form::None, belongs to a
// line end that Reader adds: it stands for no bytes and cannot be changed.
struct Unit {
  std::size_t begin = 0;
  std::size_t end = 0;
  Form form = Form::None;
  int codePage = 1252;
  int fallbackCount = 1;  // the \uc in effect
};

// units[i] tells how text[i] was written, so the two must grow and shrink together; Changed finds
// the bytes of a text position by this index.
struct Piece {
  std::u16string text;
  std::vector<Unit> units;

  void Add(char16_t c, const Unit& unit) {
    text += c;
    units.push_back(unit);
  }
  void Append(const Piece& other) {
    text += other.text;
    units.insert(units.end(), other.units.begin(), other.units.end());
  }
  void Clear() {
    text.clear();
    units.clear();
  }
};

// The body, or a footnote, comment, header or text box: the lines it has ended, the line it is
// in, and the lines of the stories inside that line, which follow it once it ends.
struct Story {
  Piece done;
  Piece line;
  Piece pending;

  // The line goes out before the stories inside it, so a footnote does not split its sentence:
  // "a", a note "n", then "b" give "ab", then "n". An empty line gets its line end too, so callers
  // that want no blank line test first.
  void EndLine() {
    line.Add(u'\n', Unit{});
    done.Append(line);
    done.Append(pending);
    line.Clear();
    pending.Clear();
  }
};

enum class Destination {
  Text,
  Skipped,
  FontTable,
  Properties,    // a picture's or shape's: only its description and text box are text
  PropertyName,  // \sn: which property the next \sv gives
};

// Copied from the enclosing group at each opening brace and dropped at the closing one, which is
// how a font, hidden text or a destination ends with its group.
struct Group {
  Destination destination = Destination::Text;
  int fallbackCount = 1;
  int font = -1;  // the default font
  bool hidden = false;
  bool unicodePair = false;  // \upr: the ANSI copy, skipped for the \ud one
  std::size_t story = 0;     // the depth of the story its text goes to
};

constexpr std::string_view kStories[] = {
    "footnote", "annotation", "header",  "headerl", "headerr", "headerf",
    "footer",   "footerl",    "footerr", "footerf", "shptxt",
};

// Destinations that are no text a reader sees, or that repeat text held elsewhere for older
// readers (list numbers, a picture's stand-in, the page styles' copy of the headers).
constexpr std::string_view kSkipped[] = {
    "colortbl",
    "stylesheet",
    "info",
    "objdata",
    "objclass",
    "objname",
    "fldinst",
    "datafield",
    "listtable",
    "listoverridetable",
    "revtbl",
    "rsidtbl",
    "generator",
    "xmlnstbl",
    "pgdsctbl",
    "latentstyles",
    "datastore",
    "themedata",
    "colorschememapping",
    "pntext",
    "listtext",
    "pn",
    "pntxta",
    "pntxtb",
    "shprslt",
    "nonshppict",
    "nesttableprops",
    "nonesttables",
    "ftnsep",
    "ftnsepc",
    "aftnsep",
    "aftnsepc",
    "xe",
    "tc",
    "txe",
    "rxe",
    "bkmkstart",
    "bkmkend",
    "template",
    "userprops",
    "docvar",
    "fontemb",
    "fontfile",
    "atnid",
    "atnauthor",
    "atndate",
    "atnref",
    "atrfstart",
    "atrfend",
    "do",
    "filetbl",
    "upr",
    "mmathPr",
    "background",
    "formfield",
    "expandedcolortbl",
};

struct NamedChar {
  std::string_view word;
  char16_t c;
};

// What ends a line that has text: a cell may hold paragraphs that ended it already.
constexpr std::string_view kBreaks[] = {"sect",    "cell", "nestcell", "row",
                                        "nestrow", "page", "column"};

// Control words that stand for one character. In hidden text or outside Destination::Text, Add
// drops them.
constexpr NamedChar kSymbols[] = {
    {"tab", u'\t'},           {"emdash", u'\u2014'},    {"endash", u'\u2013'},
    {"emspace", u'\u2003'},   {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},
    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"zwj", u'\u200D'},
    {"zwnj", u'\u200C'},      {"ltrmark", u'\u200E'},   {"rtlmark", u'\u200F'},
    {"zwbo", u'\u200B'},      {"zwnbo", u'\u2060'},
};

constexpr NamedChar kSymbolChars[] = {
    {"~", u'\u00A0'}, {"-", u'\u00AD'}, {"_", u'\u2011'}, {"{", u'{'}, {"}", u'}'}, {"\\", u'\\'},
};

template <class Table>
bool Contains(const Table& table, std::string_view word) {
  return std::find(std::begin(table), std::end(table), word) != std::end(table);
}

template <class Table>
std::optional<char16_t> NamedIn(const Table& table, std::string_view word) {
  for (const NamedChar& named : table) {
    if (named.word == word) return named.c;
  }
  return std::nullopt;
}

// The code page of a font's \fcharset; 0 for the document's own.
int CodePageOfCharset(int charset) {
  // Pairs of \fcharset number and code page. The Symbol charset maps to a marker that is no code
  // page, which CharOf and ByteIn handle before any lookup.
  static constexpr std::pair<int, int> kCharsets[] = {
      {0, 1252},   {2, kSymbolFont}, {77, 10000}, {128, 932},  {129, 949},
      {130, 1361}, {134, 936},       {136, 950},  {161, 1253}, {162, 1254},
      {163, 1258}, {177, 1255},      {178, 1256}, {186, 1257}, {204, 1251},
      {222, 874},  {238, 1250},      {254, 437},  {255, 850},
  };
  for (const auto& [set, page] : kCharsets) {
    if (set == charset) return page;
  }
  return 0;
}

class Reader {
 public:
  explicit Reader(std::string_view rtf) : tokenizer_(rtf) {}

  // To be called once, since it uses up the tokenizer and moves the result out. Stories still open
  // at the end of a cut-off file are folded into the body.
  Piece Read() {
    Token token;
    while (tokenizer_.Next(token)) {
      if (fallbackLeft_ > 0 && token.kind != Token::Kind::GroupStart &&
          token.kind != Token::Kind::GroupEnd) {
        --fallbackLeft_;
        if (extendFallback_) stories_.back().line.units.back().end = token.end;
        continue;
      }
      fallbackLeft_ = 0;
      // \* applies to the very next token only, so the flag is cleared as it is read.
      const bool starred = std::exchange(starred_, false);
      if (!Take(token, starred)) break;
    }
    while (stories_.size() > 1) EndStory();
    // Text after the last \par still becomes a line, but an empty rest adds none.
    if (!stories_.back().line.text.empty()) stories_.back().EndLine();
    return std::move(stories_.back().done);
  }

 private:
  // False once the document's outermost group has ended.
  bool Take(const Token& token, bool starred) {
    switch (token.kind) {
      case Token::Kind::GroupStart:
        groups_.push_back(groups_.back());
        groups_.back().unicodePair = false;
        break;
      case Token::Kind::GroupEnd:
        if (groups_.size() == 1) return false;
        // The group goes first; then the loop ends the stories deeper than the one the enclosing
        // group writes to.
        groups_.pop_back();
        while (stories_.size() > groups_.back().story + 1) EndStory();
        // One group left is the base that was there before the first brace, so the document is
        // over. Bytes after it give no text but stay in the file.
        return groups_.size() > 1;
      case Token::Kind::ControlWord:
        TakeWord(token, starred);
        break;
      case Token::Kind::ControlSymbol:
        TakeSymbol(token);
        break;
      case Token::Kind::Hex:
        TakeByte(token, Form::Hex);
        break;
      case Token::Kind::Text:
        // Raw line breaks and other control bytes only lay out the RTF source; a tab is text.
        if (token.byte >= 0x20 || token.byte == '\t') TakeByte(token, Form::Literal);
        break;
      case Token::Kind::Binary:
        break;
    }
    return true;
  }

  void TakeWord(const Token& token, bool starred) {
    Group& group = groups_.back();
    const std::string_view word = token.word;
    switch (group.destination) {
      case Destination::Skipped:
        if (word == "ud" && groups_.size() > 1 && groups_[groups_.size() - 2].unicodePair) {
          group.destination = Destination::Text;
        }
        return;
      case Destination::FontTable:
        TakeFontWord(token);
        return;
      case Destination::Properties:
      case Destination::PropertyName:
        TakePropertyWord(word);
        return;
      case Destination::Text:
        break;
    }
    // Stories, pictures and the font table are tested before the star, because a word such as
    // \shppict is written after \* and would otherwise be skipped.
    if (Contains(kStories, word)) {
      StartStory();
    } else if (word == "shpinst" || word == "shppict" || word == "pict") {
      group.destination = Destination::Properties;
    } else if (word == "fonttbl") {
      group.destination = Destination::FontTable;
    } else if (starred || Contains(kSkipped, word)) {
      group.destination = Destination::Skipped;
      group.unicodePair = word == "upr";
    } else {
      TakeTextWord(token);
    }
  }

  void TakeTextWord(const Token& token) {
    Group& group = groups_.back();
    const std::string_view word = token.word;
    const int parameter = token.parameter;
    if (word == "par" || word == "line") {
      // \par ends an empty line too, which keeps blank paragraphs; the breaks below end only a
      // line that has text.
      if (!group.hidden) stories_.back().EndLine();
    } else if (Contains(kBreaks, word)) {
      if (!stories_.back().line.text.empty()) stories_.back().EndLine();
    } else if (const std::optional<char16_t> c = NamedIn(kSymbols, word)) {
      Add(*c, token, Form::Symbol);
    } else if (word == "u" && token.hasParameter) {
      TakeUnicode(token);
    } else if (word == "uc") {
      group.fallbackCount = std::clamp(parameter, 0, 16);
    } else if (word == "f") {
      group.font = parameter;
    } else if (word == "plain") {
      group.font = -1;
      group.hidden = false;
    } else if (word == "v") {
      group.hidden = !token.hasParameter || parameter != 0;
    } else if (word == "ansicpg") {
      documentCodePage_ = parameter;
    } else if (word == "ansi") {
      documentCodePage_ = 1252;
    } else if (word == "mac") {
      documentCodePage_ = 10000;
    } else if (word == "pc") {
      documentCodePage_ = 437;
    } else if (word == "pca") {
      documentCodePage_ = 850;
    } else if (word == "deff") {
      defaultFont_ = parameter;
    }
  }

  // In the font table \f names the font being defined, and the words after it apply to that
  // number. A \cpg that follows \fcharset overrides it.
  void TakeFontWord(const Token& token) {
    if (token.word == "f") {
      fontDefined_ = token.parameter;
    } else if (token.word == "fcharset") {
      const int page = CodePageOfCharset(token.parameter);
      if (page != 0) fontCodePages_[fontDefined_] = page;
    } else if (token.word == "cpg") {
      fontCodePages_[fontDefined_] = token.parameter;
    }
  }

  void TakePropertyWord(std::string_view word) {
    Group& group = groups_.back();
    // Forgets the previous property's name, so that it cannot decide what the next \sv holds.
    if (word == "sp" || word == "picprop") {
      group.destination = Destination::Properties;
      propertyName_.clear();
    } else if (word == "sn") {
      group.destination = Destination::PropertyName;
      propertyName_.clear();
    } else if (word == "sv") {
      // The name was gathered byte by byte in TakeByte from the \sn group. Only a description is
      // read as text, in a story of its own; other values are skipped.
      if (propertyName_ == "wzDescription") {
        StartStory();
      } else {
        group.destination = Destination::Skipped;
      }
    } else if (word == "shptxt") {
      StartStory();
    }
  }

  void TakeSymbol(const Token& token) {
    if (token.word == "*") {
      starred_ = true;
    } else if (token.word == "\n" || token.word == "\r") {
      // A backslash before a line break means the same as \par.
      if (groups_.back().destination == Destination::Text && !groups_.back().hidden) {
        stories_.back().EndLine();
      }
    } else if (const std::optional<char16_t> c = NamedIn(kSymbolChars, token.word)) {
      Add(*c, token, Form::Symbol);
    }
  }

  void TakeByte(const Token& token, Form form) {
    const Group& group = groups_.back();
    if (group.destination == Destination::PropertyName) {
      propertyName_ += static_cast<char>(token.byte);
      return;
    }
    // Tested before the byte is decoded, so that skipped or hidden text in an unknown code page
    // does not make the whole file unreadable.
    if (group.destination != Destination::Text || group.hidden) return;
    Add(CharOf(token.byte, CodePage()), token, form);
  }

  void TakeUnicode(const Token& token) {
    const int value = token.parameter < 0 ? token.parameter + 0x10000 : token.parameter;
    extendFallback_ =
        Add(static_cast<char16_t>(std::clamp(value, 0, 0xFFFF)), token, Form::Unicode);
    // Set even when the character was hidden or skipped, since its fallback must vanish with it.
    fallbackLeft_ = groups_.back().fallbackCount;
  }

  // Whether the character went into the text.
  bool Add(char16_t c, const Token& token, Form form) {
    const Group& group = groups_.back();
    if (group.destination != Destination::Text || group.hidden) return false;
    stories_.back().line.Add(c,
                             Unit{token.begin, token.end, form, CodePage(), group.fallbackCount});
    return true;
  }

  // The font chosen by \f, or the \deff font while none is chosen; a font with no entry uses the
  // document's code page.
  int CodePage() const {
    const int font = groups_.back().font >= 0 ? groups_.back().font : defaultFont_;
    const auto found = fontCodePages_.find(font);
    return found != fontCodePages_.end() ? found->second : documentCodePage_;
  }

  static char16_t CharOf(unsigned char byte, int codePage) {
    // Moves Symbol glyphs to the private use area, where they cannot pass for letters: byte 0x61
    // becomes U+F061, not "a".
    if (codePage == kSymbolFont) return static_cast<char16_t>(0xF000 + byte);
    // ASCII needs no table, so an unknown code page is an error only once a byte from 0x80 up is
    // met.
    if (byte < 0x80) return byte;
    const std::optional<documents::CodePage> page = CodePage::Numbered(codePage);
    if (!page) {
      throw DocumentError("the RTF is in a code page that this program does not read",
                          std::to_string(codePage));
    }
    return page->CharOf(byte);
  }

  // Stories in stories deeper than any writer makes go on in the one they are in: each story's
  // lines are copied into the one around it as it ends.
  void StartStory() {
    groups_.back().destination = Destination::Text;
    if (stories_.size() >= kDeepestStory) return;
    stories_.emplace_back();
    // Ties the story to this group: when the group closes, the enclosing one has a smaller depth
    // and Take ends the story.
    groups_.back().story = stories_.size() - 1;
  }

  void EndStory() {
    Story story = std::move(stories_.back());
    stories_.pop_back();
    if (!story.line.text.empty()) {
      story.EndLine();
    } else {
      story.done.Append(story.pending);
    }
    // A story that begins before any text of the outer line goes straight to the finished lines;
    // otherwise it waits in pending until that line ends.
    Story& outer = stories_.back();
    (outer.line.text.empty() ? outer.done : outer.pending).Append(story.done);
  }

  rtf::Tokenizer tokenizer_;
  // The base group and the body's story are never popped, so back() is valid on both stacks.
  std::vector<Group> groups_{Group{}};
  std::vector<Story> stories_{Story{}};
  std::map<int, int> fontCodePages_;
  int fontDefined_ = 0;
  int defaultFont_ = 0;
  int documentCodePage_ = 1252;
  std::string propertyName_;
  int fallbackLeft_ = 0;
  bool extendFallback_ = false;
  bool starred_ = false;
};

std::optional<unsigned char> ByteIn(int codePage, char16_t c) {
  if (codePage == kSymbolFont) return std::nullopt;
  if (const std::optional<documents::CodePage> page = CodePage::Numbered(codePage)) {
    return page->ByteOf(c);
  }
  if (c < 0x80) return static_cast<unsigned char>(c);
  return std::nullopt;
}

std::string HexByte(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {'\\', '\'', kDigits[byte >> 4], kDigits[byte & 15]};
}

bool IsAsciiLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsAsciiAlphanumeric(char byte) {
  return IsAsciiLetter(static_cast<unsigned char>(byte)) || (byte >= '0' && byte <= '9');
}

// \uN and the fallback that older readers show instead: the code page's byte where it has one.
std::string UnicodeEscape(char16_t c, const Unit& unit) {
  // The signed form that TakeUnicode reads back: U+F0B7 is 61623, written as -3913.
  const int signedValue = c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
  std::string escape = "\\u" + std::to_string(signedValue);
  // With no fallback, a space must end the control word, or a digit after it would join the
  // number; readers drop that space.
  if (unit.fallbackCount == 0) return escape + ' ';
  const std::optional<unsigned char> byte = ByteIn(unit.codePage, c);
  // Among ASCII characters only a letter can follow the number as it is. A digit would lengthen
  // the number, a space would be swallowed as its end, and a brace or backslash is syntax, so
  // these become "?".
  if (byte && *byte >= 0x80) {
    escape += HexByte(*byte);
  } else if (byte && IsAsciiLetter(*byte)) {
    escape += static_cast<char>(*byte);
  } else {
    escape += '?';
  }
  return escape + std::string(static_cast<std::size_t>(unit.fallbackCount - 1), '?');
}

bool IsPlainTextByte(unsigned char byte) {
  return byte >= 0x20 && byte != '\\' && byte != '{' && byte != '}';
}

std::string Written(char16_t c, const Unit& unit) {
  const std::optional<unsigned char> byte = ByteIn(unit.codePage, c);
  switch (unit.form) {
    case Form::Literal:
      if (byte && IsPlainTextByte(*byte)) return std::string(1, static_cast<char>(*byte));
      break;
    case Form::Hex:
      if (byte) return HexByte(*byte);
      break;
    case Form::None:
    case Form::Unicode:
    case Form::Symbol:
      break;
  }
  return UnicodeEscape(c, unit);
}

// Whether the backslash at `at` starts a control word or symbol rather than being escaped.
bool IsControl(std::string_view rtf, std::size_t at) {
  // Backslashes pair up as escaped ones, so an odd run leaves the last one to start a control: in
  // \\par the word is plain text, in \\\par it is a control word.
  std::size_t backslashes = 0;
  while (backslashes <= at && rtf[at - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// What goes between `written`, the output so far, and `next`, so that next does not run into
// what ends written: a letter or digit into a control word that no space ends, a control word
// after \* (it would name a destination to skip), hex digits after a lone \'. Empty when
// nothing needs to.
std::string_view Separator(std::string_view written, std::string_view next) {
  if (written.empty() || next.empty()) return {};
  // Walks back over digits, a minus sign and letters, the shape of a control word with its number;
  // a minus counts only if digits follow it.
  std::size_t end = written.size();
  while (end > 0 && (written[end - 1] >= '0' && written[end - 1] <= '9')) --end;
  const bool parameter = end < written.size();
  if (end > 0 && written[end - 1] == '-' && parameter) --end;
  std::size_t start = end;
  while (start > 0 && IsAsciiLetter(static_cast<unsigned char>(written[start - 1]))) --start;
  if (start < end && start > 0 && IsControl(written, start - 1)) {
    // A word that has its number can only be lengthened by a digit, a bare one also by a letter or
    // a minus: \par before "a" needs the space, \b0 before "a" does not.
    const bool joins = parameter ? next[0] >= '0' && next[0] <= '9'
                                 : IsAsciiAlphanumeric(next[0]) || next[0] == '-';
    return joins ? " " : "";
  }
  const auto endsWith = [&](std::string_view tail) {
    return written.ends_with(tail) && IsControl(written, written.size() - tail.size());
  };
  const bool quote = endsWith("\\'") || (written.size() >= 3 && IsHexDigit(written.back()) &&
                                         written[written.size() - 2] == '\'' &&
                                         IsControl(written, written.size() - 3));
  // An empty group separates without adding text; a space in these places would be a character of
  // its own.
  if ((endsWith("\\*") && next[0] == '\\') || (quote && IsHexDigit(next[0]))) return "{}";
  return {};
}

// The file with the edits made, each kept apart from its neighbours.
std::string Applied(std::string_view rtf, std::vector<Edit> edits) {
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(rtf.size());
  const auto append = [&out](std::string_view piece) {
    // Each piece is checked against the whole output so far, so the join is right even where an
    // edit in between wrote nothing.
    out += Separator(out, piece);
    out += piece;
  };
  std::size_t next = 0;
  for (const Edit& edit : edits) {
    // Edits are sorted by their start, so one that starts before the last end overlaps it: after
    // 10 to 14, an edit at 12 is refused.
    if (edit.begin < next) {
      throw DocumentError("two changes fall on the same bytes of the file");
    }
    append(rtf.substr(next, edit.begin - next));
    append(edit.bytes);
    next = edit.end;
  }
  append(rtf.substr(next));
  return out;
}

class RtfDocument : public Document {
 public:
  // The units hold offsets into these very bytes, so the two must come from the same reading.
  RtfDocument(std::string bytes, Piece text) : bytes_(std::move(bytes)), text_(std::move(text)) {}

  Format Kind() const override { return Format::Rtf; }
  std::u16string_view Text() const override { return text_.text; }
  bool Writable() const override { return true; }

  std::string Changed(const std::vector<Change>& changes) const override {
    std::vector<Edit> edits;
    for (const Change& change : changes) {
      // An empty change is refused as well: an insertion has no unit to take its place and form
      // from.
      if (change.length == 0 || change.position + change.length > text_.units.size()) {
        throw DocumentError("a change falls outside the document's text");
      }
      // Each character gets its own edit, because formatting may stand between them and must stay.
      // The first takes the whole replacement, the rest are emptied: replacing both letters of
      // a{\b b} with "x" gives x{\b }.
      for (std::size_t i = change.position; i < change.position + change.length; ++i) {
        const Unit& unit = text_.units[i];
        if (unit.form == Form::None)
          throw DocumentError("a change falls on the end of a paragraph");
        std::string written;
        if (i == change.position) {
          for (const char16_t c : change.replacement) written += Written(c, unit);
        }
        edits.push_back(Edit{unit.begin, unit.end, std::move(written)});
      }
    }
    return Applied(bytes_, std::move(edits));
  }

 private:
  std::string bytes_;
  Piece text_;
};

}  // namespace

std::unique_ptr<Document> ReadRtf(std::string bytes) {
  if (!std::string_view(bytes).starts_with("{\\rtf")) {
    throw DocumentError("the file does not begin with {\\rtf: it is no RTF");
  }
  // Reader only views the bytes, so it must finish before they are moved away below. The Piece
  // holds offsets, not pointers, and stays valid after the move.
  Piece text = Reader(bytes).Read();
  return std::make_unique<RtfDocument>(std::move(bytes), std::move(text));
}

}  // namespace documents
