#include "cli/Edit.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/ChunkText.h"
#include "cli/ConsoleText.h"
#include "cli/Content.h"
#include "cli/DocumentFiles.h"
#include "cli/FileInput.h"
#include "cli/HeldOutput.h"
#include "cli/Messages.h"
#include "cli/TextReader.h"
#include "documents/Document.h"
#include "lookalike/Lookalike.h"
#include "lookalike/Words.h"

namespace cli {
namespace {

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
Editor Exchanger(std::u16string_view find, std::u16string_view replacement) {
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
  return
      [chunk = ChunkText(), words = std::vector<lookalike::MixedWord>(),
       fence = lookalike::CodeFence(), &allowed](TextReader& reader, const Write& write) mutable {
        chunk.Read(reader.Bytes(), reader.TextEncoding(), true);
        lookalike::FindMixedWords(chunk.Text(), HeldBy(reader.TextEncoding()), words, fence);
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

// Into files, each file is a step of its own: one that fails is reported and stays as it was,
// and the others are still done. To standard output, the first that fails ends the output.
class Editing {
 public:
  Editing(Session& session, Editor editor, DocumentEditor documentEditor)
      : session_(session),
        request_(session.Asked()),
        editor_(std::move(editor)),
        documentEditor_(std::move(documentEditor)) {}

  int EditAll() {
    int status = 0;
    for (const Target& target : session_.Targets()) {
      const std::string& name = target.path;
      if (!request_.inPlace) {
        if (!session_.Reported([&] { EditToStandardOutput(name); }, name)) return 2;
      } else if (!session_.Reported(
                     [&] {
                       if (!target.walked || !SkippedInWalk(name, request_.encodingGiven)) {
                         EditInPlace(name);
                       }
                     },
                     name)) {
        status = 2;
      }
    }
    return status;
  }

 private:
  void EditToStandardOutput(const std::string& name) {
    const FileHandle file = Open(name);
    EditFile(name, file.get(), stdout, StandardOutput());
  }

  // A file with nothing to edit is left as it was, not written again; one changed is named, with
  // how many words (or letters) changed, unless --quiet.
  void EditInPlace(const std::string& name) {
    Replacement replacement(name);
    std::size_t edited = 0;
    try {
      edited = EditFile(name, replacement.Original(), replacement.Stream(), name);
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
  std::size_t EditFile(const std::string& name, std::FILE* from, std::FILE* to,
                       const std::string& output) {
    const FileContent content = ContentOf(name, from, request_.encodingGiven);
    if (content.document) {
      return EditDocument(name, *content.document, to, output);
    }
    TextReader reader(from, name, session_.EncodingOf(name, from));
    const std::string_view first = reader.FirstBytes(kBytesToTellBinary);
    if (LooksBinary(first) || LooksLikeContainer(first)) {
      throw FileError(Filled(Tr("{}: a binary file, not text; it is not changed"), {name}));
    }
    WholeFileCheck wholeCheck;
    if (to == stdout) wholeCheck = WholeFileCheck(name, from, reader.TextEncoding(), reader);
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
    // A copy for each file, so that what it carries from chunk to chunk starts afresh.
    Editor editor = editor_;
    while (reader.Next()) edited += editor(reader, write);
    out.Finish();
    if (console) console->Finish();
    return edited;
  }

  // A document is written whole, with only its changed letters changed: as it was when there
  // are none. A PDF cannot be written back at all.
  std::size_t EditDocument(const std::string& name, const documents::Document& document,
                           std::FILE* to, const std::string& output) {
    if (!document.Writable()) {
      throw FileError(Filled(
          Tr("{}: a {} cannot be fixed; fix the document it was made from and make it again"),
          {name, documents::NameOf(document.Kind())}));
    }
    std::vector<documents::Change> changes;
    const std::size_t edited = documentEditor_(document.Text(), changes);
    if (changes.empty() && to != stdout) return 0;
    std::string bytes;
    try {
      bytes = document.Changed(changes);
    } catch (const documents::DocumentError& error) {
      throw FileError(name + ": " + MessageOf(error));
    }
    WriteBytes(to, bytes, output);
    return edited;
  }

  Session& session_;
  const Request& request_;
  Editor editor_;
  DocumentEditor documentEditor_;
};

}  // namespace

int Fix(Session& session) {
  return Editing(session, MixedWordFixer(session.Allowed()), DocumentFixer(session.Allowed()))
      .EditAll();
}

int Exchange(Session& session, std::u16string_view find, std::u16string_view replacement) {
  return Editing(session, Exchanger(find, replacement), DocumentExchange(find, replacement))
      .EditAll();
}

}  // namespace cli
