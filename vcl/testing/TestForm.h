#pragma once

// The form that vcl/testdata/TestForm.dfm describes, and where its controls belong at a few window
// sizes: shared by the neutral layer's tests and each backend's.

#include <stdexcept>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"

namespace vcl::testing {

class TfrmTest : public TForm {
 public:
  using TForm::TForm;

  TRichEdit* editor = nullptr;
  TPanel* strip = nullptr;
  TLabel* label = nullptr;
  TBevel* line = nullptr;
  TButton* first = nullptr;
  TButton* second = nullptr;
  int shows = 0;
  int changes = 0;
  int firstClicks = 0;

  void FormShow(TObject*) { ++shows; }
  void editorChange(TObject*) { ++changes; }
  void firstClick(TObject*) { ++firstClicks; }
  void secondClick(TObject*) { throw std::runtime_error("second failed"); }

  static const TPublished& Published() {
    static const TPublished published = TPublished("TfrmTest")
                                            .Field("editor", &TfrmTest::editor)
                                            .Field("strip", &TfrmTest::strip)
                                            .Field("label", &TfrmTest::label)
                                            .Field("line", &TfrmTest::line)
                                            .Field("first", &TfrmTest::first)
                                            .Field("second", &TfrmTest::second)
                                            .Handler("FormShow", &TfrmTest::FormShow)
                                            .Handler("editorChange", &TfrmTest::editorChange)
                                            .Handler("firstClick", &TfrmTest::firstClick)
                                            .Handler("secondClick", &TfrmTest::secondClick);
    return published;
  }
};

struct Layout {
  int clientWidth;
  int clientHeight;
  TBounds editor, strip, line, first, second;

  std::vector<std::pair<TControl*, TBounds>> Of(const TfrmTest& form) const {
    return {{form.editor, editor},
            {form.strip, strip},
            {form.line, line},
            {form.first, first},
            {form.second, second}};
  }
};

// The strip and the line span the width, the buttons keep their distance from the right edge,
// the editor fills the rest; a narrower window moves the buttons back.
inline const Layout kLayouts[] = {
    {400,
     300,
     {0, 0, 400, 250},
     {0, 250, 400, 50},
     {0, 32, 400, 9},
     {300, 20, 90, 25},
     {200, 20, 90, 25}},
    {600,
     400,
     {0, 0, 600, 350},
     {0, 350, 600, 50},
     {0, 32, 600, 9},
     {500, 20, 90, 25},
     {400, 20, 90, 25}},
    {350,
     200,
     {0, 0, 350, 150},
     {0, 150, 350, 50},
     {0, 32, 350, 9},
     {250, 20, 90, 25},
     {150, 20, 90, 25}},
};

}  // namespace vcl::testing
