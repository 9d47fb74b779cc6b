#include "cli/DocumentFiles.h"

#include <cerrno>

#include "cli/Content.h"
#include "cli/Encoding.h"
#include "cli/Files.h"
#include "cli/Messages.h"

namespace cli {
namespace {

std::string ReadAll(std::FILE* file, const std::string& name) {
  std::string bytes;
  char buffer[1 << 16];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
  if (std::ferror(file)) {
    const int error = errno;
    throw FileError(name + ": " + std::string(Tr("cannot read")) + ": " + ErrnoText(error));
  }
  return bytes;
}

}  // namespace

std::unique_ptr<documents::Document> DocumentIn(std::FILE* file, const std::string& name,
                                                std::string_view firstBytes, bool encodingGiven) {
  if (!documents::MayBeDocument(firstBytes)) return nullptr;
  // A ZIP is told by the directory at its end, so it is read whole to be told; markup by its
  // start, so that a long text that starts with a tag is not read twice.
  std::string bytes;
  std::optional<documents::Format> format;
  if (LooksLikeContainer(firstBytes)) {
    bytes = ReadAll(file, name);
    format = documents::Recognised(bytes, name);
  } else if ((format = documents::Recognised(firstBytes, name))) {
    bytes = ReadAll(file, name);
  }
  std::rewind(file);
  if (!format) return nullptr;
  if (encodingGiven) {
    throw FileError(Filled(Tr("{}: a {} document: --encoding is for text files only"),
                           {name, documents::NameOf(*format)}));
  }
  try {
    return documents::Read(*format, std::move(bytes));
  } catch (const documents::DocumentError& error) {
    throw FileError(name + ": " + MessageOf(error));
  }
}

std::string TextOf(const documents::Document& document) {
  std::string text;
  AppendUtf8(document.Text(), text);
  return text;
}

std::string MessageOf(const documents::DocumentError& error) {
  std::string message(Tr(error.Message()));
  if (!error.Detail().empty()) message += ": " + error.Detail();
  return message;
}

}  // namespace cli
