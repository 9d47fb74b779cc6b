#pragma once

// Documents: the text a reader sees in a file of an office, web or e-book format, and the same
// file written back with some of its letters changed and every other byte as it was. No
// toolkit: the command line uses it, and so will the window.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

enum class Format { Docx, Odt, Fodt, Rtf, Html, Fb2, Epub, Pdf };

// The format's name for a person: "DOCX", "FB2".
std::string_view NameOf(Format format);

// The format of a file, recognised by its content (a ZIP and its manifest, `{\rtf`, `%PDF`, an
// XML root, HTML markup); the name's extension only settles what the content leaves open. None
// for what is no document: plain text, Markdown, or bytes that are not text at all.
std::optional<Format> Recognised(std::string_view bytes, std::string_view name);

// Whether a file whose first bytes (a few kilobytes of them, or all if fewer) are these may be
// a document, so that it is worth reading whole for Recognised: whether it starts as a ZIP, an
// RTF, a PDF or markup does.
bool MayBeDocument(std::string_view firstBytes);

// A file of a document's format that cannot be read, or written back, as one. The message says
// why, in English, for the caller to put in the reader's language (the command line's catalogue
// holds it in Russian); the detail, where there is one, names what it is about (a part, a number,
// a library's own words) and stays as it is. what() is the two in English.
class DocumentError : public std::runtime_error {
 public:
  explicit DocumentError(const std::string& message, const std::string& detail = {})
      : std::runtime_error(detail.empty() ? message : message + ": " + detail),
        message_(message),
        detail_(detail) {}

  const std::string& Message() const { return message_; }
  const std::string& Detail() const { return detail_; }

 private:
  std::string message_;
  std::string detail_;
};

// The units [position, position + length) of a document's text become replacement.
struct Change {
  std::size_t position = 0;
  std::size_t length = 1;
  std::u16string replacement;
};

class Document {
 public:
  virtual ~Document() = default;

  virtual Format Kind() const = 0;
  // All of the document's text, UTF-16, in reading order, one paragraph a line, each line ended
  // by LF. A word split by formatting is whole here; markup is never text.
  virtual std::u16string_view Text() const = 0;
  // Whether Changed can write this format back (PDF cannot).
  virtual bool Writable() const = 0;
  // The file's bytes with the changes made, in order and not overlapping, each written in the
  // form its letters were read in; every other byte stays. Throws DocumentError.
  virtual std::string Changed(const std::vector<Change>& changes) const = 0;
};

// Reads a file of the format from its bytes. Throws DocumentError.
std::unique_ptr<Document> Read(Format format, std::string bytes);
// Where the PDF module is looked for before the program's own folders: for a test, which is not
// where the program is. The Windows build reads no PDF.
void UsePdfModuleFrom(std::string folder);

}  // namespace documents
