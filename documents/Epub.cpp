// EPUB: the XHTML content documents in the order of the package's spine, each read as a browser
// shows it (blocks a line each, white space collapsed, an image's alt text after its line). The
// tables of contents outside the spine (the navigation document, and the NCX that books keep
// for older readers) repeat the headings: they are not read again, but fixed with them.

#include <algorithm>
#include <map>

#include "documents/Formats.h"
#include "documents/Xml.h"
#include "documents/XmlDocument.h"
#include "documents/XmlText.h"
#include "documents/Zip.h"

namespace documents {
namespace {

// Finds the book's package through its container file, turns the manifest and spine into ZIP entry
// names, and reads those entries one after another into a single TextMap. PackageOf has to run
// first, since its lists decide what is read and in which order. Two sets of rules tell the XML
// readers how to treat elements: one for XHTML pages, one for the NCX. Each part is tied to its
// text by its index in the parts vector, so reading a part and appending it belong together.
class XhtmlRules : public XmlRules {
 public:
  Role RoleOf(const XmlName& name, const char**) const override {
    std::string_view local = name.local;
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
    // rt and rp hold the reading of a ruby text and its parentheses; taken inline, they would land
    // inside the words they annotate.
    if (local == "head" || local == "script" || local == "style" || local == "rt" ||
        local == "rp" || local == "template") {
      return Role::Skip;
    }
    return Role::Inline;
  }
  Names TextAttributes(const XmlName& name) const override {
    static constexpr std::string_view kAlt[] = {"alt"};
    if (name.local == "img") return kAlt;
    return {};
  }
  bool StartsContent(const XmlName& name) const override { return name.local == "body"; }
};

// Only navLabel makes a line, so the text element inside a label stays inline and the label reads
// as one piece. Content starts at navMap, which leaves out the NCX's own head and docTitle before
// it.
class NcxRules : public XmlRules {
 public:
  Role RoleOf(const XmlName& name, const char**) const override {
    return name.local == "navLabel" ? Role::Block : Role::Inline;
  }
  bool StartsContent(const XmlName& name) const override { return name.local == "navMap"; }
};

struct Package {
  std::vector<std::string> spine;     // the content documents, in order, as ZIP entry names
  std::vector<std::string> contents;  // the tables of contents that are not in the spine
  // Empty when the manifest lists no NCX; ReadEpub then skips that step.
  std::string ncx;
};

// Keeps the trailing slash so that an href can be appended directly: "OEBPS/book.opf" gives
// "OEBPS/", and "book.opf" gives an empty string.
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
  // The fragment is cut before decoding, so an escaped "%23" stays part of the file name instead
  // of ending it.
  href = href.substr(0, href.find('#'));
  std::string decoded;
  for (std::size_t i = 0; i < href.size(); ++i) {
    // An escape needs two hex digits after the percent sign; anything else, such as "%2" at the
    // end, is kept as written. "%20" becomes 2 * 16 + 0 = 32, a space.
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
  // The loop goes one step past the last character, so that the end of the path closes the last
  // segment as a slash would. "OEBPS/" with "../Text/./a.xhtml" leaves "Text/a.xhtml".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') {
      segment += path[i];
    } else if (segment == "..") {
      // A ".." with no segment left to remove is dropped, so the name never climbs above the
      // archive's root.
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
  if (!container) throw DocumentError("the EPUB book has no META-INF/container.xml");
  std::string path;
  ForEachElement(archive.Content(*container), "META-INF/container.xml",
                 [&](std::string_view name, const char** attributes) {
                   // The first rootfile with a non-empty path wins; later ones are ignored.
                   if (path.empty() && LocalName(name) == "rootfile") {
                     path = AttributeValue(attributes, "full-path");
                   }
                 });
  if (path.empty()) throw DocumentError("the EPUB book's META-INF/container.xml names no package");
  return path;
}

// Whether a manifest item's space-separated properties hold the one named.
bool HasProperty(std::string_view properties, std::string_view wanted) {
  // Compares whole words, so "nav" is not found in "navigation". Without a space left, substr
  // takes the rest and the prefix removed is all of it, which ends the loop.
  while (!properties.empty()) {
    std::size_t space = properties.find(' ');
    if (properties.substr(0, space) == wanted) return true;
    properties.remove_prefix(space == std::string_view::npos ? properties.size() : space + 1);
  }
  return false;
}

Package PackageOf(const ZipArchive& archive) {
  std::string path = PackagePath(archive);
  auto entry = archive.Find(path);
  if (!entry) throw DocumentError("the EPUB book lacks its package", path);
  struct Item {
    std::string href;
    bool xhtml;
    bool nav;
  };
  // A repeated id replaces the earlier item. The map also sets the order of Package::contents,
  // which follows the ids and not the manifest.
  std::map<std::string, Item, std::less<>> items;  // by manifest id
  std::vector<std::string> spine;
  std::string ncx;
  ForEachElement(archive.Content(*entry), path,
                 [&](std::string_view name, const char** attributes) {
                   std::string_view local = LocalName(name);
                   std::string_view type = AttributeValue(attributes, "media-type");
                   std::string href(AttributeValue(attributes, "href"));
                   if (local == "item") {
                     bool nav = HasProperty(AttributeValue(attributes, "properties"), "nav");
                     items[std::string(AttributeValue(attributes, "id"))] = {
                         href, type == "application/xhtml+xml", nav};
                     // The NCX is recognised by its media type; if several items have it, the last
                     // one counts.
                     if (type == "application/x-dtbncx+xml") ncx = href;
                   } else if (local == "itemref") {
                     spine.emplace_back(AttributeValue(attributes, "idref"));
                   }
                 });
  Package package;
  std::string folder = Folder(path);
  // Ids are looked up only after the whole package has been parsed, so it does not matter whether
  // an itemref comes before its item.
  for (const std::string& id : spine) {
    auto item = items.find(id);
    // An itemref whose id is unknown, or whose item is not XHTML, is passed over without an error.
    if (item != items.end() && item->second.xhtml) {
      package.spine.push_back(EntryName(folder, item->second.href));
    }
  }
  for (const auto& [id, item] : items) {
    std::string name = EntryName(folder, item.href);
    // A navigation document in the spine is already read as text. The comparison uses resolved
    // entry names, so two spellings of one path count as the same.
    if (item.nav &&
        std::find(package.spine.begin(), package.spine.end(), name) == package.spine.end()) {
      package.contents.push_back(name);
    }
  }
  if (!ncx.empty()) package.ncx = EntryName(folder, ncx);
  return package;
}

}  // namespace

std::unique_ptr<Document> ReadEpub(std::string bytes) {
  std::vector<DocumentPart> parts;
  TextMap text;
  {
    // The archive lives in an inner scope, so it is gone before bytes is moved into the document
    // below.
    ZipArchive archive(bytes);
    Package package = PackageOf(archive);
    auto read = [&](const std::string& name, const XmlRules& rules, auto readInto) {
      auto entry = archive.Find(name);
      if (!entry) throw DocumentError("the EPUB book lacks a part that its contents name", name);
      DocumentPart part{*entry, archive.Content(*entry), PartEncoding::Utf8};
      // The position the part will have once it is pushed; nothing may be added to parts between
      // here and the push_back.
      auto index = static_cast<std::uint32_t>(parts.size());
      // Replaces the Utf8 set above with the encoding the reader reports for this part.
      part.encoding = readInto(part.bytes, index, name, rules, text);
      parts.push_back(std::move(part));
    };
    XhtmlRules xhtml;
    for (const std::string& name : package.spine) read(name, xhtml, ReadXmlText);
    for (const std::string& name : package.contents) read(name, xhtml, ReadXmlShadowLines);
    if (!package.ncx.empty()) read(package.ncx, NcxRules(), ReadXmlShadowLines);
  }
  return std::make_unique<XmlDocument>(Format::Epub, std::move(bytes), std::move(parts),
                                       std::move(text));
}

}  // namespace documents
