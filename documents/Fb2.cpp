// FictionBook 2: one XML file, often in Windows-1251. Its text is the book's title and
// annotation, then each body (the main one, then the notes) in order; the pictures held in
// base64 and the rest of the description are not text.

#include "documents/Formats.h"
#include "documents/Xml.h"
#include "documents/XmlDocument.h"
#include "documents/XmlText.h"

namespace documents {
namespace {

class Fb2Rules : public XmlRules {
 public:
  Role RoleOf(const XmlName& name, const char**) const override {
    std::string_view local = name.local;
    static constexpr std::string_view kBlocks[] = {
        "p",          "v",          "subtitle", "text-author", "th",   "td",
        "title",      "epigraph",   "poem",     "stanza",      "cite", "section",
        "annotation", "book-title", "body",     "table",       "tr"};
    for (std::string_view block : kBlocks) {
      if (local == block) return Role::Block;
    }
    if (local == "empty-line") return Role::Paragraph;
    static constexpr std::string_view kMetadata[] = {"genre",      "author",   "keywords",
                                                     "coverpage",  "lang",     "src-lang",
                                                     "translator", "sequence", "binary"};
    for (std::string_view skipped : kMetadata) {
      if (local == skipped) return Role::Skip;
    }
    return Role::Inline;
  }
  Names TextAttributes(const XmlName& name) const override {
    static constexpr std::string_view kAlt[] = {"alt"};
    if (name.local == "image") return kAlt;
    return {};
  }
  bool StartsContent(const XmlName& name) const override {
    std::string_view local = name.local;
    return local == "body" || local == "title-info";
  }
};

}  // namespace

std::unique_ptr<Document> ReadFb2(std::string bytes) {
  TextMap text;
  PartEncoding encoding = ReadXmlText(bytes, 0, "FB2", Fb2Rules(), text);
  std::vector<DocumentPart> parts{{std::nullopt, {}, encoding}};
  return std::make_unique<XmlDocument>(Format::Fb2, std::move(bytes), std::move(parts),
                                       std::move(text));
}

}  // namespace documents
