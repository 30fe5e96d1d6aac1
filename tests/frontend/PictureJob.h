#pragma once
// The animation example as a job's system, with the picture block's run files a row names.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {

// The display example with a run that keeps no pace with the clock (200 steps of 0.05 s), its
// message list on a fast oscillation with a long text (a line of some 330 bytes at most steps)
// writing the online file `online`, and its picture sequence every 5 s under `sequence`. Empty
// names leave the example's own: no online file, no sequence.
inline std::string PictureSystem(const std::string& online, const std::string& sequence) {
  std::string text = ReadAll(fs::path(VELIX_SOURCE_DIR) / "examples" / "ANX_DISPLAY.BSY");
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace(" 1.00000000000000E+0001    5.00000000000000E-0002   1   ",
          " 1.00000000000000E+0001    5.00000000000000E-0002   0   ");
  if (!online.empty())
    replace("\tI1\t5\tCOURIER NEW\t8\t1\tSinus steigt %4.2f\t0.5\t0\t32768\t0\t0\t\r\n",
            "\tsin(I2*37)\t5\tCOURIER NEW\t8\t1\tSinus steigt " + std::string(300, 'x') +
                " %4.2f\t0\t0\t32768\t0\t0\t" + online + "\r\n");
  if (!sequence.empty()) replace("\t640\t220\t0\t*.bmp\r\n", "\t640\t220\t5\t" + sequence + "\r\n");
  return text;
}

}  // namespace velix::frontend::test
