/*
 * Carries the editor's calls, made in text positions, over to a native editor that counts each
 * line break once. The text and its position map are cached together: reported edits keep them in
 * step, and otherwise they are read whole at the next use after a change. During an update the
 * selection and the colours are only noted in members; the outermost EndUpdate applies them as one
 * batch, sets the selection and raises OnChange. The layer's own edits run with quiet_ set, so
 * that ContentChanged neither raises OnChange for them nor clears justWritten_.
 */
#include "vcl/RichEdit.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "vcl/Forms.h"
#include "vcl/KeepAnswering.h"
#include "vcl/PositionMap.h"
#include "vcl/ScopedValue.h"
#include "vcl/Text.h"

namespace vcl {
namespace {

using native::ColourRun;

const std::pair<const char*, TScrollStyle> kScrollStyleNames[] = {{"ssNone", ssNone},
                                                                  {"ssVertical", ssVertical}};

std::unique_ptr<native::Control> CreateEditor(native::Events& events) {
  return native::CreateEditor(events);
}

bool SortedAndDisjoint(const std::vector<ColourRun>& runs) {
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].start < runs[i - 1].end) return false;
  }
  return true;
}

// Overlapping runs painted in order over the stretch they cover, so that the later wins, and
// read back as sorted, disjoint runs.
std::vector<ColourRun> Flattened(const std::vector<ColourRun>& runs) {
  // There are at least two runs here, since InContent calls this only when a run starts before its
  // predecessor's end. With none, last - first would be negative.
  int first = std::numeric_limits<int>::max();
  int last = 0;
  for (const ColourRun& run : runs) {
    first = std::min(first, run.start);
    last = std::max(last, run.end);
  }
  // One slot for each position, pointing at the run that painted it last. Red over 0 to 3 and then
  // blue over 2 to 5 read back as red 0 to 2 and blue 2 to 5.
  std::vector<const ColourRun*> painted(static_cast<std::size_t>(last - first), nullptr);
  for (const ColourRun& run : runs) {
    std::fill(painted.begin() + (run.start - first), painted.begin() + (run.end - first), &run);
  }
  std::vector<ColourRun> flat;
  for (int position = first; position < last; ++position) {
    const ColourRun* run = painted[static_cast<std::size_t>(position - first)];
    if (run == nullptr) continue;
    if (!flat.empty() && flat.back().end == position && flat.back().color == run->color) {
      flat.back().end = position + 1;
    } else {
      flat.push_back({position, position + 1, run->color});
    }
  }
  return flat;
}

// Runs in text positions as runs in content positions, in the runs' own memory: a pass over
// a novel makes millions of them. A run that covers only the second half of a line break
// vanishes.
std::vector<ColourRun> InContent(std::vector<ColourRun> runs, const PositionMap& map) {
  // InOrder only walks forward, so it needs runs that never step back.
  if (!SortedAndDisjoint(runs)) runs = Flattened(runs);
  PositionMap::InOrder inOrder(map);
  std::size_t kept = 0;
  for (const ColourRun& run : runs) {
    const int from = inOrder.ToContent(run.start);
    const int to = inOrder.ToContent(run.end);
    // Writing in place works because kept never passes the run being read. In "ab", CR LF, "cd" a
    // run from 2 to 3 maps to 2 and 2 and is dropped, while one from 3 to 4 maps to 2 and 3 and
    // colours the break.
    if (from < to) runs[kept++] = {from, to, run.color};
  }
  runs.resize(kept);
  return runs;
}

bool HasLineBreak(const String& text) {
  return text.find_first_of(u"\r\n\u2028\u2029") != String::npos;
}

// A question for the window's code: what it throws goes where a handler's would.
template <class Answer, class Question>
Answer Asked(TObject* sender, const Question& question, Answer otherwise) noexcept {
  try {
    return question();
  } catch (const CommandStopped&) {
    return otherwise;
  } catch (...) {
    Application->HandleException(sender);
    return otherwise;
  }
}

}  // namespace

