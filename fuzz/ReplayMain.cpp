// Runs a fuzz target once over each file named, or each file in each folder named, without
// libFuzzer: so that the corpora are checked as plain tests in every build, with any compiler.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    if (!fs::is_directory(argv[i])) {
      inputs.emplace_back(argv[i]);
      continue;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[i])) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

[[noreturn]] void Fail(const char* message, const fs::path& path) {
  std::fprintf(stderr, "fuzz replay: %s %s\n", message, path.c_str());
  std::exit(EXIT_FAILURE);
}

std::vector<std::uint8_t> BytesOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail("cannot read", path);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fs::path> inputs = InputsOf(argc, argv);
  if (inputs.empty()) Fail("no inputs in", argc > 1 ? argv[1] : "(no arguments)");
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const fs::path& input : inputs) {
    // Named before it runs, so that a trap in the target tells which input it was.
    std::printf("%s\n", input.c_str());
    std::fflush(stdout);
    const std::vector<std::uint8_t> bytes = BytesOf(input);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("fuzz replay: %zu inputs, all passed\n", inputs.size());
  return EXIT_SUCCESS;
}
