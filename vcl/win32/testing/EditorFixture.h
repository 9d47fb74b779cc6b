#pragma once

// A form holding one editor, and what tests of the editor on this backend do to it: put rich text
// on the clipboard and paste it, colour its letters as a pass does, give its text a face.

#include <gtest/gtest.h>

#include <string>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/ClipboardData.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {

class Win32Editor : public ::testing::Test {
 protected:
  Win32Editor() {
    form.SetName("form");
    form.SetClientSize(300, 200);
    editor = new TRichEdit(&form);
    editor->SetName("editor");
    editor->SetParent(&form);
    editor->SetBounds(0, 0, 300, 200);
  }

  // Rich text and its plain text on the clipboard, as a word processor copies them, then Ctrl+V.
  void PasteRichText(const std::string& rtf, const std::wstring& plain) {
    PutOnClipboard(rtf, plain);
    testing::PressKeys(*editor, "Ctrl+V");
  }

  // Each of the two only when it is not empty.
  void PutOnClipboard(const std::string& rtf, const std::wstring& plain) {
    OpenClipboard(testing::WindowOf(*editor));
    EmptyClipboard();
    if (!rtf.empty())
      testing::PutOnOpenClipboard(static_cast<UINT>(RegisterClipboardFormatW(CF_RTF)), rtf.c_str(),
                                  rtf.size() + 1);
    if (!plain.empty())
      testing::PutOnOpenClipboard(CF_UNICODETEXT, plain.c_str(),
                                  (plain.size() + 1) * sizeof(wchar_t));
    CloseClipboard();
  }

  void Highlight() {
    editor->Lines().BeginUpdate();
    const String text = editor->Text();
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      editor->SetSelStart(k);
      editor->SetSelLength(1);
      const bool letter = testing::IsAsciiLetter(text[static_cast<std::size_t>(k)]);
      editor->SelAttributes().SetColor(letter ? clRed : clWindowText);
    }
    editor->SetSelLength(0);
    editor->Lines().EndUpdate();
  }

  // The whole text in the face, as a paste in that font would leave it.
  void SetFace(const String& face) {
    HWND handle = testing::WindowOf(*editor);
    CHARRANGE all{0, -1};
    SendMessageW(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE;
    win32::ToWide(face).copy(format.szFaceName, LF_FACESIZE - 1);
    SendMessageW(handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }

  std::string LettersRed() const {
    return testing::ColourMapWithRed(editor->Text(), testing::IsAsciiLetter);
  }

  TForm form{nullptr};
  TRichEdit* editor;
};

}  // namespace vcl
