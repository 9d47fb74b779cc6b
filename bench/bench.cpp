// Measures the tool on large texts, beside what the toolkit takes for the least of the same work.
// Prints a table, then one "name: value" line per figure.
// Usage: lookalike_bench [--file TEXT_FILE_IN_UTF8] [--one-row CHARACTERS [--runs N]]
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
// - passStallMs, replaceStallMs: the longest time the event loop went without turning while
//   the command ran, over all runs: how long the window was dead at most.
struct Sizes {
  double passMs, colourAllMs, replaceMs, writeAndColourAllMs, keystrokeMs, readMs;
  double passStallMs, replaceStallMs;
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

// A paste through the editor's own paste path, until it is whole and shown: its time and the
// longest time the event loop went without turning meanwhile.
struct Paste {
  double ms, longestStallMs;
};

Paste Pasting(const std::function<void(vcl::TRichEdit&)>& paste) {
  Window window(String{});
  vcl::TRichEdit& editor = *window.form->reMain;
  Paste result{};
  result.longestStallMs = user::LongestStallMs([&] {
    result.ms = Milliseconds([&] {
      paste(editor);
      user::FinishLayout(editor);
    });
  });
  return result;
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
  double highlightMs;
  double fixMs;
};

Mixed MeasureMixedWords(vcl::TRichEdit& editor) {
  const auto laidOut = [&](const char* keys) {
    return Milliseconds([&] {
      user::PressKeys(editor, keys);
      user::FinishLayout(editor);
    });
  };
  Mixed mixed{};
  mixed.nextMs = Median(
      5, [&] { user::PressKeys(editor, "Ctrl+End"); }, [&] { user::PressKeys(editor, "F3"); });
  user::PressKeys(editor, "Ctrl+Home");
  mixed.highlightMs = laidOut("Ctrl+Shift+H");
  mixed.fixMs = laidOut("Ctrl+Shift+F");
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

struct Options {
  const char* file = nullptr;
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
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      options.runs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: lookalike_bench [--file TEXT_FILE_IN_UTF8] [--one-row CHARACTERS "
                   "[--runs N]]\n");
      std::exit(EXIT_FAILURE);
    }
  }
  return options;
}

void PrintTableHead() {
  std::printf("%-12s %12s %12s %12s %12s %12s %12s %12s %12s\n", "text", "pass ms", "colour-all",
              "replace ms", "write+colour", "key ms", "read ms", "pass stall", "repl. stall");
}

