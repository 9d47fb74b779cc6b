/*
 * Sets up expat parsers, feeds them whole inputs and turns their errors into DocumentError.
 * NewXmlParser installs the handler that expat asks about encodings it does not know, and
 * ForEachElement joins parser, ParseAll and ThrowXmlError into one pass. The name helpers split
 * what expat reports, with or without namespaces.
 */
#include "documents/Xml.h"

#include <cstring>
#include <string>

#include "documents/Document.h"
#include "lookalike/Alphabets.h"

namespace documents {
namespace {

bool IsWindows1251(const XML_Char* name) {
  std::string lower;
  // Encoding names are compared without regard to case, so "Windows-1251" matches too.
  for (const char* c = name; *c; ++c) lower += static_cast<char>(std::tolower(*c));
  return lower == "windows-1251" || lower == "cp1251" || lower == "x-cp1251";
}

int UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  if (!IsWindows1251(name)) return XML_STATUS_ERROR;
  for (int byte = 0; byte < 256; ++byte) {
    info->map[byte] = lookalike::FromWindows1251(static_cast<unsigned char>(byte));
  }
  // One byte is one character here, so the map says it all and expat needs no converter, nor data
  // to release.
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace

XmlParser NewXmlParser(bool namespaces) {
  XmlParser parser(namespaces ? XML_ParserCreateNS(nullptr, kNamespaceSeparator)
                              : XML_ParserCreate(nullptr));
  if (!parser) throw std::bad_alloc();
  XML_SetUnknownEncodingHandler(parser.get(), UnknownEncoding, nullptr);
  return parser;
}

bool ParseAll(XML_Parser parser, std::string_view bytes) {
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  // The body runs once even for empty input, so that expat gets its final call and can report that
  // there is no element. 3 GiB go in as three pieces, the last of them marked final.
  do {
    std::string_view piece = bytes.substr(0, kPiece);
    bytes.remove_prefix(piece.size());
    if (XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), bytes.empty()) !=
        XML_STATUS_OK) {
      return false;
    }
  } while (!bytes.empty());
  return true;
}

void ThrowXmlError(XML_Parser parser, std::string_view partName) {
  throw DocumentError("a part does not read as XML",
                      std::string(partName) + ", " +
                          std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                          XML_ErrorString(XML_GetErrorCode(parser)));
}

void ForEachElement(std::string_view xml, std::string_view partName, const OnElement& onElement) {
  XmlParser parser = NewXmlParser();
  // Expat carries only a plain void pointer; the handler puts the const back. The callback
  // outlives the parse, which ends before this returns.
  XML_SetUserData(parser.get(), const_cast<OnElement*>(&onElement));
  XML_SetStartElementHandler(parser.get(),
                             [](void* data, const XML_Char* name, const XML_Char** attributes) {
                               (*static_cast<const OnElement*>(data))(name, attributes);
                             });
  if (!ParseAll(parser.get(), xml)) ThrowXmlError(parser.get(), partName);
}

std::string_view AttributeValue(const char** attributes, std::string_view local) {
  // The array holds names and values in turn up to a null. A missing attribute and an empty one
  // both give an empty view.
  for (const char** a = attributes; *a; a += 2) {
    if (LocalName(a[0]) == local) return a[1];
  }
  return {};
}

std::string_view LocalName(std::string_view name) {
  std::size_t separator = name.rfind(kNamespaceSeparator);
  // The colon is tried only when there is no bar, since a namespace name may hold colons itself.
  if (separator == std::string_view::npos) separator = name.rfind(':');
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::string_view NamespaceOf(std::string_view name) {
  std::size_t separator = name.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? std::string_view() : name.substr(0, separator);
}

}  // namespace documents
