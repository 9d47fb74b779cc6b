#pragma once

// The text form of form descriptions:
//
//   object frmMain: TfrmMain
//     Caption = 'frmMain'
//     Font.Height = -12
//     Anchors = [akTop, akRight]
//     object reMain: TRichEdit
//       Lines.Strings = (
//         'reMain')
//     end
//   end
//
// Values are integers, strings ('' for a quote, #1047 for a character by code, parts joined),
// identifiers, sets and string lists. Anything else is an error that names its line.

#include <string>
#include <string_view>
#include <vector>

#include "vcl/Streaming.h"

namespace vcl {

struct TPropertyDescription {
  std::string name;
  TValue value;
  int line = 0;
};

struct TObjectDescription {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<TPropertyDescription> properties;
  std::vector<TObjectDescription> children;
};

// Throws EReadError with "line N: ..." when the text is not a description. Text is UTF-8.
TObjectDescription ParseFormDescription(std::string_view text);

}  // namespace vcl
