#include "cli/Check.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/CheckedChunk.h"
#include "cli/Content.h"
#include "cli/DocumentFiles.h"
#include "cli/FileInput.h"
#include "cli/HeldOutput.h"
#include "cli/LineCounter.h"
#include "cli/MappedFile.h"
#include "cli/Messages.h"
#include "cli/Printer.h"
#include "cli/TextReader.h"
#include "documents/Document.h"

namespace cli {
namespace {

// The text is checked an eighth of a megabyte at a time: with a chunk on each worker, one more
// waiting for its report, and one filling, a text whose every word mixes alphabets keeps its
// findings within a few tens of megabytes. A file no longer than that is read at once.
constexpr std::size_t kBytesEach = 128 << 10;
// The chunks of a long file checked at once: their findings are printed where they are checked,
// and in a text whose every word mixes alphabets each takes a few megabytes until its turn.
constexpr std::size_t kChunksAtOnce = 6;

// How check takes each file.
struct CheckSettings {
  Encoding encoding;
  bool guessEncoding;
  bool encodingGiven;
  bool countsWords;  // the distinct words of each file, for the summary
  const AllowedWords& allowed;
};

// Findings printed one after the other, parted as their format asks: those of a file printed on
// a worker, put after those of the files before it.
class FindingsOut {
 public:
  explicit FindingsOut(Printer& printer) : printer_(printer) {}

  void Print(const Finding& finding, std::string& out) {
    if (printed_++ > 0) out += printer_.Separator();
    printer_.Print(finding, out);
  }
  void Append(std::string_view printed, std::size_t findings, std::string& out) {
    out += Before(findings);
    out += printed;
  }
  // What goes before findings printed apart, which are counted.
  std::string_view Before(std::size_t findings) {
    const std::size_t before = printed_;
    printed_ += findings;
    return findings == 0 || before == 0 ? std::string_view() : printer_.Separator();
  }
  // The last findings printed went with the output of a file that failed after them.
  void Drop(std::size_t findings) { printed_ -= findings; }

