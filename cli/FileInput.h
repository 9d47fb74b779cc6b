#pragma once

// A file that a command reads: opened by its name, or standard input for «-», and what its
// start tells of it: a document, text in an encoding, or neither.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cli/Encoding.h"
#include "cli/Files.h"
#include "cli/TextReader.h"
#include "documents/Document.h"

namespace cli {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file, or standard input for «-»; throws FileError.
FileHandle Open(const std::string& name);

// What --encoding=auto and the hint at a file that is not UTF-8 look at.
inline constexpr std::size_t kBytesToGuessEncoding = 64 << 10;

// The first bytes of a file, which is then read from its start again.
std::string Peek(std::FILE* file, std::size_t count);

// UTF-8 where the first bytes read so, or announce UTF-16; else the Russian code page they read
// as, if any.
Encoding GuessedEncoding(std::string_view first);

// What a regular file holds, told from its start: a document, read whole; text, of which the
// first bytes are kept for guessing its encoding; or neither. Standard input and pipes, which
// can be read only once, are taken for text.
struct FileContent {
  std::unique_ptr<documents::Document> document;
  std::string first;
  bool binary = false;
};

FileContent ContentOf(const std::string& name, std::FILE* file, bool encodingGiven);

// The error of a file that is not text.
FileError NotText(const std::string& name);

// Standard input or a pipe, which ContentOf does not look at: refused when it starts as a
// binary file, a ZIP or a PDF does, which only a file named can be read as a document.
void RefuseBinaryStream(const FileContent& content, const TextReader& reader,
                        const std::string& name);

// A file found in a folder is skipped, not refused, when binary, or an archive that is no
// document.
bool SkippedInWalk(const std::string& name, bool encodingGiven);

// How messages name standard output.
std::string StandardOutput();

}  // namespace cli
