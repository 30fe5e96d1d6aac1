#pragma once
// The protocol of an optimisation: one entry every nOut generations with the generation, the
// evaluations up to the best individual, its goal index and its parameters.
#include <string>

#include "studies/EsState.h"

namespace velix::studies {

// The entry of the state at the end of a generation (lines end with CR LF).
std::string ProtocolEntry(const TOptState& state);
// Whether generation `gen` is a multiple of the output interval `n` (protocol, parameter grid,
// graph). A negative interval has the same multiples as its magnitude; an interval of 0 has
// none, where the remainder would divide by zero.
inline bool IsOutputGeneration(int32_t gen, int32_t n) {
  return n != 0 && static_cast<int64_t>(gen) % n == 0;
}

// Writes the entry when the generation is a multiple of nOut (into any text file with Write).
template <class TFile>
void WriteProtocolEntry(TFile& file, const TOptState& state, int32_t nOut) {
  if (IsOutputGeneration(state.Gen, nOut)) file.Write(ProtocolEntry(state));
}

}  // namespace velix::studies
