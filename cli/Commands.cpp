#include "cli/Commands.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_set>

#include "cli/ChunkText.h"
#include "cli/Config.h"
#include "cli/ConsoleText.h"
#include "cli/Content.h"
#include "cli/DocumentFiles.h"
#include "cli/Encoding.h"
#include "cli/Files.h"
#include "cli/Finding.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Printer.h"
#include "cli/TextReader.h"
#include "cli/Walk.h"
#include "cli/Workers.h"
#include "lookalike/Alphabets.h"
#include "lookalike/Lookalike.h"
#include "lookalike/Words.h"

namespace cli {
namespace {

using lookalike::Alphabet;

// Whether a unit starts a character: a byte of UTF-8 that continues one, or the second half of
// a UTF-16 surrogate pair, does not.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u; }
bool StartsCharacter(char16_t unit) { return static_cast<unsigned>(unit - 0xDC00) > 0x3FFu; }

// Whether a unit closes a line: a CR, or an LF but for the one of a CR LF.
template <class Unit>
bool EndsLine(Unit unit, Unit before) {
  return (unit == '\r') | ((unit == '\n') & (before != '\r'));
}

// How many units from begin to end close a line; the one before begin must be there. Counted
// in blocks, each with a count a byte wide, so that the compiler looks at many units at once;
// a block is a multiple of sixteen units, so that none is left over for one at a time.
template <class Unit>
std::size_t CountLineEnds(std::basic_string_view<Unit> text, std::size_t begin, std::size_t end) {
  constexpr std::size_t kBlock = 240;
  std::size_t ends = 0;
  for (std::size_t block = begin; block < end; block += kBlock) {
    const std::size_t blockEnd = std::min(end, block + kBlock);
    std::uint8_t inBlock = 0;
    for (std::size_t i = block; i < blockEnd; ++i) {
      inBlock = static_cast<std::uint8_t>(inBlock + EndsLine(text[i], text[i - 1]));
    }
    ends += inBlock;
  }
  return ends;
}

// The line and column, from 1, of positions in the chunks as they go by, counted in their
// UTF-8 bytes or in their text. A line ends at LF, CR LF or a lone CR; a column is a character.
template <class Unit>
class LineCounter {
 public:
  using Units = std::basic_string_view<Unit>;

  void StartChunk() { at_ = 0; }
  // Counts a stretch at a time, so that the compiler can look at many units at once.
  void AdvanceTo(Units text, std::size_t position) {
    std::size_t breaks = 0;
    if (at_ < position) {
      breaks = static_cast<std::size_t>(EndsLine(text[at_], at_ > 0 ? text[at_ - 1] : previous_)) +
               CountLineEnds(text, at_ + 1, position);
    }
    std::size_t from = at_;
    if (breaks > 0) {
      line_ += breaks;
      column_ = 1;
      from = position;
      while (text[from - 1] != '\n' && text[from - 1] != '\r') --from;
    }
    for (std::size_t i = from; i < position; ++i) {
      column_ += static_cast<std::size_t>(StartsCharacter(text[i]));
    }
    if (position > 0) previous_ = text[position - 1];
    at_ = position;
  }
  std::size_t Line() const { return line_; }
  std::size_t Column() const { return column_; }

 private:
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
  Unit previous_ = 0;  // the unit before the chunk
};

// A letter that a finding names, in UTF-8: a mathematical letter with its trail surrogate, a
// zero-width character by its code point, since it cannot be seen.
void AppendLetter(std::u16string_view text, std::size_t position, std::string& out) {
  const char16_t c = text[position];
  if (lookalike::ClassOf(c) == lookalike::CharClass::Invisible) {
    char name[8];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    out += name;
    return;
  }
  const bool paired = c >= 0xD800 && c < 0xDC00 && position + 1 < text.size();
  AppendUtf8(text.substr(position, paired ? 2 : 1), out);
}

lookalike::CanHold HeldBy(const Encoding& encoding) {
  if (encoding.HoldsEveryCharacter()) return {};
  return [&encoding](char16_t c) { return encoding.CanHold(c); };
}

// Words never reported nor changed, as --allow and .lookalike.toml give them.
class AllowedWords {
 public:
  explicit AllowedWords(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      std::u16string text(word.size(), u'\0');
      std::size_t length = 0;
      Encoding::Utf8().Decode(word, true, 0, text.data(), length);
      text.resize(length);
      words_.insert(std::move(text));
    }
  }

  void RemoveFrom(std::u16string_view text, std::vector<lookalike::MixedWord>& words) const {
    if (words_.empty()) return;
    std::erase_if(words, [&](const lookalike::MixedWord& word) {
      return words_.contains(std::u16string(text.substr(word.start, word.length)));
    });
  }

 private:
  std::unordered_set<std::u16string> words_;
};

template <class T>
T PoppedBack(std::vector<T>& items) {
  T last = std::move(items.back());
  items.pop_back();
  return last;
}

// The words of one chunk that mix alphabets, found on another thread while the chunks before it
// are reported: each word's finding, but for its file, line and column, and where the word
// starts in the units that lines and columns are counted in, the chunk's bytes in UTF-8, else
// its text. One is used for chunk after chunk, so that its memory is not asked of the system
// again each time.
class CheckedChunk {
 public:
  // Chunks of a file taken one after the other are checked as one.
  void Take(std::string_view bytes) { bytes_.append(bytes); }
  void Empty() { bytes_.clear(); }
  std::size_t Size() const { return bytes_.size(); }

