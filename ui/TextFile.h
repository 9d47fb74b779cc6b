#pragma once

// A text file as the window opens and saves it: its text for the editor, and the form it was
// written in (encoding, byte order mark, line ends), in which it is written back.

#include <string>
#include <string_view>

#include "cli/Encoding.h"
#include "vcl/String.h"

struct TTextForm {
  cli::Encoding encoding = cli::Encoding::Utf8();
  std::string byteOrderMark;
  std::string lineEnd = "\n";  // the file's most common: LF, CR LF or CR
};

// The file's text, its line breaks as CR LF, and its form: UTF-8 or UTF-16 by their byte order
// marks (or UTF-16 by its zero bytes), else UTF-8 where the bytes are UTF-8, else the Russian
// code page they read as (Windows-1251, KOI8-R or CP866), Windows-1251 when none stands out.
// Throws cli::DecodeError.
vcl::String ReadTextFile(std::string_view bytes, TTextForm& form);
// Text with its line breaks as the editor has them, CR LF, and back as LF.
vcl::String WithCrLf(std::u16string_view text);
vcl::String WithLf(std::u16string_view text);

// The editor's text in the file's form. Throws std::runtime_error for a character the file's
// encoding cannot hold.
std::string WriteTextFile(const vcl::String& text, const TTextForm& form);
