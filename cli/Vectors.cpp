#include "cli/Vectors.h"

#include <algorithm>
#include <atomic>

namespace cli {
namespace {

// As Highway's targets ask: AVX2 with the bit and FMA instructions it is compiled with, SSE4
// with AES and carry-less multiplication.
Vectors Widest() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma")) {
    return Vectors::Avx2;
  }
  if (__builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("aes") &&
      __builtin_cpu_supports("pclmul")) {
    return Vectors::Sse4;
  }
  if (__builtin_cpu_supports("ssse3")) return Vectors::Ssse3;
  return Vectors::None;
}

const Vectors kWidest = Widest();
std::atomic<Vectors> inUse{kWidest};

}  // namespace

Vectors VectorsInUse() { return inUse.load(std::memory_order_relaxed); }

void UseVectors(Vectors vectors) {
  inUse.store(std::max(vectors, kWidest), std::memory_order_relaxed);
}

}  // namespace cli
