// EPUB: the XHTML content documents in the order of the package's spine, each read as a browser
// shows it (blocks a line each, white space collapsed, an image's alt text after its line). The
// NCX table of contents that EPUB 3 books keep for older readers repeats the headings and is
// not read.

#include <map>

#include "documents/Formats.h"
#include "documents/Xml.h"
#include "documents/XmlDocument.h"
#include "documents/XmlText.h"
#include "documents/Zip.h"

namespace documents {
namespace {

class XhtmlRules : public XmlRules {
 public:
  Role RoleOf(std::string_view name, const char**) const override {
    std::string_view local = LocalName(name);
    static constexpr std::string_view kBlocks[] = {
        "p",          "div",        "h1",  "h2",      "h3",      "h4",    "h5",
        "h6",         "li",         "dt",  "dd",      "td",      "th",    "caption",
        "figcaption", "blockquote", "pre", "section", "article", "aside", "header",
        "footer",     "nav",        "ul",  "ol",      "dl",      "table", "tr",
        "figure",     "address",    "hr",  "body",    "main"};
    for (std::string_view block : kBlocks) {
      if (local == block) return Role::Block;
    }
    if (local == "br") return Role::LineBreak;
    if (local == "head" || local == "script" || local == "style" || local == "rt" ||
        local == "rp" || local == "template") {
      return Role::Skip;
    }
    return Role::Inline;
  }
  std::vector<std::string_view> TextAttributes(std::string_view name) const override {
    if (LocalName(name) == "img") return {"alt"};
    return {};
  }
  bool StartsContent(std::string_view name) const override { return LocalName(name) == "body"; }
};

std::string Folder(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash + 1));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An href of the package, relative to its folder, as the name of a ZIP entry.
std::string EntryName(const std::string& folder, std::string_view href) {
  href = href.substr(0, href.find('#'));
  std::string decoded;
  for (std::size_t i = 0; i < href.size(); ++i) {
    if (href[i] == '%' && i + 2 < href.size() && HexDigit(href[i + 1]) >= 0 &&
        HexDigit(href[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(href[i + 1]) * 16 + HexDigit(href[i + 2]));
      i += 2;
    } else {
      decoded += href[i];
    }
  }
  std::vector<std::string> segments;
  std::string path = folder + decoded, segment;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') {
      segment += path[i];
    } else if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      segment.clear();
    } else {
      if (!segment.empty() && segment != ".") segments.push_back(segment);
      segment.clear();
    }
  }
  std::string name;
  for (const std::string& s : segments) name += (name.empty() ? "" : "/") + s;
  return name;
}

std::string PackagePath(const ZipArchive& archive) {
  auto container = archive.Find("META-INF/container.xml");
  if (!container) throw DocumentError("в книге EPUB нет META-INF/container.xml");
  std::string path;
  ForEachElement(archive.Content(*container), "META-INF/container.xml",
                 [&](std::string_view name, const char** attributes) {
                   if (path.empty() && LocalName(name) == "rootfile") {
                     path = AttributeValue(attributes, "full-path");
                   }
                 });
  if (path.empty()) throw DocumentError("в META-INF/container.xml книги EPUB не назван пакет");
  return path;
}

// The content documents of the spine, in order, as ZIP entry names.
std::vector<std::string> SpineDocuments(const ZipArchive& archive) {
  std::string package = PackagePath(archive);
  auto entry = archive.Find(package);
  if (!entry) throw DocumentError("в книге EPUB нет пакета " + package);
  std::map<std::string, std::string, std::less<>> xhtml;  // manifest id → href
  std::vector<std::string> spine;
  ForEachElement(
      archive.Content(*entry), package, [&](std::string_view name, const char** attributes) {
        std::string_view local = LocalName(name);
        if (local == "item" &&
            AttributeValue(attributes, "media-type") == "application/xhtml+xml") {
          xhtml.emplace(AttributeValue(attributes, "id"), AttributeValue(attributes, "href"));
        } else if (local == "itemref") {
          spine.emplace_back(AttributeValue(attributes, "idref"));
        }
      });
  std::vector<std::string> documents;
  std::string folder = Folder(package);
  for (const std::string& id : spine) {
    auto item = xhtml.find(id);
    if (item != xhtml.end()) documents.push_back(EntryName(folder, item->second));
  }
  return documents;
}

}  // namespace

std::unique_ptr<Document> ReadEpub(std::string bytes) {
  std::vector<DocumentPart> parts;
  TextMap text;
  {
    ZipArchive archive(bytes);
    XhtmlRules rules;
    for (const std::string& name : SpineDocuments(archive)) {
      auto entry = archive.Find(name);
      if (!entry) throw DocumentError("в книге EPUB нет части " + name + " из её оглавления");
      DocumentPart part{*entry, archive.Content(*entry), PartEncoding::Utf8};
      auto index = static_cast<std::uint32_t>(parts.size());
      part.encoding = ReadXmlText(part.bytes, index, name, rules, text);
      parts.push_back(std::move(part));
    }
  }
  return std::make_unique<XmlDocument>(Format::Epub, std::move(bytes), std::move(parts),
                                       std::move(text));
}

}  // namespace documents
