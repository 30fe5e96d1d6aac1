// The standard bitmap library beside the plug-in, read by the picture window's own loader: every
// valve symbol at 120 x 27 and every frame of each predefined animation at its animation's size,
// the frames of one animation all different and the eight valve symbols all different.
#include "animation/elements/operator/AnimationPresets.h"
#include "animation/ui/PictureWindow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

std::vector<uint32_t> Pixels(const TBitmap& b) {
  std::vector<uint32_t> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Pixel(x, y));
  return out;
}

class StandardBitmapLibraryTest : public ::testing::Test {
 protected:
  TPictureBitmapLibraries Libraries{QString::fromUtf8(VELIX_BINARY_DIR)};

  // The bitmap `id` of the standard library, expected at w x h; its pixels.
  std::vector<uint32_t> Load(int id, int w, int h) {
    SCOPED_TRACE("bitmap " + std::to_string(id));
    TBitmap b;
    EXPECT_TRUE(Libraries.HasBitmap(0, id));
    EXPECT_TRUE(Libraries.LoadBitmap(0, id, b));
    EXPECT_EQ(b.Width(), w);
    EXPECT_EQ(b.Height(), h);
    return Pixels(b);
  }
};

TEST_F(StandardBitmapLibraryTest, ValveSymbolsAreAllThereAtTheirSizeAndDiffer) {
  std::set<std::vector<uint32_t>> symbols;
  for (int id = 657; id <= 664; ++id) symbols.insert(Load(id, 120, 27));
  EXPECT_EQ(symbols.size(), 8U);
  EXPECT_FALSE(Libraries.HasBitmap(0, 665));
}

TEST_F(StandardBitmapLibraryTest, EveryPresetFrameIsThereAtItsSizeAndFramesDiffer) {
  ASSERT_EQ(AnimationPresets().size(), 21U);
  for (const TAnimationPreset& preset : AnimationPresets()) {
    SCOPED_TRACE(preset.ClassName);
    const std::set<int> numbers(preset.Frames.begin(), preset.Frames.end());
    std::set<std::vector<uint32_t>> frames;
    for (int id : numbers) frames.insert(Load(id, preset.W, preset.H));
    EXPECT_EQ(frames.size(), numbers.size());  // no two frames of one animation alike
  }
}

}  // namespace
}  // namespace velix::anx