 private:
  Printer& printer_;
  std::size_t printed_ = 0;
};

// Prints a chunk's findings with their path, line and column, as the counter goes through the
// chunk's units; hands each one's word on, for the summary.
template <class Unit, class NoteWord>
void PrintChunk(std::string_view path, const CheckedChunk& checked, LineCounter<Unit>& counter,
                FindingsOut& findings, std::string& out, NoteWord noteWord) {
  const std::basic_string_view<Unit> units = checked.Units<Unit>();
  counter.StartChunk();
  for (std::size_t word = 0; word < checked.Findings().size(); ++word) {
    counter.AdvanceTo(units, checked.StartOf(word));
    Finding finding = checked.Findings()[word];
    finding.path = path;
    finding.line = counter.Line();
    finding.column = counter.Column();
    findings.Print(finding, out);
    noteWord(finding.word);
  }
}

// The start of a file too long to be read at once, or one that is no plain file (standard
// input, a pipe, a document): its first chunk, with its findings when that is all of the file,
// else still to be checked, with the reader that goes on.
struct FileStart {
  FileHandle file;
  // A regular file is read where it lies, in memory, rather than copied.
  std::unique_ptr<MappedFile> mapped;
  std::unique_ptr<TextReader> reader;  // none once the file is read whole
  std::unique_ptr<CheckedChunk> chunk;
  // Whether lines and columns are counted in its bytes, as in UTF-8 and in a document's text,
  // else in its text.
  bool utf8 = true;
  bool whole = false;
  bool binary = false;
};

// What check came to for a file: its findings printed, which a job's files keep one after the
// other, or the start of one checked in its turn; or that it is binary, or what it threw.
struct FileReport {
  std::size_t printedEnd = 0;
  std::size_t findings = 0;
  std::size_t words = 0;
  bool binary = false;
  std::optional<FileStart> start;
  std::exception_ptr error;
};

// Where a chunk of a long file ends: the place, and the Markdown code block it leaves open, if
// any; what the chunk after it starts from.
template <class Unit>
struct ChunkEnd {
  typename LineCounter<Unit>::Place place;
  lookalike::CodeFence fence;
};

// A chunk of a long file checked and printed: the findings' part of the output, whose words are
// the chunk's.
struct PrintedChunk {
  std::unique_ptr<CheckedChunk> chunk;
  std::string printed;
  std::size_t findings = 0;
};

struct JobReport {
  std::string printed;
  std::vector<FileReport> files;
};

// A chunk of a mapped file is copied before its words are looked for, and the copy is read
// again for what its encoding cannot read: another program may write the file meanwhile, and
// the word logic must see bytes that hold still and were read whole.
void HoldStill(CheckedChunk& chunk, const Encoding& encoding, const std::string& name) {
  chunk.Keep();
  try {
    encoding.Validate(chunk.Units<char>(), true, 0);
  } catch (const DecodeError&) {
    throw FileError(Filled(Tr("{}: changed by another program while it was read"), {name}));
  }
}

// A file found by walking a folder is skipped when binary, or an archive that is no document;
// one named is refused. A document's text is checked as UTF-8, in one chunk.
FileStart StartFile(FileHandle file, const std::string& name, bool walked,
                    const CheckSettings& settings) {
  FileStart start{std::move(file), nullptr, nullptr, std::make_unique<CheckedChunk>()};
  FileContent content = ContentOf(name, start.file.get(), settings.encodingGiven);
  if (content.document) {
    start.chunk->Take(TextOf(*content.document));
    start.chunk->Check(Encoding::Utf8(), settings.allowed);
    start.whole = true;
    return start;
  }
  if (content.binary) {
    if (!walked) throw NotText(name);
    start.binary = true;
    return start;
  }
  const Encoding encoding = settings.guessEncoding && !content.first.empty()
                                ? GuessedEncoding(content.first)
                                : settings.encoding;
  if (!content.first.empty()) start.mapped = MappedFile::Of(start.file.get());
  start.reader = start.mapped ? std::make_unique<TextReader>(*start.mapped, name, encoding)
                              : std::make_unique<TextReader>(start.file.get(), name, encoding);
  RefuseBinaryStream(content, *start.reader, name);
  start.utf8 = start.reader->TextEncoding().IsUtf8();
  while (start.chunk->Size() < kBytesEach) {
    if (!start.reader->Next()) {
      start.whole = true;
      if (start.mapped) HoldStill(*start.chunk, start.reader->TextEncoding(), name);
      start.chunk->Check(start.reader->TextEncoding(), settings.allowed);
      break;
    }
    start.chunk->Take(start.reader->Bytes());
  }
  // What is done with is let go here, not on the thread that reports.
  if (start.whole || start.binary) {
    start.reader.reset();
    start.mapped.reset();
    start.file.reset();
  }
  return start;
}

// What a job checks its files with, kept from job to job so that its memory is not asked of the
// system again for each file: each file no longer than a chunk is read once, into one buffer,
// told from a binary file, decoded, checked and printed there.
class FileChecker {
 public:
  FileChecker(const CheckSettings& settings, std::unique_ptr<Printer> printer)
      : settings_(settings), printer_(std::move(printer)) {}

  JobReport CheckFiles(std::span<const Target> targets) {
    JobReport job;
    for (const Target& target : targets) {
      FileReport& file = job.files.emplace_back();
      try {
        CheckFile(target, file, job.printed);
      } catch (...) {
        file.error = std::current_exception();
      }
      file.printedEnd = job.printed.size();
    }
    return job;
  }

 private:
  void CheckFile(const Target& target, FileReport& report, std::string& printed) {
    FileHandle file = Open(target.path);
    if (target.path == "-" || !IsRegularFile(file.get()) || !ReadWhole(file.get(), target.path) ||
        documents::MayBeDocument(bytes_)) {
      std::rewind(file.get());
      report.start = StartFile(std::move(file), target.path, target.walked, settings_);
      return;
    }
    file.reset();
    const std::string_view first = bytes_.substr(0, kBytesToTellBinary);
    if (LooksBinary(first) || LooksLikeContainer(first)) {
      if (!target.walked) throw NotText(target.path);
      report.binary = true;
      return;
    }
    Encoding encoding = settings_.guessEncoding
                            ? GuessedEncoding(bytes_.substr(0, kBytesToGuessEncoding))
                            : settings_.encoding;
    std::size_t markLength = 0;
    encoding = encoding.AsAnnounced(bytes_, markLength);
    const std::string_view text = bytes_.substr(markLength);
    encoding.Validate(text, true, markLength);
    chunk_.Use(text);
    chunk_.Check(encoding, settings_.allowed);
    words_.clear();
    FindingsOut findings(*printer_);
    const auto noteWord = [this](std::string_view word) {
      if (settings_.countsWords) words_.push_back(word);
    };
    if (encoding.IsUtf8()) {
      LineCounter<char> counter;
      PrintChunk(target.path, chunk_, counter, findings, printed, noteWord);
    } else {
      LineCounter<char16_t> counter;
      PrintChunk(target.path, chunk_, counter, findings, printed, noteWord);
    }
    report.findings = chunk_.Findings().size();
    std::sort(words_.begin(), words_.end());
    report.words =
        static_cast<std::size_t>(std::unique(words_.begin(), words_.end()) - words_.begin());
  }

