/*
 * Walks one XML part with expat and puts its text into a TextMap, with the source bytes of each
 * character that can be written back. XmlRules gives each element a role; Walker keeps depth
 * counters and a stack of maps from those roles and sends characters to the map on top. Expat's
 * data is compared with the source at the reported position, and what differs becomes made text
 * without a piece. The finished map is appended to the caller's text, or matched against its lines
 * as shadows, only after the whole part has parsed, so an error leaves that text unchanged.
 */
#include "documents/XmlText.h"

#include <cstring>

#include "documents/Document.h"
#include "documents/Xml.h"

namespace documents {
namespace {

// The four characters that XML counts as white space; a no-break space is not among them and stays
// an ordinary character.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The named entities that XHTML content documents use without the DTD that declares them, which
// expat does not read: what they stand for is shown, never written back.
char32_t HtmlEntity(std::string_view name) {
  static constexpr std::pair<std::string_view, char32_t> kEntities[] = {
      {"nbsp", 0xA0},     {"shy", 0xAD},      {"ndash", 0x2013}, {"mdash", 0x2014},
      {"hellip", 0x2026}, {"laquo", 0xAB},    {"raquo", 0xBB},   {"ldquo", 0x201C},
      {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
      {"sbquo", 0x201A},  {"copy", 0xA9},     {"reg", 0xAE},     {"trade", 0x2122},
      {"deg", 0xB0},      {"middot", 0xB7},   {"bull", 0x2022},  {"times", 0xD7},
      {"minus", 0x2212},  {"thinsp", 0x2009}, {"ensp", 0x2002},  {"emsp", 0x2003},
      {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},   {"rlm", 0x200F},
      {"euro", 0x20AC},   {"sect", 0xA7},     {"para", 0xB6},    {"plusmn", 0xB1},
      {"numero", 0x2116}, {"prime", 0x2032},  {"Prime", 0x2033}, {"acute", 0xB4},
      {"aacute", 0xE1},   {"eacute", 0xE9},   {"iacute", 0xED},  {"oacute", 0xF3},
      {"uacute", 0xFA},   {"yacute", 0xFD},   {"agrave", 0xE0},  {"egrave", 0xE8},
      {"ograve", 0xF2},   {"auml", 0xE4},     {"euml", 0xEB},    {"ouml", 0xF6},
      {"uuml", 0xFC},     {"ccedil", 0xE7},   {"ntilde", 0xF1},  {"szlig", 0xDF},
      {"Aacute", 0xC1},   {"Eacute", 0xC9},   {"Oacute", 0xD3},  {"Auml", 0xC4},
      {"Ouml", 0xD6},     {"Uuml", 0xDC},
  };
  for (const auto& [entity, c] : kEntities) {
    // The case matters: "prime" and "Prime" are different characters.
    if (entity == name) return c;
  }
  // An unknown entity still takes a place in the text, as the replacement character.
  return 0xFFFD;
}

// Follows the open elements of one part. Start and End must mirror each other: what Start pushes
// or counts for a role, End takes back from the frame, so a new role with state needs both sides.
// Inside a skipped element only skipDepth_ moves.
class Walker {
 public:
  Walker(std::string_view bytes, std::uint32_t part, const XmlRules& rules)
      : bytes_(bytes), part_(part), rules_(rules), maps_(1) {
    maps_.front().Reserve(bytes.size());
  }

  PartEncoding Run(std::string_view partName) {
    // Namespaces are resolved here rather than by expat, which takes a third longer with them.
    XmlParser parser = NewXmlParser(false);
    // The handlers need the parser for positions, and use it only while Run is active; the owner
    // is the local above.
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetXmlDeclHandler(parser_, [](void* self, const XML_Char*, const XML_Char* encoding, int) {
      static_cast<Walker*>(self)->declared_ = encoding ? encoding : "";
    });
    XML_SetElementHandler(
        parser_,
        [](void* self, const XML_Char* name, const XML_Char** attributes) {
          static_cast<Walker*>(self)->Start(name, attributes);
        },
        [](void* self, const XML_Char*) { static_cast<Walker*>(self)->End(); });
    XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* data, int length) {
      static_cast<Walker*>(self)->Data(std::string_view(data, static_cast<std::size_t>(length)));
    });
    XML_SetSkippedEntityHandler(parser_, [](void* self, const XML_Char* name, int parameter) {
      // Expat reports general entities it has no declaration for here; skipped parameter entities
      // belong to the DTD and make no text.
      if (!parameter) static_cast<Walker*>(self)->Entity(name);
    });
    // A first reading without the declaration; Start settles it once the declaration, if there is
    // one, has been seen.
    encoding_ = EncodingOf(bytes_, "");
    if (!ParseAll(parser_, bytes_)) ThrowXmlError(parser_, partName);
    return encoding_;
  }

