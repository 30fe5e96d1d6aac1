#include "blocks/display/WaveFile.h"

#include <gtest/gtest.h>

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
  ASSERT_EQ(wave->Samples.size(), 1600u);
  EXPECT_EQ(static_cast<unsigned char>(wave->Samples[2]), 1u) << "second sample, little endian";

  std::string cut = bytes.substr(0, bytes.size() - 10);
  EXPECT_FALSE(ParseWave(cut)) << "data chunk running past the end";
  std::string compressed = bytes;
  compressed[20] = 2;  // ADPCM
  EXPECT_FALSE(ParseWave(compressed));
  std::string bits24 = bytes;
  bits24[34] = 24;
  EXPECT_FALSE(ParseWave(bits24));
  EXPECT_FALSE(ParseWave("RIFF"));
  EXPECT_FALSE(ParseWave(std::string(44, '\0')));
}

