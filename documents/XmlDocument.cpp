/*
 * Holds a document's bytes and text, and makes a changed copy of the file by editing only the
 * bytes that the changed characters came from. Changed turns each change into edits through
 * AddEdits, which finds the pieces, and EditInPiece, which finds the bytes; Applied then splices
 * the edits of one part. Copies kept for other readers go the same way through shadows_. The
 * results are put into a new archive, or returned as the flat file, while the stored document
 * stays as it was.
 */
#include "documents/XmlDocument.h"

#include <algorithm>
#include <map>

#include "documents/Zip.h"

namespace documents {
namespace {

[[noreturn]] void CannotChange(std::size_t position) {
  throw DocumentError(
      "a character of the text is written in the document so that it cannot be "
      "replaced",
      std::to_string(position + 1));
}

std::u32string CharactersOf(std::u16string_view text) {
  std::u32string chars;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    chars += c;
  }
  return chars;
}

}  // namespace

XmlDocument::XmlDocument(Format format, std::string file, std::vector<DocumentPart> parts,
                         TextMap text)
    : format_(format),
      file_(std::move(file)),
      parts_(std::move(parts)),
      text_(std::move(text)),
      shadows_(parts_.size()) {
  for (const Piece& piece : text_.ShadowPieces()) shadows_[piece.part].push_back(piece);
  for (std::vector<Piece>& pieces : shadows_) {
    // AddEdits searches by text position, and shadow pieces arrive in the order their copies were
    // met.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.text < b.text; });
  }
}

std::string XmlDocument::Applied(const std::string& bytes, std::vector<Edit>& edits) {
  // Sorted because the splice below runs once from front to back. In "abcdef", replacing 2 bytes
  // at byte 1 with "X" copies "a", adds "X", and goes on from byte 3: "aXdef".
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.byte < b.byte; });
  std::string out;
  out.reserve(bytes.size());
  std::size_t from = 0;
  for (const Edit& edit : edits) {
    // An edit may begin just where the last one ended, but not before it.
    if (edit.byte < from) throw DocumentError("changes of the document's text overlap");
    out.append(bytes, from, edit.byte - from);
    out += edit.replacement;
    from = edit.byte + edit.bytes;
  }
  out.append(bytes, from);
  return out;
}

const std::string& XmlDocument::PartBytes(std::uint32_t part) const {
  return parts_[part].zipEntry ? parts_[part].bytes : file_;
}

std::optional<XmlDocument::Edit> XmlDocument::EditInPiece(const Piece& piece, std::size_t position,
                                                          std::size_t length,
                                                          std::u16string_view replacement) const {
  if (piece.form == Form::Fixed) return std::nullopt;
  PartEncoding encoding = parts_[piece.part].encoding;
  Edit edit{piece.byte, piece.bytes, {}};
  for (char32_t c : CharactersOf(replacement))
    AppendInForm(c, piece.form, encoding, edit.replacement);
  if (piece.form != Form::Literal) {
    // A character reference is replaced whole or not at all: its bytes do not divide among its
    // units.
    if (position != piece.text || length != piece.units) return std::nullopt;
    return edit;
  }
  // Literal characters: the bytes of the changed units, found by reading the piece from its start.
  std::string_view source = std::string_view(PartBytes(piece.part)).substr(piece.byte, piece.bytes);
  // With two-byte letters, a piece at unit 10 and byte 100, and a change of one unit at 12, the
  // walk passes two letters: start is 4, and the edit covers 2 bytes from byte 104.
  std::size_t unit = piece.text, byte = 0;
  std::optional<std::size_t> start;
  while (true) {
    // Noted before the end is tested, so that a change of length zero gets a start and becomes an
    // insertion.
    if (unit == position) start = byte;
    if (unit == position + length) break;
    auto c = NextSourceChar(source.substr(byte), encoding);
    if (!c || byte >= source.size()) return std::nullopt;
    byte += c->bytes;
    unit += c->c >= 0x10000 ? 2u : 1u;
  }
  // A change that begins in the middle of a surrogate pair meets no start, as the walk steps over
  // both units at once.
  if (!start) return std::nullopt;
  edit.byte = piece.byte + *start;
  edit.bytes = byte - *start;
  return edit;
}

bool XmlDocument::AddEdits(const std::vector<Piece>& pieces, std::size_t position,
                           std::size_t length, std::u16string_view replacement,
                           Edits& edits) const {
  // The pieces have to be in text order. With pieces at 0, 5 and 9, position 7 finds the one at 9,
  // and the step back gives the one at 5.
  auto after = std::upper_bound(pieces.begin(), pieces.end(), position,
                                [](std::size_t p, const Piece& piece) { return p < piece.text; });
  if (after == pieces.begin()) return false;
  const Piece& piece = *std::prev(after);
  std::size_t end = piece.text + piece.units;
  // The position is in a gap between pieces, or past the last one, where the text has no bytes to
  // change.
  if (position >= end) return false;
  if (position + length <= end) {
    auto edit = EditInPiece(piece, position, length, replacement);
    if (edit) edits[piece.part].push_back(std::move(*edit));
    return edit.has_value();
  }
  // A change over pieces written apart is made piece by piece, letter for letter.
  if (replacement.size() != length) return false;
  std::size_t here = end - position;
  // The halves are gathered apart and added only when both succeed, so a failure leaves the
  // caller's edits untouched. For a change of 4 units at 3 and a piece that ends at 5, the halves
  // are 2 units at 3 and 2 at 5; the second may be split again.
  Edits parts(edits.size());
  if (!AddEdits(pieces, position, here, replacement.substr(0, here), parts) ||
      !AddEdits(pieces, end, length - here, replacement.substr(here), parts)) {
    return false;
  }
  for (std::size_t part = 0; part < parts.size(); ++part) {
    edits[part].insert(edits[part].end(), parts[part].begin(), parts[part].end());
  }
  return true;
}

std::string XmlDocument::Changed(const std::vector<Change>& changes) const {
  Edits edits(parts_.size());
  for (const Change& change : changes) {
    // A change that reaches past the text stops the whole call; no partly changed file is
    // returned.
    if (change.position + change.length > text_.Text().size() ||
        !AddEdits(text_.Pieces(), change.position, change.length, change.replacement, edits)) {
      CannotChange(change.position);
    }
    // A copy kept for other readers is fixed where it can be, and otherwise left as it was.
    for (const std::vector<Piece>& shadow : shadows_) {
      if (!shadow.empty()) {
        AddEdits(shadow, change.position, change.length, change.replacement, edits);
      }
    }
  }
  std::map<std::size_t, std::string> entries;
  std::string flat;
  bool flatChanged = false;
  for (std::uint32_t part = 0; part < parts_.size(); ++part) {
    if (edits[part].empty()) continue;
    std::string changed = Applied(PartBytes(part), edits[part]);
    if (parts_[part].zipEntry) {
      entries[*parts_[part].zipEntry] = std::move(changed);
    } else {
      flat = std::move(changed);
      flatChanged = true;
    }
  }
  // A part without a ZIP entry is the file itself, so its edited bytes are the whole result.
  if (flatChanged) return flat;
  if (entries.empty()) return file_;
  return ZipArchive(file_).Replaced(entries);
}

}  // namespace documents