  TextMap& Result() { return maps_.front(); }

 private:
  struct Frame {
    Role role;
    bool startsContent;
    std::size_t bindings;  // how many namespace bindings there were outside it
  };
  struct Binding {
    std::string prefix;
    std::string space;
  };

  TextMap& Current() { return maps_.back(); }

  bool Counts() const {
    if (skipDepth_ > 0 || contentDepth_ == 0) return false;
    // By the rules' choice, either any open block lets text in, or only an element with the text
    // role does.
    return rules_.TextInBlocks() ? blockDepth_ > 0 : textDepth_ > 0;
  }
  // Tabs, breaks and spaces made by elements need an open block, whichever way the rules take
  // character data.
  bool MadeCounts() const { return skipDepth_ == 0 && contentDepth_ > 0 && blockDepth_ > 0; }

  void Start(const XML_Char* name, const XML_Char** attributes) {
    // The declaration comes before the first element: from here on the encoding is known.
    if (!declaredRead_) {
      encoding_ = EncodingOf(bytes_, declared_);
      declaredRead_ = true;
    }
    if (skipDepth_ > 0) {
      // Elements inside a skipped one get no frame and are only counted, so that End knows which
      // closing tag ends the skipping.
      ++skipDepth_;
      return;
    }
    // Counted before Bind adds the element's own declarations, so that End can cut the list back
    // to this size.
    std::size_t bindings = bindings_.size();
    Bind(attributes);
    // Comes after Bind, because a namespace declared on an element applies to its own name too.
    XmlName resolved = Resolved(name);
    Role role = rules_.RoleOf(resolved, attributes);
    bool startsContent = contentDepth_ == 0 && rules_.StartsContent(resolved);
    // Counts the open elements from the one that starts the content inwards. A skipped element is
    // counted too, and End takes it off again.
    if (startsContent || contentDepth_ > 0) ++contentDepth_;
    frames_.push_back({role, startsContent, bindings});
    switch (role) {
      case Role::Skip:
        skipDepth_ = 1;
        // The frame is already pushed, so the matching End finds it; the element's attributes are
        // not read as text.
        return;
      case Role::Text:
        ++textDepth_;
        break;
      case Role::Paragraph:
      case Role::Block:
        // Text that stood loose before this block gets a line of its own instead of running into
        // the block's first words.
        if (contentDepth_ > 0) Current().EndLine(false);
        ++blockDepth_;
        break;
      case Role::Aside:
      case Role::Shadow:
        // From here until End, Current is this new map, so the text inside stays out of the line
        // that surrounds it.
        maps_.emplace_back();
        // Text in an aside counts even when no paragraph is open within it.
        ++blockDepth_;
        break;
      case Role::Tab:
        if (MadeCounts()) Current().AddMade('\t');
        break;
      case Role::LineBreak:
        if (MadeCounts()) Current().AddMade('\n');
        break;
      case Role::Spaces:
        if (MadeCounts()) AddSpaces(attributes);
        break;
      case Role::Hyphen:
        if (MadeCounts()) Current().AddMade(0x2011);
        break;
      case Role::Inline:
        break;
    }
    // Read after the role has taken effect: for an aside, the attributes' text goes into its new
    // map.
    if (contentDepth_ > 0) ReadTextAttributes(resolved, attributes);
  }

