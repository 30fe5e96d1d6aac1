// The video element and its clip header reader: clips made by ffmpeg (tools/anx_avi_fixtures.sh)
// give their size, frame count, rate and sound stream; cut or foreign files are refused; the
// element steers free play and picked frames, places its control by the clip's size, and
// reports a clip it cannot show once.
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PlugInData.h"
#include "animation/elements/display/VideoGraph.h"
#include "platform/AviFile.h"
#include "platform/BmpFile.h"
#include "platform/RecordingCanvas.h"
#include "tests/animation/FakeChildHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

std::string Clip(const char* name) { return std::string(VELIX_TEST_DATA) + "/animation/" + name; }

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(AviFile, ClipsTellSizeFramesRateAndSound) {
  struct TCase {
    const char* Name;
    bool Audio;
  };
  for (const TCase& c : {TCase{"clip_silent.avi", false}, TCase{"clip_sound.avi", true}}) {
    TAviInfo info;
    std::string error;
    ASSERT_TRUE(ReadAviInfoFile(Clip(c.Name), info, &error)) << c.Name << ": " << error;
    EXPECT_EQ(info.Width, 32);
    EXPECT_EQ(info.Height, 24);
    EXPECT_EQ(info.FrameCount, 20u);
    EXPECT_DOUBLE_EQ(info.FramesPerSecond, 10.0);
    EXPECT_EQ(info.HasAudio, c.Audio) << c.Name;
  }
}

TEST(AviFile, FramesEqualFfmpegsPictures) {
  TAviClip clip;
  std::string error;
  ASSERT_TRUE(clip.Open(Clip("clip_silent.avi"), &error)) << error;
  EXPECT_EQ(clip.FrameCount(), 20);
  TBitmap frame, reference;
  ASSERT_TRUE(ReadBmp(Clip("clip_frame12.bmp"), reference));
  ASSERT_TRUE(clip.Frame(11, frame));  // the 12th frame
  EXPECT_TRUE(frame == reference);
  ASSERT_TRUE(clip.Frame(0, frame));
  EXPECT_FALSE(frame == reference);
  EXPECT_FALSE(clip.Frame(20, frame));
  EXPECT_FALSE(clip.Open(Clip("clip_sound.avi"), &error));
  EXPECT_EQ(error, "clip with sound");
}

TEST(AviFile, RunLengthDeltaFramesEqualFfmpegsPictures) {
  // tools/anx_rle_clip.py: a key frame, then delta frames naming only what changes.
  TAviClip clip;
  std::string error;
  ASSERT_TRUE(clip.Open(Clip("clip_rle8.avi"), &error)) << error;
  ASSERT_EQ(clip.FrameCount(), 6);
  TBitmap third, sixth, frame;
  ASSERT_TRUE(ReadBmp(Clip("clip_rle8_frame3.bmp"), third));
  ASSERT_TRUE(ReadBmp(Clip("clip_rle8_frame6.bmp"), sixth));
  // In order, backwards and again: each frame built on the right ones before it.
  for (int index : {2, 5, 2, 5, 0, 5}) {
    ASSERT_TRUE(clip.Frame(index, frame, &error)) << index << ": " << error;
    if (index == 2) {
      EXPECT_TRUE(frame == third) << index;
    }
    if (index == 5) {
      EXPECT_TRUE(frame == sixth) << index;
    }
  }
}

TEST(AviFile, CutAndForeignFilesAreRefused) {
  const std::vector<uint8_t> clip = Bytes(Clip("clip_silent.avi"));
  ASSERT_GT(clip.size(), 1000u);
  TAviInfo info;
  for (std::size_t n = 0; n < clip.size(); n += (n < 600 ? 1 : 997))
    EXPECT_FALSE(ReadAviInfo(std::span(clip.data(), n), info)) << n;
  EXPECT_TRUE(ReadAviInfo(clip, info));
  const std::vector<uint8_t> bmp = Bytes(Clip("clip_frame12.bmp"));
  std::string error;
  EXPECT_FALSE(ReadAviInfo(bmp, info, &error));
  EXPECT_EQ(error, "no AVI file");
  // A header list whose size runs past the file.
  std::vector<uint8_t> damaged = clip;
  damaged[16] = 0xFF;
  damaged[17] = 0xFF;
  EXPECT_FALSE(ReadAviInfo(damaged, info));
  // Random damage to a run-length clip: opened and decoded or refused, never read beyond.
  const std::vector<uint8_t> rle = Bytes(Clip("clip_rle8.avi"));
  std::mt19937 random(4711);
  for (int k = 0; k < 3000; ++k) {
    std::vector<uint8_t> bytes = rle;
    for (int c = 0; c < 3; ++c) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    TAviClip clip;
    if (!clip.Load(bytes)) continue;
    TBitmap frame;
    for (int f = 0; f < clip.FrameCount(); ++f) clip.Frame(f, frame);
  }
}

