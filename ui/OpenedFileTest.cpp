// The question before unsaved changes are lost, on the backend without a toolkit: when it is
// asked, and what each answer does to the file and the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/FakeMainWindow.h"
#include "vcl/Dialogs.h"
#include "vcl/Text.h"

namespace {

using vcl::String;
using vcl::TSaveAnswer;
namespace fake = vcl::fake;
namespace fs = std::filesystem;

// Opens a file of its own through the menu before each test and answers the dialogs from its
// fields, so a test steers the next question by setting `answer` and reads what was asked from
// `questions`. The file's «кoт» has a Latin o.
class ClosingWithAFile : public FakeMainWindow {
 protected:
  ClosingWithAFile() {
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // menu opens the file.
    std::ofstream(file, std::ios::binary) << "Мой кoт\n";
    // Set before the first opening, which takes its path from the first hook. The third reads
    // `answer` when the question comes, not now.
    vcl::SetDialogAnswers({[this](const String&) { return file; }, nullptr,
                           [this](const String& question) {
                             questions.push_back(question);
                             return answer;
                           },
                           nullptr});
    OpenFromMenu();
  }
  ~ClosingWithAFile() override {
    // The hooks hold `this`, so they go before the fields they use.
    vcl::SetDialogAnswers({});
    fs::remove_all(folder);
  }

  // Read as binary, so that a line end changed by saving would show.
  std::string FileBytes() const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Command 3 puts a Cyrillic о for the Latin one, which leaves the file with an unsaved change.
  void Fix() { Editor().events.CommandChosen(3); }
  void OpenFromMenu() { fake::Of(*form).events.MenuItemChosen(0, 0); }
  bool Open() const { return fake::Of(*form).visible; }

  // One of its own for each test, which may run beside the others.
  const fs::path folder =
      fs::temp_directory_path() /
      (std::string("lookalike-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from `folder`, so it must stay declared after it.
  const fs::path file = folder / u"очерк.txt";
  std::vector<String> questions;
  TSaveAnswer answer = TSaveAnswer::Cancel;
};

// The editor holds CR LF where the file has LF; that conversion must not count as a change, or
// closing would ask.
TEST_F(ClosingWithAFile, WithoutChangesNothingIsAsked) {
  EXPECT_EQ(form->reMain->Text(), u"Мой кoт\r\n");
  form->Close();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(questions.empty());
}

TEST_F(ClosingWithAFile, EachAnswerDoesWhatItSays) {
  const struct {
    TSaveAnswer answer;
    bool stays;
    std::string file;
  } cases[] = {
      {TSaveAnswer::Cancel, true, "Мой кoт\n"},
      {TSaveAnswer::DontSave, false, "Мой кoт\n"},
      {TSaveAnswer::Save, false, "Мой кот\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // The cases share one window, and a case that closed it left it hidden.
    fake::Of(*form).visible = true;
    std::ofstream(file, std::ios::binary) << "Мой кoт\n";
    // The Cancel and DontSave cases leave their change unsaved, so opening again asks too; Cancel
    // here would keep the old text.
    answer = TSaveAnswer::DontSave;
    OpenFromMenu();  // afresh, whatever the case before left
    Fix();
    // Drops the question the reopening may have asked, so that only the one from closing is
    // compared.
    questions.clear();
    answer = c.answer;
    form->Close();
    EXPECT_EQ(Open(), c.stays);
    EXPECT_EQ(questions, std::vector<String>{u"Сохранить изменения в «очерк.txt»?"});
    EXPECT_EQ(FileBytes(), c.file);
  }
}

// Cancel stops the opening before a file is chosen, so the fixed text stays and the title keeps
// its star.
TEST_F(ClosingWithAFile, OpeningAFileAsksTheSameAndCancelKeepsTheText) {
  Fix();
  answer = TSaveAnswer::Cancel;
  OpenFromMenu();
  EXPECT_EQ(questions, std::vector<String>{u"Сохранить изменения в «очерк.txt»?"});
  EXPECT_EQ(form->reMain->Text(), u"Мой кот\r\n");
  EXPECT_EQ(form->Caption(), u"очерк.txt* — frmMain");
}

// The command line's own words for what went wrong reach the window in its language.
TEST_F(ClosingWithAFile, ASaveThatFailsSaysWhyInRussian) {
  std::vector<String> messages;
  vcl::SetDialogAnswers({nullptr, nullptr, nullptr, [&](const String&, const String& message) {
                           messages.push_back(message);
                         }});
  Fix();
  // With its folder gone the file can be neither replaced nor made anew, so the save fails after
  // the text is ready.
  fs::remove_all(folder);
  fake::Of(*form).events.MenuItemChosen(0, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(u"не удаётся"), String::npos) << vcl::ToUtf8(messages[0]);
  // The star stays: a failed save must leave the change counted as unsaved.
  EXPECT_EQ(form->Caption(), u"очерк.txt* — frmMain");
}

}  // namespace
