// WordprocessingML: the main part, then footnotes, endnotes, comments, headers and footers,
// found by their content types. Text is only what w:t holds; a text box follows the paragraph
// it is anchored in; the copy of a drawing kept for older readers (mc:Fallback) is not read
// again, but fixed with it.

#include <algorithm>
#include <array>

#include "documents/Formats.h"
#include "documents/Xml.h"
#include "documents/XmlDocument.h"
#include "documents/XmlText.h"
#include "documents/Zip.h"

namespace documents {
namespace {

bool IsWordprocessing(std::string_view space) {
  return space == "http://schemas.openxmlformats.org/wordprocessingml/2006/main" ||
         space == "http://purl.oclc.org/ooxml/wordprocessingml/main";
}

bool IsDrawing(std::string_view space) {
  return space == "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" ||
         space == "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing";
}

constexpr std::string_view kDescriptions[] = {"title", "descr"};

class DocxRules : public XmlRules {
 public:
  Role RoleOf(const XmlName& name, const char** attributes) const override {
    std::string_view local = name.local;
    if (name.space == "http://schemas.openxmlformats.org/markup-compatibility/2006") {
      return local == "Fallback" ? Role::Shadow : Role::Inline;
    }
    if (!IsWordprocessing(name.space)) return Role::Inline;
    // The lines that part notes from the body are notes of their own kind, with no text.
    if ((local == "footnote" || local == "endnote") &&
        !AttributeValue(attributes, "type").empty() &&
        AttributeValue(attributes, "type") != "normal") {
      return Role::Skip;
    }
    static constexpr std::pair<std::string_view, Role> kRoles[] = {
        {"p", Role::Paragraph},
        {"t", Role::Text},
        {"tab", Role::Tab},
        {"br", Role::LineBreak},
        {"cr", Role::LineBreak},
        {"noBreakHyphen", Role::Hyphen},
        {"txbxContent", Role::Aside},
        // Properties (tab stops among them), field codes, deleted and moved-away text.
        {"pPr", Role::Skip},
        {"rPr", Role::Skip},
        {"sectPr", Role::Skip},
        {"tblPr", Role::Skip},
        {"trPr", Role::Skip},
        {"tcPr", Role::Skip},
        {"sdtPr", Role::Skip},
        {"instrText", Role::Skip},
        {"delText", Role::Skip},
        {"moveFrom", Role::Skip},
    };
    for (const auto& [element, role] : kRoles) {
      if (element == local) return role;
    }
    return Role::Inline;
  }
  Names TextAttributes(const XmlName& name) const override {
    if (IsDrawing(name.space) && name.local == "docPr") return kDescriptions;
    return {};
  }
  // A picture's own description, which repeats its drawing's.
  Names ShadowAttributes(const XmlName& name) const override {
    if (name.local == "cNvPr") return kDescriptions;
    return {};
  }
  bool TextInBlocks() const override { return false; }
  bool CollapsesSpace() const override { return false; }
};

// The parts that hold text, in reading order, by the content types the package declares.
std::vector<std::string> TextParts(const ZipArchive& archive) {
  auto types = archive.Find("[Content_Types].xml");
  if (!types) throw DocumentError("the DOCX document has no part [Content_Types].xml");
  static constexpr std::array<std::string_view, 6> kKinds = {".main+xml",     ".footnotes+xml",
                                                             ".endnotes+xml", ".comments+xml",
                                                             ".header+xml",   ".footer+xml"};
  std::array<std::vector<std::string>, kKinds.size()> byKind;
  ForEachElement(archive.Content(*types), "[Content_Types].xml",
                 [&](std::string_view name, const char** attributes) {
                   if (LocalName(name) != "Override") return;
                   std::string_view type = AttributeValue(attributes, "ContentType");
                   std::string_view part = AttributeValue(attributes, "PartName");
                   if (part.starts_with('/')) part.remove_prefix(1);
                   for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
                     if (type.ends_with(kKinds[kind])) byKind[kind].emplace_back(part);
                   }
                 });
  if (byKind[0].empty()) byKind[0].push_back("word/document.xml");
  std::vector<std::string> parts;
  for (std::vector<std::string>& kind : byKind) {
    // header2 before header10.
    std::sort(kind.begin(), kind.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    parts.insert(parts.end(), kind.begin(), kind.end());
  }
  return parts;
}

}  // namespace

std::unique_ptr<Document> ReadDocx(std::string bytes) {
  std::vector<DocumentPart> parts;
  TextMap text;
  {
    ZipArchive archive(bytes);
    DocxRules rules;
    for (const std::string& name : TextParts(archive)) {
      auto entry = archive.Find(name);
      if (!entry) continue;
      DocumentPart part{*entry, archive.Content(*entry), PartEncoding::Utf8};
      auto index = static_cast<std::uint32_t>(parts.size());
      part.encoding = ReadXmlText(part.bytes, index, name, rules, text);
      parts.push_back(std::move(part));
    }
  }
  return std::make_unique<XmlDocument>(Format::Docx, std::move(bytes), std::move(parts),
                                       std::move(text));
}

}  // namespace documents
