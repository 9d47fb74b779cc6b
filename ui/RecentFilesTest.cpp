// The recent files: their order and length, what a new window finds of them, and dropped files.

#include "ui/RecentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/FakeMainWindow.h"
#include "vcl/Dialogs.h"
#include "vcl/Text.h"

namespace {

namespace fs = std::filesystem;
using vcl::String;
namespace fake = vcl::fake;

// Every check reads the list through a new object, so it sees what reached the store, not what an
// earlier object remembers.
TEST(RecentFiles, KeepTheLastFiveMostRecentFirstEachOnceAcrossRuns) {
  const ScratchSettings settings;
  const fs::path store = TRecentFiles::DefaultStore();
  // The store lies two levels below the scratch folder. The check is fatal, so that a wrong path
  // stops the test before it writes to the user's real list.
  ASSERT_EQ(store.parent_path().parent_path(), settings.folder);
  {
    TRecentFiles recent(store);
    EXPECT_TRUE(recent.Files().empty());
    // After the first six the list is f, e, d, c, b, with a pushed out; the second d only moves to
    // the front: d, f, e, c, b.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "d"}) recent.Add(settings.folder / name);
  }
  std::vector<fs::path> expected;
  for (const char* name : {"d", "f", "e", "c", "b"}) expected.push_back(settings.folder / name);
  EXPECT_EQ(TRecentFiles(store).Files(), expected);

  TRecentFiles(store).Remove(settings.folder / "e");
  // The third place of d, f, e, c, b is e, the one removed.
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(TRecentFiles(store).Files(), expected);
}

// A relative entry would name another file once the program started in another folder.
TEST(RecentFiles, ARelativePathIsKeptWhole) {
  const ScratchSettings settings;
  TRecentFiles recent(TRecentFiles::DefaultStore());
  recent.Add("relative.txt");
  ASSERT_EQ(recent.Files().size(), 1u);
  EXPECT_EQ(recent.Files()[0], fs::absolute("relative.txt"));
}

// Drives the list through the window's own events and collects the messages shown. The hooks for
// choosing files and for the save question are empty, so a test that needs one sets its own.
class RecentFilesInTheWindow : public FakeMainWindow {
 protected:
  RecentFilesInTheWindow() {
    vcl::SetDialogAnswers({nullptr, nullptr, nullptr, [this](const String&, const String& text) {
                             messages.push_back(text);
                           }});
  }
  // The message hook holds `this` and must not outlast it.
  ~RecentFilesInTheWindow() override { vcl::SetDialogAnswers({}); }

