#pragma once

// For a file that Highway compiles once for each vector extension (hwy/foreach_target.h), after
// the last pass (HWY_ONCE): ON_VECTORS_IN_USE(function) is the function as compiled for the
// vectors in use. An extension this compiler leaves out falls back to the build's baseline.

#include <hwy/highway.h>

#include "cli/Vectors.h"

namespace cli {

template <class Function>
Function OnVectorsInUse(Function avx2, Function sse4, Function ssse3, Function baseline) {
  switch (VectorsInUse()) {
    case Vectors::Avx2:
      return avx2;
    case Vectors::Sse4:
      return sse4;
    case Vectors::Ssse3:
      return ssse3;
    case Vectors::None:
      break;
  }
  return baseline;
}

}  // namespace cli

#if HWY_TARGETS & HWY_AVX2
#define LOOKALIKE_ON_AVX2(function) &N_AVX2::function
#else
#define LOOKALIKE_ON_AVX2(function) &HWY_STATIC_DISPATCH(function)
#endif
#if HWY_TARGETS & HWY_SSE4
#define LOOKALIKE_ON_SSE4(function) &N_SSE4::function
#else
#define LOOKALIKE_ON_SSE4(function) &HWY_STATIC_DISPATCH(function)
#endif
#if HWY_TARGETS & HWY_SSSE3
#define LOOKALIKE_ON_SSSE3(function) &N_SSSE3::function
#else
#define LOOKALIKE_ON_SSSE3(function) &HWY_STATIC_DISPATCH(function)
#endif

#define ON_VECTORS_IN_USE(function)                                                \
  (::cli::OnVectorsInUse(LOOKALIKE_ON_AVX2(function), LOOKALIKE_ON_SSE4(function), \
                         LOOKALIKE_ON_SSSE3(function), &HWY_STATIC_DISPATCH(function)))