// The base class is initialized before text_, so the native editor can already be asked for its
// paragraph break.
TRichEdit::TRichEdit(TComponent* Owner)
    : TWinControl(Owner, &CreateEditor, true), text_(Editor().ParagraphBreak()) {}

TRichEdit::~TRichEdit() = default;

// The cast holds because the constructor hands TWinControl a factory that makes native editors.
native::Editor& TRichEdit::Editor() const { return static_cast<native::Editor&>(NativeControl()); }

// The text is marked stale first, so that following the marks reads the new content. A change from
// outside the layer clears justWritten_, which keeps later colours out of the write's undo step.
// OnChange waits while the lines update, since EndUpdate raises it.
void TRichEdit::ContentChanged() {
  if (!Editor().ReportsEdits()) textValid_ = false;
  FollowMarks();
  if (quiet_) return;
  justWritten_ = false;
  if (!lines_.Updating()) RaiseChange();
}

// What the handler does on a long text may take a while, after what went before it.
void TRichEdit::RaiseChange() {
  native::KeepAnswering();
  CallHandler(OnChange, this);
}

void TRichEdit::ContentWillGrow(std::size_t characters) {
  if (textValid_) text_.Reserve(characters);
}

void TRichEdit::ContentEdited(std::u16string_view content, int position, int removed, int added) {
  // A stale text is read whole at its next use, so edits to it need no following.
  if (textValid_) marksChange_.Add(text_.Edit(content, position, removed, added));
}

// Reading the content first also lets an edit that is still going in finish.
const EditorText& TRichEdit::CurrentText() const {
  const std::u16string_view content = Editor().Content();
  if (!textValid_) {
    text_.Read(content);
    // A whole read does not tell where the edits were, so what ContentEdited gathered no longer
    // applies.
    marksChange_ = {};
  }
  textValid_ = true;
  return text_;
}

const String& TRichEdit::Text() const { return CurrentText().Text(); }

EditorText::Change TRichEdit::TakeTextChange() {
  // Called for its effect: a stale text is read again before its change is taken.
  CurrentText();
  return text_.TakeChange();
}

void TRichEdit::SetText(const String& text) {
  const String content = WithCrLfBreaks(text);
  // Compared after the line breaks are made alike, so writing "a", LF, "b" over "a", CR LF, "b"
  // keeps the colours and raises nothing.
  if (content == Text()) return;
  if (lines_.Updating()) {
    // Pending colours hold positions of the old text, so they must go in before it is replaced.
    // The noted selection and length then start afresh for the new text.
    ApplyPendingColours();
    selStart_ = 0;
    selLength_ = 0;
    textLength_ = static_cast<int>(content.size());
  }
  {
    const ScopedValue quiet(quiet_, true);
    Editor().ReplaceContent(TextToContent(content, Editor().ParagraphBreak()));
  }
  // Set before OnChange is raised, so that colours applied by the handler can still join this
  // write.
  justWritten_ = true;
  RaiseChange();
}

void TRichEdit::Clear() {
  if (Text().empty()) {
    // SetText does nothing when the text is equal, so an empty editor has to raise OnChange here.
    RaiseChange();
  } else {
    SetText(String());
  }
}

int TRichEdit::SelStart() const {
  if (lines_.Updating()) return selStart_;
  return CurrentText().Map().ToText(Editor().SelectionStart());
}

int TRichEdit::SelLength() const {
  if (lines_.Updating()) return selLength_;
  const PositionMap& map = CurrentText().Map();
  return map.ToText(Editor().SelectionEnd()) - map.ToText(Editor().SelectionStart());
}

// Setting the start also collapses the selection, so the length has to be set after it.
void TRichEdit::SetSelStart(int position) {
  if (lines_.Updating()) {
    selStart_ = std::clamp(position, 0, textLength_);
    selLength_ = 0;
    return;
  }
  const int start = CurrentText().Map().ToContent(position);
  Editor().SetSelection(start, start);
}

void TRichEdit::SetSelLength(int length) {
  if (lines_.Updating()) {
    // The limit is what remains after the start: in a text of 3 with the start at 1, a length of
    // 10 becomes 2.
    selLength_ = std::clamp(length, 0, textLength_ - selStart_);
    return;
  }
  const PositionMap& map = CurrentText().Map();
  const int start = map.ToText(Editor().SelectionStart());
  Editor().SetSelection(map.ToContent(start), map.ToContent(start + std::max(length, 0)));
}

