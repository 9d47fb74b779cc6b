/*
 * A second thread reads the input to its end while output gathers in memory. Release waits for
 * that thread, so a failed check throws before the sink gets a byte. Afterwards output leaves in
 * batches.
 */
#include "cli/HeldOutput.h"

#include <chrono>

#include "cli/FileInput.h"

namespace cli {

WholeFileCheck::WholeFileCheck(const std::string& name, std::FILE* file, const Encoding& encoding,
                               TextReader& reader, MappedFile* mapped)
    : reader_(&reader) {
  if (mapped != nullptr) {
    done_ = std::async(std::launch::async, [mapped, name, encoding] {
      TextReader(*mapped, name, encoding).CheckRest();
    });
    return;
  }
  if (name == "-" || !IsRegularFile(file)) return;
  done_ = std::async(std::launch::async, [name, encoding] {
    const FileHandle again = Open(name);
    TextReader(again.get(), name, encoding).CheckRest();
  });
}

bool WholeFileCheck::Done() const {
  return done_.valid() && done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void WholeFileCheck::Await() {
  // Rethrows what the check threw, so checks are skipped only after a pass; it also leaves the
  // future invalid, so Exists turns false.
  done_.get();
  reader_->SkipChecks();
}

void HeldOutput::Write(std::string_view bytes) {
  if (!released_ && held_.size() + bytes.size() > kHoldAtMost) Release();
  // Held bytes must go out first, so only an empty buffer is bypassed.
  if (released_ && held_.empty() && bytes.size() >= kBatch) {
    sink_(bytes);
    return;
  }
  held_.append(bytes);
  if (held_.size() < (released_ ? kBatch : kHoldAtMost) && !CheckedMeanwhile()) return;
  Release();
}

void HeldOutput::Release() {
  if (!released_ && wholeCheck_.Exists()) wholeCheck_.Await();
  released_ = true;
  Flush();
}

bool HeldOutput::CheckedMeanwhile() {
  if (released_ || held_.size() < askAt_) return false;
  // Asked with 70 KiB held, it asks again at 134 KiB.
  askAt_ = held_.size() + kBatch;
  return wholeCheck_.Done();
}

void HeldOutput::Flush() {
  sink_(held_);
  held_.clear();
}

}  // namespace cli
