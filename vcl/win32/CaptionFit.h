#pragma once

// A caption that does not fit its button in the form's face is shown in a narrow face that is
// installed, or else a pixel or two smaller: never cut off.

#include "vcl/win32/Conversions.h"

namespace vcl::win32 {

class CaptionFit {
 public:
  CaptionFit() = default;
  CaptionFit(const CaptionFit&) = delete;
  CaptionFit& operator=(const CaptionFit&) = delete;
  ~CaptionFit() { Release(); }

  // The font that the button's caption fits in: the one given, or one made for it, which this
  // keeps until the next call.
  HFONT For(HWND button, HFONT font);

 private:
  void Release();

  HFONT fitted_ = nullptr;
};

}  // namespace vcl::win32
