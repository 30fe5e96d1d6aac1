#pragma once
// The PCM content of a wave file (RIFF "WAVE", format 1), as message blocks play them.
#include <optional>
#include <string>
#include <string_view>

namespace velix::display {

struct TWaveData {
  int Channels = 0;
  int SampleRate = 0;
  int BitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little endian)
  std::string Samples;    // the data chunk, whole frames only
};

// The samples of an uncompressed 8- or 16-bit wave; nothing for anything else or a damaged file.
std::optional<TWaveData> ParseWave(std::string_view bytes);
// The same for a file: read up to the largest size a RIFF file can name (its 32-bit size after
// the first 8 bytes), so a valid wave of any size plays; nothing when it cannot be read.
std::optional<TWaveData> ReadWaveFile(const std::string& path);

}  // namespace velix::display
