#pragma once
// The two random streams of the evolution strategy: a multiplicative congruential generator
// (factor 41475557, modulus 2^28) whose state is an 80-bit real holding an integer, and the
// uniform, normal and index draws built on it. The strategy draws only from its own streams,
// never from the process-wide generator of the noise blocks, so equal settings give equal runs.
//
// Precision, decided once (the reference model in tools/es_reference.py follows it):
// - `Uniform` computes a + (b - a) x state x 2^-28 in 80 bits and rounds the result to a
//   32-bit float.
// - `Gauss` sums the twelve float draws in a float, then computes (sum - 6) x sigma + mean in
//   80 bits and rounds once to a float.
// - `RandomIndex` computes Uniform(0.01, 0.99) x N + 0.5 in 80 bits, rounded half to even.
#include <cstdint>

namespace velix::studies {

// A state that becomes 0 stays 0 for ever (seed 1 rounds 0.5 to 0; seeds 1..10 do the same to
// stream 2, which starts at a tenth of the seed): every draw of such a stream is its lower bound.
// That is the generator as defined; nothing in the strategy waits for a draw or divides by one.

class TEsStream {
 public:
  explicit TEsStream(long double start = 0) : State(start) {}
  long double State;

  float Uniform(float a, float b);
  float Gauss(float mean, float sigma);
  int32_t RandomIndex(int32_t n);
};

}  // namespace velix::studies
