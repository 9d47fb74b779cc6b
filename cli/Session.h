#pragma once

// What every command works with: the request, the words it allows, the files it names or that
// the folders it names hold, the workers, and how a file's failure is told.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Config.h"
#include "cli/Encoding.h"
#include "cli/Files.h"
#include "cli/Options.h"
#include "cli/WordRules.h"
#include "cli/Workers.h"

namespace cli {

// A file to look at: named on the command line, or found in a folder named there.
struct Target {
  std::string path;
  bool walked = false;
};

class Session {
 public:
  explicit Session(Request request);

  const Request& Asked() const { return request_; }
  const AllowedWords& Allowed() const { return allowed_; }
  const std::vector<Target>& Targets() const { return targets_; }
  Workers& Pool() { return workers_; }
  std::size_t WorkerCount() const { return workerCount_; }

  // Finds the files named, and those of the folders named, where the command goes through a
  // folder's files: check and count, and the others in place. Returns 2 when a folder could not
  // be read whole, which is reported, else 0.
  int FindTargets();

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
  // A message on standard error, after the program's name.
  void Report(const std::string& message) const;

  // The encoding asked for, or with --encoding=auto the one the file's start reads in.
  Encoding EncodingOf(const std::string& name, std::FILE* file) const;

 private:
  // A file that is not UTF-8 may be in one of the Russian code pages, which the message names.
  void ReportDecodeError(const std::string& name, const DecodeError& error) const;
  std::optional<std::string_view> CodePageToSuggest(const std::string& name,
                                                    const DecodeError& error) const;

  Request request_;
  std::optional<Config> config_;
  AllowedWords allowed_;
  std::vector<Target> targets_;
  std::size_t workerCount_;
  Workers workers_;
};

}  // namespace cli
