// The picture-sequence recorder served by the window: numbered files, existing names skipped,
// the interval in simulated time, and the buffer's pixels in the files.
#include "animation/PicturePaint.h"
#include "animation/PictureRecorder.h"
#include "platform/BmpFile.h"
#include "platform/RasterCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

// The test recorder is both a picture element and a recorder, with a fixed interval of 0.2 and the
// file name given at construction; its paint adds a rectangle from (2, 2) so the buffer holds more
// than the background.
class TTestRecorder : public TGraph, public TPictureRecorder {
 public:
  TTestRecorder(TPicture& w, TVariableValues& v, std::string file) : TGraph(w, v), File(std::move(file)) {}
  long double RecordInterval() override { return 0.2L; }
  std::string RecordFileName() override { return File; }
  void Paint(TCanvas& c) override {
    TGraph::Paint(c);
    c.Rectangle(2, 2, 12, 8);
  }
  std::string File;
};

// The temporary root is named by process id and emptied first. The existing pic_0002.bmp forces
// the numbering to skip that name. The second recorder's "*.bmp" stands for no file chosen and
// adds nothing to the written list.
TEST(PictureRecorder, NumberedFilesSkipExistingNamesAndHoldTheBuffer) {
  const fs::path root = fs::temp_directory_path() / ("velix_anx_rec_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "pics");
  std::ofstream(root / "pics" / "pic_0002.bmp") << "taken";
  TPicture p;
  p.Settings.BackColor = 0x00336699;
  p.Add(std::make_unique<TTestRecorder>(p, p.Values, root.string() + "\\pics\\pic.bmp"));
  p.Add(std::make_unique<TTestRecorder>(p, p.Values, "*.bmp"));  // no file chosen
  TBitmap buffer(20, 10);
  auto render = [&] {
    TRasterCanvas canvas(buffer);
    PaintPicture(p, canvas, 20, 10);
  };
  auto save = [&](const std::string& file) { return WriteBmp(file, buffer); };
  long double in[kMaxPorts] = {}, out[kMaxPorts] = {};
  render();
  // Before StartRun nothing is written.
  EXPECT_TRUE(ServeRecorders(p, save).empty());  // not running
  p.StartRun(0.1L, in, out);
  std::vector<std::string> written;
  for (int k = 0; k < 6; ++k) {
    render();
    for (auto& f : ServeRecorders(p, save)) written.push_back(f);
  }
  const std::string dir = (root / "pics").string();
  // The name is given with backslashes, but the files come back under slash-separated paths: 0001,
  // then 0003 and 0004, because 0002 already exists.
  EXPECT_EQ(written, (std::vector<std::string>{dir + "/pic_0001.bmp", dir + "/pic_0003.bmp",
                                               dir + "/pic_0004.bmp"}));
  TBitmap back;
  ASSERT_TRUE(ReadBmp(written[0], back));
  EXPECT_EQ(back.Width(), 20);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(back.Pixel(x, y), buffer.Pixel(x, y)) << x << "," << y;
  // Pixel (0, 0) lies outside the rectangle, so it holds the picture's background colour as
  // written to the file.
  EXPECT_EQ(back.Pixel(0, 0), 0x00336699u);
  // VELIX_KEEP_RECORDER_FILES keeps the files for an outside reader (python3-pil).
  if (std::getenv("VELIX_KEEP_RECORDER_FILES") == nullptr) fs::remove_all(root);
}

}  // namespace
}  // namespace velix::anx