  void Check(const Encoding& encoding, const AllowedWords& allowed) {
    chunk_.Read(bytes_, encoding, true);
    lookalike::FindMixedWords(chunk_.Text(), HeldBy(encoding), words_);
    allowed.RemoveFrom(chunk_.Text(), words_);
    StoreWords(encoding.IsUtf8());
    ViewStoredWords();
  }

  template <class Unit>
  std::basic_string_view<Unit> Units() const {
    if constexpr (std::is_same_v<Unit, char>) {
      return bytes_;
    } else {
      return chunk_.Text();
    }
  }
  const std::vector<Finding>& Findings() const { return findings_; }
  std::size_t StartOf(std::size_t word) const { return stored_[word].start; }

 private:
  // Where a word's texts lie in text_, and where its letters end in storedLetters_.
  struct StoredWord {
    std::size_t start;
    std::size_t wordBegin;
    std::size_t wordEnd;
    std::size_t suggestionEnd;
    std::size_t lettersEnd;
    std::optional<Alphabet> alphabet;
  };
  struct StoredLetter {
    std::size_t begin;
    std::size_t end;
    std::optional<Alphabet> alphabet;
  };

  // The words' texts in UTF-8, one after the other.
  void StoreWords(bool startsInBytes) {
    const std::u16string_view text = chunk_.Text();
    text_.clear();
    stored_.clear();
    storedLetters_.clear();
    for (const lookalike::MixedWord& word : words_) {
      const std::size_t wordBegin = text_.size();
      AppendUtf8(text.substr(word.start, word.length), text_);
      const std::size_t wordEnd = text_.size();
      if (word.Decided()) {
        lookalike::ForEachPieceOfFixedWord(
            text, word, [this](std::u16string_view piece) { AppendUtf8(piece, text_); });
      }
      const std::size_t suggestionEnd = text_.size();
      for (const lookalike::LetterChange& letter : word.letters) {
        const std::size_t letterBegin = text_.size();
        AppendLetter(text, letter.position, text_);
        storedLetters_.push_back(
            {letterBegin, text_.size(), lookalike::AlphabetOf(text[letter.position])});
      }
      stored_.push_back({startsInBytes ? chunk_.ByteOf(word.start) : word.start, wordBegin, wordEnd,
                         suggestionEnd, storedLetters_.size(), word.alphabet});
    }
  }

  // The findings, viewing text_ once it is whole.
  void ViewStoredWords() {
    const std::string_view text = text_;
    letters_.clear();
    for (const StoredLetter& letter : storedLetters_) {
      letters_.push_back({text.substr(letter.begin, letter.end - letter.begin), letter.alphabet});
    }
    findings_.clear();
    std::size_t lettersFrom = 0;
    for (const StoredWord& word : stored_) {
      Finding& finding = findings_.emplace_back();
      finding.word = text.substr(word.wordBegin, word.wordEnd - word.wordBegin);
      finding.alphabet = word.alphabet;
      finding.suggestion = text.substr(word.wordEnd, word.suggestionEnd - word.wordEnd);
      finding.letters = std::span(letters_).subspan(lettersFrom, word.lettersEnd - lettersFrom);
      lettersFrom = word.lettersEnd;
    }
  }

  std::string bytes_;
  ChunkText chunk_;
  std::vector<lookalike::MixedWord> words_;
  std::string text_;
  std::vector<StoredWord> stored_;
  std::vector<StoredLetter> storedLetters_;
  std::vector<FoundLetter> letters_;
  std::vector<Finding> findings_;
};

// The text a command puts in place of a character: one unit, or the two of a surrogate pair.
struct Edit {
  std::size_t position;
  std::u16string_view replacement;
  std::size_t length = 1;
};

using Write = std::function<void(std::string_view)>;

// Writes a chunk of the reader's with its edits made; returns how many it made.
using Editor = std::function<std::size_t(TextReader&, const Write&)>;
// Adds the changes a command makes to a document's text; returns how many it counts.
using DocumentEditor =
    std::function<std::size_t(std::u16string_view, std::vector<documents::Change>&)>;

std::vector<Edit> MixedWordFixes(const std::vector<lookalike::MixedWord>& words) {
  std::vector<Edit> edits;
  for (const lookalike::MixedWord& word : words) {
    if (!word.Decided()) continue;
    for (const lookalike::LetterChange& letter : word.letters) {
      edits.push_back({letter.position, letter.replacement, letter.length});
    }
  }
  return edits;
}

// Writes the chunk's bytes with the edits of its text made, each in the text's own encoding.
std::size_t WriteEdited(ChunkText& chunk, std::string_view bytes, const Encoding& encoding,
                        const std::vector<Edit>& edits, const Write& write) {
  std::size_t copiedTo = 0;
  for (const Edit& edit : edits) {
    const std::size_t byte = chunk.ByteOf(edit.position);
    write(bytes.substr(copiedTo, byte - copiedTo));
    write(encoding.Encode(edit.replacement));
    copiedTo = chunk.ByteOf(edit.position + edit.length);
  }
  write(bytes.substr(copiedTo));
  return edits.size();
}

// The units that the exchange of the sixteen look-alike pairs changes in text, into exchanged.
std::vector<Edit> Exchanged(std::u16string_view text, std::u16string_view find,
                            std::u16string_view replacement, std::u16string& exchanged) {
  exchanged = text;
  lookalike::ReplaceSimilar(exchanged, find, replacement);
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (exchanged[i] != text[i]) edits.push_back({i, std::u16string_view(exchanged).substr(i, 1)});
  }
  return edits;
}

