/*
 * Tells a document's format from its content, with the file name as a last hint for HTML
 * fragments. Recognised tries the signatures in a fixed order: ZIP, UTF-16, RTF, PDF, then markup.
 * A ZIP is settled by its entries and XML by its root element, which expat reads from the start of
 * the file. MayBeDocument is a looser test on the first bytes alone, so a file that passes it may
 * still turn out to be no document.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "documents/Document.h"
#include "documents/Xml.h"
#include "documents/Zip.h"

namespace documents {
namespace {

constexpr std::string_view kOdtMimetype = "application/vnd.oasis.opendocument.text";
constexpr std::string_view kEpubMimetype = "application/epub+zip";

// The unsigned char parameter matters: std::tolower is undefined for the negative values that
// bytes from 0x80 up may have as plain char.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Only the name is lowered, so the extension must be passed in lower case: "PART.HTM" ends with
// ".htm".
bool EndsWith(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         Lower(name.substr(name.size() - extension.size())) == extension;
}

// Drops a UTF-8 byte order mark first and white space after it; input of nothing else gives an
// empty view.
std::string_view WithoutLeadingSpace(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::size_t start = bytes.find_first_not_of(" \t\r\n");
  return start == std::string_view::npos ? std::string_view() : bytes.substr(start);
}

// A ZIP is a document by what it holds: OpenDocument and EPUB name their kind in an entry
// "mimetype", WordprocessingML has its content types and main part.
std::optional<Format> ZipFormat(std::string_view bytes) {
  // A DocumentError thrown while the archive is read means "no known format" here, so it does not
  // reach the caller.
  try {
    ZipArchive archive(bytes);
    if (auto mimetype = archive.Find("mimetype")) {
      std::string content = archive.Content(*mimetype);
      // The type is compared as a prefix, so a line break after it does no harm. A template's type
      // begins with the same text and has to be refused separately.
      if (WithoutLeadingSpace(content).substr(0, kOdtMimetype.size()) == kOdtMimetype &&
          content.find("-template") == std::string::npos) {
        return Format::Odt;
      }
      if (WithoutLeadingSpace(content) == kEpubMimetype) return Format::Epub;
      // A mimetype entry decides alone: with another type in it, the Word entries are not looked
      // for.
      return std::nullopt;
    }
    if (archive.Find("[Content_Types].xml") && archive.Find("word/document.xml")) {
      return Format::Docx;
    }
  } catch (const DocumentError&) {
  }
  return std::nullopt;
}

struct Root {
  std::string name;
  std::string mimetype;  // OpenDocument's office:mimetype
  bool found = false;
};

// The handler gets the parser itself, because it must stop it; the Root comes from the user data.
// Attributes are name and value in turn, ended by a null.
void OnRoot(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* parser = static_cast<XML_Parser>(data);
  auto* root = static_cast<Root*>(XML_GetUserData(parser));
  root->name = name;
  for (const XML_Char** a = attributes; *a; a += 2) {
    if (LocalName(a[0]) == "mimetype") root->mimetype = a[1];
  }
  root->found = true;
  XML_StopParser(parser, XML_FALSE);
}

// The root element of an XML document, read from its first bytes; none when those are no XML.
std::optional<Root> XmlRoot(std::string_view bytes) {
  // A root element that starts beyond the first 64 KB is not found. The limit also keeps the size
  // within the int that expat takes.
  constexpr std::size_t kProlog = 1 << 16;
  XmlParser parser = NewXmlParser();
  Root root;
  XML_SetUserData(parser.get(), &root);
  XML_UseParserAsHandlerArg(parser.get());
  XML_SetStartElementHandler(parser.get(), OnRoot);
  std::string_view prolog = bytes.substr(0, kProlog);
  // The result is ignored on purpose: stopping in OnRoot makes expat report an error too, so
  // root.found is what tells. The input is declared final only when the prolog is the whole file.
  XML_Parse(parser.get(), prolog.data(), static_cast<int>(prolog.size()),
            prolog.size() == bytes.size());
  if (!root.found) return std::nullopt;
  return root;
}

constexpr std::string_view kFictionBook = "http://www.gribuser.ru/xml/fictionbook/2.0";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

std::optional<Format> XmlFormat(const Root& root) {
  std::string_view name = root.name;
  // A FictionBook root without a namespace is accepted, one in a foreign namespace is not.
  if (LocalName(name) == "FictionBook" &&
      (NamespaceOf(name) == kFictionBook || NamespaceOf(name).empty())) {
    return Format::Fb2;
  }
  if (NamespaceOf(name) == kOffice && LocalName(name) == "document" &&
      root.mimetype == kOdtMimetype) {
    return Format::Fodt;
  }
  if (Lower(LocalName(name)) == "html") return Format::Html;
  return std::nullopt;
}

bool StartsWithHtmlMarkup(std::string_view text) {
  std::string start = Lower(text.substr(0, 64));
  return start.starts_with("<!doctype html") || start.starts_with("<html");
}

bool HasHtmlExtension(std::string_view name) {
  return EndsWith(name, ".html") || EndsWith(name, ".htm") || EndsWith(name, ".xhtml");
}

// Readers take a PDF whose header follows some junk near the start; that it also ends as a PDF
// does keeps a text that merely quotes a header from being taken for one.
bool LooksLikePdf(std::string_view bytes) {
  if (bytes.starts_with("%PDF-")) return true;
  // The min keeps the subtraction from wrapping round: a file of 300 bytes is searched whole.
  std::string_view end = bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 1024));
  return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos &&
         end.find("%%EOF") != std::string_view::npos;
}

bool StartsUtf16(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

bool MayBeDocument(std::string_view firstBytes) {
  constexpr std::size_t npos = std::string_view::npos;
  std::string_view text = WithoutLeadingSpace(firstBytes);
  return LooksLikeZip(firstBytes) || firstBytes.substr(0, 1024).find("%PDF-") != npos ||
         text.starts_with("{\\rtf") || text.starts_with("<") || StartsUtf16(firstBytes);
}

std::optional<Format> Recognised(std::string_view bytes, std::string_view name) {
  if (LooksLikeZip(bytes)) return ZipFormat(bytes);
  // An XML document in UTF-16, which expat reads by its byte order mark.
  if (StartsUtf16(bytes)) {
    // The signatures below are single-byte text and cannot match UTF-16, so here the root element
    // alone decides.
    auto root = XmlRoot(bytes);
    return root ? XmlFormat(*root) : std::nullopt;
  }
  std::string_view text = WithoutLeadingSpace(bytes);
  if (text.starts_with("{\\rtf")) return Format::Rtf;
  if (LooksLikePdf(bytes)) return Format::Pdf;
  if (!text.starts_with("<")) return std::nullopt;
  // HTML is often not well-formed XML, so a missing or unknown root is not the end: the markup and
  // then the name are still tried. An unquoted attribute in the first tag, for example, stops
  // expat before it reports a root.
  if (auto root = XmlRoot(bytes)) {
    if (auto format = XmlFormat(*root)) return format;
  }
  if (StartsWithHtmlMarkup(text) || HasHtmlExtension(name)) return Format::Html;
  return std::nullopt;
}

}  // namespace documents
