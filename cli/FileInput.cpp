/*
 * Opens an input and tells from its first bytes whether it is a document, text or binary.
 * ContentOf peeks at a regular file and rewinds it before DocumentIn gets its turn. Standard input
 * and pipes cannot be rewound, so they come back with empty content, and RefuseBinaryStream makes
 * the binary check for them through the TextReader.
 */
#include "cli/FileInput.h"

#include "cli/Content.h"
#include "cli/DocumentFiles.h"
#include "cli/Messages.h"

namespace cli {

FileHandle Open(const std::string& name) {
  // The deleter does nothing: standard input is shared by the whole process and must stay open
  // when this handle goes.
  if (name == "-") return FileHandle(StandardInput(), [](std::FILE*) { return 0; });
  return FileHandle(OpenToRead(name), &std::fclose);
}

std::string Peek(std::FILE* file, std::size_t count) {
  // Not zeroed first: most files are far smaller than what is looked at.
  const std::unique_ptr<char[]> buffer(new char[count]);
  const std::size_t read = std::fread(buffer.get(), 1, count, file);
  std::rewind(file);
  return std::string(buffer.get(), read);
}

Encoding GuessedEncoding(std::string_view first) {
  if (first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF")) return Encoding::Utf8();
  try {
    // The second argument is true only when the sample is shorter than 65536 bytes, that is, when
    // the file ended within it. A full sample may stop in the middle of a character.
    Encoding::Utf8().Validate(first, first.size() < kBytesToGuessEncoding, 0);
    return Encoding::Utf8();
  } catch (const DecodeError&) {
    const std::optional<std::string_view> page = Encoding::RussianCodePageOf(first);
    return page ? *Encoding::Named(*page) : Encoding::Utf8();
  }
}

FileContent ContentOf(const std::string& name, std::FILE* file, bool encodingGiven) {
  FileContent content;
  if (name == "-" || !IsRegularFile(file)) return content;
  content.first = Peek(file, kBytesToGuessEncoding);
  content.document = DocumentIn(file, name, content.first, encodingGiven);
  // A container that DocumentIn took as a document is not binary.
  content.binary =
      !content.document && (LooksBinary(content.first) || LooksLikeContainer(content.first));
  return content;
}

FileError NotText(const std::string& name) {
  return FileError(Filled(Tr("{}: a binary file, not text"), {name}));
}

void RefuseBinaryStream(const FileContent& content, const TextReader& reader,
                        const std::string& name) {
  if (!content.first.empty()) return;
  const std::string_view first = reader.FirstBytes(kBytesToTellBinary);
  if (LooksBinary(first) || LooksLikeContainer(first)) throw NotText(name);
}

bool SkippedInWalk(const std::string& name, bool encodingGiven) {
  const FileHandle file = Open(name);
  return ContentOf(name, file.get(), encodingGiven).binary;
}

std::string StandardOutput() { return std::string(Tr("standard output")); }

}  // namespace cli