  fs::path Written(const std::string& name, const std::string& text) {
    const fs::path path = settings.folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void Drop(std::vector<fs::path> paths) { fake::Of(*form).events.FilesDropped(paths); }
  const std::vector<vcl::native::MenuBarItem>& FileMenu() {
    return fake::Of(*form).menuBar.at(0).items;
  }
  // The captions of the file menu's items between «Сохранить как…» and «Выход».
  std::vector<String> RecentCaptions() {
    std::vector<String> captions;
    for (const auto& item : FileMenu()) {
      // Recent items are told by their leading digit; one digit is enough while the list keeps
      // five. The test for an empty caption comes first, as there is no first character to read in
      // it.
      if (!item.caption.empty() && item.caption[0] >= u'1' && item.caption[0] <= u'9') {
        captions.push_back(item.caption);
      }
    }
    return captions;
  }
  // The event takes the item's position among all the menu's items, so the index counts those
  // without a recent file too.
  void Choose(const String& caption) {
    for (std::size_t i = 0; i < FileMenu().size(); ++i) {
      if (FileMenu()[i].caption == caption) {
        // Returns at once, because opening a file changes the very menu being walked.
        return fake::Of(*form).events.MenuItemChosen(0, static_cast<int>(i));
      }
    }
    // Ends only this helper: the test that called it goes on to its next line.
    FAIL() << "no item " << vcl::ToUtf8(caption);
  }
  // Builds the caption as the menu shows it, such as «1 » and the full path. It doubles no &, so
  // it fits only paths without one.
  static String Numbered(int number, const fs::path& path) {
    const std::u8string text = path.u8string();
    return vcl::IntToStr(number) + u" " + vcl::FromUtf8(std::string(text.begin(), text.end()));
  }

  std::vector<String> messages;
};

// Only the first of several dropped files opens; the file menu then lists it, and a window
// made afterwards, as on the next run, finds it there too.
TEST_F(RecentFilesInTheWindow, ADroppedFileOpensAndIsRememberedForTheNextWindow) {
  const fs::path first = Written("первый.txt", "один");
  const fs::path second = Written("второй.txt", "два");
  Drop({first, second});
  EXPECT_EQ(form->reMain->Text(), u"один");
  EXPECT_EQ(RecentCaptions(), std::vector<String>{Numbered(1, first)});

  // A second window knows nothing of the first but what the store holds.
  form = vcl::LoadForm<TfrmMain>();
  form->Show();
  // The list is carried over, but the last file is not opened again.
  EXPECT_EQ(form->reMain->Text(), u"");
  EXPECT_EQ(RecentCaptions(), std::vector<String>{Numbered(1, first)});
  EXPECT_EQ(FileMenu().back().caption, u"Выход");
}

// In a menu's caption an & would mark a key and vanish from the path.
TEST_F(RecentFilesInTheWindow, AnAmpersandInAPathShowsAsItStands) {
  const fs::path file = Written("Tom & Jerry.txt", "текст");
  Drop({file});
  const std::vector<String> captions = RecentCaptions();
  ASSERT_EQ(captions.size(), 1u);
  // The doubled && is how a caption shows a single &.
  EXPECT_NE(captions[0].find(u"Tom && Jerry.txt"), String::npos) << vcl::ToUtf8(captions[0]);
  Choose(captions[0]);
  EXPECT_EQ(form->reMain->Text(), u"текст");
}

// With an empty list there is no first file to take, and the typed text must survive.
TEST_F(RecentFilesInTheWindow, ADropOfNoFilesChangesNothing) {
  Editor().Type(u"текст");
  Drop({});
  EXPECT_EQ(form->reMain->Text(), u"текст");
  EXPECT_TRUE(RecentCaptions().empty());
}

// The later drop stands first, so a.txt is number 2 until it is chosen; then the two change
// places. Nothing is edited in between, so no save question arises.
TEST_F(RecentFilesInTheWindow, ChoosingARecentFileOpensItAndPutsItFirst) {
  const fs::path first = Written("a.txt", "первый");
  const fs::path second = Written("b.txt", "второй");
  Drop({first});
  Drop({second});
  EXPECT_EQ(RecentCaptions(), (std::vector<String>{Numbered(1, second), Numbered(2, first)}));
  Choose(Numbered(2, first));
  EXPECT_EQ(form->reMain->Text(), u"первый");
  EXPECT_EQ(RecentCaptions(), (std::vector<String>{Numbered(1, first), Numbered(2, second)}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(RecentFilesInTheWindow, AFileThatIsGoneIsDroppedFromTheListWithAMessage) {
  const fs::path gone = Written("gone.txt", "был");
  const fs::path kept = Written("kept.txt", "есть");
  Drop({gone});
  Drop({kept});
  // Removed only after both drops, so the list still names it as number 2, behind the file opened
  // later.
  fs::remove(gone);
  Choose(Numbered(2, gone));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(u"gone.txt"), String::npos);
  // The failed opening leaves the editor with the file it had, and that file moves up to number 1.
  EXPECT_EQ(form->reMain->Text(), u"есть");
  EXPECT_EQ(RecentCaptions(), std::vector<String>{Numbered(1, kept)});
}

// A saved file joins the list as an opened one does.
TEST_F(RecentFilesInTheWindow, ASavedFileIsRemembered) {
  const fs::path saved = settings.folder / "новый.txt";
  // Replaces all the fixture's hooks. This one refers to the local `saved`, and the fixture's
  // destructor clears it after the test body ends.
  vcl::SetDialogAnswers(
      {nullptr, [&](const String&, const fs::path&) { return saved; }, nullptr, nullptr});
  Editor().Type(u"текст");
  Choose(u"Сохранить как…");
  EXPECT_EQ(RecentCaptions(), std::vector<String>{Numbered(1, saved)});
}

}  // namespace
