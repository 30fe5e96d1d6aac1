// Face, frame, annotation and wire painting pinned as recorded canvas calls. The expected
// calls follow from the face and wire geometry by hand (scale 1 and 0.5, halves to even).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "model/RecordBounds.h"
#include "foundation/StringLibrary.h"
#include "model/ConnectionDrawing.h"
#include "model/Frame.h"
#include "model/Router.h"
#include "model/TextBlock.h"
#include "platform/RasterCanvas.h"
#include "platform/RecordingCanvas.h"

using namespace velix;
using namespace velix::model;
using namespace velix::model::test;

namespace {

std::string Calls(const TRecordingCanvas& c) { return c.Text() + "\n"; }

struct Diagram {
  TMainForm form;
  TBlock* a;
  TBlock* b;
  Diagram() {
    a = AddBlock(form, 100, 50, 2, 1);
    a->BlockName = "Regler";
    b = AddBlock(form, 300, 50, 1, 1);
    Connect(form, a, 1, b, 1);
    form.ShowBlockIndex = true;
  }
};

}  // namespace

// Code mark 3 (left third green), selected header, block number box, pin letters.
TEST(FacePaint, SelectedMarkedFaceAtScaleOne) {
  Diagram d;
  d.a->SetGenerateCode(3);
  d.a->Selected = true;
  TRecordingCanvas canvas;
  d.a->Paint(canvas, false);
  EXPECT_EQ(Calls(canvas), R"(FillRect(0,0,72,52) brush=#C0C0C0/solid
FrameRect(0,0,72,52) brush=#000000/solid
FillRect(1,1,24,10) brush=#80FF80/solid
FillRect(24,1,71,10) brush=#FFFF80/solid
MoveTo(0,10)
LineTo(72,10) pen=#000000/1/solid/copy
MoveTo(63,0)
LineTo(63,10) pen=#000000/1/solid/copy
TextRect(64,1,69,10,64,1,"0") font=Small Fonts/6/#000000/-/0 brush=#FFFF80/clear
TextRect(17,1,47,10,17,1,"Regler") font=Small Fonts/6/#000000/-/0 brush=#FFFF80/clear
InvertRect(1,1,71,10)
MoveTo(1,10)
LineTo(1,1) pen=#505050/1/solid/copy
LineTo(70,1) pen=#505050/1/solid/copy
LineTo(70,10) pen=#FFFFFF/1/solid/copy
LineTo(1,10) pen=#FFFFFF/1/solid/copy
TextRect(4,12,9,21,4,12,"1") font=Small Fonts/6/#000000/-/0 brush=#FFFF80/clear
TextRect(4,30,9,39,4,30,"2") font=Small Fonts/6/#000000/-/0 brush=#FFFF80/clear
TextRect(62,21,67,30,62,21,"A") font=Small Fonts/6/#000000/-/0 brush=#FFFF80/clear
)");
}

TEST(FacePaint, PassiveFaceIsHatched) {
  Diagram d;
  d.b->Passive = true;
  TRecordingCanvas canvas;
  d.b->Paint(canvas, false);
  EXPECT_EQ(Calls(canvas), R"(FillRect(0,0,72,52) brush=#C0C0C0/solid
FrameRect(0,0,72,52) brush=#000000/solid
FillRect(1,1,71,10) brush=#FFFFFF/solid
MoveTo(0,10)
LineTo(72,10) pen=#000000/1/solid/copy
MoveTo(63,0)
LineTo(63,10) pen=#000000/1/solid/copy
TextRect(64,1,69,10,64,1,"1") font=Small Fonts/6/#000000/-/0 brush=#FFFFFF/clear
TextRect(24,1,39,10,24,1,"PT1") font=Small Fonts/6/#000000/-/0 brush=#FFFFFF/clear
TextRect(4,21,9,30,4,21,"E") font=Small Fonts/6/#000000/-/0 brush=#FFFFFF/clear
TextRect(62,21,67,30,62,21,"A") font=Small Fonts/6/#000000/-/0 brush=#FFFFFF/clear
PatInvert(1,1,71,51) brush=#808080/bdiagonal
)");
  // Pin letters remove the hatch and put it back: exactly one hatch remains.
  canvas.Clear();
  d.b->DrawInputPinLabels(canvas, "w", 0);
  const std::string text = Calls(canvas);
  EXPECT_EQ(text.find("PatInvert"), 0u);
  EXPECT_NE(text.rfind("PatInvert"), 0u);
}

