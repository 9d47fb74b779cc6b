#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "cli/MappedFile.h"

namespace cli {
namespace {

// The mappings in use, for the handler of SIGBUS, which a read of a page that the file no
// longer holds raises: a few slots, each free or holding a mapping. The handler maps a page of
// zeros in its place, so that the read goes on, and marks the mapping cut.
namespace mappings {

struct Slot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

std::array<Slot, 64> slots;

void OnBusError(int signal, siginfo_t* info, void*) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Slot& slot : slots) {
    if (address < slot.begin.load() || address >= slot.end.load()) continue;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* zeros = mmap(reinterpret_cast<void*>(address & ~(page - 1)), page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.cut = true;
    return;
  }
  // Not a mapping of ours: the error it is.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void HandleBusErrors() {
  static std::once_flag handled;
  std::call_once(handled, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
  });
}

Slot* Register(const char* bytes, std::size_t size) {
  for (Slot& slot : slots) {
    std::uintptr_t free = 0;
    if (slot.begin.compare_exchange_strong(free, 1)) {
      slot.cut = false;
      slot.end = reinterpret_cast<std::uintptr_t>(bytes) + size;
      slot.begin = reinterpret_cast<std::uintptr_t>(bytes);
      return &slot;
    }
  }
  return nullptr;
}

}  // namespace mappings

class PosixMappedFile final : public MappedFile {
 public:
  PosixMappedFile(const char* bytes, std::size_t size, mappings::Slot& slot)
      : bytes_(bytes), size_(size), slot_(slot) {}
  ~PosixMappedFile() override {
    slot_.end = 0;
    munmap(const_cast<char*>(bytes_), size_);
    slot_.begin = 0;
  }
  PosixMappedFile(const PosixMappedFile&) = delete;
  PosixMappedFile& operator=(const PosixMappedFile&) = delete;

  std::string_view Bytes() const override { return {bytes_, size_}; }
  void Release(std::size_t begin, std::size_t end) override {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    begin = (begin + page - 1) / page * page;
    end = std::min(end, size_) / page * page;
    if (begin < end) madvise(const_cast<char*>(bytes_) + begin, end - begin, MADV_DONTNEED);
  }
  bool Cut() const override { return slot_.cut; }

 private:
  const char* bytes_;
  std::size_t size_;
  mappings::Slot& slot_;
};

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Of(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  mappings::HandleBusErrors();
  void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0);
  if (bytes == MAP_FAILED) return nullptr;
  mappings::Slot* slot = mappings::Register(static_cast<const char*>(bytes), size);
  if (slot == nullptr) {
    munmap(bytes, size);
    return nullptr;
  }
  return std::make_unique<PosixMappedFile>(static_cast<const char*>(bytes), size, *slot);
}

}  // namespace cli
