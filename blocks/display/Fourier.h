#pragma once
// The amplitude spectrum of the FFT block: consecutive time windows of a signal resampled at N
// equidistant instants by linear interpolation between simulation steps, and the radix-2
// transform of each completed window. Everything is stored in single precision, as the
// spectrum always was, so that the lines keep their figures.
#include <array>
#include <cstdint>

namespace velix::display {

inline constexpr int32_t kMaxSpectrumPoints = 1024;

// Whether N can be transformed: a power of two from 2 to 1024. The dialog offers 32 to 1024; a
// record may hold any of these. A single point has no interval between its samples (a window
// of length 0 would then never complete and write past the samples), and another count
// overruns the arrays or the transform.
bool SpectrumPointCountValid(int32_t n);

// The resampler of one window after another. Samples[k-1] holds sample k (k = 1..N) of the
// current window; sample k belongs to the instant (k - 1) dt after the window's start with
// dt = Period / (N - 1), so the first and the last sample lie exactly Period apart.
struct TSpectrumSampler {
  std::array<float, kMaxSpectrumPoints> Samples{};
  int32_t SampleCount = 1;   // samples taken in the current window
  long double WindowClock = 0;  // step sizes summed since the window started

  // Starts a window with the input of this step as its first sample.
  void Start(long double u);
  // Adds a step of size h ending at input u. True when the window of n points is complete
  // (then the caller transforms Samples and calls Start(u)).
  bool Step(long double h, long double u, int32_t n, long double period);
};

// Frequencies[k] = k w0 with w0 = 2 pi / period; Amplitudes[k] = 2 |X[k]| / N, the first line
// |X[0]| / N (the mean). N must be valid (SpectrumPointCountValid). A period of 0 has no
// frequency scale: every line gets the frequency 0. Frequencies and amplitudes are stored as the
// samples are (StoredSample): beyond the single range at its ends, so that neither the picture
// nor a saved file meets an infinite or undefined number.
void ComputeSpectrum(const float* samples, int32_t n, long double period, float* frequencies,
                     float* amplitudes);

}  // namespace velix::display