TEST(FacePaint, OverviewFaceAtHalfScale) {
  Diagram d;
  TRecordingCanvas canvas;
  d.a->PaintTo(canvas, 1, 0.5L, 1, 10, 20, true);
  EXPECT_EQ(Calls(canvas), R"(FillRect(60,45,96,71) brush=#FFFFFF/solid
MoveTo(60,51)
LineTo(95,51) pen=#000000/1/solid/copy
MoveTo(90,45)
LineTo(90,51) pen=#000000/1/solid/copy
TextRect(90,46,95,51,89,46," 0 ") font=Small Fonts/3/#000000/-/0 brush=#FFFFFF/clear
TextRect(69,46,81,51,69,46,"Regler") font=Small Fonts/3/#000000/-/0 brush=#FFFFFF/clear
Rectangle(60,45,96,71) pen=#000000/1/solid/copy brush=#FFFFFF/clear
)");
}

TEST(FacePaint, PinLabelPairs) {
  Diagram d;
  TRecordingCanvas canvas;
  d.a->DrawInputPinLabels(canvas, "w&xy", 0);
  const std::string text = Calls(canvas);
  EXPECT_NE(text.find("\"wx\""), std::string::npos);
  EXPECT_NE(text.find("\"y\""), std::string::npos);
}

namespace {

struct Branch {
  TMainForm form;
  Branch() {
    TBlock* a = AddBlock(form, 100, 100);
    TBlock* b = AddBlock(form, 300, 100);
    TBlock* c = AddBlock(form, 300, 200);
    Connect(form, a, 1, b, 1);
    Connect(form, a, 1, c, 1, RGB(255, 0, 0));
  }
};

}  // namespace

// Style 6 on the screen: coloured width-3 lines stopping 5 pixels short, the silver centre
// line, arrow heads and the knot where the red branch leaves the blue trunk.
TEST(WirePaint, BranchOnTheScreen) {
  Branch br;
  TRecordingCanvas canvas;
  RouteAndDrawConnections(br.form, canvas, 2, 1, false, false, 0, 0);
  EXPECT_EQ(Calls(canvas), R"(MoveTo(295,126)
LineTo(171,126) pen=#0000FF/3/solid/copy
LineTo(171,126) pen=#0000FF/3/solid/copy
LineTo(171,126) pen=#0000FF/3/solid/copy
LineTo(171,126) pen=#0000FF/3/solid/copy
LineTo(171,126) pen=#0000FF/3/solid/copy
MoveTo(295,226)
LineTo(285,226) pen=#FF0000/3/solid/copy
LineTo(285,126) pen=#FF0000/3/solid/copy
LineTo(186,126) pen=#FF0000/3/solid/copy
LineTo(186,126) pen=#FF0000/3/solid/copy
LineTo(171,126) pen=#FF0000/3/solid/copy
MoveTo(295,126)
LineTo(171,126) pen=#C0C0C0/1/solid/copy
LineTo(171,126) pen=#C0C0C0/1/solid/copy
LineTo(171,126) pen=#C0C0C0/1/solid/copy
LineTo(171,126) pen=#C0C0C0/1/solid/copy
LineTo(171,126) pen=#C0C0C0/1/solid/copy
MoveTo(295,226)
LineTo(285,226) pen=#C0C0C0/1/solid/copy
LineTo(285,126) pen=#C0C0C0/1/solid/copy
LineTo(186,126) pen=#C0C0C0/1/solid/copy
LineTo(186,126) pen=#C0C0C0/1/solid/copy
LineTo(171,126) pen=#C0C0C0/1/solid/copy
Polygon((300,126),(291,123),(291,129)) pen=#0000FF/1/solid/copy brush=#0000FF/solid
Polygon((300,226),(291,223),(291,229)) pen=#FF0000/1/solid/copy brush=#FF0000/solid
Rectangle(283,124,289,130) pen=#FF0000/1/clear/copy brush=#FF0000/solid
)");
}

