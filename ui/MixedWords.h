#pragma once

// The words that mix alphabets, in the window: found, shown and fixed from the editor's menu
// and keys, beside the window's three commands.

#include <cstddef>
#include <utility>
#include <vector>

#include "lookalike/MixedWordTracker.h"
#include "lookalike/Words.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"

class TMixedWords : public vcl::TObject {
 public:
  TMixedWords(vcl::TRichEdit& editor, vcl::TLabel& countLabel);

  // Selects the next (previous) mixed word after (before) the selection, wrapping around the
  // text once; beeps when there is none.
  void SelectNext();
  void SelectPrevious();
  // Marks the letters that the fix would change and the foreign letters of the words it cannot
  // decide, in place of the marks in the text acted on; no colour of the text changes.
  void Highlight();
  // Rewrites each decidable word to its alphabet in place, and leaves marks in the text acted
  // on only on the foreign letters of the words it cannot decide.
  void Fix();
  // Shows how many words mix alphabets.
  void ShowCount();
  // The commands above as items of the window's menu; the editor answers their keys.
  std::vector<vcl::TMenuItem> MenuItems();

 private:
  std::vector<vcl::TEditorCommand> Commands();
  const lookalike::MixedWordTracker& Words();
  void Select(const lookalike::MixedWord& word);
  // What the commands act on: the selection, or the whole text.
  std::pair<std::size_t, std::size_t> RangeActedOn() const;
  // The letters of the mixed words there that the fix changes or cannot decide, in order.
  std::vector<lookalike::TrackedLetter> LettersActedOn();
  vcl::String HintAt(int position);

  vcl::TRichEdit& editor_;
  vcl::TLabel& countLabel_;
  lookalike::MixedWordTracker words_;
};