void TRichEdit::SetSelColor(TColor color) {
  if (!lines_.Updating()) {
    // Outside an update the members are filled from the native selection, and the single run is
    // applied at the end of this call.
    selStart_ = SelStart();
    selLength_ = SelLength();
  }
  if (++coloursSet_ % kColoursBetweenAnswers == 0) native::KeepAnswering();
  const int end = selStart_ + selLength_;
  if (selLength_ > 0) {
    std::vector<ColourRun>& runs = pendingColours_;
    // Characters coloured one by one grow a single run: red on 3 and then on 4 gives one run from
    // 3 to 5.
    if (!runs.empty() && runs.back().end == selStart_ && runs.back().color == color) {
      runs.back().end = end;
    } else {
      runs.push_back({selStart_, end, color});
    }
  }
  if (!lines_.Updating()) ApplyPendingColours();
}

void TRichEdit::ApplyPendingColours() {
  if (pendingColours_.empty()) return;
  // The pending list is emptied before the editor applies the colours, so a failure there does not
  // bring them back at the next call.
  std::vector<ColourRun> inContent =
      InContent(std::exchange(pendingColours_, {}), CurrentText().Map());
  const ScopedValue quiet(quiet_, true);
  Editor().ApplyColours(std::move(inContent), justWritten_);
  justWritten_ = false;
}

void TRichEdit::BeginUpdate() {
  if (!lines_.Updating()) {
    // Read before the depth goes up, because SelStart and SelLength answer from these members once
    // the lines are updating.
    selStart_ = SelStart();
    selLength_ = SelLength();
    textLength_ = static_cast<int>(Text().size());
    Editor().SetRedraw(false);
  }
  ++lines_.updateDepth_;
}

// Redrawing comes back even when the colours cannot be applied; that failure then goes where
// a handler's would, since an update often ends on the way out of one.
void TRichEdit::EndUpdate() {
  if (!lines_.Updating()) return;
  // Only the outermost call goes on. The depth is already 0 when the colours go in, so a failure
  // does not leave the editor updating.
  if (--lines_.updateDepth_ > 0) return;
  native::Editor& e = Editor();
  try {
    ApplyPendingColours();
    const PositionMap& map = CurrentText().Map();
    e.SetSelection(map.ToContent(selStart_), map.ToContent(selStart_ + selLength_));
  } catch (const CommandStopped&) {
    // The command stops at its next call of KeepAnswering, where that may end it.
    e.SetRedraw(true);
    return;
  } catch (...) {
    e.SetRedraw(true);
    Application->HandleException(this);
    return;
  }
  e.SetRedraw(true);
  RaiseChange();
}

bool TRichEdit::CanRun(native::EditingCommand command) {
  return Editor().EditingCommandEnabled(command);
}

void TRichEdit::Run(native::EditingCommand command) { Editor().RunEditingCommand(command); }

void TRichEdit::ClearUndo() {
  // Colours applied after the clearing would leave a new step to undo.
  ApplyPendingColours();
  Editor().ClearUndo();
}

void TRichEdit::ColourText(std::vector<TColourRun> runs) {
  std::vector<ColourRun> inContent = InContent(std::move(runs), CurrentText().Map());
  const ScopedValue quiet(quiet_, true);
  // These colours never join an earlier write's undo step, and clearing the flag keeps the next
  // batch out of it too.
  Editor().ApplyColours(std::move(inContent), false);
  justWritten_ = false;
}

void TRichEdit::ReplaceChars(const std::vector<TCharReplacement>& replacements) {
  const PositionMap& map = CurrentText().Map();
  std::vector<native::CharacterReplacement> inContent;
  inContent.reserve(replacements.size());
  for (const TCharReplacement& replacement : replacements) {
    // Thrown before the native editor gets the list, so one bad entry keeps back all the
    // replacements.
    if (HasLineBreak(replacement.text))
      throw std::invalid_argument("a replacement holds a line break");
    // A character that is no line break takes as many positions in the content as in the text, so
    // its length needs no mapping.
    inContent.push_back(
        {map.ToContent(replacement.position), replacement.text, replacement.length});
  }
  {
    const ScopedValue quiet(quiet_, true);
    Editor().ReplaceCharacters(inContent);
  }
  justWritten_ = false;
  RaiseChange();
}

