// Picture files: fixtures written by an independent script (tools/make_bmp_fixtures.py) from one
// known pattern, the writer's round trip, and damaged files that must be refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/BmpFile.h"

namespace velix {
namespace {

// The fixtures are 11 by 3 pixels, so at 24 bits a row holds 33 bytes and is padded to 36.
constexpr int kW = 11, kH = 3;

std::string Fixture(const std::string& name) { return std::string(VELIX_TEST_DATA) + "/bmp/" + name; }

// Reads the whole fixture; a missing file gives an empty vector, which the callers reject with
// ASSERT_FALSE(empty()) before going on.
std::vector<std::uint8_t> Bytes(const std::string& name) {
  std::ifstream in(Fixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pattern the script writes (see its description).
TColor PaletteEntry(int k) { return RGB(17 * k % 256, 255 - 9 * k, 40 + 5 * k); }
// The index steps through x + 3y modulo the palette length. With 20 colours, pixel (4, 2) takes
// entry 10, RGB(170, 165, 90).
TColor Paletted(int x, int y, int colours) { return PaletteEntry((x + 3 * y) % colours); }
// For example, pixel (2, 1) is RGB(45, 90, 170), the value the large-file test checks.
TColor TrueColour(int x, int y) { return RGB(20 * x + 5, 80 * y + 10, 220 - 10 * x - 30 * y); }

struct TFixtureCase {
  const char* File;
  int Colours;  // 0: true colour
};

TEST(BmpFile, ReadsEveryDepthAndRowOrderOfTheFixtures) {
  // The cases cover 1, 4, 8, 24 and 32 bits, both row orders, and 32 bits with bit-field masks.
  // Colours is the palette length the pattern cycles through, so p8 holds only 20 entries.
  const TFixtureCase cases[] = {{"p1.bmp", 2},   {"p4.bmp", 16},          {"p8.bmp", 20},
                                {"p24.bmp", 0},  {"p24_topdown.bmp", 0},  {"p32.bmp", 0},
                                {"p32_fields.bmp", 0}};
  for (const TFixtureCase& c : cases) {
    SCOPED_TRACE(c.File);
    TBitmap picture;
    std::string error;
    ASSERT_TRUE(ReadBmp(Fixture(c.File), picture, &error)) << error;
    ASSERT_EQ(picture.Width(), kW);
    ASSERT_EQ(picture.Height(), kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const TColor want = c.Colours != 0 ? Paletted(x, y, c.Colours) : TrueColour(x, y);
        ASSERT_EQ(picture.Pixel(x, y), want) << "at " << x << "," << y;
      }
  }
}

class BmpFileTemp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs apart. TearDown removes the directory and
    // everything written into it.
    dir_ = std::filesystem::temp_directory_path() / ("velix_bmp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Temp(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

TEST_F(BmpFileTemp, WrittenPicturesReadBackUnchanged) {
  // Widths 1, 4 and 13 give rows with 1, 0 and 1 padding bytes.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{4, 2}, std::pair{13, 5}}) {
    SCOPED_TRACE(w);
    TBitmap picture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.SetPixel(x, y, RGB(x * 19, y * 50, 255 - x * 7 - y));
    // Each width rewrites the same file, so each read sees only the picture just written.
    ASSERT_TRUE(WriteBmp(Temp("round.bmp"), picture));
    TBitmap back;
    ASSERT_TRUE(ReadBmp(Temp("round.bmp"), back));
    EXPECT_EQ(back, picture);
  }
  // A paletted fixture written as true colour keeps every pixel.
  TBitmap paletted, back;
  ASSERT_TRUE(ReadBmp(Fixture("p4.bmp"), paletted));
  ASSERT_TRUE(WriteBmp(Temp("p4.bmp"), paletted));
  ASSERT_TRUE(ReadBmp(Temp("p4.bmp"), back));
  EXPECT_EQ(back, paletted);

  std::string error;
  // An empty bitmap is not written, and the refusal carries a reason.
  EXPECT_FALSE(WriteBmp(Temp("empty.bmp"), TBitmap(), &error));
  EXPECT_FALSE(error.empty());
  TBitmap none(2, 2);
  // A failed read empties the target even though it held a 2 x 2 picture before.
  EXPECT_FALSE(ReadBmp(Temp("missing.bmp"), none, &error));
  EXPECT_TRUE(none.Empty());
}

// Stores v little-endian, as the BMP headers hold it: Set32(b, 14, 40) writes 40, 0, 0, 0.
void Set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Set16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct TDamage {
  const char* What;
  const char* File;
  std::function<void(std::vector<std::uint8_t>&)> Apply;
};

// A file holding more than its picture (here 65 MB, most of it a hole the file system does not
// store) is read up to what its headers name; one whose headers name more than it holds is
// refused.
TEST_F(BmpFileTemp, OnlyWhatTheHeadersNameIsReadHoweverLargeTheFile) {
  // resize_file cuts the copy of p24 or pads it with zero bytes up to Size. 65ull << 20 is 65 MiB.
  const std::vector<std::uint8_t> picture = Bytes("p24.bmp");
  ASSERT_FALSE(picture.empty());
  const struct {
    const char* What;
    std::uintmax_t Size;
    bool Read;
  } cases[] = {{"exactly the picture", picture.size(), true},
               {"65 MB of trailing bytes", 65ull << 20, true},
               {"one byte of pixels missing", picture.size() - 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = Temp("large.bmp");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }
    std::filesystem::resize_file(path, c.Size);
    TBitmap back;
    std::string error;
    EXPECT_EQ(ReadBmp(path, back, &error), c.Read) << error;
    if (!c.Read) continue;
    EXPECT_EQ(back.Width(), kW);
    EXPECT_EQ(back.Height(), kH);
    EXPECT_EQ(back.Pixel(2, 1), TrueColour(2, 1));
  }
}

TEST(BmpFile, DamagedFilesAreRefusedWithAReason) {
  using B = std::vector<std::uint8_t>;
  // Offsets into the headers: 10 is the pixel-data offset, 14 the info-header size, 18 the width,
  // 22 the height (negative for top-down rows), 26 the planes, 28 the bits per pixel, 30 the
  // compression, 46 the colours used, and 54 the first byte after the 40-byte info header, where
  // the palette or the three masks begin. 0x80000000 is INT_MIN, whose negation does not fit in an
  // int.
  const TDamage cases[] = {
      {"file header cut", "p24.bmp", [](B& b) { b.resize(10); }},
      {"info header cut", "p24.bmp", [](B& b) { b.resize(30); }},
      {"not a bitmap", "p24.bmp", [](B& b) { b[0] = 'X'; }},
      {"header size past the end", "p24.bmp", [](B& b) { Set32(b, 14, 0xFFFFFFF0); }},
      {"old core header", "p24.bmp", [](B& b) { Set32(b, 14, 12); }},
      {"huge width", "p24.bmp", [](B& b) { Set32(b, 18, 0x7FFFFFFF); }},
      {"huge height", "p24.bmp", [](B& b) { Set32(b, 22, 100000); }},
      {"huge top-down height", "p24.bmp", [](B& b) { Set32(b, 22, 0x80000001); }},
      {"lowest height", "p24.bmp", [](B& b) { Set32(b, 22, 0x80000000); }},
      {"zero width", "p24.bmp", [](B& b) { Set32(b, 18, 0); }},
      {"negative width", "p24.bmp", [](B& b) { Set32(b, 18, 0xFFFFFFF5); }},
      {"zero height", "p24.bmp", [](B& b) { Set32(b, 22, 0); }},
      {"zero planes", "p24.bmp", [](B& b) { Set16(b, 26, 0); }},
      {"16 bits per pixel", "p24.bmp", [](B& b) { Set16(b, 28, 16); }},
      {"run-length compression", "p8.bmp", [](B& b) { Set32(b, 30, 1); }},
      {"offset past the end", "p24.bmp", [](B& b) { Set32(b, 10, 0xFFFFFFF0); }},
      {"offset inside the header", "p24.bmp", [](B& b) { Set32(b, 10, 20); }},
      {"pixel data cut", "p24.bmp", [](B& b) { b.pop_back(); }},
      {"palette longer than the depth allows", "p8.bmp", [](B& b) { Set32(b, 46, 300); }},
      {"palette runs into the pixels", "p8.bmp", [](B& b) { Set32(b, 46, 200); }},
      {"palette cut by the file end", "p1.bmp", [](B& b) { b.resize(14 + 40 + 4); }},
      {"index beyond the palette", "p8.bmp", [](B& b) { Set32(b, 46, 5); }},
      {"mask not one run of bits", "p32_fields.bmp", [](B& b) { Set32(b, 54, 0x00F0F000); }},
      {"mask zero", "p32_fields.bmp", [](B& b) { Set32(b, 58, 0); }},
      {"bit fields on 24 bits", "p24.bmp", [](B& b) { Set32(b, 30, 3); }},
  };
  for (const TDamage& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::uint8_t> bytes = Bytes(c.File);
    ASSERT_FALSE(bytes.empty());
    TBitmap untouched;
    // Each fixture must decode before it is damaged, so a refusal comes from the one change alone.
    ASSERT_TRUE(DecodeBmp(bytes, untouched));
    c.Apply(bytes);
    // The target starts at 4 x 4 so the check below shows that a refused decode leaves it empty.
    TBitmap picture(4, 4);
    std::string error;
    EXPECT_FALSE(DecodeBmp(bytes, picture, &error));
    EXPECT_TRUE(picture.Empty());
    EXPECT_FALSE(error.empty());
  }
}

TEST(BmpFile, ALargeBitmapWhosePixelsAreAllInTheFileIsRead) {
  // 4100 x 4096 pixels of one bit: more pixels than a screen shows, in a file of 2 MB.
  constexpr int w = 4100, h = 4096;
  // (4100 + 31) / 32 * 4 gives 516 bytes per row. The offset 62 covers the 14-byte file header,
  // the 40-byte info header and two 4-byte palette entries, so the file is 62 + 516 * 4096 =
  // 2,113,598 bytes.
  constexpr std::uint32_t stride = (w + 31) / 32 * 4, offset = 14 + 40 + 8;
  std::vector<std::uint8_t> b(offset + static_cast<std::size_t>(stride) * h);
  b[0] = 'B';
  b[1] = 'M';
  Set32(b, 2, static_cast<std::uint32_t>(b.size()));
  Set32(b, 10, offset);
  Set32(b, 14, 40);
  Set32(b, 18, w);
  // A positive height means the rows run bottom-up, so the first row in the file is row h - 1.
  Set32(b, 22, h);
  Set16(b, 26, 1);
  Set16(b, 28, 1);
  Set32(b, 54, 0x000000);   // colour 0: black
  // Entries are stored blue, green, red, reserved. Little-endian 0xFF8040 lays down 40 80 FF 00,
  // which is RGB(0xFF, 0x80, 0x40).
  Set32(b, 58, 0xFF8040);   // colour 1
  // In one-bit rows the most significant bit is the leftmost pixel: 0x80 sets pixel 0 and 0x01
  // sets pixel 7.
  b[offset] = 0x80;         // the first pixel of the bottom row
  // The last stride bytes of the file are the top row, y = 0.
  b[b.size() - stride] = 0x01;  // the eighth pixel of the top row
  TBitmap picture;
  std::string error;
  ASSERT_TRUE(DecodeBmp(b, picture, &error)) << error;
  EXPECT_EQ(picture.Width(), w);
  EXPECT_EQ(picture.Height(), h);
  EXPECT_EQ(picture.Pixel(0, h - 1), RGB(0xFF, 0x80, 0x40));
  EXPECT_EQ(picture.Pixel(7, 0), RGB(0xFF, 0x80, 0x40));
  // A clear bit picks entry 0, so pixel (1, 0) is black.
  EXPECT_EQ(picture.Pixel(1, 0), RGB(0, 0, 0));
  // Any shortfall in the pixel data is refused, even in a file of about 2 MB.
  b.resize(b.size() - 1);  // one byte of pixels missing: refused
  EXPECT_FALSE(DecodeBmp(b, picture, &error));
}

}  // namespace
}  // namespace velix
