#include "platform/rtl/Cp1252.h"

#include <gtest/gtest.h>

using namespace velix::rtl;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharacters) {
  struct Case { unsigned char byte; const char* utf8; };
  const Case cases[] = {
      {0x80, "\u20AC"}, {0x84, "\u201E"}, {0x93, "\u201C"}, {0x9F, "\u0178"},
      {0xB0, "\u00B0"}, {0xC4, "\u00C4"}, {0xDF, "\u00DF"}, {0xFC, "\u00FC"}, {'A', "A"}};
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), byte) << int(c.byte);
  }
}

TEST(Cp1252, UnmappableAndMalformedInput) {
  EXPECT_EQ(Utf8ToCp1252("\u4E2D x"), "? x");       // no Windows-1252 byte
  EXPECT_EQ(Utf8ToCp1252("\xC4rger"), "\xC4rger");  // already cp1252: byte kept
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x82"), "a\xE2\x82"); // cut sequence kept byte for byte
}