  // Reads the file into bytes_ if it is no longer than a chunk; false when it is longer. The
  // stream is left without a buffer of its own, which would only be copied from.
  bool ReadWhole(std::FILE* file, const std::string& name) {
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::size_t read = std::fread(buffer_.get(), 1, kBytesEach + 1, file);
    if (std::ferror(file)) {
      const int error = errno;
      throw FileError(name + ": " + std::string(Tr("cannot read")) + ": " + ErrnoText(error));
    }
    bytes_ = std::string_view(buffer_.get(), read);
    return read <= kBytesEach;
  }

  const CheckSettings& settings_;
  std::unique_ptr<Printer> printer_;
  // Not zeroed: most files are far shorter than it.
  std::unique_ptr<char[]> buffer_{new char[kBytesEach + 1]};
  std::string_view bytes_;
  CheckedChunk chunk_;
  std::vector<std::string_view> words_;
};

// The checkers of the jobs that run at once: each is kept for the next job once its job is done.
class Checkers {
 public:
  using Make = std::function<std::unique_ptr<FileChecker>()>;
  explicit Checkers(Make make) : make_(std::move(make)) {}

  JobReport CheckFiles(std::span<const Target> targets) {
    std::unique_ptr<FileChecker> checker = Take();
    JobReport job = checker->CheckFiles(targets);
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(checker));
    return job;
  }

 private:
  std::unique_ptr<FileChecker> Take() {
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        std::unique_ptr<FileChecker> checker = std::move(spare_.back());
        spare_.pop_back();
        return checker;
      }
    }
    return make_();
  }

  Make make_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<FileChecker>> spare_;
};

template <class T>
T PoppedBack(std::vector<T>& items) {
  T last = std::move(items.back());
  items.pop_back();
  return last;
}

// Files are checked on the workers, some to a job, a few jobs ahead of the one reported, so
// that many small files are read and checked side by side; standard input is read only in its
// turn, as it may be named more than once. The report keeps the order of the files. A file that
// fails is reported, and the others are still checked.
class Checking {
 public:
  explicit Checking(Session& session)
      : session_(session),
        request_(session.Asked()),
        targets_(session.Targets()),
        currentFolder_(std::filesystem::current_path().string()),
        printer_(PrinterFor(request_.format, currentFolder_)),
        findings_(*printer_),
        summarize_(targets_.size() > 1 || request_.format != Format::Text),
        settings_{request_.encoding, request_.guessEncoding, request_.encodingGiven, summarize_,
                  session.Allowed()},
        checkers_([this] {
          return std::make_unique<FileChecker>(settings_,
                                               PrinterFor(request_.format, currentFolder_));
        }) {}
  // A job still running is waited for: it uses the checkers.
  ~Checking() {
    for (std::future<JobReport>& job : ahead_) {
      if (job.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) job.wait();
    }
  }
  Checking(const Checking&) = delete;
  Checking& operator=(const Checking&) = delete;

  int CheckAll() {
    printed_.clear();
    printer_->Begin(printed_);
    WriteText(stdout, printed_);
    for (std::size_t reported = 0; reported < targets_.size();) {
      StartMore();
      JobReport job = ahead_.front().get();
      ahead_.pop_front();
      std::size_t printedFrom = 0;
      for (FileReport& file : job.files) {
        const std::string_view printed =
            std::string_view(job.printed).substr(printedFrom, file.printedEnd - printedFrom);
        printedFrom = file.printedEnd;
        ReportFile(targets_[reported++].path, file, printed);
      }
    }
    printed_.clear();
    printer_->End(summary_, printed_);
    WriteText(stdout, printed_);
    if (request_.format == Format::Text && targets_.size() > 1 && !request_.quiet) {
      WriteText(stderr, SummaryText(summary_));
    }
    if (summary_.filesFailed > 0) return 2;
    return summary_.findings > 0 ? 1 : 0;
  }

 private:
  // A few jobs for each worker, of up to 64 files: a job handed over wakes a worker, which may
  // take the core from the thread that reports.
  void StartMore() {
    constexpr std::size_t kJobsAhead = 24;
    const std::size_t filesEach =
        std::clamp<std::size_t>(targets_.size() / (4 * session_.WorkerCount()), 1, 64);
    while (started_ < targets_.size() && ahead_.size() < kJobsAhead) {
      const bool input = targets_[started_].path == "-";
      std::size_t end = started_ + 1;
      while (!input && end < targets_.size() && end - started_ < filesEach &&
             targets_[end].path != "-") {
        ++end;
      }
      const auto job = [this, files = std::span(targets_).subspan(started_, end - started_)] {
        return checkers_.CheckFiles(files);
      };
      ahead_.push_back(input ? std::async(std::launch::deferred, job) : session_.Pool().Run(job));
      started_ = end;
    }
  }

