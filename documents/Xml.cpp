#include "documents/Xml.h"

#include <cstring>
#include <string>

#include "lookalike/Alphabets.h"

namespace documents {
namespace {

bool IsWindows1251(const XML_Char* name) {
  std::string lower;
  for (const char* c = name; *c; ++c) lower += static_cast<char>(std::tolower(*c));
  return lower == "windows-1251" || lower == "cp1251" || lower == "x-cp1251";
}

int UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  if (!IsWindows1251(name)) return XML_STATUS_ERROR;
  for (int byte = 0; byte < 256; ++byte) {
    info->map[byte] = lookalike::FromWindows1251(static_cast<unsigned char>(byte));
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace

XmlParser NewXmlParser() {
  XmlParser parser(XML_ParserCreateNS(nullptr, kNamespaceSeparator));
  if (!parser) throw std::bad_alloc();
  XML_SetUnknownEncodingHandler(parser.get(), UnknownEncoding, nullptr);
  return parser;
}

std::string_view LocalName(std::string_view name) {
  std::size_t separator = name.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::string_view NamespaceOf(std::string_view name) {
  std::size_t separator = name.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? std::string_view() : name.substr(0, separator);
}

}  // namespace documents
