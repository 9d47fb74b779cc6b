/*
 * Gives a format's display name and turns a file's bytes into a Document by handing them to the
 * reader of the given format.
 */
#include "documents/Document.h"
#include "documents/Formats.h"

namespace documents {

std::string_view NameOf(Format format) {
  switch (format) {
    case Format::Docx:
      return "DOCX";
    case Format::Odt:
      return "ODT";
    case Format::Fodt:
      return "FODT";
    case Format::Rtf:
      return "RTF";
    case Format::Html:
      return "HTML";
    case Format::Fb2:
      return "FB2";
    case Format::Epub:
      return "EPUB";
    case Format::Pdf:
      return "PDF";
  }
  return "?";
}

// The format is taken as given, so telling it from the content is the caller's work. The bytes are
// moved through to the reader, which spares a copy of the whole file.
std::unique_ptr<Document> Read(Format format, std::string bytes) {
  switch (format) {
    case Format::Docx:
      return ReadDocx(std::move(bytes));
    case Format::Odt:
      return ReadOdt(std::move(bytes));
    case Format::Fodt:
      return ReadFodt(std::move(bytes));
    case Format::Epub:
      return ReadEpub(std::move(bytes));
    case Format::Fb2:
      return ReadFb2(std::move(bytes));
    case Format::Rtf:
      return ReadRtf(std::move(bytes));
    case Format::Html:
      return ReadHtml(std::move(bytes));
    case Format::Pdf:
      return ReadPdf(std::move(bytes));
  }
  // Reached only by a value that has no case above; NameOf then supplies the message's detail, "?"
  // for a value it does not list either.
  throw DocumentError("this version does not read documents of this format",
                      std::string(NameOf(format)));
}

}  // namespace documents