  void ReportFile(const std::string& name, FileReport& file, std::string_view printed) {
    fileFindings_ = 0;
    fileWords_.clear();
    const auto report = [&] {
      if (file.error) std::rethrow_exception(file.error);
      if (file.binary || (file.start && file.start->binary)) {
        ++summary_.filesSkippedAsBinary;
        return;
      }
      if (file.start) {
        ReportStart(name, std::move(*file.start));
      } else {
        printed_.clear();
        findings_.Append(printed, file.findings, printed_);
        WriteText(stdout, printed_);
        fileFindings_ = file.findings;
      }
      ++summary_.filesChecked;
      if (fileFindings_ == 0) return;
      summary_.findings += fileFindings_;
      const std::size_t words = file.start ? fileWords_.size() : file.words;
      if (summarize_) summary_.filesWithFindings.push_back({name, fileFindings_, words});
    };
    if (!session_.Reported(report, name)) {
      findings_.Drop(fileFindings_);
      ++summary_.filesFailed;
    }
  }

  void ReportStart(const std::string& name, FileStart start) {
    if (start.utf8) {
      ReportStartIn<char>(name, start);
    } else {
      ReportStartIn<char16_t>(name, start);
    }
  }

  // Lines and columns are counted in the bytes of UTF-8, else in the text. A file of one chunk
  // is known to be readable whole already.
  template <class Unit>
  void ReportStartIn(const std::string& name, FileStart& start) {
    LineCounter<Unit> counter;
    printed_.clear();
    if (start.whole) {
      ReportChunk(name, *start.chunk, counter);
      WriteText(stdout, printed_);
      return;
    }
    WholeFileCheck wholeCheck(name, start.file.get(), start.reader->TextEncoding(), *start.reader,
                              start.mapped.get());
    HeldOutput out([](std::string_view text) { WriteText(stdout, text); }, wholeCheck);
    CheckChunks(*start.reader, std::move(start.chunk), name, counter, out);
    if (start.mapped && start.mapped->Cut()) {
      throw FileError(Filled(Tr("{}: cut short by another program while it was read"), {name}));
    }
    out.Finish();
  }

  // The chunks are checked and printed on the workers, and written out in order. Each chunk's
  // job, its words found, waits for where the chunk before it ends, counts where its own ends for
  // the next, and then prints its findings. An eighth of a megabyte in which every word mixes
  // alphabets makes about half a megabyte of report, held until its turn comes.
  template <class Unit>
  void CheckChunks(TextReader& reader, std::unique_ptr<CheckedChunk> chunk, const std::string& name,
                   LineCounter<Unit>& counter, HeldOutput& out) {
    using End = ChunkEnd<Unit>;
    std::deque<std::future<PrintedChunk>> checking;
    // Should the file fail, the chunks still being checked are waited for: they may view its
    // mapping.
    struct AwaitAll {
      std::deque<std::future<PrintedChunk>>& jobs;
      ~AwaitAll() {
        for (std::future<PrintedChunk>& job : jobs) {
          if (job.valid()) job.wait();
        }
      }
    } awaitAll{checking};
    // Kept for the chunks after them, so that their memory is not asked of the system again,
    // on every worker's heap.
    std::vector<std::unique_ptr<CheckedChunk>> spare;
    std::vector<std::string> sparePrinted;
    std::promise<End> first;
    first.set_value({counter.Next(), {}});
    std::shared_future<End> next = first.get_future().share();
    const auto reportFirst = [&] {
      PrintedChunk checked = checking.front().get();
      checking.pop_front();
      out.Write(findings_.Before(checked.findings));
      out.Write(checked.printed);
      fileFindings_ += checked.findings;
      if (summarize_) {
        for (const Finding& finding : checked.chunk->Findings()) fileWords_.emplace(finding.word);
      }
      checked.chunk->Empty();
      spare.push_back(std::move(checked.chunk));
      checked.printed.clear();
      sparePrinted.push_back(std::move(checked.printed));
    };
    const auto check = [&](std::unique_ptr<CheckedChunk> full) {
      std::promise<End> end;
      std::shared_future<End> start = std::exchange(next, end.get_future().share());
      checking.push_back(session_.Pool().Run(
          [this, &name, full = std::move(full), encoding = reader.TextEncoding(),
           mapped = reader.BytesStay(), start, end = std::move(end),
           printed = sparePrinted.empty() ? std::string() : PoppedBack(sparePrinted)]() mutable {
            return CheckInTurn(name, std::move(full), encoding, mapped, start, end,
                               std::move(printed));
          }));
      if (checking.size() > kChunksAtOnce) reportFirst();
      return spare.empty() ? std::make_unique<CheckedChunk>() : PoppedBack(spare);
    };
    chunk = check(std::move(chunk));
    while (reader.Next()) {
      // A chunk of the reader's as long as a worker's is viewed where it lies, to be copied on
      // the worker, or takes the reader's buffer, rather than a copy of its bytes.
      if (chunk->Size() == 0 && reader.BytesStay()) {
        chunk->Use(reader.Bytes());
      } else if (chunk->Size() == 0 && reader.Bytes().size() >= kBytesEach) {
        const std::string_view bytes = reader.Bytes();
        chunk->Adopt(reader.GiveBuffer(chunk->GiveBuffer()), bytes);
      } else {
        chunk->Take(reader.Bytes());
      }
      if (chunk->Size() >= kBytesEach) chunk = check(std::move(chunk));
    }
    if (chunk->Size() > 0) check(std::move(chunk));
    while (!checking.empty()) reportFirst();
  }