  // The namespaces the element's attributes declare, for it and what it holds.
  void Bind(const XML_Char** attributes) {
    for (const XML_Char** a = attributes; *a; a += 2) {
      std::string_view attribute = a[0];
      if (attribute == "xmlns") {
        bindings_.push_back({"", a[1]});
      } else if (attribute.starts_with("xmlns:")) {
        bindings_.push_back({std::string(attribute.substr(6)), a[1]});
      }
    }
  }

  XmlName Resolved(std::string_view name) const {
    std::size_t colon = name.find(':');
    // A name without a prefix looks for the empty prefix, which is how Bind stores a default
    // namespace.
    std::string_view prefix = colon == std::string_view::npos ? "" : name.substr(0, colon);
    XmlName resolved{{}, colon == std::string_view::npos ? name : name.substr(colon + 1)};
    // XML binds this prefix in advance, so documents need not declare it.
    if (prefix == "xml") {
      resolved.space = "http://www.w3.org/XML/1998/namespace";
      return resolved;
    }
    // Searched from the end, so that an inner declaration hides an outer one of the same prefix. A
    // prefix that is not found leaves the namespace empty.
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
      if (binding->prefix == prefix) {
        resolved.space = binding->space;
        break;
      }
    }
    return resolved;
  }

  void End() {
    // Above 1 the closing tag belongs to an element inside the skipped one, which has no frame to
    // pop.
    if (skipDepth_ > 1) {
      --skipDepth_;
      return;
    }
    skipDepth_ = 0;
    Frame frame = frames_.back();
    frames_.pop_back();
    // Drops the bindings that this element declared, so that the names after it see the outer ones
    // again.
    bindings_.resize(frame.bindings);
    switch (frame.role) {
      case Role::Text:
        --textDepth_;
        break;
      case Role::Paragraph:
      case Role::Block:
        --blockDepth_;
        // An empty paragraph keeps its empty line; an empty block adds none.
        if (contentDepth_ > 0) Current().EndLine(frame.role == Role::Paragraph);
        break;
      case Role::Aside:
      case Role::Shadow: {
        --blockDepth_;
        // Taken off the stack first, so that Current is the enclosing map when the aside or shadow
        // is handed over.
        TextMap aside = std::move(maps_.back());
        maps_.pop_back();
        if (frame.role == Role::Aside) {
          Current().AddAside(std::move(aside));
        } else {
          Current().AddShadow(std::move(aside));
        }
        break;
      }
      default:
        break;
    }
    if (contentDepth_ > 0) --contentDepth_;
    if (frame.startsContent) contentDepth_ = 0;
  }

  void AddSpaces(const XML_Char** attributes) {
    // Without a count the element is one space. A value that strtol cannot read gives 0, and it
    // and a negative one make none.
    long count = 1;
    for (const XML_Char** a = attributes; *a; a += 2) {
      if (LocalName(a[0]) == "c") count = std::strtol(a[1], nullptr, 10);
    }
    // A count past any line's length is no real document's; it is not made into text.
    for (long i = 0; i < std::min(count, 1000L); ++i) Current().AddMade(' ');
  }

  void Add(TextMap& target, char32_t c, Form form, std::size_t byte, std::size_t bytes) {
    // For "a", space, newline, space, "b", collapsing rules give "a b", while the others give
    // three spaces between the letters, the middle one made from the newline and without a piece.
    // A tab is kept as it is only where space does not collapse.
    if (!IsSpace(c) || (c == '\t' && !rules_.CollapsesSpace())) {
      target.Add(c, form, part_, byte, bytes);
    } else if (rules_.CollapsesSpace()) {
      target.AddCollapsedSpace();
    } else if (c == ' ') {
      target.Add(c, form, part_, byte, bytes);
    } else {
      target.AddMade(' ');
    }
  }

