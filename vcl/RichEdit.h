#pragma once

// The rich-text editor.
//
// Positions count as Text() does: a line break is two positions (CR LF), a character outside
// the Basic Multilingual Plane two as well (its surrogate pair).

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/EditorText.h"
#include "vcl/Menus.h"
#include "vcl/TextMarks.h"

namespace vcl {

class TRichEdit;

// A stretch of the text, in text positions, and its colour.
using TColourRun = native::ColourRun;

// One character of the text and the text that takes its place; no line breaks. A character
// outside the Basic Multilingual Plane takes the two positions of its surrogate pair.
struct TCharReplacement {
  int position;
  String text;
  int length = 1;
};

// A command of the editor's context menu and keys, after its own editing commands.
struct TEditorCommand {
  String Caption;
  TShortCut ShortCut;
  // Asked as the menu opens; a command it disables still runs from its keys.
  std::function<bool()> Enabled;
  TNotifyEvent OnExecute;
};

// The editor's lines: the design-time strings and the suspension of redrawing.
class TRichEditLines {
 public:
  // Redrawing stays suspended until the matching EndUpdate; colours set meanwhile are applied
  // together when it ends, as one undo step.
  void BeginUpdate();
  // Applies what was set since BeginUpdate, repaints once and raises OnChange.
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  void SetStrings(const std::vector<String>& lines);

 private:
  friend class TRichEdit;
  explicit TRichEditLines(TRichEdit& editor) : editor_(editor) {}
  TRichEdit& editor_;
  int updateDepth_ = 0;
};

// The character format of the selection.
class TTextAttributes {
 public:
  // Changes the colour of the selected characters and nothing else of their format.
  // clWindowText gives the automatic colour, which follows the system's.
  void SetColor(TColor color);

 private:
  friend class TRichEdit;
  explicit TTextAttributes(TRichEdit& editor) : editor_(editor) {}
  TRichEdit& editor_;
};

enum TScrollStyle { ssNone, ssVertical };

class TRichEdit : public TWinControl {
 public:
  explicit TRichEdit(TComponent* Owner);
  ~TRichEdit() override;

  // The whole content as plain text, each line break as CR LF; valid until the next change.
  const String& Text() const;
  // Where the text may have changed since the last call: nowhere before start, nor in the last
  // keptAtEnd characters; on the first call, anywhere.
  EditorText::Change TakeTextChange();
  // Replaces the content with text in the editor's own font, as one undo step, and raises
  // OnChange; does nothing at all when text is the content already. Line breaks may be
  // CR LF, CR, LF or U+2029. Colours set by the update that follows at once join that step.
  void SetText(const String& text);
  // Empties the editor and raises OnChange.
  void Clear();

  int SelStart() const;
  void SetSelStart(int position);
  int SelLength() const;
  void SetSelLength(int length);

  // Forgets every step that undo could take back or redo bring again.
  void ClearUndo();
  // The editor's own commands (undo, the clipboard, select all), as its context menu runs them.
  bool CanRun(native::EditingCommand command);
  void Run(native::EditingCommand command);

  // Colours sorted, disjoint stretches of the text and nothing else of their format, as one
  // undo step. The caret, the selection and the scroll position stay. Not while the lines
  // update.
  void ColourText(std::vector<TColourRun> runs);
  // Replaces single characters in place (sorted positions of the text as it is), each
  // replacing text taking the format of the character it replaces, as one undo step; raises
  // OnChange. The caret and the selection move with the text around them; the scroll position
  // stays. Not while the lines update.
  void ReplaceChars(const std::vector<TCharReplacement>& replacements);

  // Marks that the editor draws over stretches of the text, the tool's own (TextMarks): no
  // colour or format of the text changes. The marks within `within` give way to these, sorted
  // and disjoint in there; they follow the text's changes from now on.
  void SetMarks(TTextRange within, const std::vector<TTextRange>& marks);
  void ClearMarks();
  const std::vector<TTextRange>& Marks() const { return marks_.Ranges(); }

  void AddCommand(TEditorCommand command);
  // The tooltip for the character at a text position; empty for none.
  std::function<String(int position)> OnCharHint;

  // ssVertical shows the vertical scroll bar while the text is taller than the editor.
  void SetScrollBars(TScrollStyle scrollBars);

  TTextAttributes& SelAttributes() { return selAttributes_; }
  TRichEditLines& Lines() { return lines_; }

  // Raised on every change of the content, synchronously.
  TNotifyEvent OnChange;

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;

 private:
  friend class TRichEditLines;
  friend class TTextAttributes;

  native::Editor& Editor() const;
  void FormShown() override { ClearUndo(); }
  void ContentChanged() override;
  void ContentWillGrow(std::size_t characters) override;
  void ContentEdited(std::u16string_view content, int position, int removed, int added) override;
  void CommandChosen(int index) override;
  bool CommandEnabled(int index) override;
  String HintAt(int position) override;
  // The text and its positions as the content is now, read again only after a change.
  const EditorText& CurrentText() const;
  void RaiseChange();
  void BeginUpdate();
  void EndUpdate();
  void SetSelColor(TColor color);
  void ApplyPendingColours();
  void FollowMarks();
  void ShowMarks();

  TRichEditLines lines_{*this};
  TTextAttributes selAttributes_{*this};
  // The text and its positions, while textValid_.
  mutable EditorText text_;
  mutable bool textValid_ = false;
  // While the lines update, the selection and the colours live here, in text positions.
  int selStart_ = 0;
  int selLength_ = 0;
  int textLength_ = 0;
  std::vector<native::ColourRun> pendingColours_;
  // A pass over a novel sets a colour for each of a million characters: the window answers
  // meanwhile, every so many.
  static constexpr unsigned kColoursBetweenAnswers = 4096;
  unsigned coloursSet_ = 0;
  std::vector<TEditorCommand> commands_;
  TextMarks marks_;
  // Where the text may have changed since the marks last followed it.
  mutable EditorText::Change marksChange_;
  // Set while the layer edits the content itself and raises OnChange on its own.
  bool quiet_ = false;
  // Set from a write until the next change of the content.
  bool justWritten_ = false;
};

}  // namespace vcl