  // A chunk's job: its words found, as if no code block were open before it; then, once the
  // chunk before it is done, checked again in the rare case that one is, its end counted for the
  // next, and its findings printed. What fails here fails the chunks after it too, which wait
  // for its end.
  template <class Unit>
  PrintedChunk CheckInTurn(const std::string& name, std::unique_ptr<CheckedChunk> chunk,
                           const Encoding& encoding, bool mapped,
                           const std::shared_future<ChunkEnd<Unit>>& start,
                           std::promise<ChunkEnd<Unit>>& end, std::string printed) const {
    typename LineCounter<Unit>::Place from;
    try {
      if (mapped) HoldStill(*chunk, encoding, name);
      chunk->Check(encoding, settings_.allowed);
      const ChunkEnd<Unit> before = start.get();
      if (chunk->FenceBefore() != before.fence) {
        chunk->Check(encoding, settings_.allowed, before.fence);
      }
      const std::basic_string_view<Unit> units = chunk->Units<Unit>();
      LineCounter<Unit> whole(before.place);
      whole.AdvanceTo(units, units.size());
      end.set_value({whole.Next(), chunk->FenceAfter()});
      from = before.place;
    } catch (...) {
      end.set_exception(std::current_exception());
      throw;
    }
    return PrintedApart(name, std::move(chunk), LineCounter<Unit>(from), std::move(printed));
  }

  // A chunk's findings printed, on a worker, with a printer of its own.
  template <class Unit>
  PrintedChunk PrintedApart(const std::string& name, std::unique_ptr<CheckedChunk> chunk,
                            LineCounter<Unit> counter, std::string into) const {
    const std::unique_ptr<Printer> printer = PrinterFor(request_.format, currentFolder_);
    FindingsOut findings(*printer);
    PrintedChunk printed{std::move(chunk), std::move(into), 0};
    PrintChunk(name, *printed.chunk, counter, findings, printed.printed, [](std::string_view) {});
    printed.findings = printed.chunk->Findings().size();
    return printed;
  }

  // Prints the chunk's findings into printed_.
  template <class Unit>
  void ReportChunk(const std::string& name, const CheckedChunk& checked,
                   LineCounter<Unit>& counter) {
    PrintChunk(name, checked, counter, findings_, printed_, [this](std::string_view word) {
      if (summarize_) fileWords_.emplace(word);
    });
    fileFindings_ += checked.Findings().size();
    counter.AdvanceTo(checked.Units<Unit>(), checked.Units<Unit>().size());
  }

  Session& session_;
  const Request& request_;
  const std::vector<Target>& targets_;
  std::string currentFolder_;
  std::unique_ptr<Printer> printer_;
  FindingsOut findings_;
  bool summarize_;
  CheckSettings settings_;
  Checkers checkers_;
  std::deque<std::future<JobReport>> ahead_;
  std::size_t started_ = 0;
  Summary summary_;
  std::size_t fileFindings_ = 0;
  std::unordered_set<std::string> fileWords_;
  std::string printed_;
};

}  // namespace

int Check(Session& session) { return Checking(session).CheckAll(); }

}  // namespace cli
