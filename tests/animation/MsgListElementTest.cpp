// The message list element: crossings in both directions, texts and time stamps, groups adding
// to the master's list in their own colours, the online file's bytes, saving and printing.
#include "animation/Picture.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/SoundService.h"
#include "foundation/FloatText.h"
#include "foundation/RunTimeErrors.h"
#include "tests/animation/FakeChildHost.h"
#include "tests/animation/PlotFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

TMsgListGraph& AddList(TPicture& p, int32_t group = -1) {
  auto& m = static_cast<TMsgListGraph&>(p.Add(std::make_unique<TMsgListGraph>(p, p.Values)));
  m.Group = group;
  return m;
}

void RunPicture(TPicture& p, const std::vector<long double>& i1, long double h = 0.5L) {
  long double in[1] = {i1[0]};
  long double out[1] = {};
  p.Settings.InCount = 1;
  p.StartRun(h, in, out);
  for (std::size_t k = 1; k < i1.size(); ++k) {
    in[0] = i1[k];
    p.StepRun(static_cast<long double>(k) * h, in, out);
  }
  p.EndRun();
}

std::vector<std::string> Texts(TMsgListGraph& m) {
  std::vector<std::string> out;
  for (const TColorLine& l : m.List().Lines()) out.push_back(l.Text);
  return out;
}

std::string ReadAll(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MsgListElement, CrossingsTextsAndStamps) {
  struct TCase {
    int32_t Mode;
    long double Threshold;
    std::vector<long double> Inputs;
    const char* Text;
    int32_t TimeMode;
    std::vector<std::string> Lines;
  };
  const std::string t0 = "T = " + FloatToStrCfgEx(true, 0) + "  \t";
  const std::string t25 = "T = " + FloatToStrCfgEx(true, 2.5L) + "  \t";
  const TCase cases[] = {
      {0, 5, {4, 6, 7, 3, 8}, "%1.0f", 0, {"6", "8"}},
      {1, 0, {-1, 2, -3}, "Message", 0, {"Message", "Message"}},  // at t = 0 already
      {0, 5, {5.5L}, "Druck %6.2f bar", 0, {"Druck   5.50 bar"}},
      {0, 1, {0, 0, 0, 0, 0, 2}, "hoch", 1, {t25 + "hoch"}},
      {1, 0, {-1}, "x", 1, {t0 + "x"}},
      {0, 5, {4, 6}, "%d", 0, {}},  // no text for a real: the message is lost
      {2, 5, {4, 6, 4}, "x", 0, {}},  // other modes give no message
  };
  for (const TCase& c : cases) {
    TPicture p;
    TMsgListGraph& m = AddList(p);
    m.MsgMode = c.Mode;
    m.Threshold = c.Threshold;
    m.MsgText = c.Text;
    m.TimeMode = c.TimeMode;
    RunPicture(p, c.Inputs);
    EXPECT_EQ(Texts(m), c.Lines) << c.Text;
  }
}

TEST(MsgListElement, NoSignalBecomesThePreviousValue) {
  TPicture p;
  TMsgListGraph& m = AddList(p);
  m.Input = "77";
  RunPicture(p, {1, 2});
  EXPECT_TRUE(m.List().Lines().empty());
  EXPECT_EQ(m.PreviousValue, -99999.0L);
}

TEST(MsgListElement, GroupMembersAddToTheMastersListInTheirColour) {
  TPicture p;
  test::TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  TMsgListGraph& a = AddList(p, 3);
  TMsgListGraph& b = AddList(p, 3);
  a.MsgText = "A";
  b.MsgText = "B";
  a.TimeMode = 0;
  b.TimeMode = 1;  // the master's time mode counts
  b.Input = "I1*2";
  b.MsgColor = 255;
  a.FontSize = 10;
  a.RGBFill = "65535";
  p.UpdateOutputs();
  EXPECT_TRUE(a.Control().Visible());
  EXPECT_FALSE(b.Control().Visible());
  EXPECT_EQ(a.Control().Font().Size, 10);
  EXPECT_EQ(a.Control().Color(), clYellow);
  EXPECT_EQ(a.List().ItemHeight(), 16);  // nint(1.05 x 15)
  RunPicture(p, {-1, 1});
  ASSERT_EQ(a.List().Lines().size(), 2u);
  EXPECT_EQ(a.List().Lines()[0].Text, "A");
  EXPECT_EQ(a.List().Lines()[1].Text, "B");
  EXPECT_EQ(a.List().Lines()[1].Colour, clRed);
  EXPECT_TRUE(b.List().Lines().empty());
  EXPECT_EQ(b.GetBounds(), (TRect{-1, -1, 0, 0}));
}

class TFakePrinter : public TTextPrinter {
 public:
  class TJob : public TTextPrintJob {
   public:
    explicit TJob(TFakePrinter& p) : P(p) {}
    ~TJob() override { ++P.Printed; }
    void WriteLine(const std::string& t) override { P.Lines.push_back(t); }
    TFakePrinter& P;
  };
  std::unique_ptr<TTextPrintJob> BeginText(bool setup) override {
    Setups += setup;
    if (Cancel) return nullptr;
    return std::make_unique<TJob>(*this);
  }
  std::vector<std::string> Lines;
  int Printed = 0, Setups = 0;
  bool Cancel = false;
};

class TBeeps : public TSoundService {
 public:
  void PlayUnlessPlaying(const std::string&) override {}
  void Stop() override {}
  void Beep() override { ++Count; }
  std::string PlugInFolder() const override { return ""; }
  int Count = 0;
};

