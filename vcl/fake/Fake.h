#pragma once

// A backend with no toolkit, for tests of the neutral layer: controls remember what they were
// told, the editor keeps its content and a colour per position, and tests act as the toolkit
// would (a click, typing, a resize). Deterministic and single-threaded.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Native.h"

namespace vcl {
class TForm;
class TRichEdit;
}  // namespace vcl

namespace vcl::fake {

// What every fake control remembers.
struct FakeControl {
  explicit FakeControl(native::Events& owner) : events(owner) {}
  virtual ~FakeControl() = default;

  native::Events& events;
  FakeControl* parent = nullptr;
  std::vector<FakeControl*> children;
  TBounds bounds;
  bool visible = false;
  String caption;
  std::optional<TFont> font;
  std::optional<TColor> color;
  String hint;
  std::string name;
};

template <class Interface>
class Fake : public Interface, public FakeControl {
 public:
  explicit Fake(native::Events& owner);
  ~Fake() override;

  void SetParent(native::Control* newParent) override;
  void SetBounds(const TBounds& newBounds) override { bounds = newBounds; }
  void SetVisible(bool show) override;
  void SetCaption(const String& text) override { caption = text; }
  void SetFont(const TFont* newFont) override;
  void SetColor(TColor newColor) override { color = newColor; }
  void SetHint(const String& text) override { hint = text; }
  void SetName(const std::string& newName) override { name = newName; }
  // Eight pixels a character, and the font's height.
  TSize TextExtent(const String& text) const override;
};

class FakeWindow : public Fake<native::Window> {
 public:
  using Fake::Fake;
  TBounds WorkArea() const override;
  void SetShowHints(bool show) override { showHints = show; }
  void SetTabChain(const std::vector<native::Control*>& chain) override;
  void SetMinClientSize(const TSize& size) override { minClientSize = size; }
  void SetMenuBar(const std::vector<native::MenuBarMenu>& menus) override { menuBar = menus; }
  // As the user closes it: the window goes only if the layer lets it.
  void Close() override;

  bool showHints = false;
  std::vector<native::MenuBarMenu> menuBar;
  std::vector<FakeControl*> tabChain;
  TSize minClientSize;
};

// Paragraph breaks are CR, as in the Windows rich edit.
class FakeEditor : public Fake<native::Editor> {
 public:
  using Fake::Fake;
  char16_t ParagraphBreak() const override { return u'\r'; }
  bool ReportsEdits() const override { return reportsEdits; }
  std::u16string_view Content() const override { return content; }
  void ReplaceContent(const String& newContent) override;
  int SelectionStart() const override { return selectionStart; }
  int SelectionEnd() const override { return selectionEnd; }
  void SetSelection(int start, int end) override;
  void SetRedraw(bool on) override { redraw = on; }
  void ApplyColours(std::vector<native::ColourRun> runs, bool joinPreviousStep) override;
  void ReplaceCharacters(const std::vector<native::CharacterReplacement>& replacements) override;
  void SetMarks(const std::vector<native::Range>& newMarks) override { marks = newMarks; }
  void SetCommands(const std::vector<native::MenuCommand>& newCommands) override {
    commands = newCommands;
  }
  void SetVerticalScrollBar(bool asNeeded) override { scrollBar = asNeeded; }
  void ClearUndo() override {}  // it keeps no undo steps
  bool EditingCommandEnabled(native::EditingCommand) override { return true; }
  void RunEditingCommand(native::EditingCommand command) override { ran.push_back(command); }

  // What the user does: replaces the selection with text typed or pasted.
  void Type(const String& text);

  // Whether each edit of the content is reported as ContentEdited, as some toolkits can.
  bool reportsEdits = true;
  String content;
  std::vector<TColor> colours;  // one per content position
  int selectionStart = 0;
  int selectionEnd = 0;
  bool redraw = true;
  bool scrollBar = false;
  struct Step {
    std::vector<native::ColourRun> runs;
    bool joined;
  };
  std::vector<Step> colourSteps;     // every ApplyColours, in order
  int replaceSteps = 0;              // how many ReplaceCharacters
  std::vector<native::Range> marks;  // as the layer set them last
  std::vector<native::MenuCommand> commands;
  std::vector<native::EditingCommand> ran;  // every editing command, in order
  // When set, the next ApplyColours throws std::runtime_error with this message, and clears it.
  std::string failColoursWith;

 private:
  void Edited(int position, int removed, int added);
};

// The fake control behind a neutral control.
FakeControl& Of(const TControl& control);
FakeWindow& Of(const TForm& form);
FakeEditor& Of(const TRichEdit& editor);

void SetWorkArea(const TBounds& area);
// How many times the system's beep has sounded.
int Beeps();
// The file's bytes become the resource of that name; a file that cannot be read throws.
void AddResourceFile(const std::string& name, const std::string& path);

}  // namespace vcl::fake
