// Measures the tool on large texts, beside what the toolkit takes for the least of the same work.
// Prints a table, then one "name: value" line per figure, with its goal and the last release's
// figure from the baseline file.
// Usage: lookalike_bench [--file TEXT_FILE_IN_UTF8] [--baseline FILE] [--one-row CHARACTERS
// [--runs N]]
// --one-row measures one row of the table alone, on a text of that many characters, each
// figure the median of N runs (3 unless said).

#ifdef __linux__
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "bench/Figures.h"
#include "bench/Measure.h"
#include "ui/FMain.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"

namespace {

using vcl::String;
namespace user = vcl::testing;
using bench::GeneratedProse;
using bench::Median;
using bench::Milliseconds;

// A single key varies with whatever else the machine does: the median of a few.
double MedianKeystroke(vcl::TRichEdit& editor) {
  return Median(
      21, [] {}, [&] { user::Type(editor, u"z"); });
}

String ReadUtf8File(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "lookalike_bench: cannot read %s\n", path);
    std::exit(EXIT_FAILURE);
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  return vcl::FromUtf8(bytes);
}

// The window with the text in it, laid out.
struct Window {
  explicit Window(const String& text) : form(vcl::LoadForm<TfrmMain>()) {
    user::Activate(*form);
    Load(text);
  }
  // Always a fresh document: writing the text it holds already would change nothing.
  void Load(const String& text) {
    form->reMain->Clear();
    form->reMain->SetText(text);
    user::FinishLayout(*form->reMain);
  }
  std::unique_ptr<TfrmMain> form;
};

// An action until it is done and shown: its time and the longest stall of the event loop.
struct Timed {
  double ms = 0;
  double longestStallMs = 0;
};

Timed Shown(vcl::TRichEdit& editor, const std::function<void()>& action) {
  Timed timed;
  timed.longestStallMs = user::LongestStallMs([&] {
    timed.ms = Milliseconds([&] {
      action();
      user::FinishLayout(editor);
    });
  });
  return timed;
}

Timed Pressed(vcl::TRichEdit& editor, const char* keys) {
  return Shown(editor, [&] { user::PressKeys(editor, keys); });
}

Timed Clicked(vcl::TRichEdit& editor, vcl::TButton& button) {
  return Shown(editor, [&] { user::Click(button); });
}

// How many of the replaces before it Ctrl+Z takes back: the presses that give another text
// that is not the empty one of the start, until a few in a row change nothing. Then the history
// is dropped, outside of what is measured next.
int ReplacesTakenBack(vcl::TRichEdit& editor) {
  int taken = 0;
  for (int idle = 0; idle < 3;) {
    const String before = editor.Text();
    user::PressKeys(editor, "Ctrl+Z");
    const bool changed = editor.Text() != before;
    idle = changed ? 0 : idle + 1;
    if (changed && !editor.Text().empty()) ++taken;
  }
  editor.ClearUndo();
  return taken;
}

// What each command takes, and beside it the least the same work can take:
// - colourAllMs: one colour over the whole text in one call to the toolkit, against which a pass
//   sets a colour stretch by stretch;
// - writeAndColourAllMs: the editor's own write of a changed text, then one colour over all of
//   it, against which a replace writes its text and colours it letter by letter. The write is
//   the editor's, history and all: a bound for the colouring, not for the write.
// - deleteAllMs: select all and Delete, until the empty editor is shown: a control that removes
//   a long text itself takes seconds, where filling a fresh one with what is left takes nothing.
// - passStallMs, replaceStallMs: the longest time the event loop went without turning while
//   the command ran, over all runs: how long the window was dead at most.
struct Sizes {
  double passMs, colourAllMs, replaceMs, writeAndColourAllMs, keystrokeMs, readMs;
  double passStallMs, replaceStallMs;
  double deleteAllMs;
};

