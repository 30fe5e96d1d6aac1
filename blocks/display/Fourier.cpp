#include "blocks/display/Fourier.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace velix::display {

bool SpectrumPointCountValid(int32_t n) {
  return n >= 2 && n <= kMaxSpectrumPoints && (n & (n - 1)) == 0;
}

void TSpectrumSampler::Start(long double u) {
  WindowClock = 0;
  SampleCount = 1;
  Samples[0] = static_cast<float>(u);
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
    Samples[k - 1] = g > 0 ? static_cast<float>(previous + dt * (u - previous) / g) : static_cast<float>(u);
  } while (!(WindowClock < k * dt - 1e-10L || k == n));
  return SampleCount == n;
}

void ComputeSpectrum(const float* samples, int32_t n, long double period, float* frequencies,
                     float* amplitudes) {
  float w0 = period != 0 ? static_cast<float>(2 * std::numbers::pi_v<long double> / period) : 0.0f;
  if (!std::isfinite(w0)) w0 = 0;
  std::vector<std::complex<float>> a(samples, samples + n);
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
    frequencies[k] = k * w0;
    amplitudes[k] = 2 * std::abs(a[k]) / n;
  }
  amplitudes[0] *= 0.5f;
}

}  // namespace velix::display