void TRichEdit::SetMarks(TTextRange within, const std::vector<TTextRange>& marks) {
  marks_.Set(Text(), within, marks);
  ShowMarks();
}

void TRichEdit::ClearMarks() {
  if (marks_.Empty()) return;
  marks_.Clear();
  ShowMarks();
}

// Before anyone hears of the change, so that the marks are in their new places when asked.
void TRichEdit::FollowMarks() {
  if (marks_.Empty()) return;
  // Text() comes first because a fresh read resets marksChange_. The value left behind stands for
  // no change: in a text of 8, nothing before 8 and nothing in the last 8.
  const String& text = Text();
  marks_.Follow(text, std::exchange(marksChange_, {text.size(), text.size()}));
  ShowMarks();
}

void TRichEdit::ShowMarks() {
  PositionMap::InOrder inOrder(CurrentText().Map());
  std::vector<native::Range> inContent;
  inContent.reserve(marks_.Ranges().size());
  for (const TTextRange& mark : marks_.Ranges()) {
    // In "ab", CR LF, "cd" a mark on the d, from 5 to 6, reaches the editor as 4 to 5.
    const int from = inOrder.ToContent(mark.start);
    const int to = inOrder.ToContent(mark.end);
    if (from < to) inContent.push_back({from, to});
  }
  Editor().SetMarks(inContent);
}

// The whole menu is sent again each time, in the order of commands_, because the index that comes
// back in CommandChosen and CommandEnabled is a place in that list.
void TRichEdit::AddCommand(TEditorCommand command) {
  commands_.push_back(std::move(command));
  std::vector<native::MenuCommand> menu;
  for (const TEditorCommand& c : commands_) menu.push_back({c.Caption, c.ShortCut});
  Editor().SetCommands(menu);
}

void TRichEdit::CommandChosen(int index) {
  CallHandler(commands_.at(static_cast<std::size_t>(index)).OnExecute, this);
}

bool TRichEdit::CommandEnabled(int index) {
  const TEditorCommand& command = commands_.at(static_cast<std::size_t>(index));
  // Without a question the command is enabled; one whose question throws is shown as disabled.
  if (!command.Enabled) return true;
  return Asked(this, command.Enabled, false);
}

String TRichEdit::HintAt(int position) {
  if (!OnCharHint) return {};
  // The position is mapped inside the question, so a failure to read the text also ends as an
  // empty hint.
  return Asked(
      this, [&] { return OnCharHint(CurrentText().Map().ToText(position)); }, String());
}

void TRichEdit::SetScrollBars(TScrollStyle scrollBars) {
  Editor().SetVerticalScrollBar(scrollBars == ssVertical);
}

void TRichEdit::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Lines.Strings") {
    if (value.kind != TValue::Kind::StringList) throw EReadError("a list of strings was expected");
    // This goes through SetText, so an OnChange bound before it hears of the new text.
    lines_.SetStrings(value.strings);
  } else if (name == "ScrollBars") {
    SetScrollBars(value.AsEnum(kScrollStyleNames));
  } else if (name == "OnChange") {
    OnChange = reader.Handler(value.AsIdentifier());
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

void TRichEditLines::BeginUpdate() { editor_.BeginUpdate(); }

void TRichEditLines::EndUpdate() { editor_.EndUpdate(); }

void TRichEditLines::SetStrings(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) {
    // Addresses are compared, not contents, so a line equal to the first still gets its break: "a"
    // and "a" give "a", CR LF, "a".
    if (&line != &lines.front()) text += u"\r\n";
    text += line;
  }
  editor_.SetText(text);
}

void TTextAttributes::SetColor(TColor color) { editor_.SetSelColor(color); }

}  // namespace vcl