void WriteAndColourAll(vcl::TRichEdit& editor, const String& text) {
  editor.SetText(text);
  user::FinishLayout(editor);
  user::ColourWholeText(editor, vcl::clRed);
  user::FinishLayout(editor);
}

// Another text than the one loaded, made before the clock starts: writing the text the editor
// holds already would change nothing.
String Changed(const String& text) { return text + u"!"; }

// A paste through the editor's own paste path, until it is whole and shown.
Timed Pasting(const std::function<void(vcl::TRichEdit&)>& paste) {
  Window window(String{});
  vcl::TRichEdit& editor = *window.form->reMain;
  return Shown(editor, [&] { paste(editor); });
}

// A page of two-letter spans in 255 colours with no space anywhere: one paragraph whose lines
// can break nowhere but inside the run.
std::string SpansPage(int spans) {
  std::string html = "<html><body><p>";
  for (int i = 0; i < spans; ++i) {
    char span[64];
    const int level = i % 255;
    std::snprintf(span, sizeof span, "<span style=\"color:#%02x%02x%02x\">%c%c</span>", level,
                  255 - level, (level * 7) % 256, 'a' + i % 26, 'b');
    html += span;
  }
  return html + "</p></body></html>";
}

double ShowUnbreakableMs(std::size_t length) {
  Window window(String{});
  vcl::TRichEdit& editor = *window.form->reMain;
  const String run(length, u'x');
  return Milliseconds([&] {
    editor.SetText(run);
    user::FinishLayout(editor);
  });
}

// An action as Median times it, also keeping the longest stall of the event loop over the runs.
std::function<void()> StallKept(double& longestStallMs, const std::function<void()>& action) {
  return [&longestStallMs, action] {
    longestStallMs = std::max(longestStallMs, user::LongestStallMs(action));
  };
}

Sizes MeasureWindow(const String& text, int runs) {
  Window window(text);
  TfrmMain& form = *window.form;
  vcl::TRichEdit& editor = *form.reMain;
  const auto reload = [&] { window.Load(text); };
  const auto laidOut = [&](const std::function<void()>& action) {
    return [&, action] {
      action();
      user::FinishLayout(editor);
    };
  };
  const String changed = Changed(text);
  Sizes sizes{};
  sizes.passMs =
      Median(runs, reload,
             StallKept(sizes.passStallMs, laidOut([&] { user::Click(*form.butHighlight); })));
  sizes.colourAllMs =
      Median(runs, reload, laidOut([&] { user::ColourWholeText(editor, vcl::clRed); }));
  sizes.replaceMs = Median(
      runs, reload,
      StallKept(sizes.replaceStallMs, laidOut([&] { user::Click(*form.butReplaceRusTuLan); })));
  sizes.writeAndColourAllMs = Median(runs, reload, [&] { WriteAndColourAll(editor, changed); });
  sizes.deleteAllMs = Median(
      runs,
      [&] {
        reload();
        editor.SetSelStart(0);
        editor.SetSelLength(static_cast<int>(editor.Text().size()));
      },
      laidOut([&] { user::PressKeys(editor, "Delete"); }));
  reload();
  user::PressKeys(editor, "Ctrl+End");
  sizes.keystrokeMs = Median(
      runs, [] {}, [&] { user::Type(editor, u"z"); });
  // The editor keeps its text between changes: reading it whole costs a copy of it.
  sizes.readMs = Median(
      runs, [] {},
      [&] {
        const String copy = editor.Text();
        static_cast<void>(copy.size());
      });
  return sizes;
}

// The commands for words that mix alphabets, from the keys, on the whole text.
struct Mixed {
  double nextMs;  // from the end of the text, around to the first mixed word
  Timed highlight;
  Timed fix;
};

Mixed MeasureMixedWords(vcl::TRichEdit& editor) {
  Mixed mixed{};
  mixed.nextMs = Median(
      5, [&] { user::PressKeys(editor, "Ctrl+End"); }, [&] { user::PressKeys(editor, "F3"); });
  user::PressKeys(editor, "Ctrl+Home");
  mixed.highlight = Pressed(editor, "Ctrl+Shift+H");
  mixed.fix = Pressed(editor, "Ctrl+Shift+F");
  return mixed;
}

