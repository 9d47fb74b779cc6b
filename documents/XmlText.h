#pragma once

// The text of an XML part, read with expat, by rules that say what each element is to the
// reader: the walk is the same for every format.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documents/SourceText.h"
#include "documents/TextMap.h"

namespace documents {

enum class Role {
  Inline,     // its text goes on in the line (a run, a span, a link)
  Text,       // character data inside counts, where a format counts it only in such elements
  Paragraph,  // a line of its own, even an empty one
  Block,      // starts and ends a line, if it holds text
  Aside,      // a block whose lines follow the paragraph it is anchored in (a footnote, a text
              // box, an image's description)
  Skip,       // neither it nor anything inside it is text (styles, metadata)
  Shadow,     // a copy of the asides before it for other readers: not text, but fixed with them
  Tab,        // a tab
  LineBreak,  // a line break inside a paragraph
  Spaces,     // spaces, as many as its count attribute says (OpenDocument's text:s)
  Hyphen,     // a non-breaking hyphen
};

// An element's name: its namespace, as the document binds its prefix, and its local part.
struct XmlName {
  std::string_view space;
  std::string_view local;
};

class XmlRules {
 public:
  using Names = std::span<const std::string_view>;

  virtual ~XmlRules() = default;
  // attributes as expat gives them, each name as written and its value in turn.
  virtual Role RoleOf(const XmlName& name, const char** attributes) const = 0;
  // The attributes of the element whose values are text (an image's description), by their
  // names, which have no prefix; each read as an aside.
  virtual Names TextAttributes(const XmlName& /*name*/) const { return {}; }
  // The attributes whose values repeat the text attributes of an element before, as shadows.
  virtual Names ShadowAttributes(const XmlName& /*name*/) const { return {}; }
  // Whether character data counts anywhere inside a paragraph or block, or only inside Text.
  virtual bool TextInBlocks() const { return true; }
  // Whether runs of white space are one space, as in HTML and OpenDocument.
  virtual bool CollapsesSpace() const { return true; }
  // Where text may be at all: from the element that this returns true for, down.
  virtual bool StartsContent(const XmlName& /*name*/) const { return true; }
};

struct XmlPart {
  std::string bytes;
  PartEncoding encoding = PartEncoding::Utf8;
};

// Reads part (index partIndex) into text by the rules; returns its encoding. Throws
// DocumentError for XML that is not well-formed, naming the part.
PartEncoding ReadXmlText(std::string_view bytes, std::uint32_t partIndex, std::string_view partName,
                         const XmlRules& rules, TextMap& text);

// Reads part into text as ReadXmlText does, but as a table of contents for other readers: each
// of its lines a shadow of the line of text that it repeats.
PartEncoding ReadXmlShadowLines(std::string_view bytes, std::uint32_t partIndex,
                                std::string_view partName, const XmlRules& rules, TextMap& text);

}  // namespace documents
