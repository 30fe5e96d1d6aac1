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

// Texts that must come back letter for letter: Windows-1252 where every character has a byte,
// the UTF-8 bytes themselves where one has none (or where the text was never UTF-8).
TEST(Cp1252, ExactTextKeepsEveryLetter) {
  struct Case { const char* utf8; const char* bytes; bool fits; bool utf8Valid; };
  const Case cases[] = {
      {"M\u00FCller\\p.awl", "M\xFCller\\p.awl", true, true},
      {"5 \u20AC", "5 \x80", true, true},
      {"plain", "plain", true, true},
      {"\u4E2D\u00FC", "\u4E2D\u00FC", false, true},  // one character beyond: all UTF-8
      {"\xC4rger", "\xC4rger", false, false},         // not UTF-8: the bytes as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(FitsCp1252(c.utf8), c.fits);
    EXPECT_EQ(Utf8ToCp1252Exact(c.utf8), c.bytes);
    EXPECT_EQ(IsUtf8(c.utf8), c.utf8Valid);
  }
  EXPECT_FALSE(IsUtf8("M\xFCller"));      // a Windows-1252 umlaut is no UTF-8
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));   // a surrogate
  EXPECT_FALSE(IsUtf8("\xC3"));           // cut short
}

// The characters turned into "?" are gathered as they are met, each once over several texts; a
// letter the code page has (also beyond Latin-1) and a byte that is no UTF-8 are no loss.
TEST(Cp1252, LackingLettersAreGatheredOnce) {
  std::string lacking;
  EXPECT_EQ(Utf8ToCp1252("\u0394p Regler \u0142", lacking), "?p Regler ?");
  EXPECT_EQ(Utf8ToCp1252("\u0141\u00F3d\u017A \u0394 \u20AC \u0152uvre \xC4", lacking), "?\xF3" "d? ? \x80 \x8C" "uvre \xC4");
  EXPECT_EQ(lacking, "\u0394\u0142\u0141\u017A");
  EXPECT_EQ(Cp1252Lacking("\u2192 \U0001D6FF \u2192"), "\u2192\U0001D6FF");
  AddLetters(lacking, "\u2192\u0394\U0001D6FF");
  EXPECT_EQ(lacking, "\u0394\u0142\u0141\u017A\u2192\U0001D6FF");
}
