#include "blocks/display/Fourier.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

bool SpectrumPointCountValid(int32_t n) {
  return n >= 2 && n <= kMaxSpectrumPoints && (n & (n - 1)) == 0;
}

void TSpectrumSampler::Start(long double u) {
  WindowClock = 0;
  SampleCount = 1;
  Samples[0] = StoredSample(u);
}

bool TSpectrumSampler::Step(long double h, long double u, int32_t n, long double period) {
  const long double dt = period / (n - 1);
  WindowClock += h;
  if (WindowClock < SampleCount * dt - 1e-10L) return false;
  int32_t k;
  do {
    k = ++SampleCount;
    // The straight line from sample k - 1 at its own instant to u at the current time,
    // taken at the instant of sample k.
    const long double g = WindowClock - (k - 2) * dt;
    const float previous = Samples[k - 2];
    Samples[k - 1] = StoredSample(g > 0 ? previous + dt * (u - previous) / g : u);
  } while (!(WindowClock < k * dt - 1e-10L || k == n));
  return SampleCount == n;
}

void ComputeSpectrum(const float* samples, int32_t n, long double period, float* frequencies,
                     float* amplitudes) {
  const float w0 = period != 0 ? StoredSample(2 * std::numbers::pi_v<long double> / period) : 0.0f;
  // A line of the transform sums up to n samples, so samples beyond the largest single / 2n
  // would overflow the single work array to infinities. Such a window is transformed at 1 / 2n
  // of its size: a power of two, so the sums keep their figures (only samples below 2^-115,
  // vanishing next to the largest, lose some), and the lines are scaled back as they are
  // stored, at the range's ends where they lie beyond it.
  float largest = 0;
  for (int32_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(samples[i]));
  const long double scale = 2.0L * n * largest > std::numeric_limits<float>::max() ? 1.0L / (2 * n) : 1;
  std::vector<std::complex<float>> a(n);
  for (int32_t i = 0; i < n; ++i) a[i] = static_cast<float>(samples[i] * scale);
  // Bit reversal (indices from 0 here).
  int32_t j = 0;
  for (int32_t i = 0; i < n - 1; ++i) {
    if (i < j) std::swap(a[i], a[j]);
    int32_t m = n / 2;
    while (j >= m && m >= 1) {
      j -= m;
      m /= 2;
    }
    j += m;
  }
  for (int32_t mmax = 1; mmax < n; mmax *= 2) {
    for (int32_t m = 0; m < mmax; ++m) {
      const float theta = static_cast<float>(-m * std::numbers::pi / mmax);
      const std::complex<float> w(std::cos(theta), std::sin(theta));
      for (int32_t i = m; i < n; i += 2 * mmax) {
        const int32_t k = i + mmax;
        const std::complex<float> t = w * a[k];
        a[k] = a[i] - t;
        a[i] = a[i] + t;
      }
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    frequencies[k] = StoredSample(static_cast<long double>(k) * w0);
    amplitudes[k] = StoredSample((k == 0 ? 1 : 2) * static_cast<long double>(std::abs(a[k])) / (n * scale));
  }
}

}  // namespace velix::display
