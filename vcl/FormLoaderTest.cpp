/*
 * Checks the loading of a form from text, without showing a window. A small form publishes two
 * fields and one handler, and Read wraps a body in the object line and the closing end that a
 * description needs. One test follows a good description through to a click; the others compare
 * the messages of the errors thrown.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"
#include "vcl/testing/Expected.h"

namespace vcl {
namespace {

class TfrmSmall : public TForm {
 public:
  using TForm::TForm;

  TButton* button = nullptr;
  TLabel* label = nullptr;
  int clicks = 0;

  void buttonClick(TObject*) { ++clicks; }

  static const TPublished& Published() {
    // Built on the first call and shared after that; the loader holds a reference to it, so it
    // must outlive the read.
    static const TPublished published = TPublished("TfrmSmall")
                                            .Field("button", &TfrmSmall::button)
                                            .Field("label", &TfrmSmall::label)
                                            .Handler("buttonClick", &TfrmSmall::buttonClick);
    return published;
  }
};

void Read(TfrmSmall& form, const std::string& body) {
  ReadFormDescription(form, TfrmSmall::Published(), "object small: TfrmSmall\n" + body + "end\n",
                      "TFRMSMALL");
}

TEST(FormLoader, StoresControlsInTheirFieldsAndBindsHandlersByName) {
  TfrmSmall form(nullptr);
  Read(form,
       "  object button: TButton\n"
       "    Caption = 'Go'\n"
       "    OnClick = buttonClick\n"
       "  end\n"
       "  object label: TLabel\n"
       "    Caption = 'text'\n"
       "  end\n");
  EXPECT_EQ(form.Name(), "small");
  ASSERT_NE(form.button, nullptr);
  ASSERT_NE(form.label, nullptr);
  EXPECT_EQ(form.button->Caption(), u"Go");
  EXPECT_EQ(form.button->Parent(), &form);
  EXPECT_EQ(form.label->Caption(), u"text");
  // Runs the bound handler directly; the count shows that it reached this very form.
  CallHandler(form.button->OnClick, form.button);
  EXPECT_EQ(form.clicks, 1);
}

struct BadDescription {
  const char* name;
  std::string body;
  std::string message;
};

// Rows print by name, which keeps test listings short.
void PrintTo(const BadDescription& row, std::ostream* out) { *out << row.name; }

const BadDescription kBadDescriptions[] = {
    {"UnknownClass", "  object button: TCheckBox\n  end\n",
     "TFRMSMALL, line 2: unknown class TCheckBox"},
    {"UnknownField", "  object other: TButton\n  end\n",
     "TFRMSMALL, line 2: TfrmSmall has no published field 'other'"},
    {"FieldOfAnotherClass", "  object button: TLabel\n  end\n",
     "TFRMSMALL, line 2: the field 'button' of TfrmSmall is of another class"},
    {"UnknownHandler", "  object button: TButton\n    OnClick = nothing\n  end\n",
     "TFRMSMALL, line 3: OnClick of button: TfrmSmall has no published handler 'nothing'"},
    {"UnknownProperty", "  object button: TButton\n    Colour = clRed\n  end\n",
     "TFRMSMALL, line 3: Colour of button: unknown property"},
    {"BadValueKind", "  object button: TButton\n    Width = 'wide'\n  end\n",
     "TFRMSMALL, line 3: Width of button: an integer was expected, not a string"},
    {"BadIdentifier", "  object button: TButton\n    Anchors = [akMiddle]\n  end\n",
     "TFRMSMALL, line 3: Anchors of button: 'akMiddle' is not a valid value here"},
    {"OutOfRange", "  object button: TButton\n    Left = 99999999999\n  end\n",
     "TFRMSMALL, line 3: Left of button: 99999999999 is out of range"},
    {"TwoOfOneName", "  object button: TButton\n  end\n  object button: TButton\n  end\n",
     "TFRMSMALL, line 4: a second 'button'"},
    {"ChildOfALabel", "  object label: TLabel\n    object button: TButton\n    end\n  end\n",
     "TFRMSMALL, line 3: TLabel cannot hold other controls"},
    {"BadSyntax", "  object button TButton\n  end\n", "TFRMSMALL, line 2: ':' was expected"},
};

class FormLoaderError : public ::testing::TestWithParam<BadDescription> {};

TEST_P(FormLoaderError, NamesWhatIsWrongAndTheLine) {
  TfrmSmall form(nullptr);
  EXPECT_THROW_MSG(Read(form, GetParam().body), EReadError, GetParam().message);
}

// The row's name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BadDescriptions, FormLoaderError, ::testing::ValuesIn(kBadDescriptions),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormLoader, ADescriptionOfAnotherClassIsRejected) {
  TfrmSmall form(nullptr);
  // The class is compared before the form is touched, and the line reported is that of the root
  // object.
  EXPECT_THROW_MSG(
      ReadFormDescription(form, TfrmSmall::Published(), "object x: TfrmOther\nend\n", "TFRMSMALL"),
      EReadError, "TFRMSMALL, line 1: describes TfrmOther, not TfrmSmall");
}

TEST(FormLoader, AMissingResourceIsNamed) {
  TfrmSmall form(nullptr);
  // The name looked up is the class name in capitals; the message has no line because no text was
  // read.
  EXPECT_THROW_MSG(form.ReadDescription(TfrmSmall::Published()), EReadError,
                   "no resource named TFRMSMALL");
}

}  // namespace
}  // namespace vcl
