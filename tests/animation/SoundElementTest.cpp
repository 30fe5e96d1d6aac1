// The sound element's decision at each repaint on a fake sound service (play unless playing,
// stop, beep), its design-mode marker, the message for a missing file when read, rows, line
// and format gate.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PlugInData.h"
#include "animation/elements/display/SoundGraph.h"
#include "animation/elements/display/SoundService.h"
#include "platform/RecordingCanvas.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Logs each request; whether a sound is already playing is left to the service, so every repaint
// that wants sound logs a play.
class TFakeSound : public TSoundService {
 public:
  std::vector<std::string> Calls;
  void PlayUnlessPlaying(const std::string& file) override { Calls.push_back("play " + file); }
  void Stop() override { Calls.push_back("stop"); }
  void Beep() override { Calls.push_back("beep"); }
  std::string PlugInFolder() const override { return "/nonexistent/anx/"; }
};

// Installs the fake service and a message sink, both process-wide, and writes a real wave file;
// the destructor unsets both and deletes the file so that no other test sees them.
struct TSoundFixture {
  TFakeSound Sound;
  std::vector<std::string> Messages;
  std::filesystem::path Wave =
      std::filesystem::temp_directory_path() / ("anx_alarm_" + std::to_string(::getpid()) + ".wav");
  TSoundFixture() {
    SetSoundService(&Sound);
    SetPlugInMessageSink([this](const std::string& m) { Messages.push_back(m); });
    std::ofstream(Wave, std::ios::binary) << "RIFF";
  }
  ~TSoundFixture() {
    SetSoundService(nullptr);
    SetPlugInMessageSink(nullptr);
    std::filesystem::remove(Wave);
  }
};

TEST(SoundElement, DecidesAtEachRepaint) {
  TSoundFixture f;
  TPicture p;
  TSoundGraph g(p, p.Values);
  g.File = f.Wave.string();
  g.CIn = "1";
  g.CInMin = "1";
  g.CInMax = "1";
  TRecordingCanvas canvas;
  // i1 = 1 twice logs play twice, 0 stops and 1 plays again; SoundOff then stops, and a "*.WAV"
  // name beeps instead of playing.
  for (long double i1 : {1.0L, 1.0L, 0.0L, 1.0L}) {
    p.Values[1] = i1;
    g.Paint(canvas);
  }
  p.SoundOff = true;
  g.Paint(canvas);
  p.SoundOff = false;
  g.File = "*.WAV";
  g.Paint(canvas);
  const std::string play = "play " + f.Wave.string();
  EXPECT_EQ(f.Sound.Calls,
            (std::vector<std::string>{play, play, "stop", play, "stop", "beep"}));
  EXPECT_TRUE(canvas.Lines().empty());  // nothing drawn at run time
  p.DesignMode = true;
  g.Paint(canvas);
  // In design mode the element draws one 17 x 16 marker bitmap at its corner, with #C0C0C0 as the
  // transparent colour.
  EXPECT_EQ(canvas.Lines(), std::vector<std::string>{"Draw(40,25,bitmap 17x16 transparent=#C0C0C0)"});
  EXPECT_EQ(g.GetBounds(), (TRect{40, 25, 55, 40}));
}

TEST(SoundElement, ReadingResolvesTheFileAndReportsAMissingOne) {
  TSoundFixture f;
  TPicture p;
  const int saved = PictureFormatNumber();
  // Format 382 reads the shorter layout that ends in the file; from 383 on, the name, size and
  // input come before it, and a missing file is reported to the sink once.
  PictureFormatNumber() = 382;
  TSoundGraph old(p, p.Values);
  std::string fields = "0\t0\t1\t-1\t0\t0\t\t*.WAV";
  old.ReadLine(fields);
  EXPECT_EQ(old.X, "40");
  EXPECT_TRUE(f.Messages.empty());  // a name with "*" is not reported
  EXPECT_EQ(old.File, "*.WAV");  // not found: kept as read, so that saving writes it again
  PictureFormatNumber() = 383;
  TSoundGraph g(p, p.Values);
  fields = "0\t0\t1\t-1\t0\t0\tHupe\t12\tI1\tfehlt.wav";
  g.ReadLine(fields);
  EXPECT_EQ(f.Messages, std::vector<std::string>{
                            "Datei fehlt.wav kann nicht geöffnet werden!"});
  EXPECT_EQ(g.File, "fehlt.wav");
  fields = "0\t0\t1\t-1\t0\t0\tHupe\t12\tI1\t" + f.Wave.string();
  g.ReadLine(fields);
  std::string line;
  g.WriteLine(line);
  // WriteLine puts "SOUND" before the fields in the order they were read, so a line that was read
  // is written back as it was.
  EXPECT_EQ(line, "SOUND\t0\t0\t1\t-1\t0\t0\tHupe\t12\tI1\t" + f.Wave.string());
  PictureFormatNumber() = saved;

  // A fresh element from the factory has ten grid rows, the last named "File", and taking the grid
  // back unchanged writes the default line.
  auto e = CreateElement(p, "SOUND");
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 10);
  EXPECT_EQ(props.Cell(0, 9), "File");
  e->TakeProperties(elements, props, 1);
  e->WriteLine(line);
  EXPECT_EQ(line, "SOUND\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t*.WAV");
}

}  // namespace
}  // namespace velix::anx
