/*
 * Formats one protocol entry from the state's generation, evaluation count and best individual.
 */
#include "studies/OptProtocol.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"

namespace velix::studies {

std::string ProtocolEntry(const TOptState& st) {
  // The format pads the generation to at least three places, so 7 becomes "  7".
  std::string s = "Generation: " + rtl::Format("%3d", {st.Gen}) + "\r\n";
  s += "Aufrufe bis Minimum: " + rtl::Format("%5d", {st.nEvalAtBest}) + "\r\n";
  s += "Güteindex Q =: " + rtl::StrReal(st.BestQ, 12) + "\r\n";
  s += "Parameter:  ";
  for (int32_t k = 1; k <= st.n; ++k) s += rtl::StrReal(st.BestX[k], 12) + "   ";
  s += "\r\n" + std::string(42, '-') + "\r\n";
  return s;
}

}  // namespace velix::studies