// Memory is read as Linux reports it; elsewhere its figures are not measured and print as nan.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return std::nan("");
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

#ifdef __linux__
double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Qt's backend draws off screen; the Windows one runs on whatever display Wine has.
void DrawOffscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
#else
double PeakResidentMegabytes() { return std::nan(""); }

void DrawOffscreen() {}
#endif

// The 3 MB text, measured once each.
struct Novel {
  Mixed mixed{};
  double keystrokeMs = 0;
  double keystrokeAfterReplaceMs = 0;
  // With the mixed words' marks on, which follow every keystroke.
  double keystrokeWithMarksMs = 0;
  Timed pass;
  Timed replace;
  Timed replaceBack;  // Latin to Cyrillic, after the replace
  Timed undoReplace;
  Timed redoReplace;
  double writeAndColourAllMs = 0;
  double peakMb = 0;
  double passesGrowthMb = 0;
  double replacesGrowthMb = 0;
  int replacesTakenBack = 0;
};

struct Options {
  const char* file = nullptr;
  std::string baseline;    // the figures of the last release
  std::size_t oneRow = 0;  // characters; none for the whole bench
  int runs = 3;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
      options.file = argv[++i];
    } else if (std::strcmp(argv[i], "--one-row") == 0 && i + 1 < argc &&
               std::atoi(argv[i + 1]) > 0) {
      options.oneRow = static_cast<std::size_t>(std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
      options.baseline = argv[++i];
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      options.runs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: lookalike_bench [--file TEXT_FILE_IN_UTF8] [--baseline FILE] "
                   "[--one-row CHARACTERS [--runs N]]\n");
      std::exit(EXIT_FAILURE);
    }
  }
  return options;
}

void PrintTableHead() {
  std::printf("%-12s %12s %12s %12s %12s %12s %12s %12s %12s %12s\n", "text", "pass ms",
              "colour-all", "replace ms", "write+colour", "key ms", "read ms", "pass stall",
              "repl. stall", "delete all");
}

void PrintRow(const char* name, const Sizes& s) {
  std::printf("%-12s %12.1f %12.1f %12.1f %12.1f %12.2f %12.2f %12.1f %12.1f %12.1f\n", name,
              s.passMs, s.colourAllMs, s.replaceMs, s.writeAndColourAllMs, s.keystrokeMs, s.readMs,
              s.passStallMs, s.replaceStallMs, s.deleteAllMs);
}