// The exchange of the sixteen look-alike pairs, as the window's buttons make it.
Editor Exchange(std::u16string_view find, std::u16string_view replacement) {
  return
      [find = std::u16string(find), replacement = std::u16string(replacement), chunk = ChunkText(),
       exchanged = std::u16string()](TextReader& reader, const Write& write) mutable {
        chunk.Read(reader.Bytes(), reader.TextEncoding(), false);
        const std::vector<Edit> edits = Exchanged(chunk.Text(), find, replacement, exchanged);
        return WriteEdited(chunk, reader.Bytes(), reader.TextEncoding(), edits, write);
      };
}

void AddChanges(const std::vector<Edit>& edits, std::vector<documents::Change>& changes) {
  for (const Edit& edit : edits) {
    changes.push_back({edit.position, edit.length, std::u16string(edit.replacement)});
  }
}

DocumentEditor DocumentExchange(std::u16string_view find, std::u16string_view replacement) {
  return [find = std::u16string(find), replacement = std::u16string(replacement)](
             std::u16string_view text, std::vector<documents::Change>& changes) {
    std::u16string exchanged;
    const std::vector<Edit> edits = Exchanged(text, find, replacement, exchanged);
    AddChanges(edits, changes);
    return edits.size();
  };
}

std::size_t FixedWordCount(const std::vector<lookalike::MixedWord>& words) {
  return static_cast<std::size_t>(std::count_if(
      words.begin(), words.end(),
      [](const lookalike::MixedWord& word) { return word.Decided() && !word.letters.empty(); }));
}

// Counts the words it fixes, not their letters.
Editor MixedWordFixer(const AllowedWords& allowed) {
  return [chunk = ChunkText(), words = std::vector<lookalike::MixedWord>(), &allowed](
             TextReader& reader, const Write& write) mutable {
    chunk.Read(reader.Bytes(), reader.TextEncoding(), true);
    lookalike::FindMixedWords(chunk.Text(), HeldBy(reader.TextEncoding()), words);
    allowed.RemoveFrom(chunk.Text(), words);
    WriteEdited(chunk, reader.Bytes(), reader.TextEncoding(), MixedWordFixes(words), write);
    return FixedWordCount(words);
  };
}

