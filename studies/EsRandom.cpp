#include "studies/EsRandom.h"

#include <cmath>

namespace velix::studies {

float TEsStream::Uniform(float a, float b) {
  // The state minus 0.5, rounded half to even (the default rounding mode), is the integer the
  // generator multiplies; only the low 28 bits of the 32-bit product are kept.
  const long double n = std::nearbyintl(State - 0.5L);
  const uint32_t product = static_cast<uint32_t>(static_cast<int64_t>(n)) * 41475557u;
  State = static_cast<long double>(product & 0x0FFFFFFFu);
  const long double r = static_cast<long double>(a) + (static_cast<long double>(b) - a) * State * 0x1p-28L;
  return static_cast<float>(r);
}

float TEsStream::Gauss(float mean, float sigma) {
  float sum = 0;
  for (int j = 0; j < 12; ++j) sum += Uniform(0, 1);
  return static_cast<float>((static_cast<long double>(sum) - 6) * sigma + mean);
}

int32_t TEsStream::RandomIndex(int32_t n) {
  const long double u = Uniform(0.01f, 0.99f);
  return static_cast<int32_t>(std::nearbyintl(u * n + 0.5L));
}

}  // namespace velix::studies