class VideoElement : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlugInMessageSink([this](const std::string& m) { Messages.push_back(m); });
    P.ChildControls.SetHost(&Host);
  }
  void TearDown() override { SetPlugInMessageSink(nullptr); }
  void Paint(TAVIGraph& v) {
    TRecordingCanvas canvas;
    v.Paint(canvas);
  }
  TPicture P;
  test::TFakeChildHost Host;
  std::vector<std::string> Messages;
};

TEST_F(VideoElement, FreePlayAndPickedFrames) {
  TAVIGraph v(P, P.Values);
  v.File = Clip("clip_silent.avi");
  Paint(v);
  TVideoContent& video = v.Video();
  EXPECT_TRUE(video.IsOpen());
  EXPECT_TRUE(video.Active());  // the defaults play endlessly from the first repaint on
  EXPECT_EQ(video.Repetitions(), 0);
  EXPECT_EQ(v.Player().Bounds(), (TRect{50, 96, 82, 120}));  // the clip's size, bottom at y
  EXPECT_EQ(v.GetBounds(), (TRect{50, 96, 82, 120}));
  EXPECT_TRUE(v.Player().Visible());

  struct TCase {
    const char* FrIn;
    const char* Act;
    long double I1, O1;
    bool Active;
    int Frame;
  };
  const TCase cases[] = {
      {"-1", "I1", 0, 0, false, 0},    // Act from an input: stopped at 0
      {"-1", "I1", 1, 0, true, 0},
      {"101", "1", 0, 12.5L, false, 12},  // o1 12.5: frame 12 (halves to even)
      {"101", "1", 0, 13.5L, false, 14},
      {"100", "1", 0, 12.5L, false, 1},   // not a signal number: frame 1
      {"57", "1", 0, 12.5L, false, 1},
      {"1", "1", 7, 0, false, 7},
  };
  for (const TCase& c : cases) {
    v.FrIn = c.FrIn;
    v.Act = c.Act;
    P.Values[1] = c.I1;
    P.Values[kFirstOutput] = c.O1;
    Paint(v);
    EXPECT_EQ(video.Active(), c.Active) << c.FrIn << " " << c.Act;
    EXPECT_EQ(video.Frame(), c.Frame) << c.FrIn << " " << c.Act;
  }
  v.CIn = "I2";  // hidden by its input
  v.CInMin = "1";
  v.CInMax = "2";
  Paint(v);
  EXPECT_FALSE(v.Player().Visible());
  EXPECT_TRUE(Messages.empty());
}

TEST_F(VideoElement, ClipsItCannotShowAreReportedOnce) {
  TAVIGraph v(P, P.Values);
  v.File = Clip("clip_sound.avi");
  Paint(v);
  Paint(v);
  const std::string message = "AVI-File " + v.File +
                              " kann nicht angezeigt werden (File enthält vermutlich Tondaten).";
  EXPECT_EQ(Messages, std::vector<std::string>{message});
  EXPECT_FALSE(v.Video().IsOpen());
  EXPECT_EQ(v.GetBounds(), (TRect{50, 40, 150, 120}));  // the control's own size
  v.File = Clip("clip_silent.avi");
  Paint(v);
  EXPECT_FALSE(v.ErrorShown);
  v.File = Clip("clip_sound.avi");
  Paint(v);
  EXPECT_EQ(Messages.size(), 2u);  // shown again after a paint without error
  Messages.clear();
  v.File = "*.AVI";  // no such file: no message at paint time
  v.ErrorShown = false;
  Paint(v);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(VideoElement, LineRoundTripAndOpenMessage) {
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  TAVIGraph v(P, P.Values);
  const std::string line = "0\t16777215\t1\tI3\t1\t2\tFilm\tI1*10\t120\tI2\t3\t" +
                           Clip("clip_silent.avi") + "\t101";
  std::string rest = line;
  v.ReadLine(rest);
  EXPECT_TRUE(Messages.empty());
  std::string out;
  v.WriteLine(out);
  EXPECT_EQ(out, "AVI\t" + line);
  rest = "0\t16777215\t1\t-1\t0\t0\t\t50\t120\t1\t0\tfehlt.avi\t-1";
  v.ReadLine(rest);
  EXPECT_EQ(Messages, std::vector<std::string>{"Datei fehlt.avi kann nicht geöffnet werden!"});
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