  // Whether the source bytes are the characters that expat read from them.
  bool ReadAsWritten(std::string_view source, std::string_view data) const {
    while (!source.empty()) {
      auto c = NextSourceChar(source, encoding_);
      auto e = NextUtf8(data);
      // NextUtf8 takes each character off data as it reads it, so the two sides advance together.
      if (!c || !e || c->c != *e) return false;
      source.remove_prefix(c->bytes);
    }
    // The source is used up; data left over would mean that it says less than expat read.
    return data.empty();
  }

  // Characters that expat read as data, added with where each was written when the source
  // says the same; as made ones, never written back, when it does not (an entity's text).
  // UTF-8 data that is its source byte for byte: every character a literal, added a stretch
  // between white space at a time.
  void AddUtf8AsWritten(TextMap& target, std::string_view data, std::size_t from) {
    // Bytes of a longer UTF-8 sequence are 0x80 or above, so looking for white space byte by byte
    // cannot cut a character. "ab cd" from byte 20 gives a literal at 20, a space at 22 and a
    // literal at 23.
    for (std::size_t at = 0; at < data.size();) {
      std::size_t space = at;
      while (space < data.size() && !IsSpace(static_cast<unsigned char>(data[space]))) ++space;
      if (space > at) target.AddLiteralUtf8(data.substr(at, space - at), part_, from + at);
      if (space < data.size())
        Add(target, static_cast<unsigned char>(data[space]), Form::Literal, from + space, 1);
      at = space + 1;
    }
  }

  void AddRead(TextMap& target, std::string_view data, std::size_t from, std::size_t count) {
    // The start is held to the size because substr throws beyond it.
    std::string_view source = bytes_.substr(std::min(from, bytes_.size()), count);
    // The common case is settled by one comparison of bytes, without decoding each character
    // twice.
    if (encoding_ == PartEncoding::Utf8 && source == data)
      return AddUtf8AsWritten(target, data, from);
    // The count is 0 when expat is inside an entity's replacement text, or when an attribute's
    // value was not found; neither has bytes here to write to.
    if (count == 0 || !ReadAsWritten(source, data)) {
      while (auto c = NextUtf8(data)) Add(target, *c, Form::Fixed, 0, 0);
      return;
    }
    for (std::size_t at = 0; at < source.size();) {
      // ReadAsWritten has just decoded this same stretch, so there is a character to take at each
      // step.
      SourceChar c = *NextSourceChar(source.substr(at), encoding_);
      Add(target, c.c, c.form, from + at, c.bytes);
      at += c.bytes;
    }
  }

  void Data(std::string_view data) {
    if (!Counts()) return;
    // Expat may hand over one run of text in several calls; the position and count belong to the
    // present call.
    auto from = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
    auto count = static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
    AddRead(Current(), data, from, count);
  }

  void Entity(const XML_Char* name) {
    if (Counts()) Current().AddMade(HtmlEntity(name));
  }

  void ReadTextAttributes(const XmlName& name, const XML_Char** attributes) {
    // Asides go first: AddShadow looks for an aside with the same text and drops the copy if there
    // is none yet.
    for (bool shadows : {false, true}) {
      for (std::string_view wanted :
           shadows ? rules_.ShadowAttributes(name) : rules_.TextAttributes(name)) {
        for (const XML_Char** a = attributes; *a; a += 2) {
          // Compared with the name as written, prefix included, because this parser does not
          // resolve namespaces.
          if (wanted != a[0]) continue;
          TextMap aside;
          auto [from, count] = AttributeValueBytes(wanted);
          AddRead(aside, a[1], from, count);
          if (shadows) {
            Current().AddShadow(std::move(aside));
          } else {
            Current().AddAside(std::move(aside));
          }
        }
      }
    }
  }

