#pragma once

// Colours, fonts and geometry as the form descriptions give them.

#include <cstdint>

#include "vcl/Set.h"
#include "vcl/String.h"

namespace vcl {

// 0x00BBGGRR for a plain colour; a system colour has the top byte 0xFF and its index below.
enum class TColor : std::uint32_t {};

constexpr TColor clRed{0x000000FF};
constexpr TColor clWindowText{0xFF000008};
constexpr TColor clBtnFace{0xFF00000F};

constexpr bool IsSystemColor(TColor color) {
  return (static_cast<std::uint32_t>(color) & 0xFF000000) != 0;
}
// The system colour's index among the system's colours.
constexpr int SystemColorIndex(TColor color) {
  return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFF);
}

// A plain colour's parts, 0 to 255 each.
struct TRgb {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

constexpr TRgb RgbOf(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>((value >> 16) & 0xFF)};
}

constexpr int DEFAULT_CHARSET = 1;
constexpr int RUSSIAN_CHARSET = 204;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TBounds&) const = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;

  bool operator==(const TSize&) const = default;
};

// The frame around the client area that a form description's outer Width and Height include:
// that of a sizeable window with a caption where the forms were drawn. Each backend sizes its
// window by the client area, so the frame its toolkit draws never enters.
constexpr TSize kDescribedFrame{16, 38};

struct TFont {
  String Name = u"MS Sans Serif";
  int Height = -11;  // negative: the character height in pixels at 96 dots per inch
  int Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  TFontStyles Style;

  bool operator==(const TFont&) const = default;
};

}  // namespace vcl
