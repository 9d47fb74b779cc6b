#pragma once

// Expat, set up the same way for every XML format: names as "namespace|local", and the
// Russian code page that old e-books declare, which expat does not know itself.

#include <expat.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace documents {

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using XmlParser = std::unique_ptr<XML_ParserStruct, ParserFree>;

inline constexpr char kNamespaceSeparator = '|';

// With namespaces, names are "namespace|local"; without, as written ("w:p").
XmlParser NewXmlParser(bool namespaces = true);

// Parses all of bytes, in pieces that expat's int lengths can hold; false on an error.
bool ParseAll(XML_Parser parser, std::string_view bytes);

// Throws DocumentError for the parser's error, naming the part.
[[noreturn]] void ThrowXmlError(XML_Parser parser, std::string_view partName);

// Calls onElement with each element's name and attributes (name and value in turn), in order.
// Throws DocumentError naming the part if it is not well-formed XML.
using OnElement = std::function<void(std::string_view name, const char** attributes)>;
void ForEachElement(std::string_view xml, std::string_view partName, const OnElement& onElement);

// The value of an attribute by its local name, or empty.
std::string_view AttributeValue(const char** attributes, std::string_view local);

// The local part of an expat name ("namespace|local", "prefix:local" or "local"), and the
// namespace of one read with namespaces.
std::string_view LocalName(std::string_view name);
std::string_view NamespaceOf(std::string_view name);

}  // namespace documents