  // Where the value of the attribute (by its local name) is written in the start tag that expat
  // has just read and found well-formed; an empty stretch if it cannot be told.
  std::pair<std::size_t, std::size_t> AttributeValueBytes(std::string_view local) {
    // Inside the start handler, expat's current position is the "<" of the tag and the count
    // covers the whole tag.
    auto tagStart = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
    auto tagBytes = static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
    std::string_view tag = bytes_.substr(std::min(tagStart, bytes_.size()), tagBytes);
    std::u32string chars;
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < tag.size();) {
      auto c = NextSourceChar(tag.substr(at), encoding_);
      if (!c) return {0, 0};
      // A character written in another form stands as "&", so that a quote given as a reference
      // does not seem to close the value. The offsets still point to the real bytes.
      chars += c->form == Form::Literal ? c->c : U'&';
      offsets.push_back(at);
      at += c->bytes;
    }
    // One offset more than there are characters, so that the end of the last one can be looked up
    // too.
    offsets.push_back(tag.size());
    // <name attr = "value" ...: past the element's name, then attribute after attribute.
    std::size_t i = 1;
    auto skipName = [&] {
      while (i < chars.size() && !IsSpace(chars[i]) && chars[i] != '=' && chars[i] != '/' &&
             chars[i] != '>') {
        ++i;
      }
    };
    auto skipSpace = [&] {
      while (i < chars.size() && IsSpace(chars[i])) ++i;
    };
    skipName();
    while (true) {
      skipSpace();
      std::size_t nameStart = i;
      skipName();
      // No name before "/", ">" or the end means that the attributes are used up.
      if (i == nameStart) return {0, 0};
      std::u32string qname = chars.substr(nameStart, i - nameStart);
      skipSpace();
      if (i >= chars.size() || chars[i] != '=') return {0, 0};
      ++i;
      skipSpace();
      if (i >= chars.size()) return {0, 0};
      // Either quote mark may open the value, and only the same one closes it.
      char32_t quote = chars[i++];
      std::size_t valueStart = i;
      while (i < chars.size() && chars[i] != quote) ++i;
      if (i >= chars.size()) return {0, 0};
      std::size_t colon = qname.rfind(U':');
      std::u32string qlocal = colon == std::u32string::npos ? qname : qname.substr(colon + 1);
      if (std::u32string(local.begin(), local.end()) == qlocal) {
        // In <a b="cd"> at byte 100 the value starts at index 6 and its closing quote is at 8,
        // which gives byte 106 and 2 bytes.
        return {tagStart + offsets[valueStart], offsets[i] - offsets[valueStart]};
      }
      ++i;
    }
  }

  std::string_view bytes_;
  std::uint32_t part_;
  // Held by reference, so the rules have to outlive the walker.
  const XmlRules& rules_;
  XML_Parser parser_ = nullptr;
  std::string declared_;
  bool declaredRead_ = false;
  PartEncoding encoding_ = PartEncoding::Utf8;
  std::vector<Frame> frames_;
  std::vector<Binding> bindings_;
  std::vector<TextMap> maps_;
  int skipDepth_ = 0;
  int textDepth_ = 0;
  int blockDepth_ = 0;
  int contentDepth_ = 0;
};

}  // namespace

PartEncoding ReadXmlText(std::string_view bytes, std::uint32_t partIndex, std::string_view partName,
                         const XmlRules& rules, TextMap& text) {
  Walker walker(bytes, partIndex, rules);
  PartEncoding encoding = walker.Run(partName);
  // Runs only when the parse has succeeded. The part index is already in the pieces, which is how
  // later changes find the right part.
  text.Append(std::move(walker.Result()));
  return encoding;
}

PartEncoding ReadXmlShadowLines(std::string_view bytes, std::uint32_t partIndex,
                                std::string_view partName, const XmlRules& rules, TextMap& text) {
  Walker walker(bytes, partIndex, rules);
  PartEncoding encoding = walker.Run(partName);
  // The lines to be matched must already be in text, so the part they repeat has to be read before
  // this one.
  text.AddShadowLines(std::move(walker.Result()));
  return encoding;
}

}  // namespace documents