// The knot's square, filled without a pen, is five pixels wide and centred on the corner (285, 126)
// where the branch leaves the trunk: its far column and row stay the lines' and the background's.
TEST(WirePaint, BranchKnotIsCentredOnItsCorner) {
  Branch br;
  TBitmap image(400, 300, clWhite);
  TRasterCanvas canvas(image);
  RouteAndDrawConnections(br.form, canvas, 2, 1, false, false, 0, 0);
  const TColor red = RGB(255, 0, 0);
  for (const TPoint p : {TPoint{283, 124}, TPoint{287, 124}, TPoint{283, 128}, TPoint{287, 128}})
    EXPECT_EQ(image.Pixel(p.X, p.Y), red) << p.X << "," << p.Y;
  for (const TPoint p : {TPoint{288, 124}, TPoint{288, 128}, TPoint{283, 129}, TPoint{287, 129}})
    EXPECT_EQ(image.Pixel(p.X, p.Y), clWhite) << p.X << "," << p.Y;
}

// Another scale: black width-1 lines through offset and scale, knots always.
TEST(WirePaint, BranchAtHalfScale) {
  Branch br;
  TRecordingCanvas canvas;
  RouteAndDrawConnections(br.form, canvas, 2, 0.5L, false, false, 10, 20);
  EXPECT_EQ(Calls(canvas), R"(MoveTo(160,83)
LineTo(96,83) pen=#000000/1/solid/copy
LineTo(96,83) pen=#000000/1/solid/copy
LineTo(96,83) pen=#000000/1/solid/copy
LineTo(96,83) pen=#000000/1/solid/copy
LineTo(96,83) pen=#000000/1/solid/copy
MoveTo(160,133)
LineTo(152,133) pen=#000000/1/solid/copy
LineTo(152,83) pen=#000000/1/solid/copy
LineTo(103,83) pen=#000000/1/solid/copy
LineTo(103,83) pen=#000000/1/solid/copy
LineTo(96,83) pen=#000000/1/solid/copy
Polygon((160,83),(156,81),(156,85)) pen=#000000/1/solid/copy brush=#000000/solid
Polygon((160,133),(156,131),(156,135)) pen=#000000/1/solid/copy brush=#000000/solid
Rectangle(151,82,155,86) pen=#000000/1/clear/copy brush=#000000/solid
)");
}

TEST(WirePaint, PassiveWiresAreGreyAndPlainStylesHaveNoArrows) {
  Branch br;
  br.form.BlockList.Get(2)->Passive = true;
  br.form.ConnectionStyle = 2;
  TRecordingCanvas canvas;
  RouteAndDrawConnections(br.form, canvas, 2, 1, false, false, 0, 0);
  const std::string text = Calls(canvas);
  EXPECT_EQ(text.find("Polygon"), std::string::npos);
  EXPECT_NE(text.find("LineTo(285,226) pen=#C0C0C0/2"), std::string::npos);
  EXPECT_NE(text.find("MoveTo(300,226)"), std::string::npos);  // reaches the input pin
  // The blue trunk is drawn again in its colour after the grey branch.
  EXPECT_NE(text.rfind("pen=#0000FF/2"), std::string::npos);
  EXPECT_GT(text.rfind("pen=#0000FF/2"), text.find("pen=#C0C0C0/2"));
}

