#pragma once

// Which of the vector extensions that the scanners are compiled for (with Highway, once for
// each) runs them: chosen here, from what the CPU has, rather than by Highway's own library,
// whose loading alone measures a timer for some 5 ms of every start of the program.

namespace cli {

// Narrowest last. AVX-512 is left out: no machine the scanners are tested on has it.
enum class Vectors { Avx2, Sse4, Ssse3, None };

// What the scanners use: the widest the CPU has, or what UseVectors said.
Vectors VectorsInUse();
// From now on the scanners use these, or the widest the CPU has if it lacks them: for tests,
// each in turn.
void UseVectors(Vectors vectors);

}  // namespace cli
