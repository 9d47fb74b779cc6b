#pragma once

// Output held back until the input it comes from is known to be readable whole, so that a file
// that fails writes nothing.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "cli/Encoding.h"
#include "cli/TextReader.h"

namespace cli {

// Reads a whole file for what the encoding cannot read, on a thread of its own from the start,
// while the command reads it for its work: once the check is done, the command's reader need
// not check the rest again. Standard input, a pipe or a device cannot be read twice, nor need
// output that goes nowhere until committed wait: for them there is no check. A file mapped into
// memory is read there, not opened again.
class WholeFileCheck {
 public:
  WholeFileCheck() = default;
  WholeFileCheck(const std::string& name, std::FILE* file, const Encoding& encoding,
                 TextReader& reader, MappedFile* mapped = nullptr);

  bool Exists() const { return done_.valid(); }
  bool Done() const;
  // Waits for the check, and throws what it found.
  void Await();

 private:
  TextReader* reader_ = nullptr;
  std::future<void> done_;
};

// A file's output, held until its whole check is done, which is waited for only once the output
// grows long. Standard input or a pipe cannot be read twice, so past that its output goes out
// as it comes.
class HeldOutput {
 public:
  using Sink = std::function<void(std::string_view)>;
  HeldOutput(Sink sink, WholeFileCheck& wholeCheck)
      : sink_(std::move(sink)), wholeCheck_(wholeCheck) {}

  // Once released, output goes out in batches, and long stretches straight. Released before it
  // would pass the most it holds, so that what it holds never takes twice that while it grows.
  void Write(std::string_view bytes);
  void Finish() { Flush(); }

 private:
  static constexpr std::size_t kHoldAtMost = 16 << 20;
  static constexpr std::size_t kBatch = 64 << 10;

  void Release();
  // Asked a batch at a time: asking costs a lock.
  bool CheckedMeanwhile();
  void Flush();

  Sink sink_;
  WholeFileCheck& wholeCheck_;
  bool released_ = false;
  std::size_t askAt_ = kBatch;
  std::string held_;
};

}  // namespace cli