void PrintRow(const char* name, const Sizes& s) {
  std::printf("%-12s %12.1f %12.1f %12.1f %12.1f %12.2f %12.2f %12.1f %12.1f\n", name, s.passMs,
              s.colourAllMs, s.replaceMs, s.writeAndColourAllMs, s.keystrokeMs, s.readMs,
              s.passStallMs, s.replaceStallMs);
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
  double rss = 0;
  double passesGrowth = 0;
  double replacesGrowth = 0;
  double keystrokeAfterReplaceMs = 0;
  int replacesTakenBack = 0;
  Sizes novel{};
  Mixed mixed{};
  {
    const String text = textOf(3'000'000);
    Window window(text);
    TfrmMain& form = *window.form;
    mixed = MeasureMixedWords(*form.reMain);
    window.Load(text);
    user::PressKeys(*form.reMain, "Ctrl+End");
    novel.keystrokeMs = MedianKeystroke(*form.reMain);
    novel.passStallMs = user::LongestStallMs([&] {
      novel.passMs = Milliseconds([&] {
        user::Click(*form.butHighlight);
        user::FinishLayout(*form.reMain);
      });
    });
    novel.replaceStallMs = user::LongestStallMs([&] {
      novel.replaceMs = Milliseconds([&] {
        user::Click(*form.butReplaceRusTuLan);
        user::FinishLayout(*form.reMain);
      });
    });
    user::PressKeys(*form.reMain, "Ctrl+End");
    keystrokeAfterReplaceMs = MedianKeystroke(*form.reMain);
    rss = PeakResidentMegabytes();
    const double beforePasses = ResidentMegabytes();
    for (int pass = 0; pass < 5; ++pass) user::Click(*form.butHighlight);
    passesGrowth = ResidentMegabytes() - beforePasses;
    // Each replace keeps the document it replaced for undo, within the history's budget.
    const double beforeReplaces = ResidentMegabytes();
    for (int pass = 0; pass < 5; ++pass) {
      user::Click(*form.butLatToRus);
      user::Click(*form.butReplaceRusTuLan);
    }
    replacesGrowth = ResidentMegabytes() - beforeReplaces;
    replacesTakenBack = ReplacesTakenBack(*form.reMain);
    const String changed = Changed(text);
    novel.writeAndColourAllMs = Milliseconds([&] { WriteAndColourAll(*form.reMain, changed); });
  }
  const String fiftyMegabytes = textOf(50'000'000);
  const Paste paste50 =
      Pasting([&](vcl::TRichEdit& editor) { user::PasteText(editor, fiftyMegabytes); });
  const std::string spansPage = SpansPage(200'000);
  const Paste spans = Pasting([&](vcl::TRichEdit& editor) { user::PasteHtml(editor, spansPage); });
  const double unbreakableMs = ShowUnbreakableMs(1'000'000);
  const Sizes small = MeasureWindow(textOf(100'000), 5);
  const Sizes large = MeasureWindow(textOf(1'000'000), 3);

  PrintTableHead();
  for (const auto& [name, s] : {std::pair{"100 KB", small}, {"1 MB", large}, {"3 MB", novel}}) {
    PrintRow(name, s);
  }
  std::printf(
      "(colour-all: one colour over the whole text in one toolkit call; write+colour: the\n"
      " editor's write of a changed text, then colour-all; the 3 MB row is one run each, without\n"
      " colour-all; pass and repl. stall: the longest the event loop went without turning while\n"
      " the command ran)\n");
  std::printf(
      "resident memory on 3 MB: %+.1f MB after 5 more passes, %+.1f MB after 5 more pairs "
      "of replaces (undo history)\n\n",
      passesGrowth, replacesGrowth);
  std::printf("50 MB plain paste: %.0f ms, longest stall %.0f ms\n", paste50.ms,
              paste50.longestStallMs);
  std::printf("HTML of 200,000 spans with no space: %.0f ms, longest stall %.0f ms\n", spans.ms,
              spans.longestStallMs);
  std::printf("1 MB with nowhere to break a line, until shown: %.0f ms\n\n", unbreakableMs);

  std::printf("pass_vs_colour_all_1mb: %.2f\n", large.passMs / large.colourAllMs);
  std::printf("ms_pass_1mb: %.0f\n", large.passMs);
  std::printf("ms_colour_all_1mb: %.0f\n", large.colourAllMs);
  std::printf("ms_replace_1mb: %.0f\n", large.replaceMs);
  std::printf("ms_pass_1mb_longest_stall: %.0f\n", large.passStallMs);
  std::printf("ms_replace_1mb_longest_stall: %.0f\n", large.replaceStallMs);
  std::printf("ms_write_and_colour_all_1mb: %.0f\n", large.writeAndColourAllMs);
  std::printf("ms_keystroke_1mb: %.2f\n", large.keystrokeMs);
  std::printf("ms_read_1mb: %.2f\n", large.readMs);
  std::printf("pass_growth_10x: %.2f\n", large.passMs / small.passMs);
  std::printf("replace_growth_10x: %.2f\n", large.replaceMs / small.replaceMs);
  std::printf("rss_mb_3mb: %.0f\n", rss);
  std::printf("rss_growth_mb_5_passes_3mb: %.1f\n", passesGrowth);
  std::printf("ms_keystroke_3mb: %.2f\n", novel.keystrokeMs);
  std::printf("ms_pass_3mb: %.0f\n", novel.passMs);
  std::printf("ms_next_mixed_3mb: %.1f\n", mixed.nextMs);
  std::printf("ms_highlight_mixed_3mb: %.0f\n", mixed.highlightMs);
  std::printf("ms_fix_mixed_3mb: %.0f\n", mixed.fixMs);
  std::printf("ms_replace_3mb: %.0f\n", novel.replaceMs);
  std::printf("ms_write_and_colour_all_3mb: %.0f\n", novel.writeAndColourAllMs);
  std::printf("ms_keystroke_after_replace_3mb: %.2f\n", keystrokeAfterReplaceMs);
  std::printf("ms_paste_50mb: %.0f\n", paste50.ms);
  std::printf("ms_paste_50mb_longest_stall: %.0f\n", paste50.longestStallMs);
  std::printf("rss_growth_mb_per_replace_pair_3mb: %.1f\n", replacesGrowth / 5);
  std::printf("undo_steps_kept_3mb_replaces: %d\n", replacesTakenBack);
  std::printf("ms_show_unbreakable_1mb: %.0f\n", unbreakableMs);
  std::printf("ms_paste_html_spans_200k: %.0f\n", spans.ms);
  std::printf("ms_paste_html_spans_200k_longest_stall: %.0f\n", spans.longestStallMs);
  vcl::Application->Finalize();
  return 0;
}