TEST(MsgListElement, OnlineFilePrinterSaveAndPrint) {
  const fs::path dir = fs::temp_directory_path() / ("anx_msglist_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TFakePrinter printer;
  SetTextPrinter(&printer);
  TBeeps beeps;
  SetSoundService(&beeps);
  TPicture p;
  TMsgListGraph& m = AddList(p);
  m.TimeMode = 0;
  m.MsgText = "Größe %3.1f";
  m.MsgBeep = 1;
  m.PrintOnline = "I2+1";
  m.SaveOnlineFile = (dir / "online.txt").string();
  RunPicture(p, {-1, 1, -1, 2});
  EXPECT_EQ(ReadAll(dir / "online.txt"), "Gr\xF6\xDF" "e 1.0\r\nGr\xF6\xDF" "e 2.0\r\n");
  EXPECT_EQ(printer.Lines, (std::vector<std::string>{"Größe 1.0", "Größe 2.0"}));
  EXPECT_EQ(printer.Printed, 1);  // the page comes out at the end of the run
  EXPECT_EQ(printer.Setups, 0);
  EXPECT_EQ(beeps.Count, 2);
  EXPECT_FALSE(m.SaveFileOpen);

  m.SaveMessagesTo((dir / "saved.txt").string());
  EXPECT_EQ(ReadAll(dir / "saved.txt"), ReadAll(dir / "online.txt"));
  printer.Lines.clear();
  m.PrintMessages();
  EXPECT_EQ(printer.Lines.size(), 2u);
  EXPECT_EQ(printer.Setups, 1);
  printer.Cancel = true;
  printer.Lines.clear();
  m.PrintMessages();
  EXPECT_TRUE(printer.Lines.empty());
  printer.Cancel = false;

  // PrintOnline rounds to 1 or prints nothing; values beyond the integers start the run all the
  // same.
  for (const char* online : {"1.4", "0.5", "1e30", "0/0"}) {
    printer.Printed = 0;
    m.PrintOnline = online;
    m.SaveOnlineFile.clear();
    RunPicture(p, {-1, 1});
    EXPECT_EQ(printer.Printed, std::string(online) == "1.4" ? 1 : 0) << online;
    EXPECT_EQ(m.List().Lines().size(), 1u) << online;
  }
  m.SaveOnlineFile = (dir / "online.txt").string();

  // A folder named as online file is never opened; the run goes on without file.
  m.SaveOnlineFile = dir.string();
  m.PrintOnline = "0";
  RunPicture(p, {-1, 1});
  EXPECT_EQ(m.List().Lines().size(), 1u);
  EXPECT_TRUE(fs::is_directory(dir));
  SetTextPrinter(nullptr);
  SetSoundService(nullptr);
  fs::remove_all(dir);
}

// An existing target that is no regular file is written in place: a character device is taken,
// a FIFO without a reader cannot be opened at once and counts as a file that cannot be created
// (the run's start does not wait for a reader), a FIFO with one gets the lines.
TEST(MsgListElement, OnlineFileOnADeviceOrAFifo) {
  const fs::path dir = fs::temp_directory_path() / ("anx_msgfifo_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TPicture p;
  TMsgListGraph& m = AddList(p);
  m.TimeMode = 0;
  m.MsgText = "Alarm %1.0f";
  p.Settings.InCount = 1;
  auto opens = [&](const fs::path& name) {
    m.SaveOnlineFile = name.string();
    long double in[1] = {-1}, out[1] = {};
    p.StartRun(0.5L, in, out);
    const bool open = m.SaveFileOpen;
    p.EndRun();
    return open;
  };
  EXPECT_FALSE(opens(fifo));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(opens("/dev/null"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  m.SaveOnlineFile = fifo.string();
  RunPicture(p, {-1, 1, -1, 2});
  char bytes[64] = {};
  const ssize_t n = ::read(reader, bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(std::max<ssize_t>(n, 0))), "Alarm 1\r\nAlarm 2\r\n");
  ::close(reader);
  fs::remove_all(dir);
}

TEST(MsgListElement, SavingReportsAFileThatCannotBeWritten) {
  const fs::path dir = fs::temp_directory_path() / ("anx_msgsave_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  plottest::TPlotWindow w;
  TPicture p;
  p.Effects = &w;
  TMsgListGraph& m = AddList(p);
  m.TimeMode = 0;
  m.MsgText = "Alarm %1.0f";
  RunPicture(p, {-1, 1, -1, 2});
  w.Dialogs.Answers = {(dir / "no-such-dir" / "m.txt").string(), dir.string(), std::nullopt,
                       (dir / "m.txt").string()};
  EXPECT_THROW(m.SaveMessages(), EInOutError);  // a folder that does not exist
  EXPECT_THROW(m.SaveMessages(), EInOutError);  // a folder in place of the file
  EXPECT_TRUE(fs::is_directory(dir));
  m.SaveMessages();  // cancelled: nothing written
  EXPECT_FALSE(fs::exists(dir / "m.txt"));
  m.SaveMessages();
  EXPECT_EQ(ReadAll(dir / "m.txt"), "Alarm 1\r\nAlarm 2\r\n");
  EXPECT_EQ(w.Dialogs.Filters[0], "Textdateien (*.txt)|*.txt");
  EXPECT_EQ(w.Dialogs.Proposed[0], "*.txt");
  EXPECT_EQ(w.PlainSaves, 4);  // never the data files' dialog, which asks before overwriting
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velix::anx
