/*
 * Tests the wave reader on in-memory bytes from WaveBytes and on a file. ParseWave must read the
 * format fields and refuse truncated data, non-PCM or 24-bit formats, and too-short headers.
 * ReadWaveFile must read a sparse file whose data chunk is larger than 64 MiB, refuse it once cut
 * short, and return nothing for a missing file.
 */
#include "blocks/display/WaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/display/WaveBytes.h"

using namespace velix::display;
using velix::test::WaveBytes;

TEST(WaveFile, ReadsPcmAndRefusesDamagedFiles) {
  const std::string bytes = WaveBytes();
  const auto wave = ParseWave(bytes);
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->Channels, 1);
  EXPECT_EQ(wave->SampleRate, 8000);
  EXPECT_EQ(wave->BitsPerSample, 16);
  // 800 samples of 2 bytes each give 1600 raw bytes.
  ASSERT_EQ(wave->Samples.size(), 1600u);
  // Sample i holds the value i, so byte 2 is the low byte of sample 1.
  EXPECT_EQ(static_cast<unsigned char>(wave->Samples[2]), 1u) << "second sample, little endian";

  std::string cut = bytes.substr(0, bytes.size() - 10);
  EXPECT_FALSE(ParseWave(cut)) << "data chunk running past the end";
  std::string compressed = bytes;
  // Byte 20 follows the 12-byte RIFF header and the 8-byte fmt chunk header, so it is the low byte
  // of the format tag, where 1 means PCM.
  compressed[20] = 2;  // ADPCM
  EXPECT_FALSE(ParseWave(compressed));
  std::string bits24 = bytes;
  // Byte 34 (12 + 8 + 14) is the low byte of bits per sample.
  bits24[34] = 24;
  EXPECT_FALSE(ParseWave(bits24));
  EXPECT_FALSE(ParseWave("RIFF"));
  EXPECT_FALSE(ParseWave(std::string(44, '\0')));
}


TEST(WaveFile, AFileIsReadWholeWhateverItsSize) {
  // A valid wave whose data chunk of 70 MiB runs past 64 MiB (the file is sparse: zeros).
  const uint32_t dataBytes = 70u << 20;
  std::string head = WaveBytes().substr(0, 12 + 8 + 16);  // RIFF header and the format chunk
  const auto u32 = [](std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The RIFF size counts 4 bytes for "WAVE", 24 for the fmt chunk, 8 for the data chunk header,
  // and the data itself.
  u32(head, 4, 4 + 24 + 8 + dataBytes);
  head += "data";
  head += std::string(4, '\0');
  u32(head, head.size() - 4, dataBytes);
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("wave_" + std::to_string(::getpid()) + ".wav");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
  }
  // Growing the file fills it with zeros, so the 70 MiB are never written.
  std::filesystem::resize_file(path, head.size() + dataBytes);
  const auto wave = ReadWaveFile(path.string());
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->Samples.size(), dataBytes);
  EXPECT_EQ(wave->SampleRate, 8000);
  // Cut short, the same file is damaged; a missing file is nothing.
  std::filesystem::resize_file(path, head.size() + 1000);
  EXPECT_FALSE(ReadWaveFile(path.string()));
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadWaveFile(path.string()));
}
