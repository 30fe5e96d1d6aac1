#pragma once
// A small wave file for the playback tests.
#include <cstdint>
#include <sstream>
#include <string>

namespace velix::test {

// A 0.1 s mono 8 kHz 16-bit wave of silence, with an odd-sized chunk before the data.
inline std::string WaveBytes() {
  const uint32_t samples = 800, dataBytes = samples * 2;
  std::ostringstream out;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + 12 + dataBytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  out << "LIST";
  u32(3);
  out << "abc" << '\0';
  out << "data";
  u32(dataBytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i));
  return out.str();
}

}  // namespace velix::test
