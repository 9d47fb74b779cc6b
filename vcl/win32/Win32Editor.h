#pragma once

// The editor on Win32: the Unicode rich edit control, where a paragraph break is CR. Undo
// follows the layer's rule: each whole write fills a fresh control, which takes over the
// editor's place, and the control shown until then is kept as a page of the history.
// Editor.cpp holds the layer's side and the undo pages; EditorInput.cpp what the user does to
// the control: keys, paste, the menu, the mouse.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/UndoHistory.h"
#include "vcl/win32/CharacterHints.h"
#include "vcl/win32/RichTextFill.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

class Win32Editor : public Win32Control<native::Editor>, private PagedEditor {
 public:
  explicit Win32Editor(native::Events& events);
  ~Win32Editor() override;

  void Notified(WORD code) override;
  void SetVisible(bool visible) override;
  char16_t ParagraphBreak() const override { return u'\r'; }
  // EN_CHANGE says that the text changed, not where.
  bool ReportsEdits() const override { return false; }
  std::u16string_view Content() const override;
  void ReplaceContent(const String& content) override;
  int SelectionStart() const override;
  int SelectionEnd() const override;
  void SetSelection(int start, int end) override;
  void SetRedraw(bool redraw) override;
  void ApplyColours(std::vector<native::ColourRun> runs, bool joinPreviousStep) override;
  void ReplaceCharacters(const std::vector<native::CharacterReplacement>& replacements) override;
  void SetMarks(const std::vector<native::Range>& marks) override;
  void SetCommands(const std::vector<native::MenuCommand>& commands) override;
  void SetVerticalScrollBar(bool asNeeded) override;
  void ClearUndo() override;
  bool EditingCommandEnabled(native::EditingCommand command) override;
  void RunEditingCommand(native::EditingCommand command) override;
  void Rescale() override;

 private:
  enum class Step { New, JoinPrevious };
  // Posted after a write, so that its text reaches the control once the loop runs again.
  static constexpr UINT kWritePending = WM_APP + 1;

  template <class W = int, class L = int>
  LRESULT Send(UINT message, W wParam = 0, L lParam = 0) const {
    return SendMessageW(Handle(), message, (WPARAM)wParam, (LPARAM)lParam);
  }
  // A message that the control answers itself, past the history's handling of undo and redo.
  LRESULT ToControl(UINT message) const;
  String ReadContent() const;

  // The layer's writes, each an undo step of its own or part of the one before.
  void Commit(const std::function<void(HWND)>& fill, Step step, std::size_t textBytes,
              std::optional<View> view = std::nullopt);
  RECT BoundsInParent() const;
  // Scrolled to the view once shown and placed: a control filled or kept out of sight may not
  // have laid out as far as the view.
  HWND TakeOver(HWND next, std::optional<View> view);
  void Zoom() const;
  void WritePending();
  void WritePendingIn(std::vector<native::ColourRun> colours);
  void Recolour(const std::vector<native::ColourRun>& runs, Step step);
  // Removing most of a long text takes the control far longer than filling a fresh one with
  // what is kept (under Wine, 11 s for 146,000 characters): a removal of most of the text, and
  // what the user puts in its place (insert, into the fresh control at its end), is a write of
  // its own, and one undo step.
  bool RemovesMost() const;
  void ReplaceMost(const std::function<void(HWND)>& insert);

  // The history's side.
  void Undo();
  void Redo();
  bool CanUndoInPage() const override;
  bool CanRedoInPage() const override;
  void UndoInPage() override;
  void RedoInPage() override;
  std::unique_ptr<UndoPage> ShowPage(std::unique_ptr<UndoPage> page) override;

  // The user's side (EditorInput.cpp).
  static LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data);
  std::optional<LRESULT> HistoryMessage(UINT message);
  bool LayerCommandKey(WPARAM key);
  bool EditingKey(HWND editor, WPARAM key);
  void PasteOver(HWND editor);
  void CutMost();
  HMENU MakeMenu();
  void ShowMenu(LPARAM where);
  void Choose(UINT item);
  void RunCommand(int index);

  // Content written by the layer that the control does not show yet.
  std::optional<String> pending_;
  // The control's content as last read, until it changes.
  mutable std::optional<String> read_;
  bool ownEdit_ = false;
  // The scale that the control's font was made at.
  int fontDpi_;
  bool rescaling_ = false;
  UndoHistory history_;
  // How many of the control's own steps undo took back, which redo may bring again.
  int redoSteps_ = 0;
  // Set while the history steps, so that its changes are not taken for the user's.
  bool stepping_ = false;
  mutable bool direct_ = false;
  // What the layer asked of the control, for each control that takes its place.
  bool visible_ = true;
  bool redraw_ = true;
  std::optional<bool> scrollBarAsNeeded_;
  std::vector<native::MenuCommand> commands_;
  // Drawn over whichever control shows the text, after it paints.
  std::vector<native::Range> marks_;
  CharacterHints hints_;
};

}  // namespace vcl::win32