TEST(FramePaint, NewFrameAtScaleOneAndInTheOverview) {
  TMainForm form;
  TFrame f(&form);
  f.Rect = {100, 100, 300, 200};
  TRecordingCanvas canvas;
  f.PaintTo(canvas, 0, 0, 1);
  EXPECT_EQ(Calls(canvas), R"(Rectangle(90,90,310,210) pen=#000000/2/solid/copy brush=#FFFFFF/clear
)");
  f.NoFill = false;
  f.FillColour = clAqua;
  f.BorderColour = clRed;
  form.Overview.PaintBoxCanvas = &canvas;
  canvas.Clear();
  f.PaintTo(canvas, 5, 5, 0.5L);
  EXPECT_EQ(Calls(canvas), "Rectangle(50,50,160,110) pen=#000000/2/solid/copy brush=#FFFFFF/clear\n");
}

// A frame at the edges of what a record holds, printed at a large scale: its far sides are held
// at 2^30 from the page's offset instead of wrapping round the int range.
TEST(FramePaint, FarFrameAtALargeScaleKeepsItsSides) {
  TMainForm form;
  TFrame f(&form);
  f.Rect = {-kMaxRecordCoordinate, 100, kMaxRecordCoordinate, 200};
  f.Distance = kMaxRecordCoordinate;
  TRecordingCanvas canvas;
  f.PaintTo(canvas, 1000, 0, 40);
  EXPECT_EQ(Calls(canvas), "Rectangle(-1073740824,-1073741824,1073742824,1073741824) pen=#000000/2/solid/copy "
                           "brush=#FFFFFF/clear\n");
}

TEST(TextPaint, FramedTwoLineTextSizesAndShrinks) {
  TMainForm form;
  TTextBlock t(&form, -1, false);
  t.Text = "Zwei\r\nZeilen";
  t.Framed = true;
  TRecordingCanvas canvas;
  t.AutoSize(canvas);
  EXPECT_EQ(t.Width, 68);
  EXPECT_EQ(t.Height, 50);
  canvas.Clear();
  t.Paint(canvas, false);
  t.PaintTo(canvas, 1, 0.5L, 1, 0, 0, false);
  EXPECT_EQ(Calls(canvas), R"(FillRect(0,0,68,50) brush=#FFFFFF/solid
TextRect(10,10,42,25,10,10,"Zwei") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear
TextRect(10,25,58,40,10,25,"Zeilen") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear
Rectangle(1,1,68,50) pen=#000000/2/solid/copy brush=#FFFFFF/clear
TextRect(17,17,33,25,17,17,"Zwei") font=ARIAL/5/#000000/-/0 brush=#FFFFFF/clear
TextRect(17,25,41,31,17,25,"Zeilen") font=ARIAL/5/#000000/-/0 brush=#FFFFFF/clear
Rectangle(13,13,46,36) pen=#000000/2/solid/copy brush=#FFFFFF/clear
)");
}

// Double click and "Block bearbeiten" reach the annotation's own dialog: OK sizes it to the
// new text and marks the system changed; Cancel changes nothing, not even the changed mark.
TEST(TextPaint, ParameterDialogOkResizesCancelLeavesAll) {
  TMainForm form;
  TRecordingCanvas canvas;
  form.Canvas = &canvas;
  TTextBlock t(&form, -1, false);
  const int width = t.Width;
  int shown = 0;
  for (bool ok : {false, true}) {
    SetTextBlockDialog([&](TTextBlock& b) {
      ++shown;
      if (ok) b.Text = "Ein viel längerer Text";  // what the user typed
      return ok;
    });
    form.Modified = false;
    t.GetParameter();
    EXPECT_EQ(form.Modified, ok);
    if (ok) EXPECT_GT(t.Width, width);
    else EXPECT_EQ(t.Width, width);
  }
  SetTextBlockDialog(nullptr);
  EXPECT_EQ(shown, 2);
}