// The row of the 3 MB text, which measures neither colour-all, read nor delete-all.
void PrintNovelRow(const Novel& novel) {
  std::printf("%-12s %12.1f %12s %12.1f %12.1f %12.2f %12s %12.1f %12.1f %12s\n", "3 MB",
              novel.pass.ms, "-", novel.replace.ms, novel.writeAndColourAllMs, novel.keystrokeMs,
              "-", novel.pass.longestStallMs, novel.replace.longestStallMs, "-");
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  DrawOffscreen();
  vcl::Application->Initialize();
  const auto textOf = [&](std::size_t length) {
    if (options.file == nullptr) return GeneratedProse(length);
    String text = ReadUtf8File(options.file);
    while (text.size() < length) text += text;
    text.resize(length);
    return text;
  };
  if (options.oneRow > 0) {
    PrintTableHead();
    PrintRow("row", MeasureWindow(textOf(options.oneRow), options.runs));
    vcl::Application->Finalize();
    return 0;
  }

  // The novel first, so that the peak memory is the window's and not the buffers' below.
  Novel novel;
  {
    const String text = textOf(3'000'000);
    Window window(text);
    TfrmMain& form = *window.form;
    vcl::TRichEdit& editor = *form.reMain;
    novel.mixed = MeasureMixedWords(editor);
    window.Load(text);
    user::PressKeys(editor, "Ctrl+End");
    novel.keystrokeMs = MedianKeystroke(editor);
    novel.pass = Clicked(editor, *form.butHighlight);
    novel.replace = Clicked(editor, *form.butReplaceRusTuLan);
    novel.undoReplace = Pressed(editor, "Ctrl+Z");
    novel.redoReplace = Pressed(editor, "Ctrl+Y");
    user::PressKeys(editor, "Ctrl+End");
    novel.keystrokeAfterReplaceMs = MedianKeystroke(editor);
    novel.peakMb = PeakResidentMegabytes();
    novel.replaceBack = Clicked(editor, *form.butLatToRus);
    const double beforePasses = ResidentMegabytes();
    for (int pass = 0; pass < 5; ++pass) user::Click(*form.butHighlight);
    novel.passesGrowthMb = ResidentMegabytes() - beforePasses;
    // Each replace keeps the document it replaced for undo, within the history's budget.
    const double beforeReplaces = ResidentMegabytes();
    for (int pass = 0; pass < 5; ++pass) {
      user::Click(*form.butLatToRus);
      user::Click(*form.butReplaceRusTuLan);
    }
    novel.replacesGrowthMb = ResidentMegabytes() - beforeReplaces;
    novel.replacesTakenBack = ReplacesTakenBack(editor);
    const String changed = Changed(text);
    novel.writeAndColourAllMs = Milliseconds([&] { WriteAndColourAll(editor, changed); });
    window.Load(text);
    user::PressKeys(editor, "Ctrl+Shift+H");
    user::PressKeys(editor, "Ctrl+End");
    novel.keystrokeWithMarksMs = MedianKeystroke(editor);
  }
  const String novelText = textOf(3'000'000);
  const Timed paste3 = Pasting([&](vcl::TRichEdit& editor) { user::PasteText(editor, novelText); });
  const String fiftyMegabytes = textOf(50'000'000);
  const Timed paste50 =
      Pasting([&](vcl::TRichEdit& editor) { user::PasteText(editor, fiftyMegabytes); });
  const std::string spansPage = SpansPage(200'000);
  const Timed spans = Pasting([&](vcl::TRichEdit& editor) { user::PasteHtml(editor, spansPage); });
  const double unbreakableMs = ShowUnbreakableMs(1'000'000);
  const Sizes small = MeasureWindow(textOf(100'000), 5);
  const Sizes large = MeasureWindow(textOf(1'000'000), 3);

  PrintTableHead();
  PrintRow("100 KB", small);
  PrintRow("1 MB", large);
  PrintNovelRow(novel);
  std::printf(
      "(colour-all: one colour over the whole text in one toolkit call; write+colour: the\n"
      " editor's write of a changed text, then colour-all; the 3 MB row is one run each, and\n"
      " measures neither colour-all nor read; pass and repl. stall: the longest the event loop\n"
      " went without turning while the command ran)\n");
  std::printf(
      "resident memory on 3 MB: %+.1f MB after 5 more passes, %+.1f MB after 5 more pairs "
      "of replaces (undo history)\n\n",
      novel.passesGrowthMb, novel.replacesGrowthMb);
  std::printf("50 MB plain paste: %.0f ms, longest stall %.0f ms\n", paste50.ms,
              paste50.longestStallMs);
  std::printf("HTML of 200,000 spans with no space: %.0f ms, longest stall %.0f ms\n", spans.ms,
              spans.longestStallMs);
  std::printf("1 MB with nowhere to break a line, until shown: %.0f ms\n\n", unbreakableMs);

  // The most the window may go without answering, anywhere.
  constexpr double kStall = 100;
  bench::Figures figures;
  figures.Add("pass_vs_colour_all_1mb", large.passMs / large.colourAllMs, 2);
  figures.Add("ms_pass_1mb", large.passMs, 0);
  figures.Add("ms_colour_all_1mb", large.colourAllMs, 0);
  figures.Add("ms_replace_1mb", large.replaceMs, 0);
  figures.Add("ms_pass_1mb_longest_stall", large.passStallMs, 0, kStall);
  figures.Add("ms_replace_1mb_longest_stall", large.replaceStallMs, 0, kStall);
  figures.Add("ms_write_and_colour_all_1mb", large.writeAndColourAllMs, 0);
  figures.Add("ms_keystroke_1mb", large.keystrokeMs, 2);
  figures.Add("ms_read_1mb", large.readMs, 2);
  figures.Add("pass_growth_10x", large.passMs / small.passMs, 2);
  figures.Add("replace_growth_10x", large.replaceMs / small.replaceMs, 2);
  figures.Add("rss_mb_3mb", novel.peakMb, 0, 150);
  figures.Add("rss_growth_mb_5_passes_3mb", novel.passesGrowthMb, 1);
  figures.Add("ms_keystroke_3mb", novel.keystrokeMs, 2, 0.5);
  figures.Add("ms_pass_3mb", novel.pass.ms, 0, 300);
  figures.Add("ms_pass_3mb_longest_stall", novel.pass.longestStallMs, 0, kStall);
  figures.Add("ms_next_mixed_3mb", novel.mixed.nextMs, 2);
  figures.Add("ms_highlight_mixed_3mb", novel.mixed.highlight.ms, 0);
  figures.Add("ms_highlight_mixed_3mb_longest_stall", novel.mixed.highlight.longestStallMs, 0,
              kStall);
  figures.Add("ms_fix_mixed_3mb", novel.mixed.fix.ms, 0);
  figures.Add("ms_fix_mixed_3mb_longest_stall", novel.mixed.fix.longestStallMs, 0, kStall);
  figures.Add("ms_replace_3mb", novel.replace.ms, 0, 1500);
  figures.Add("ms_replace_3mb_longest_stall", novel.replace.longestStallMs, 0, kStall);
  figures.Add("ms_replace_lat_to_rus_3mb", novel.replaceBack.ms, 0);
  figures.Add("ms_replace_lat_to_rus_3mb_longest_stall", novel.replaceBack.longestStallMs, 0,
              kStall);
  figures.Add("ms_undo_replace_3mb", novel.undoReplace.ms, 0);
  figures.Add("ms_undo_replace_3mb_longest_stall", novel.undoReplace.longestStallMs, 0, kStall);
  figures.Add("ms_redo_replace_3mb", novel.redoReplace.ms, 0);
  figures.Add("ms_redo_replace_3mb_longest_stall", novel.redoReplace.longestStallMs, 0, kStall);
  figures.Add("ms_write_and_colour_all_3mb", novel.writeAndColourAllMs, 0);
  figures.Add("ms_keystroke_after_replace_3mb", novel.keystrokeAfterReplaceMs, 2);
  figures.Add("ms_keystroke_with_marks_3mb", novel.keystrokeWithMarksMs, 2);
  figures.Add("ms_paste_3mb", paste3.ms, 0);
  figures.Add("ms_paste_3mb_longest_stall", paste3.longestStallMs, 0, kStall);
  figures.Add("ms_paste_50mb", paste50.ms, 0);
  figures.Add("ms_paste_50mb_longest_stall", paste50.longestStallMs, 0, kStall);
  figures.Add("rss_growth_mb_per_replace_pair_3mb", novel.replacesGrowthMb / 5, 1);
  figures.AddMoreIsBetter("undo_steps_kept_3mb_replaces", novel.replacesTakenBack, 0);
  figures.Add("ms_show_unbreakable_1mb", unbreakableMs, 0, 500);
  figures.Add("ms_paste_html_spans_200k", spans.ms, 0);
  figures.Add("ms_paste_html_spans_200k_longest_stall", spans.longestStallMs, 0, kStall);
  figures.Print(bench::ReadBaseline(options.baseline));
  vcl::Application->Finalize();
  return 0;
}
