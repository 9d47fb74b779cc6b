#pragma once

// The one interface between the toolkit-neutral layer and a toolkit. A backend (one folder
// beside this file, chosen by CMake) defines the factory functions below; everything that does
// not need a toolkit lives in the neutral layer, once.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/String.h"

namespace vcl::native {

// What a native control reports to the neutral control that owns it. Each call is made on the
// one GUI thread, synchronously.
class Events {
 public:
  virtual void Clicked() {}
  virtual void Shown() {}
  virtual void ClientResized(int /*width*/, int /*height*/) {}
  // The editor's content changed, by the user or by the layer.
  virtual void ContentChanged() {}
  // From position, `removed` positions of the editor's content gave way to `added` ones;
  // content is the whole content after this edit. Reported before the ContentChanged that the
  // edit is part of, by an editor that ReportsEdits.
  // Edits to come will add about that many characters to the text (line breaks as CR LF): a
  // long paste that goes in in slices says so first, so that the text grows once, not by
  // doubling copies of itself as they go in.
  virtual void ContentWillGrow(std::size_t /*characters*/) {}
  virtual void ContentEdited(std::u16string_view /*content*/, int /*position*/, int /*removed*/,
                             int /*added*/) {}
  // The user chose the editor's command of that index, from its menu or with its keys.
  virtual void CommandChosen(int /*index*/) {}
  // Whether that command would do anything now: asked each time the menu opens.
  virtual bool CommandEnabled(int /*index*/) { return true; }
  // The tooltip for the character at that content position; empty for none.
  virtual String HintAt(int /*position*/) { return {}; }
  // The user chose an item of the window's menu bar, or pressed its keys.
  virtual void MenuItemChosen(int /*menu*/, int /*item*/) {}
  // Whether that item would do anything now: asked each time its menu opens.
  virtual bool MenuItemEnabled(int /*menu*/, int /*item*/) { return true; }
  // The user asked to close the window; false keeps it open.
  virtual bool CloseQuery() { return true; }
  // The user dropped files from a file manager on the window, the editor included.
  virtual void FilesDropped(const std::vector<std::filesystem::path>& /*paths*/) {}

 protected:
  ~Events() = default;
};

class Control {
 public:
  virtual ~Control() = default;

