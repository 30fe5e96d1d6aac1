/*
 * Parses a RIFF WAVE image held in memory into its format fields and PCM bytes, and reads a whole
 * file into memory for that parser. ParseWave walks the chunks after the 12-byte header, needs a
 * PCM "fmt " chunk before the "data" chunk, and stops at the first data chunk it meets.
 * ReadWaveFile only sizes, reads and hands over the bytes.
 */
#include "blocks/display/WaveFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace velix::display {

namespace {

// Little-endian: the byte at at + 3 is shifted in first, so the byte at `at` ends up lowest.
uint32_t U32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

uint16_t U16(std::string_view s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

std::optional<TWaveData> ParseWave(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return {};
  TWaveData wave;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(pos, 4);
    const uint64_t size = U32(bytes, pos + 4);
    const size_t body = pos + 8;
    // body never exceeds the size here, because the loop needs pos + 8 within it, so the
    // subtraction cannot wrap.
    if (size > bytes.size() - body) return {};  // a chunk running past the end of the file
    if (id == "fmt ") {
      if (size < 16 || U16(bytes, body) != 1) return {};  // only plain PCM
      wave.Channels = U16(bytes, body + 2);
      wave.SampleRate = static_cast<int>(U32(bytes, body + 4));
      wave.BitsPerSample = U16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || wave.Channels < 1 || wave.Channels > 8 || wave.SampleRate < 1 ||
          (wave.BitsPerSample != 8 && wave.BitsPerSample != 16))
        return {};
      const size_t frame = static_cast<size_t>(wave.Channels) * (wave.BitsPerSample / 8);
      // Drops a trailing partial frame: two 16-bit channels give frame 4, so a 1003-byte chunk
      // keeps 1000 bytes.
      wave.Samples = std::string(bytes.substr(body, size - size % frame));
      return wave;
    }
    // A 5-byte chunk is followed by one pad byte, so the next header starts at body + 6.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return {};
}

std::optional<TWaveData> ReadWaveFile(const std::string& path) {
  constexpr std::uint64_t kLargestRiffFile = 8 + std::uint64_t{0xFFFFFFFF};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return {};
  in.seekg(0, std::ios::beg);
  std::string bytes(static_cast<size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size), kLargestRiffFile)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return {};
  return ParseWave(bytes);
}

}  // namespace velix::display
