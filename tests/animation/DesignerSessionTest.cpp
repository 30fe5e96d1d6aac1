// One opening of the designer: Cancel puts the picture back byte for byte, OK transfers the
// tabs in their order and stops at a refused value, and where the windows go.
#include "DesignerFixture.h"

#include "animation/PictureText.h"
#include "animation/designer/DesignerSession.h"
#include "foundation/RunTimeErrors.h"

namespace velix::anx::test {
namespace {

// Each sink call appends one word and a blank, so a test checks the whole order of calls as one
// string; FocusIncrement logs k + 1, so index 1 shows as "focus2".
class TRecordingSink : public TTabTransferSink {
 public:
  void CaptionChanged() override { Log += "caption "; }
  void AddToManager() override { Log += "add "; }
  void RemoveFromManager() override { Log += "remove "; }
  void HelpMenuVisible(bool v) override { Log += v ? "help+ " : "help- "; }
  void FocusIncrement(int k) override { Log += "focus" + std::to_string(k + 1) + " "; }
  std::string Log;
};

// The session is opened only after the picture holds these settings, so the tabs start from them:
// Tabs.Constants[4] reads 2.5, and the close position without centring is the opening (100, 200).
class SessionTest : public DesignerFixture {
 protected:
  SessionTest() : Session(Core) {
    AddProbes(3);
    Picture.Settings.Caption = "Kessel";
    Picture.Settings.InCount = 2;
    Picture.Values[kFirstConstant + 4] = 2.5;
    Picture.Settings.ConstComments[4] = "Druck";
    Session.Open(100, 200, 300, 250);
  }
  TDesignerSession Session;
  TRecordingSink Sink;
};

// Edits go in through the core (value text, palette add, delete) and straight into the picture
// (constant, input scaling, colour). After Cancel the host record must match the one written
// before any edit.
TEST_F(SessionTest, CancelRestoresThePictureByteForByte) {
  const std::string before = WriteHostRecord(Picture);
  Core.SelectElementCell(0, 2);
  Core.SelectPropertyRow(7);
  Core.SetValueText("123");
  Core.PaletteClick(kLabelTag);
  Core.SelectElementCell(0, 1);
  Core.DeleteSelected();
  SetConstant(Picture, 5, 9);
  SetInputScaling(Picture, 1, {2, 3, 4, 5, "neu"});
  Picture.Settings.BackColor = 0x123456;
  Picture.Values[kFirstInput] = 7;  // typed in the I/O window: not held by a picture file
  Picture.Values[kFirstExternal] = 9;
  Session.Cancel();
  EXPECT_EQ(Picture.Values[kFirstInput], 7.0L);
  EXPECT_EQ(Picture.Values[kFirstExternal], 9.0L);
  EXPECT_EQ(Picture.Values[kFirstConstant + 4], 2.5L);
  // These go back to the zeros they held when `before` was written, so the record comparison tests
  // only what Cancel restores.
  Picture.Values[kFirstInput] = 0;
  Picture.Values[kFirstExternal] = 0;
  EXPECT_EQ(WriteHostRecord(Picture), before);
  EXPECT_EQ(Session.Tabs.Constants[4], 2.5L);
  // The deleted element's row is back and the element added by the palette click is gone.
  EXPECT_EQ(Core.Elements.Cell(1, 3), "p3");
  EXPECT_EQ(Core.Elements.Cell(0, 4), "");
}

// OK applies the tabs in order. The tab in the title and the newline in the comment each become a
// blank. The Single border gives BorderStyle 1 and FixedBorder 1. No message box is shown.
TEST_F(SessionTest, OkTransfersTheTabsInOrder) {
  TTabValues& t = Session.Tabs;
  t.InCount = 4;
  t.OutCount = 3;
  t.Title = "Anlage\t2";
  t.CounterIncrement = {"2", "I1/2", "c1*3"};
  t.Constants[0] = 1.25;
  t.ConstComments[0] = "a\nb";
  t.InWindowManager = false;
  t.HelpMenu = true;
  t.Border = TBorderChoice::Single;
  t.VisCtrl = true;
  t.VisCtrlVar = 7;
  ASSERT_TRUE(Session.Ok(Sink));
  const TPictureSettings& s = Picture.Settings;
  // Caption first, then leaving the window manager (InWindowManager false), then the help menu.
  EXPECT_EQ(Sink.Log, "caption remove help+ ");
  EXPECT_EQ(s.InCount, 4);
  EXPECT_EQ(s.OutCount, 3);
  EXPECT_EQ(s.Caption, "Anlage 2");
  EXPECT_EQ(s.CounterIncrement[1], "I1/2");
  EXPECT_EQ(Picture.Values[kFirstConstant], 1.25L);
  EXPECT_EQ(s.ConstComments[0], "a b");
  EXPECT_TRUE(s.VisCtrl);
  EXPECT_EQ(s.VisCtrlVar, 7);
  EXPECT_EQ(s.BorderStyle, 1);
  EXPECT_EQ(s.FixedBorder, 1);
  EXPECT_TRUE(Ui.Boxes().empty());
}

// "2+" is refused. InCount, set before the increments, is already applied. The refused text is
// stored before it is checked. The constants that come after it are not reached. Focus goes to
// increment index 1, shown as "focus2".
TEST_F(SessionTest, RefusedIncrementStopsOkAfterTheEarlierSettings) {
  TTabValues& t = Session.Tabs;
  t.InCount = 5;
  t.CounterIncrement = {"1", "2+", "3"};
  t.Constants[0] = 4;
  t.InWindowManager = true;
  EXPECT_FALSE(Session.Ok(Sink));
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(Ui.Boxes()[0].Text, "Ausdruck kann nicht interpretiert werden!");
  EXPECT_EQ(Sink.Log, "caption focus2 ");
  EXPECT_EQ(View.Posts, 1);  // the refused cell's selection is queued
  EXPECT_EQ(Picture.Settings.InCount, 5);               // before the increment: applied
  EXPECT_EQ(Picture.Settings.CounterIncrement[1], "2+");  // stored, then checked
  EXPECT_EQ(Picture.Values[kFirstConstant], 0.0L);      // after it: not reached
  t.CounterIncrement[1] = "I1/2";
  // With the text fixed, the second OK gets past the increments. InWindowManager true logs "add",
  // and HelpMenu, left unset, logs "help-".
  EXPECT_TRUE(Session.Ok(Sink));
  EXPECT_EQ(Sink.Log, "caption focus2 caption add help- ");
}

// A value refused in the element property grid stops OK before any tab is applied: InCount keeps 2
// and the sink is not called.
TEST_F(SessionTest, RefusedElementValueStopsOkWithItsCellSelectedLater) {
  Core.SelectElementCell(0, 2);
  Core.SelectPropertyRow(8);
  Core.SetValueText("1+*");
  Session.Tabs.InCount = 9;
  EXPECT_FALSE(Session.Ok(Sink));
  EXPECT_EQ(Picture.Settings.InCount, 2);
  EXPECT_EQ(View.Posts, 1);
  EXPECT_EQ(Sink.Log, "");
}

// The designer's save writes the title and the other settings as the tabs hold them.
TEST_F(SessionTest, SaveWritesTheTabsWithoutApplyingThem) {
  // Only the tabs change here. PictureFileText writes them, and the picture keeps its own settings
  // until OK.
  Session.Tabs.Title = "Neuer Titel";
  Session.Tabs.RepaintEvery = 7;
  TPicture read;
  ASSERT_TRUE(ReadPictureFile(read, Session.PictureFileText()));
  EXPECT_EQ(read.Settings.Caption, "Neuer Titel");
  EXPECT_EQ(read.Settings.RepaintEvery, 7);
  EXPECT_EQ(read.Elements.size(), 3u);
  EXPECT_EQ(Picture.Settings.Caption, "Kessel");  // the window takes them only at OK
  EXPECT_EQ(Picture.Settings.RepaintEvery, 1);
}

// The style radio reaches the window only at OK: a save before it writes the window's border in
// both rows that hold it, so the file reads back with the border the window has.
TEST_F(SessionTest, SaveWritesTheWindowsBorderNotTheStyleRadio) {
  // Each case pairs the window's BorderStyle and FixedBorder with a radio that differs from them.
  // The read-back must give the window's pair.
  struct {
    int windowStyle;
    int fixedBorder;
    TBorderChoice radio;
  } cases[] = {
      {1, 1, TBorderChoice::Sizeable},
      {2, 0, TBorderChoice::Single},
      {2, 0, TBorderChoice::None},
      {0, 2, TBorderChoice::Sizeable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowStyle);
    Picture.Settings.BorderStyle = c.windowStyle;
    Picture.Settings.FixedBorder = c.fixedBorder;
    Session.Tabs.Border = c.radio;
    TPicture read;
    // Preset to -1 so the case passes only if the file's row actually sets the style.
    read.Settings.BorderStyle = -1;
    ASSERT_TRUE(ReadPictureFile(read, Session.PictureFileText()));
    EXPECT_EQ(read.Settings.BorderStyle, c.windowStyle);
    EXPECT_EQ(read.Settings.FixedBorder, c.fixedBorder);
    EXPECT_EQ(Picture.Settings.BorderStyle, c.windowStyle);
  }
}

// The scaling fields are factor, offset, a third value not checked here, max and name. InputEdits
// reads back what SetInputScaling wrote.
TEST_F(SessionTest, InputEditsWriteAtOnceAndShowAgain) {
  SetInputScaling(Picture, 3, {1.5, -2, 0, 10, "Füllstand"});
  const TInputEdits back = InputEdits(Picture, 3);
  EXPECT_EQ(back.Factor, 1.5L);
  EXPECT_EQ(back.Offset, -2.0L);
  EXPECT_EQ(back.Max, 10.0L);
  EXPECT_EQ(back.Name, "Füllstand");
  SetOutputName(Picture, 51, "out of range");  // ignored
  SetConstant(Picture, 0, 5);
  // Input 51 is out of range, so reading it gives an empty name.
  EXPECT_EQ(InputEdits(Picture, 51).Name, "");
}

// Worked numbers: 1080 - 560 = 520 and 1920 - 400 = 1520. Centring gives (1920 - 401) / 2 = 759.5,
// which becomes 759, and (1080 - 301) / 2 = 389. With the screen smaller than the window, (300 -
// 401) / 2 = -50.5 becomes -50, so halves go toward zero.
TEST(DesignerPlacementTest, WindowPositions) {
  EXPECT_EQ(DesignerStartPos(1080, 560), (TWindowPos{0, 520}));
  EXPECT_EQ(PictureDesignPos(1920, 400), (TWindowPos{1520, 0}));
  EXPECT_EQ(CentredPos(1920, 1080, 401, 301), (TWindowPos{759, 389}));
  EXPECT_EQ(CentredPos(300, 200, 401, 301), (TWindowPos{-50, -50}));  // truncating
}

// Without CenterWindow, OK returns the opening position. With it, the picture is centred: (1920 -
// 400) / 2 = 760 and (1080 - 300) / 2 = 390.
TEST_F(SessionTest, OkPutsThePictureBackOrCentresIt) {
  EXPECT_EQ(Session.PictureCloseOkPos(1920, 1080, 400, 300), (TWindowPos{100, 200}));
  Picture.Settings.CenterWindow = true;
  EXPECT_EQ(Session.PictureCloseOkPos(1920, 1080, 400, 300), (TWindowPos{760, 390}));
}

TEST(DesignerFillTest, TabsShowThePictureSettings) {
  TPicture p;
  p.Settings.BorderStyle = 0;
  p.Settings.RepaintEvery = 4;
  p.Settings.PixelFormatIndex = 6;
  p.Settings.CounterCycle = {1, 2, 3};
  const TTabValues t = FillTabs(p, 5, 3000);
  EXPECT_EQ(t.Border, TBorderChoice::None);
  EXPECT_EQ(t.RepaintEvery, 4);
  EXPECT_EQ(t.PixelFormatIndex, 6);
  EXPECT_EQ(t.CounterCycle[2], 3.0L);
  EXPECT_EQ(t.ClientWidth, 10);  // the arrows' range
  EXPECT_EQ(t.ClientHeight, 2000);
  // An empty caption shows the title "ANX".
  EXPECT_EQ(FillTabs(p, 1, 1).Title, "ANX");
  // BorderChoiceOf and BorderStyleOf undo each other for styles 1, 2 and 0.
  for (int style : {1, 2, 0}) EXPECT_EQ(BorderStyleOf(BorderChoiceOf(style)), style);
}

}  // namespace
}  // namespace velix::anx::test