TEST(TextPaint, HintModeShowsTheHintText) {
  TStringTable table;
  table.Add(1579, "Kommentar");
  SetStringLibrary(table);
  TMainForm form;
  TTextBlock t(&form, -1, false);
  t.DisplayMode = 1;
  TRecordingCanvas canvas;
  t.AutoSize(canvas);
  EXPECT_EQ(t.Width, 9 * 8 + 6);  // the hint's width plus 6
  canvas.Clear();
  t.Paint(canvas, false);
  const std::string text = Calls(canvas);
  EXPECT_NE(text.find("Rectangle(0,0,78,21) pen=#000080/1/solid/copy brush=#00FFFF/solid"), std::string::npos);
  EXPECT_NE(text.find("\"Kommentar\""), std::string::npos);
  EXPECT_EQ(text.find("\"Text\""), std::string::npos);
}

namespace {

// The leading numbers of one recorded call, e.g. the corners of "Rectangle(1,2,3,4) pen=..." or
// of "TextRect(1,2,3,4,1,2,"a") ...".
std::vector<long long> Numbers(const std::string& call) {
  std::vector<long long> out;
  const char* p = call.c_str() + call.find('(') + 1;
  char* end = nullptr;
  for (long long v = std::strtoll(p, &end, 10); end != p; v = std::strtoll(p, &end, 10)) {
    out.push_back(v);
    p = *end == ',' ? end + 1 : end;
  }
  return out;
}

std::vector<std::vector<long long>> CallsNamed(const TRecordingCanvas& c, const std::string& name) {
  std::vector<std::vector<long long>> out;
  for (const std::string& line : c.Lines())
    if (line.rfind(name + "(", 0) == 0) out.push_back(Numbers(line));
  return out;
}

}  // namespace

// Faces as far and as tall as a record may make them, drawn for a page at a large scale: no
// rectangle wraps round the 32-bit range (its right edge stays at or right of its left, its
// bottom at or below its top; a face that starts beyond the canvas limit is held there), and
// the pin letters stand in pin order down the face.
TEST(FacePaint, FarAndTallFacesKeepTheirSidesAtAnyScale) {
  struct Case {
    const char* what;
    TRect rect;
    long double scale;
    bool labelsApart;  // the face lies inside the canvas limit: five letters, in pin order
  };
  const int far = kMaxRecordCoordinate;
  const Case cases[] = {
      {"far right, wide, scale 4", {1 << 28, 100, (1 << 28) + (1 << 28), 151}, 4, false},
      {"far down, tall, scale 4", {100, 1 << 28, 171, (1 << 28) + (1 << 28)}, 4, false},
      {"tall at scale 1", {100, 0, 171, 500000000}, 1, true},
      {"from far left to far right, scale 2", {-far, -far, far, far}, 2, true},
  };
  for (const Case& c : cases) {
    TMainForm form;
    TBlock* b = AddBlock(form, 0, 0, 5, 5);
    b->SetDiagramRect(c.rect);
    TRecordingCanvas canvas;
    b->PaintTo(canvas, 1, c.scale, 1, 20, 30, true);
    for (const char* name : {"FillRect", "Rectangle"}) {
      const auto calls = CallsNamed(canvas, name);
      ASSERT_EQ(calls.size(), 1u) << c.what << " " << name;
      EXPECT_LE(calls[0][0], calls[0][2]) << c.what << " " << name;
      EXPECT_LE(calls[0][1], calls[0][3]) << c.what << " " << name;
    }
    for (bool inputs : {true, false}) {
      canvas.Clear();
      if (inputs)
        b->PaintInputPinLabelsTo(canvas, "abcde", 20, 30, c.scale);
      else
        b->PaintOutputPinLabelsTo(canvas, "abcde", 20, 30, c.scale);
      const auto labels = CallsNamed(canvas, "TextRect");
      if (c.labelsApart) {
        ASSERT_EQ(labels.size(), 5u) << c.what;
        for (size_t p = 1; p < labels.size(); ++p)
          EXPECT_GT(labels[p][1], labels[p - 1][1]) << c.what << " pin " << p + 1;
      }
      for (const auto& l : labels) {
        EXPECT_LE(l[0], l[2]) << c.what;
        EXPECT_LE(l[1], l[3]) << c.what;
      }
    }
  }
}
