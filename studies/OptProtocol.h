#pragma once
// The protocol of an optimisation: one entry every nOut generations with the generation, the
// evaluations up to the best individual, its goal index and its parameters.
#include <string>

#include "studies/EsState.h"

namespace velix::studies {

// The entry of the state at the end of a generation (lines end with CR LF).
std::string ProtocolEntry(const TOptState& state);
// Writes the entry when the generation is a multiple of nOut (into any text file with Write).
template <class TFile>
void WriteProtocolEntry(TFile& file, const TOptState& state, int32_t nOut) {
  if (nOut > 0 && state.Gen % nOut == 0) file.Write(ProtocolEntry(state));
}

}  // namespace velix::studies
