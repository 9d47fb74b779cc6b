/*
 * Turns colour runs over the editor's content into the fewest format edits on a Qt document. Runs
 * are first made sorted and disjoint, then mapped to document positions, then compared with the
 * formats already there. Only the differences are written, in one edit block. Reading is finished
 * before writing starts, because setting formats can split or merge the fragments being read.
 */
#include "vcl/qt/Colouring.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <optional>

#include "vcl/qt/PositionMap.h"
#include "vcl/qt/RichTextEdit.h"

namespace vcl {
namespace {

bool HasColour(const QTextCharFormat& format, TColor color) {
  // clWindowText is represented by the absence of a foreground, so text with an explicit brush of
  // the same shade still counts as different.
  if (color == clWindowText) return !format.hasProperty(QTextFormat::ForegroundBrush);
  const QBrush brush = format.foreground();
  return format.hasProperty(QTextFormat::ForegroundBrush) && brush.style() == Qt::SolidPattern &&
         brush.color() == ToQColor(color);
}

void SetColour(QTextCharFormat& format, TColor color) {
  if (color == clWindowText) {
    format.clearForeground();
  } else {
    format.setForeground(ToQColor(color));
  }
}

bool SortedAndDisjoint(const std::vector<ColourRun>& runs) {
  for (std::size_t i = 1; i < runs.size(); ++i) {
    // Ends are exclusive, so runs that touch, such as 0 to 3 and 3 to 5, pass.
    if (runs[i].start < runs[i - 1].end) return false;
  }
  return true;
}

// Overlapping runs painted in order over the stretch they cover, so that the later wins, and
// read back as sorted, disjoint runs.
std::vector<ColourRun> Flattened(const std::vector<ColourRun>& runs) {
  if (SortedAndDisjoint(runs)) return runs;
  int first = std::numeric_limits<int>::max();
  int last = 0;
  for (const ColourRun& run : runs) {
    first = std::min(first, run.start);
    last = std::max(last, run.end);
  }
  // One slot per position, null where no run reaches. Red 0 to 6 followed by blue 2 to 4 reads
  // back as red 0 to 2, blue 2 to 4, red 4 to 6.
  std::vector<const ColourRun*> painted(static_cast<std::size_t>(last - first), nullptr);
  for (const ColourRun& run : runs) {
    std::fill(painted.begin() + (run.start - first), painted.begin() + (run.end - first), &run);
  }
  std::vector<ColourRun> flat;
  for (int position = first; position < last; ++position) {
    const ColourRun* run = painted[static_cast<std::size_t>(position - first)];
    if (run == nullptr) continue;
    // The end must match too, so that a gap keeps two runs of one colour apart.
    if (!flat.empty() && flat.back().end == position && flat.back().color == run->color) {
      flat.back().end = position + 1;
    } else {
      flat.push_back({position, position + 1, run->color});
    }
  }
  return flat;
}

// From this many changes on, the document is laid out afresh once, in steps, afterwards.
constexpr std::size_t kManyChanges = 256;

struct Change {
  int from;
  int to;
  QTextCharFormat format;
};

// One walk over the fragments that the runs cover, which are in document order as the runs are.
std::vector<Change> ChangesFor(const QTextDocument& document, const std::vector<ColourRun>& runs) {
  std::vector<Change> changes;
  if (runs.empty()) return changes;
  // The first run that can still matter. It moves on only past runs that end before the fragment,
  // since one run may span several fragments.
  std::size_t next = 0;
  const int end = runs.back().end;
  for (QTextBlock block = document.findBlock(runs.front().start);
       block.isValid() && block.position() < end; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int fragmentStart = fragment.position();
      const int fragmentEnd = fragmentStart + fragment.length();
      while (next < runs.size() && runs[next].end <= fragmentStart) ++next;
      for (std::size_t r = next; r < runs.size() && runs[r].start < fragmentEnd; ++r) {
        if (HasColour(fragment.charFormat(), runs[r].color)) continue;
        // Starts from the fragment's own format, so that bold, size and the rest survive when the
        // whole format is set later.
        QTextCharFormat format = fragment.charFormat();
        SetColour(format, runs[r].color);
        changes.push_back(
            {std::max(fragmentStart, runs[r].start), std::min(fragmentEnd, runs[r].end), format});
      }
    }
  }
  return changes;
}

}  // namespace

void ApplyColourRuns(QTextDocument& document, const std::vector<ColourRun>& runs) {
  const PositionMap map(document);
  std::vector<ColourRun> inDocument;
  for (const ColourRun& run : Flattened(runs)) {
    const int from = map.ToDocument(run.start);
    const int to = map.ToDocument(run.end);
    // A run that maps to an empty stretch is dropped.
    if (from < to) inDocument.push_back({from, to, run.color});
  }
  const std::vector<Change> changes = ChangesFor(document, inDocument);
  // Returning before the edit block leaves no undo step behind.
  if (changes.empty()) return;
  // Declared outside the condition so that it lasts until the function returns, after the edit
  // block has ended. 255 changes go without it, 256 use it.
  std::optional<DeferredLayout> deferred;
  if (changes.size() >= kManyChanges) deferred.emplace(document);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const Change& change : changes) {
    // Positions stay valid throughout the loop, because formats change but no character moves.
    cursor.setPosition(change.from);
    cursor.setPosition(change.to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }
  cursor.endEditBlock();
}

}  // namespace vcl
