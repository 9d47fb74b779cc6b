/*
 * Runs the command-line tool from arguments to exit code. Run sets up the streams and the
 * language, RunRequest parses the arguments, finds the targets and hands the session to one
 * command, and errors that reach it become a message on stderr and code 2. Counting and showing
 * text go file by file through Each, where a failure in one file does not stop the next. Output is
 * flushed last, so that a failed write can still change the exit code.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "cli/Check.h"
#include "cli/ChunkText.h"
#include "cli/DocumentFiles.h"
#include "cli/Edit.h"
#include "cli/FileInput.h"
#include "cli/Files.h"
#include "cli/HeldOutput.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Session.h"
#include "cli/TextReader.h"
#include "lookalike/Lookalike.h"

namespace cli {
namespace {

// A command that reads each file on its own, one after the other, and goes on past one that
// fails. Returns 2 when one did, else 0.
template <class Command>
int Each(Session& session, Command command) {
  int status = 0;
  for (const Target& target : session.Targets()) {
    const auto run = [&] {
      // The skip applies only to files met in a walk; one named outright is always given to the
      // command.
      if (!target.walked || !SkippedInWalk(target.path, session.Asked().encodingGiven)) {
        command(target.path);
      }
    };
    if (!session.Reported(run, target.path)) status = 2;
  }
  return status;
}

// The window's count of Latin letters, of each file.
int Count(Session& session) {
  const std::vector<Target>& targets = session.Targets();
  return Each(session, [&](const std::string& name) {
    const FileHandle file = Open(name);
    const FileContent content = ContentOf(name, file.get(), session.Asked().encodingGiven);
    if (content.binary) throw NotText(name);
    std::size_t count = 0;
    if (content.document) {
      count = lookalike::CountLat(content.document->Text(), lookalike::kLatLetters);
    } else {
      TextReader reader(file.get(), name, session.EncodingOf(name, file.get()));
      ChunkText chunk;
      while (reader.Next()) {
        // Every line is decoded here: leaving out those that cannot mix alphabets would lose their
        // Latin letters from the count.
        chunk.Read(reader.Bytes(), reader.TextEncoding(), false);
        count += lookalike::CountLat(chunk.Text(), lookalike::kLatLetters);
      }
    }
    std::string line = std::to_string(count);
    // A lone file named outright prints the bare number. The name is added for several targets,
    // and also when a walk found just one, as the user did not name that file.
    if (targets.size() > 1 || targets.front().walked) line += " " + name;
    WriteText(stdout, line + "\n");
  });
}

// The text of each file as UTF-8, whatever its encoding; held, as an edit's, until the file is
// known to be readable whole.
int ShowText(Session& session) {
  return Each(session, [&](const std::string& name) {
    const FileHandle file = Open(name);
    const FileContent content = ContentOf(name, file.get(), session.Asked().encodingGiven);
    if (content.document) {
      WriteText(stdout, TextOf(*content.document));
      return;
    }
    if (content.binary) throw NotText(name);
    TextReader reader(file.get(), name, session.EncodingOf(name, file.get()));
    RefuseBinaryStream(content, reader, name);
    // The check and the held output both work with this reader, so they are made after it and
    // before the first chunk is read.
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
  });
}

int RunCommand(Session& session) {
  const std::string& command = session.Asked().command;
  if (command == "check") return Check(session);
  if (command == "count") return Count(session);
  if (command == "text") return ShowText(session);
  if (command == "fix") return Fix(session);
  if (command == "to-latin")
    return Exchange(session, lookalike::kRusSimilar, lookalike::kLatSimilar);
  // Takes every command not matched above, to-cyrillic among them, so a new command needs its own
  // comparison before this line.
  return Exchange(session, lookalike::kLatSimilar, lookalike::kRusSimilar);
}

// Help and version return before a session exists, so neither looks for files. The usage handler
// stands ahead of the general one because it alone adds the hint.
int RunRequest(const std::vector<std::string>& args) {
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
    Session session(std::move(request));
    const int walked = session.FindTargets();
    // The targets must be found before the command runs over them. The higher code wins: 2 from
    // the walk and 1 from check give 2.
    return std::max(walked, RunCommand(session));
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
  // Set before the arguments are parsed, so that errors in them are already told in the user's
  // language.
  UseLanguage(UserLanguage());
  FailWritesPastSizeLimit();
  const int status = RunRequest(args);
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

// Sets the language itself, since this path does not go through Run.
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

// Commands win over files: a file called check is not opened by that bare name, but ./check is, as
// it equals no command.
bool NamesFileToOpen(const std::string& argument) {
  static const char* const kCommands[] = {"check", "fix",      "text",
                                          "count", "to-latin", "to-cyrillic"};
  if (argument.empty() || argument[0] == '-') return false;
  for (const char* command : kCommands) {
    if (argument == command) return false;
  }
  std::error_code error;
  // Going through char8_t makes the path read the argument as UTF-8 whatever the system's code
  // page. With the error code passed, a file that is missing or cannot be examined gives false
  // instead of an exception.
  const std::u8string name(argument.begin(), argument.end());
  return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace cli