  virtual void SetParent(Control* parent) = 0;
  // For a window the outer bounds, frame included, in screen coordinates; for a child its
  // bounds in the parent's client area.
  virtual void SetBounds(const TBounds& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetCaption(const String& caption) = 0;
  // A null font gives the control its parent's font again.
  virtual void SetFont(const TFont* font) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetHint(const String& hint) = 0;
  // The component's name from the form description: the toolkit's own name of the control,
  // where whatever walks the toolkit's controls finds it (an accessibility tool, a test).
  virtual void SetName(const std::string& name) = 0;
  // The width and height that the text takes in the control's font.
  virtual TSize TextExtent(const String& text) const = 0;
};

// An item of a menu of the menu bar; one with an empty caption is a separator. The editor
// answers some keys itself: their items show the keys and leave them to it.
struct MenuBarItem {
  String caption;
  TShortCut shortcut;
  bool keysAnsweredByEditor = false;
};

struct MenuBarMenu {
  String caption;
  std::vector<MenuBarItem> items;
};

class Window : public Control {
 public:
  // The part of the screen that windows may cover, in screen coordinates.
  virtual TBounds WorkArea() const = 0;
  virtual void SetShowHints(bool show) = 0;
  // The controls that Tab visits, in order; all of them inside this window.
  virtual void SetTabChain(const std::vector<Control*>& chain) = 0;
  // The user cannot make the client area smaller than this.
  virtual void SetMinClientSize(const TSize& size) = 0;
  // A menu bar above the client area, outside it: the window's outer size grows by the bar,
  // and the client area keeps its size. Reported by MenuItemChosen.
  virtual void SetMenuBar(const std::vector<MenuBarMenu>& menus) = 0;
  // Closes the window as the user does, asking CloseQuery first.
  virtual void Close() = 0;
};

// A stretch of the editor's content in its own positions, and the colour it takes.
struct ColourRun {
  int start;
  int end;
  TColor color;
  bool operator==(const ColourRun&) const = default;
};

// A stretch of the editor's content in its own positions.
struct Range {
  int start;
  int end;
  bool operator==(const Range&) const = default;
};

// How a mark looks on every backend, as a spell checker's: a light tint behind its characters,
// which keep their own colour, and a red line under them: crisp, where a wavy one blurs.
constexpr TColor kMarkTint{0x00D6D6FF};
constexpr TColor kMarkLine = clRed;

// A command that the editor offers in its context menu, after its own, and on its keys.
struct MenuCommand {
  String caption;
  TShortCut shortcut;
};

// One character of the content, and the text that takes its place and its format. A character
// outside the Basic Multilingual Plane takes the two positions of its surrogate pair.
struct CharacterReplacement {
  int position;
  String text;
  int length = 1;
};

enum class EditingCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// The editor's content in its own positions: a paragraph break is one position, the
// character ParagraphBreak(); everything else is UTF-16 as written.
class Editor : public Control {
 public:
  virtual char16_t ParagraphBreak() const = 0;
  // Whether every edit of the content is reported as ContentEdited; if not, the layer reads
  // the content whole after each change.
  virtual bool ReportsEdits() const = 0;
  // Valid until the content next changes: this is read on every keystroke.
  virtual std::u16string_view Content() const = 0;
  // Replaces the whole content with plain text in the editor's font, as one undo step, and
  // leaves the caret at the start. Reports ContentChanged.
  virtual void ReplaceContent(const String& content) = 0;
  virtual int SelectionStart() const = 0;
  virtual int SelectionEnd() const = 0;
  // Selects from start to end, with the caret at end, and scrolls the caret into view.
  virtual void SetSelection(int start, int end) = 0;
  virtual void SetRedraw(bool redraw) = 0;
  // Colours sorted, disjoint stretches and nothing else of their format, as one undo step; or
  // as part of the previous step, when that was a ReplaceContent with nothing after it. The
  // runs are the backend's, to free as soon as it can: a pass over a novel makes millions.
  // The caret, the selection and the scroll position stay where they are.
  virtual void ApplyColours(std::vector<ColourRun> runs, bool joinPreviousStep) = 0;
  // Replaces single characters (sorted positions of the content as it is), as one undo step.
  // Each replacing text takes the format of the character it replaces; the caret and the
  // selection move with the text around them, and the scroll position stays. Reports
  // ContentChanged.
  virtual void ReplaceCharacters(const std::vector<CharacterReplacement>& replacements) = 0;
  // Marks drawn over these sorted, disjoint stretches, in place of the ones drawn until now: the
  // editor's own drawing, as a spell checker's, never a format of the content, so that no
  // clipboard, file or undo step holds them. The layer sets them again after each change of the
  // content while there are any.
  virtual void SetMarks(const std::vector<Range>& marks) = 0;
  // The commands the editor offers beside its own, reported by their index in this list.
  virtual void SetCommands(const std::vector<MenuCommand>& commands) = 0;
  virtual void SetVerticalScrollBar(bool asNeeded) = 0;
  // Forgets every undo and redo step so far.
  virtual void ClearUndo() = 0;
  // The editor's own commands, as its context menu offers them.
  virtual bool EditingCommandEnabled(EditingCommand command) = 0;
  virtual void RunEditingCommand(EditingCommand command) = 0;
};

enum class Kind { Panel, Label, Button, Bevel };

std::unique_ptr<Control> CreateControl(Kind kind, Events& events);
std::unique_ptr<Window> CreateWindow(Events& events);
std::unique_ptr<Editor> CreateEditor(Events& events);

// The application's side: the toolkit's start, its loop, its error box and resources.
void StartToolkit(const std::string& programName);
// Runs the event loop until the last window is closed.
void RunLoop();
void StopToolkit();
bool ToolkitStarted();
// The path of the running executable, for the application's default title.
std::string ProgramPath();
void ShowErrorBox(const String& title, const String& message);
void ShowMessageBox(const String& title, const String& message);

// A kind of file that a file dialog offers: its name and its patterns, "*.txt *.md".
struct FileFilter {
  String name;
  String patterns;
};

// The file the user chose in the system's dialog; none when the dialog was cancelled.
std::optional<std::filesystem::path> AskFileToOpen(const String& title,
                                                   const std::vector<FileFilter>& filters);
std::optional<std::filesystem::path> AskFileToSave(const String& title,
                                                   const std::vector<FileFilter>& filters,
                                                   const std::filesystem::path& suggested);

enum class SaveAnswer { Save, DontSave, Cancel };
// «Сохранить», «Не сохранять», «Отмена»; closing the box is «Отмена».
SaveAnswer AskToSave(const String& title, const String& question);
// «Остановить», «Продолжить»: true for «Остановить»; closing the box is «Продолжить».
bool AskToStop(const String& title, const String& question);
// The system's sound for "nothing to do".
void Beep();
// The busy cursor over the program's windows, until as many ends as shows; the cursor is then
// the one before the first.
void ShowBusyCursor();
void EndBusyCursor();
// Long work of the window's own calls this now and then: while a command runs, the window
// answers if it has not for a while (repaints, serves what it is sent), and input waits. A
// backend whose window cannot answer from inside a command does nothing.
void KeepAnswering();
// The bytes of the resource compiled in under that name; false when there is none.
bool FindResource(const std::string& name, std::string& bytes);

}  // namespace vcl::native

namespace vcl {

// What the neutral layer gives every backend. For a toolkit that cannot start: says so on one
// line under the program's name and ends the program with exit code 1.
[[noreturn]] void CannotStart(const std::string& programName, const std::string& reason);

}  // namespace vcl
