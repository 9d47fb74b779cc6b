#pragma once

// A document made of XML parts, in a ZIP archive or as one flat file: its text put together from
// the parts, and its letters written back into the bytes they came from.

#include <optional>
#include <string>
#include <vector>

#include "documents/Document.h"
#include "documents/TextMap.h"

namespace documents {

struct DocumentPart {
  std::optional<std::size_t> zipEntry;  // none for the file itself
  std::string bytes;                    // a ZIP entry's content
  PartEncoding encoding = PartEncoding::Utf8;
};

class XmlDocument : public Document {
 public:
  XmlDocument(Format format, std::string file, std::vector<DocumentPart> parts, TextMap text);

  Format Kind() const override { return format_; }
  std::u16string_view Text() const override { return text_.Text(); }
  bool Writable() const override { return true; }
  std::string Changed(const std::vector<Change>& changes) const override;

 private:
  struct Edit {
    std::size_t byte;
    std::size_t bytes;
    std::string replacement;
  };
  using Edits = std::vector<std::vector<Edit>>;  // by part

  static std::string Applied(const std::string& bytes, std::vector<Edit>& edits);
  const std::string& PartBytes(std::uint32_t part) const;
  // Adds the edits that make the change in the text that pieces map; false, and nothing added,
  // where some of it has no bytes of its own to change.
  bool AddEdits(const std::vector<Piece>& pieces, std::size_t position, std::size_t length,
                std::u16string_view replacement, Edits& edits) const;
  std::optional<Edit> EditInPiece(const Piece& piece, std::size_t position, std::size_t length,
                                  std::u16string_view replacement) const;

  Format format_;
  std::string file_;
  std::vector<DocumentPart> parts_;
  TextMap text_;
  // The pieces of the copies kept for other readers, by part (where the copies of one part never
  // overlap), each in the order of the text they copy.
  std::vector<std::vector<Piece>> shadows_;
};

}  // namespace documents
