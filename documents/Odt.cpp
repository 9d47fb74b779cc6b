// OpenDocument text, packed (.odt: content.xml, then the headers and footers of styles.xml) or
// flat (.fodt: the same two parts of one file, read in the same order). Notes, comments and
// text boxes follow the paragraph they are anchored in; white space is read as OpenDocument
// says, a run of it one space.

#include "documents/Formats.h"
#include "documents/Xml.h"
#include "documents/XmlDocument.h"
#include "documents/XmlText.h"
#include "documents/Zip.h"

namespace documents {
namespace {

constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kDrawing = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

class OdtRules : public XmlRules {
 public:
  // content: office:body, or office:master-styles for the headers and footers.
  explicit OdtRules(std::string_view content) : content_(content) {}

  Role RoleOf(const XmlName& name, const char**) const override {
    std::string_view space = name.space, local = name.local;
    if (space == kText) {
      static constexpr std::pair<std::string_view, Role> kRoles[] = {
          {"p", Role::Paragraph},
          {"h", Role::Paragraph},
          {"tab", Role::Tab},
          {"line-break", Role::LineBreak},
          {"s", Role::Spaces},
          {"note-body", Role::Aside},
          {"note-citation", Role::Skip},
          {"tracked-changes", Role::Skip},
      };
      for (const auto& [element, role] : kRoles) {
        if (element == local) return role;
      }
      return Role::Inline;
    }
    if (space == kOffice && local == "annotation") return Role::Aside;
    if (space == kDrawing && local == "text-box") return Role::Aside;
    if (space == kSvg && (local == "title" || local == "desc")) return Role::Aside;
    // A comment's author and date, and the rest that is no reader's text.
    if (space == "http://purl.org/dc/elements/1.1/" ||
        space == "urn:oasis:names:tc:opendocument:xmlns:meta:1.0" ||
        (space == kOffice && (local == "forms" || local == "scripts" || local == "binary-data"))) {
      return Role::Skip;
    }
    return Role::Inline;
  }
  bool StartsContent(const XmlName& name) const override {
    return name.space == kOffice && name.local == content_;
  }

 private:
  std::string_view content_;
};

}  // namespace

std::unique_ptr<Document> ReadOdt(std::string bytes) {
  std::vector<DocumentPart> parts;
  TextMap text;
  {
    ZipArchive archive(bytes);
    static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
        {"content.xml", "body"}, {"styles.xml", "master-styles"}};
    for (const auto& [name, content] : kParts) {
      auto entry = archive.Find(name);
      if (!entry) {
        if (name == "content.xml") throw DocumentError("the ODT document has no part content.xml");
        continue;
      }
      DocumentPart part{*entry, archive.Content(*entry), PartEncoding::Utf8};
      auto index = static_cast<std::uint32_t>(parts.size());
      part.encoding = ReadXmlText(part.bytes, index, name, OdtRules(content), text);
      parts.push_back(std::move(part));
    }
  }
  return std::make_unique<XmlDocument>(Format::Odt, std::move(bytes), std::move(parts),
                                       std::move(text));
}

std::unique_ptr<Document> ReadFodt(std::string bytes) {
  TextMap text;
  PartEncoding encoding = ReadXmlText(bytes, 0, "FODT", OdtRules("body"), text);
  ReadXmlText(bytes, 0, "FODT", OdtRules("master-styles"), text);
  std::vector<DocumentPart> parts{{std::nullopt, {}, encoding}};
  return std::make_unique<XmlDocument>(Format::Fodt, std::move(bytes), std::move(parts),
                                       std::move(text));
}

}  // namespace documents