// A document writes back every letter its text holds: no word is kept from an alphabet.
DocumentEditor DocumentFixer(const AllowedWords& allowed) {
  return [&allowed](std::u16string_view text, std::vector<documents::Change>& changes) {
    std::vector<lookalike::MixedWord> words = lookalike::FindMixedWords(text);
    allowed.RemoveFrom(text, words);
    AddChanges(MixedWordFixes(words), changes);
    return FixedWordCount(words);
  };
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FileHandle Open(const std::string& name) {
  if (name == "-") return FileHandle(StandardInput(), [](std::FILE*) { return 0; });
  return FileHandle(OpenToRead(name), &std::fclose);
}

// Reads a whole file for what the encoding cannot read, on a thread of its own from the start,
// while the command reads it for its work: once the check is done, the command's reader need
// not check the rest again. Standard input, a pipe or a device cannot be read twice, nor need
// output that goes nowhere until committed wait: for them there is no check.
class WholeFileCheck {
 public:
  WholeFileCheck() = default;
  WholeFileCheck(const std::string& name, std::FILE* file, const Encoding& encoding,
                 TextReader& reader)
      : reader_(&reader) {
    if (name == "-" || !IsRegularFile(file)) return;
    done_ = std::async(std::launch::async, [name, encoding] {
      const FileHandle again = Open(name);
      TextReader(again.get(), name, encoding).CheckRest();
    });
  }

  bool Exists() const { return done_.valid(); }
  bool Done() const {
    return done_.valid() && done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Waits for the check, and throws what it found.
  void Await() {
    done_.get();
    reader_->SkipChecks();
  }

 private:
  TextReader* reader_ = nullptr;
  std::future<void> done_;
};

// Output held back until the input it comes from is known to be readable whole, so that an
// error writes nothing: a file's until its whole check is done, which is waited for only once
// the output grows long. Standard input or a pipe cannot be read twice, so past that its output
// goes out as it comes.
class HeldOutput {
 public:
  using Sink = std::function<void(std::string_view)>;
  HeldOutput(Sink sink, WholeFileCheck& wholeCheck)
      : sink_(std::move(sink)), wholeCheck_(wholeCheck) {}

  // Once released, output goes out in batches, and long stretches straight. Released before it
  // would pass the most it holds, so that what it holds never takes twice that while it grows.
  void Write(std::string_view bytes) {
    if (!released_ && held_.size() + bytes.size() > kHoldAtMost) Release();
    if (released_ && held_.empty() && bytes.size() >= kBatch) {
      sink_(bytes);
      return;
    }
    held_.append(bytes);
    if (held_.size() < (released_ ? kBatch : kHoldAtMost) && !CheckedMeanwhile()) return;
    Release();
  }
  void Finish() { Flush(); }

 private:
  void Release() {
    if (!released_ && wholeCheck_.Exists()) wholeCheck_.Await();
    released_ = true;
    Flush();
  }

  static constexpr std::size_t kHoldAtMost = 16 << 20;
  static constexpr std::size_t kBatch = 64 << 10;

  // Asked a batch at a time: asking costs a lock.
  bool CheckedMeanwhile() {
    if (released_ || held_.size() < askAt_) return false;
    askAt_ = held_.size() + kBatch;
    return wholeCheck_.Done();
  }
  void Flush() {
    sink_(held_);
    held_.clear();
  }

  Sink sink_;
  WholeFileCheck& wholeCheck_;
  bool released_ = false;
  std::size_t askAt_ = kBatch;
  std::string held_;
};

// A file to look at: named on the command line, or found in a folder named there.
struct Target {
  std::string path;
  bool walked = false;
};

// The start of a file that check looks at, read and checked on a worker: its first chunk, with
// its findings when that is all of the file, else still to be checked, with the reader that
// goes on; or only that it is binary.
struct FileStart {
  FileHandle file;
  std::unique_ptr<TextReader> reader;  // none once the file is read whole
  std::unique_ptr<CheckedChunk> chunk;
  // Whether lines and columns are counted in its bytes, as in UTF-8 and in a document's text,
  // else in its text.
  bool utf8 = true;
  bool whole = false;
  bool binary = false;
};

// How messages name standard output.
std::string StandardOutput() { return std::string(Tr("standard output")); }

// The text is checked an eighth of a megabyte at a time: with a chunk on each worker, one more
// waiting for its report, and one filling, a text whose every word mixes alphabets keeps its
// findings within a few tens of megabytes.
constexpr std::size_t kBytesEach = 128 << 10;
// What --encoding=auto and the hint at a file that is not UTF-8 look at.
constexpr std::size_t kBytesToGuessEncoding = 64 << 10;

// The first bytes of a file, which is then read from its start again.
std::string Peek(std::FILE* file, std::size_t count) {
  // Not zeroed first: most files are far smaller than what is looked at.
  const std::unique_ptr<char[]> buffer(new char[count]);
  const std::size_t read = std::fread(buffer.get(), 1, count, file);
  std::rewind(file);
  return std::string(buffer.get(), read);
}

// UTF-8 where the first bytes read so, or announce UTF-16; else the Russian code page they read
// as, if any.
Encoding GuessedEncoding(std::string_view first) {
  if (first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF")) return Encoding::Utf8();
  try {
    Encoding::Utf8().Validate(first, first.size() < kBytesToGuessEncoding, 0);
    return Encoding::Utf8();
  } catch (const DecodeError&) {
    const std::optional<std::string_view> page = Encoding::RussianCodePageOf(first);
    return page ? *Encoding::Named(*page) : Encoding::Utf8();
  }
}

// What a regular file holds, told from its start: a document, read whole; text, of which the
// first bytes are kept for guessing its encoding; or neither. Standard input and pipes, which
// can be read only once, are taken for text.
struct FileContent {
  std::unique_ptr<documents::Document> document;
  std::string first;
  bool binary = false;
};

FileContent ContentOf(const std::string& name, std::FILE* file, bool encodingGiven) {
  FileContent content;
  if (name == "-" || !IsRegularFile(file)) return content;
  content.first = Peek(file, kBytesToGuessEncoding);
  content.document = DocumentIn(file, name, content.first, encodingGiven);
  content.binary =
      !content.document && (LooksBinary(content.first) || LooksLikeContainer(content.first));
  return content;
}

FileError NotText(const std::string& name) {
  return FileError(Filled(Tr("{}: a binary file, not text"), {name}));
}

// Standard input or a pipe, which ContentOf does not look at: refused when it starts as a
// binary file, a ZIP or a PDF does, which only a file named can be read as a document.
void RefuseBinaryStream(const FileContent& content, const TextReader& reader,
                        const std::string& name) {
  if (!content.first.empty()) return;
  const std::string_view first = reader.FirstBytes(kBytesToTellBinary);
  if (LooksBinary(first) || LooksLikeContainer(first)) throw NotText(name);
}

// How check takes each file.
struct CheckSettings {
  Encoding encoding;
  bool guessEncoding;
  bool encodingGiven;
  const AllowedWords& allowed;
};

// A file found by walking a folder is skipped when binary, or an archive that is no document;
// one named is refused. A document's text is checked as UTF-8, in one chunk.
FileStart StartFile(const std::string& name, bool walked, const CheckSettings& settings) {
  FileStart start{Open(name), nullptr, std::make_unique<CheckedChunk>()};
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
  start.reader = std::make_unique<TextReader>(start.file.get(), name, encoding);
  RefuseBinaryStream(content, *start.reader, name);
  start.utf8 = start.reader->TextEncoding().IsUtf8();
  while (start.chunk->Size() < kBytesEach) {
    if (!start.reader->Next()) {
      start.whole = true;
      start.chunk->Check(start.reader->TextEncoding(), settings.allowed);
      break;
    }
    start.chunk->Take(start.reader->Bytes());
  }
  // What is done with is let go here, not on the thread that reports.
  if (start.whole || start.binary) {
    start.reader.reset();
    start.file.reset();
  }
  return start;
}

// A file started, or what starting it threw.
struct Started {
  std::optional<FileStart> start;
  std::exception_ptr error;
};

// Files started one after the other by one job, so that a job is worth handing to a worker
// however small the files.
std::vector<Started> StartFiles(std::span<const Target> targets, const CheckSettings& settings) {
  std::vector<Started> started;
  for (const Target& target : targets) {
    try {
      started.push_back({StartFile(target.path, target.walked, settings), nullptr});
    } catch (...) {
      started.push_back({std::nullopt, std::current_exception()});
    }
  }
  return started;
}
// The words allowed on the command line and in the configuration.
std::vector<std::string> AllowedBy(const Request& request, const std::optional<Config>& config) {
  std::vector<std::string> words = request.allowed;
  if (config) words.insert(words.end(), config->allow.begin(), config->allow.end());
  return words;
}

// A file found in a folder is skipped, not refused, when binary, or an archive that is no
// document.
bool SkippedInWalk(const std::string& name, bool encodingGiven) {
  const FileHandle file = Open(name);
  return ContentOf(name, file.get(), encodingGiven).binary;
}

class Commands {
 public:
  explicit Commands(Request request)
      : request_(std::move(request)),
        config_(NearestConfig(AbsolutePath("."))),
        allowed_(AllowedBy(request_, config_)) {}

  int Run() {
    const int walked = FindTargets();
    return std::max(walked, RunCommand());
  }

 private:
  int RunCommand() {
    if (request_.command == "check") return CheckAll();
    if (request_.command == "count") return Each(&Commands::Count);
    if (request_.command == "text") return Each(&Commands::ShowText);
    if (request_.command == "fix")
      return EditAll(MixedWordFixer(allowed_), DocumentFixer(allowed_));
    if (request_.command == "to-latin") {
      return EditAll(Exchange(lookalike::kRusSimilar, lookalike::kLatSimilar),
                     DocumentExchange(lookalike::kRusSimilar, lookalike::kLatSimilar));
    }
    return EditAll(Exchange(lookalike::kLatSimilar, lookalike::kRusSimilar),
                   DocumentExchange(lookalike::kLatSimilar, lookalike::kRusSimilar));
  }

  // The files named, and those of the folders named, where the command goes through a folder's
  // files: check and count, and the others in place. Returns 2 when a folder could not be read
  // whole, which is reported, else 0.
  int FindTargets() {
    const bool walks =
        request_.inPlace || request_.command == "check" || request_.command == "count";
    WalkSettings settings{request_.hidden, request_.noIgnore, {}};
    if (config_) settings.excludes = Globs(config_->folder, config_->exclude);
    int status = 0;
    for (const std::string& path : request_.paths) {
      if (!walks || !IsFolder(path)) {
        targets_.push_back({path, false});
        continue;
      }
      Walked walked = FilesUnder(path, settings, workers_);
      for (std::string& file : walked.files) targets_.push_back({std::move(file), true});
      for (const std::string& error : walked.errors) Report(error);
      if (!walked.errors.empty()) status = 2;
    }
    return status;
  }

  // Past four at once, reading and reporting hold the rest up, and memory grows for nothing.
  static std::size_t WorkerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  }

  int Each(void (Commands::*command)(const std::string&)) {
    int status = 0;
    for (const Target& target : targets_) {
      const auto count = [&] {
        if (!target.walked || !SkippedInWalk(target.path, request_.encodingGiven))
          (this->*command)(target.path);
      };
      if (!Reported(count, target.path)) status = 2;
    }
    return status;
  }

  // Runs an action on a file; false when it failed, which is reported.
  template <class Action>
  bool Reported(Action action, const std::string& name) {
    try {
      action();
      return true;
    } catch (const DecodeError& error) {
      ReportDecodeError(name, error);
    } catch (const FileError& error) {
      Report(error.what());
    }
    return false;
  }

  // Files are started on the workers, some at a time, a few jobs ahead of the one reported, so
  // that many small files are read and checked side by side; standard input is read only in its
  // turn, as it may be named more than once. A file that fails is reported, and the others are
  // still checked.
  int CheckAll() {
    const std::vector<Target>& targets = targets_;
    const CheckSettings settings{request_.encoding, request_.guessEncoding, request_.encodingGiven,
                                 allowed_};
    std::deque<std::future<std::vector<Started>>> ahead;
    std::size_t started = 0;
    const auto startMore = [&] {
      constexpr std::size_t kJobsAhead = 8;
      constexpr std::size_t kFilesEach = 16;
      while (started < targets.size() && ahead.size() < kJobsAhead) {
        const bool input = targets[started].path == "-";
        std::size_t end = started + 1;
        while (!input && end < targets.size() && end - started < kFilesEach &&
               targets[end].path != "-") {
          ++end;
        }
        const auto job = [files = std::span(targets).subspan(started, end - started), &settings] {
          return StartFiles(files, settings);
        };
        ahead.push_back(input ? std::async(std::launch::deferred, job) : workers_.Run(job));
        started = end;
      }
    };
    summarize_ = targets.size() > 1 || request_.format != Format::Text;
    printed_.clear();
    printer_->Begin(printed_);
    WriteText(stdout, printed_);
    for (std::size_t reported = 0; reported < targets.size();) {
      startMore();
      std::vector<Started> batch = ahead.front().get();
      ahead.pop_front();
      for (Started& file : batch) ReportStarted(targets[reported++].path, file);
    }
    printed_.clear();
    printer_->End(summary_, printed_);
    WriteText(stdout, printed_);
    if (request_.format == Format::Text && targets.size() > 1 && !request_.quiet) {
      WriteText(stderr, SummaryText(summary_));
    }
    if (summary_.filesFailed > 0) return 2;
    return summary_.findings > 0 ? 1 : 0;
  }

  void ReportStarted(const std::string& name, Started& file) {
    fileFindings_ = 0;
    fileWords_.clear();
    const auto report = [&] {
      if (file.error) std::rethrow_exception(file.error);
      ReportFile(name, std::move(*file.start));
    };
    if (!Reported(report, name)) {
      printer_->Dropped(fileFindings_);
      ++summary_.filesFailed;
    }
  }

  void ReportFile(const std::string& name, FileStart start) {
    if (start.binary) {
      ++summary_.filesSkippedAsBinary;
      return;
    }
    if (start.utf8) {
      ReportFileIn<char>(name, start);
    } else {
      ReportFileIn<char16_t>(name, start);
    }
    ++summary_.filesChecked;
    if (fileFindings_ == 0) return;
    summary_.findings += fileFindings_;
    if (summarize_) summary_.filesWithFindings.push_back({name, fileFindings_, fileWords_.size()});
  }

  // Lines and columns are counted in the bytes of UTF-8, else in the text. A file of one chunk
  // is known to be readable whole already.
  template <class Unit>
  void ReportFileIn(const std::string& name, FileStart& start) {
    LineCounter<Unit> counter;
    printed_.clear();
    if (start.whole) {
      ReportChunk(name, *start.chunk, counter);
      WriteText(stdout, printed_);
      return;
    }
    WholeFileCheck wholeCheck(name, start.file.get(), start.reader->TextEncoding(), *start.reader);
    HeldOutput out([](std::string_view text) { WriteText(stdout, text); }, wholeCheck);
    CheckChunks(*start.reader, std::move(start.chunk), name, counter, out);
    out.Finish();
  }

  // The chunks are checked on the workers and reported in order. An eighth of a megabyte in
  // which every word mixes alphabets makes about half a megabyte of report, held until its turn
  // comes.
  template <class Unit>
  void CheckChunks(TextReader& reader, std::unique_ptr<CheckedChunk> chunk, const std::string& name,
                   LineCounter<Unit>& counter, HeldOutput& out) {
    using Checked = std::unique_ptr<CheckedChunk>;
    std::deque<std::future<Checked>> checking;
    std::vector<Checked> spare;
    const auto reportFirst = [&] {
      Checked checked = checking.front().get();
      checking.pop_front();
      printed_.clear();
      ReportChunk(name, *checked, counter);
      out.Write(printed_);
      checked->Empty();
      spare.push_back(std::move(checked));
    };
    const auto check = [&](Checked full) {
      checking.push_back(workers_.Run([full = std::move(full), encoding = reader.TextEncoding(),
                                       &allowed = allowed_]() mutable {
        full->Check(encoding, allowed);
        return std::move(full);
      }));
      if (checking.size() > workerCount_) reportFirst();
      return spare.empty() ? std::make_unique<CheckedChunk>() : PoppedBack(spare);
    };
    chunk = check(std::move(chunk));
    while (reader.Next()) {
      chunk->Take(reader.Bytes());
      if (chunk->Size() >= kBytesEach) chunk = check(std::move(chunk));
    }
    if (chunk->Size() > 0) check(std::move(chunk));
    while (!checking.empty()) reportFirst();
  }

  // Prints the chunk's findings into printed_.
  template <class Unit>
  void ReportChunk(const std::string& name, const CheckedChunk& checked,
                   LineCounter<Unit>& counter) {
    const std::basic_string_view<Unit> units = checked.Units<Unit>();
    counter.StartChunk();
    const std::vector<Finding>& findings = checked.Findings();
    for (std::size_t word = 0; word < findings.size(); ++word) {
      counter.AdvanceTo(units, checked.StartOf(word));
      Finding finding = findings[word];
      finding.path = name;
      finding.line = counter.Line();
      finding.column = counter.Column();
      printer_->Print(finding, printed_);
      if (summarize_) fileWords_.emplace(finding.word);
    }
    fileFindings_ += findings.size();
    counter.AdvanceTo(units, units.size());
  }

  void Count(const std::string& name) {
    const FileHandle file = Open(name);
    const FileContent content = ContentOf(name, file.get(), request_.encodingGiven);
    if (content.binary) throw NotText(name);
    std::size_t count = 0;
    if (content.document) {
      count = lookalike::CountLat(content.document->Text(), lookalike::kLatLetters);
    } else {
      TextReader reader(file.get(), name, EncodingOf(name, file.get()));
      ChunkText chunk;
      while (reader.Next()) {
        chunk.Read(reader.Bytes(), reader.TextEncoding(), false);
        count += lookalike::CountLat(chunk.Text(), lookalike::kLatLetters);
      }
    }
    std::string line = std::to_string(count);
    if (targets_.size() > 1 || targets_.front().walked) line += " " + name;
    WriteText(stdout, line + "\n");
  }

  // The text of a file as UTF-8, whatever its encoding; held, as an edit's, until the file is
  // known to be readable whole.
  void ShowText(const std::string& name) {
    const FileHandle file = Open(name);
    const FileContent content = ContentOf(name, file.get(), request_.encodingGiven);
    if (content.document) {
      WriteText(stdout, TextOf(*content.document));
      return;
    }
    if (content.binary) throw NotText(name);
    TextReader reader(file.get(), name, EncodingOf(name, file.get()));
    RefuseBinaryStream(content, reader, name);
    WholeFileCheck wholeCheck(name, file.get(), reader.TextEncoding(), reader);
    HeldOutput out([](std::string_view text) { WriteText(stdout, text); }, wholeCheck);
    ChunkText chunk;
    std::string text;
    while (reader.Next()) {
      chunk.Read(reader.Bytes(), reader.TextEncoding(), false);
      text.clear();
      AppendUtf8(chunk.Text(), text);
      out.Write(text);
    }
    out.Finish();
  }

  // Into files, each file is a step of its own: one that fails is reported and stays as it was,
  // and the others are still done. To standard output, the first that fails ends the output.
  int EditAll(Editor editor, DocumentEditor documentEditor) {
    int status = 0;
    for (const Target& target : targets_) {
      const std::string& name = target.path;
      if (!request_.inPlace) {
        if (!Reported([&] { EditToStandardOutput(name, editor, documentEditor); }, name)) {
          return 2;
        }
      } else if (!Reported(
                     [&] {
                       if (!target.walked || !SkippedInWalk(name, request_.encodingGiven)) {
                         EditInPlace(name, editor, documentEditor);
                       }
                     },
                     name)) {
        status = 2;
      }
    }
    return status;
  }

  void EditToStandardOutput(const std::string& name, Editor& editor,
                            DocumentEditor& documentEditor) {
    const FileHandle file = Open(name);
    EditFile(name, file.get(), editor, documentEditor, stdout, StandardOutput());
  }

  // A file with nothing to edit is left as it was, not written again; one changed is named, with
  // how many words (or letters) changed, unless --quiet.
  void EditInPlace(const std::string& name, Editor& editor, DocumentEditor& documentEditor) {
    Replacement replacement(name);
    std::size_t edited = 0;
    try {
      edited = EditFile(name, replacement.Original(), editor, documentEditor, replacement.Stream(),
                        name);
    } catch (const DecodeError&) {
      replacement.CheckUnchanged();  // a file cut short by another program ends inside a character
      throw;
    }
    if (edited == 0) return;
    replacement.Commit();
    if (request_.quiet) return;
    const std::string_view done =
        request_.command == "fix"
            ? TrPlural("{}: {} word fixed", "{}: {} words fixed", edited)
            : TrPlural("{}: {} letter replaced", "{}: {} letters replaced", edited);
    WriteText(stderr, Filled(done, {name, std::to_string(edited)}) + "\n");
  }

  // Output that goes to standard output is held until the file is known to be readable whole;
  // output into a file goes nowhere until committed, so it need not wait. Binary files, PDFs and
  // ZIPs are refused before they are decoded: under a single-byte encoding every byte reads as
  // text.
  std::size_t EditFile(const std::string& name, std::FILE* from, Editor& editor,
                       DocumentEditor& documentEditor, std::FILE* to, const std::string& output) {
    const FileContent content = ContentOf(name, from, request_.encodingGiven);
    if (content.document) {
      return EditDocument(name, *content.document, documentEditor, to, output);
    }
    TextReader reader(from, name, EncodingOf(name, from));
    const std::string_view first = reader.FirstBytes(kBytesToTellBinary);
    if (LooksBinary(first) || LooksLikeContainer(first)) {
      throw FileError(Filled(Tr("{}: a binary file, not text; it is not changed"), {name}));
    }
    WholeFileCheck wholeCheck;
    if (to == stdout) wholeCheck = WholeFileCheck(name, from, request_.encoding, reader);
    // A console is shown the text's characters, without a byte order mark.
    std::optional<ConsoleText> console;
    if (IsConsole(to)) console.emplace(reader.TextEncoding(), to);
    HeldOutput out(
        [to, &output, &console](std::string_view bytes) {
          if (console)
            console->Write(bytes);
          else
            WriteBytes(to, bytes, output);
        },
        wholeCheck);
    if (!console) out.Write(reader.ByteOrderMark());
    std::size_t edited = 0;
    const Write write = [&out](std::string_view bytes) { out.Write(bytes); };
    while (reader.Next()) edited += editor(reader, write);
    out.Finish();
    if (console) console->Finish();
    return edited;
  }

  // A document is written whole, with only its changed letters changed: as it was when there
  // are none. A PDF cannot be written back at all.
  std::size_t EditDocument(const std::string& name, const documents::Document& document,
                           DocumentEditor& documentEditor, std::FILE* to,
                           const std::string& output) {
    if (!document.Writable()) {
      throw FileError(Filled(
          Tr("{}: a {} cannot be fixed; fix the document it was made from and make it again"),
          {name, documents::NameOf(document.Kind())}));
    }
    std::vector<documents::Change> changes;
    const std::size_t edited = documentEditor(document.Text(), changes);
    if (changes.empty() && to != stdout) return 0;
    std::string bytes;
    try {
      bytes = document.Changed(changes);
    } catch (const documents::DocumentError& error) {
      throw FileError(name + ": " + error.what());
    }
    WriteBytes(to, bytes, output);
    return edited;
  }

  // The encoding asked for, or with --encoding=auto the one the file's start reads in.
  Encoding EncodingOf(const std::string& name, std::FILE* file) const {
    if (!request_.guessEncoding || name == "-" || !IsRegularFile(file)) return request_.encoding;
    return GuessedEncoding(Peek(file, kBytesToGuessEncoding));
  }

  // A file that is not UTF-8 may be in one of the Russian code pages, which the message names.
  void ReportDecodeError(const std::string& name, const DecodeError& error) {
    std::string message =
        Filled(Tr("{}: {} (byte {})"), {name, error.what(), std::to_string(error.Offset())});
    if (const std::optional<std::string_view> page = CodePageToSuggest(name)) {
      message += "; ";
      message += Filled(Tr("looks like {}: --encoding={}"), {*page, *page});
    }
    Report(message);
  }

  std::optional<std::string_view> CodePageToSuggest(const std::string& name) const {
    if (!request_.encoding.IsUtf8() || request_.guessEncoding || name == "-") return std::nullopt;
    try {
      const FileHandle file = Open(name);
      if (!IsRegularFile(file.get())) return std::nullopt;
      return Encoding::RussianCodePageOf(Peek(file.get(), kBytesToGuessEncoding));
    } catch (const FileError&) {
      return std::nullopt;
    }
  }

  void Report(const std::string& message) { WriteText(stderr, "lookalike: " + message + "\n"); }

  Request request_;
  std::optional<Config> config_;
  AllowedWords allowed_;
  std::vector<Target> targets_;
  std::size_t workerCount_ = WorkerCount();
  Workers workers_{workerCount_};
  std::unique_ptr<Printer> printer_ =
      PrinterFor(request_.format, std::filesystem::current_path().string());
  Summary summary_;
  bool summarize_ = false;  // whether the words of each file are counted, for the summary
  std::size_t fileFindings_ = 0;
  std::unordered_set<std::string> fileWords_;
  std::string printed_;
};

int RunCommand(const std::vector<std::string>& args) {
  try {
    Request request = Parsed(args);
    if (request.help) {
      WriteText(stdout, HelpText());
      return 0;
    }
    if (request.version) {
      WriteText(stdout, "lookalike " LOOKALIKE_VERSION "\n");
      return 0;
    }
    return Commands(std::move(request)).Run();
  } catch (const UsageError& error) {
    WriteText(stderr, std::string("lookalike: ") + error.what() + "\n" + UsageHint());
    return 2;
  } catch (const std::exception& error) {
    WriteText(stderr, std::string("lookalike: ") + error.what() + "\n");
    return 2;
  }
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  UseBinaryStandardStreams();
  UseLanguage(UserLanguage());
  FailWritesPastSizeLimit();
  const int status = RunCommand(args);
  // What could not be written is an error whatever the command found: a script that takes the
  // output must not take a part of it for the whole.
  try {
    Flush(stdout, StandardOutput());
  } catch (const FileError& error) {
    WriteText(stderr, std::string("lookalike: ") + error.what() + "\n");
    return 2;
  }
  return status;
}

int RunWithoutWindow() {
  UseLanguage(UserLanguage());
  WriteText(stderr, std::string("lookalike: ") +
                        std::string(Tr("this build is the command line alone: it has no window")) +
                        "\n" + UsageHint());
  return 2;
}

int CannotOpenWindow(std::string_view reason) {
  UseLanguage(UserLanguage());
  WriteText(stderr, "lookalike: " + Filled(Tr("cannot open the window: {}"), {reason}) + "\n");
  return 2;
}

bool NamesFileToOpen(const std::string& argument) {
  static const char* const kCommands[] = {"check", "fix",      "text",
                                          "count", "to-latin", "to-cyrillic"};
  if (argument.empty() || argument[0] == '-') return false;
  for (const char* command : kCommands) {
    if (argument == command) return false;
  }
  std::error_code error;
  const std::u8string name(argument.begin(), argument.end());
  return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace cli
