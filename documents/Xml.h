#pragma once

// Expat, set up the same way for every XML format: names as "namespace|local", and the
// Russian code page that old e-books declare, which expat does not know itself.

#include <expat.h>

#include <memory>
#include <string_view>

namespace documents {

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using XmlParser = std::unique_ptr<XML_ParserStruct, ParserFree>;

inline constexpr char kNamespaceSeparator = '|';

XmlParser NewXmlParser();

// The local part of an expat name ("namespace|local" or "local"), and its namespace.
std::string_view LocalName(std::string_view name);
std::string_view NamespaceOf(std::string_view name);

}  // namespace documents
