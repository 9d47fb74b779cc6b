/*
 * Keeps a user interface purely in memory, so that what a real toolkit would do becomes plain
 * field changes and calls back to the owner. A control enters a registry under its owner's Events
 * address when it is built and leaves it when destroyed; Of searches that registry to get from a
 * neutral control to its fake. Editor operations update the content and its colours first, then
 * report through Edited. The registry, work area, resources, started flag and beep count are
 * shared by the whole process and carry over from one test to the next.
 */
#include "vcl/fake/Fake.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"

namespace vcl::fake {
namespace {

// Holds plain pointers and owns none of them; being a function-local static, it is built on first
// use, whatever the order of static initialization.
std::map<const native::Events*, FakeControl*>& Registry() {
  static std::map<const native::Events*, FakeControl*> registry;
  return registry;
}

TBounds& TheWorkArea() {
  static TBounds area{0, 0, 1024, 768};
  return area;
}

std::map<std::string, std::string>& Resources() {
  static std::map<std::string, std::string> resources;
  return resources;
}

bool started = false;
int beeps = 0;

}  // namespace

template <class Interface>
Fake<Interface>::Fake(native::Events& owner) : FakeControl(owner) {
  Registry()[&owner] = this;
}

// Unlinks in both directions, so parent and children may be destroyed in either order without
// leaving a dangling pointer. The children themselves live on.
template <class Interface>
Fake<Interface>::~Fake() {
  if (parent != nullptr) std::erase(parent->children, this);
  for (FakeControl* child : children) child->parent = nullptr;
  Registry().erase(&events);
}

// Leaves the old parent first, so a control is in at most one children list; setting the same
// parent again moves it to the end. Null leaves it without a parent.
template <class Interface>
void Fake<Interface>::SetParent(native::Control* newParent) {
  if (parent != nullptr) std::erase(parent->children, this);
  parent = dynamic_cast<FakeControl*>(newParent);
  if (parent != nullptr) parent->children.push_back(this);
}

// A window that appears tells its owner, as a toolkit does.
template <class Interface>
void Fake<Interface>::SetVisible(bool show) {
  // Must be worked out before visible is overwritten: showing a window already shown does not call
  // Shown again.
  const bool appears = show && !visible;
  visible = show;
  if (appears && parent == nullptr) events.Shown();
}

template <class Interface>
void Fake<Interface>::SetFont(const TFont* newFont) {
  font = newFont != nullptr ? std::optional<TFont>(*newFont) : std::nullopt;
}

template <class Interface>
TSize Fake<Interface>::TextExtent(const String& text) const {
  // The height may be negative, so its size counts: five characters at Height -11 measure 40 by
  // 11, and 40 by 13 with no font set.
  const int height = font ? std::abs(font->Height) : 13;
  return {8 * static_cast<int>(text.size()), height};
}

// The template's members are defined in this source file, so each interface used elsewhere needs
// its instantiation here to link.
template class Fake<native::Control>;
template class Fake<native::Window>;
template class Fake<native::Editor>;

TBounds FakeWindow::WorkArea() const { return TheWorkArea(); }

void FakeWindow::Close() {
  if (events.CloseQuery()) visible = false;
}

void FakeWindow::SetTabChain(const std::vector<native::Control*>& chain) {
  tabChain.clear();
  for (native::Control* control : chain) tabChain.push_back(dynamic_cast<FakeControl*>(control));
}

void FakeEditor::ReplaceContent(const String& newContent) {
  const auto removed = static_cast<int>(content.size());
  content = newContent;
  colours.assign(content.size(), clWindowText);
  selectionStart = selectionEnd = 0;
  Edited(0, removed, static_cast<int>(content.size()));
}

// Callers bring content and colours up to date first, since handlers may read them. ContentChanged
// follows even when the detailed report is switched off.
void FakeEditor::Edited(int position, int removed, int added) {
  if (reportsEdits) events.ContentEdited(content, position, removed, added);
  events.ContentChanged();
}

void FakeEditor::SetSelection(int start, int end) {
  const int length = static_cast<int>(content.size());
  // The start is clamped first and then bounds the end, so the end never precedes it: with five
  // characters, (4, 2) gives 4 to 4 and (3, 99) gives 3 to 5.
  selectionStart = std::clamp(start, 0, length);
  selectionEnd = std::clamp(end, selectionStart, length);
}

void FakeEditor::ApplyColours(std::vector<native::ColourRun> runs, bool joinPreviousStep) {
  // The exchange empties the message before the throw, so only one call fails, and it records no
  // step and changes no colour.
  if (!failColoursWith.empty()) throw std::runtime_error(std::exchange(failColoursWith, {}));
  colourSteps.push_back({runs, joinPreviousStep});
  for (const native::ColourRun& run : runs) {
    std::fill(colours.begin() + run.start, colours.begin() + run.end, run.color);
  }
  Edited(0, 0, 0);  // colours only: no character changed
}

// Each replacement takes the colour of the character it replaces; the selection moves with the
// text around it.
void FakeEditor::ReplaceCharacters(const std::vector<native::CharacterReplacement>& replacements) {
  ++replaceSteps;
  const auto removed = static_cast<int>(content.size());
  // Goes back to front so that earlier positions stay valid, which needs the list in ascending
  // order without overlaps. Replacing one character at 0 and at 3 of "abcabc" with "xy" gives
  // "abcxybc", then "xybcxybc"; a selection of 2 to 4 becomes 3 to 6.
  for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
    const auto at = static_cast<std::size_t>(r->position);
    const auto length = static_cast<std::size_t>(r->length);
    const vcl::TColor colour = colours[at];
    content.replace(at, length, r->text);
    colours.erase(colours.begin() + r->position, colours.begin() + r->position + r->length);
    colours.insert(colours.begin() + r->position, r->text.size(), colour);
    const int growth = static_cast<int>(r->text.size()) - r->length;
    if (selectionStart > r->position) selectionStart += growth;
    if (selectionEnd > r->position) selectionEnd += growth;
  }
  Edited(0, removed, static_cast<int>(content.size()));
}

