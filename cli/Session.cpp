#include "cli/Session.h"

#include <algorithm>
#include <thread>

#include "cli/FileInput.h"
#include "cli/Messages.h"
#include "cli/Walk.h"

namespace cli {
namespace {

// The words allowed on the command line and in the configuration.
std::vector<std::string> AllowedBy(const Request& request, const std::optional<Config>& config) {
  std::vector<std::string> words = request.allowed;
  if (config) words.insert(words.end(), config->allow.begin(), config->allow.end());
  return words;
}

// Small files are read and checked a few on each core; past twelve at once, the one thread
// that writes the report holds the rest up.
std::size_t Cores() { return std::clamp(std::thread::hardware_concurrency(), 2u, 12u); }

}  // namespace

Session::Session(Request request)
    : request_(std::move(request)),
      config_(NearestConfig(AbsolutePath("."))),
      allowed_(AllowedBy(request_, config_)),
      workerCount_(Cores()),
      workers_(workerCount_) {}

int Session::FindTargets() {
  const bool walks = request_.inPlace || request_.command == "check" || request_.command == "count";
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

void Session::Report(const std::string& message) const {
  WriteText(stderr, "lookalike: " + message + "\n");
}

Encoding Session::EncodingOf(const std::string& name, std::FILE* file) const {
  if (!request_.guessEncoding || name == "-" || !IsRegularFile(file)) return request_.encoding;
  return GuessedEncoding(Peek(file, kBytesToGuessEncoding));
}

void Session::ReportDecodeError(const std::string& name, const DecodeError& error) const {
  std::string message =
      Filled(Tr("{}: {} (byte {})"), {name, error.what(), std::to_string(error.Offset())});
  if (const std::optional<std::string_view> page = CodePageToSuggest(name, error)) {
    message += "; ";
    message += Filled(Tr("looks like {}: --encoding={}"), {*page, *page});
  }
  Report(message);
}

// A file is looked at again from its start; standard input or a pipe, which cannot be read
// twice, by the bytes read where the error was found.
std::optional<std::string_view> Session::CodePageToSuggest(const std::string& name,
                                                           const DecodeError& error) const {
  if (!request_.encoding.IsUtf8()) return std::nullopt;
  if (name == "-") return Encoding::RussianCodePageOf(error.Bytes());
  if (request_.guessEncoding) return std::nullopt;
  try {
    const FileHandle file = Open(name);
    if (!IsRegularFile(file.get())) return Encoding::RussianCodePageOf(error.Bytes());
    return Encoding::RussianCodePageOf(Peek(file.get(), kBytesToGuessEncoding));
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace cli