void FakeEditor::Type(const String& text) {
  const String typed = TextToContent(WithCrLfBreaks(text), ParagraphBreak());
  const auto start = static_cast<std::size_t>(selectionStart);
  const auto removed = static_cast<std::size_t>(selectionEnd - selectionStart);
  content.replace(start, removed, typed);
  colours.erase(colours.begin() + selectionStart, colours.begin() + selectionEnd);
  colours.insert(colours.begin() + selectionStart, typed.size(), clWindowText);
  // Reported before the caret moves, so handlers still see the old selection.
  Edited(selectionStart, static_cast<int>(removed), static_cast<int>(typed.size()));
  selectionStart = selectionEnd = selectionStart + static_cast<int>(typed.size());
}

// Throws std::out_of_range when no fake is registered for the control.
FakeControl& Of(const TControl& control) {
  return *Registry().at(static_cast<const native::Events*>(&control));
}

// The cast to TControl picks the general overload; without it this function would call itself
// forever.
FakeWindow& Of(const TForm& form) {
  return dynamic_cast<FakeWindow&>(Of(static_cast<const TControl&>(form)));
}

FakeEditor& Of(const TRichEdit& editor) {
  return dynamic_cast<FakeEditor&>(Of(static_cast<const TControl&>(editor)));
}

void SetWorkArea(const TBounds& area) { TheWorkArea() = area; }

int Beeps() { return beeps; }

void AddResourceFile(const std::string& name, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  Resources()[name] = std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace vcl::fake

namespace vcl::native {

// Every kind gets the same fake, which keeps a reference to events.
std::unique_ptr<Control> CreateControl(Kind, Events& events) {
  return std::make_unique<fake::Fake<Control>>(events);
}

std::unique_ptr<Window> CreateWindow(Events& events) {
  return std::make_unique<fake::FakeWindow>(events);
}

std::unique_ptr<Editor> CreateEditor(Events& events) {
  return std::make_unique<fake::FakeEditor>(events);
}

void StartToolkit(const std::string&) { fake::started = true; }
// Returns at once, leaving the caller to raise events itself.
void RunLoop() {}
void StopToolkit() { fake::started = false; }
bool ToolkitStarted() { return fake::started; }
std::string ProgramPath() { return "/opt/fake/VCL.Fake.exe"; }

void Beep() { ++fake::beeps; }

// There is no cursor.
void ShowBusyCursor() {}
void EndBusyCursor() {}

// There is no window to answer for.
void KeepAnswering() {}

// There is no screen: a box that no test answers is written where a developer sees it.
void ShowErrorBox(const String& title, const String& message) {
  std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(message).c_str());
}

void ShowMessageBox(const String& title, const String& message) { ShowErrorBox(title, message); }

// There is no one to ask: the dialogs are cancelled.
std::optional<std::filesystem::path> AskFileToOpen(const String&, const std::vector<FileFilter>&) {
  return std::nullopt;
}

std::optional<std::filesystem::path> AskFileToSave(const String&, const std::vector<FileFilter>&,
                                                   const std::filesystem::path&) {
  return std::nullopt;
}

SaveAnswer AskToSave(const String&, const String&) { return SaveAnswer::Cancel; }

bool AskToStop(const String&, const String&) { return false; }

// An unknown name returns false and leaves bytes as it was.
bool FindResource(const std::string& name, std::string& bytes) {
  const auto found = fake::Resources().find(name);
  if (found == fake::Resources().end()) return false;
  bytes = found->second;
  return true;
}

}  // namespace vcl::native
