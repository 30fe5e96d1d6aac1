// What the operator elements share: the output-number rule, the element rectangle, captions
// with two texts, the bitmap lookup order, and the bevelled button face on the recording
// canvas (fixed text metrics: FontSize 8 gives 6 x 12 pixels a character).
#include "animation/Picture.h"
#include "animation/SearchPaths.h"
#include "animation/elements/operator/ButtonFace.h"
#include "animation/elements/operator/OperatorRules.h"
#include "animation/elements/operator/OperatorServices.h"
#include "platform/BmpFile.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

class TFakeServices : public TOperatorServices {
 public:
  void Beep() override { ++Beeps; }
  std::string PlugInFolder() const override { return Folder; }
  bool IsKeyDown(int32_t code) override { return Down.count(code) != 0 && Down.at(code); }
  void ShowAnalysis(TPicture&, TGraph& plot, bool print, bool save) override {
    Shown.push_back(&plot);
    Print = print;
    Save = save;
  }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  int Beeps = 0;
  std::string Folder;
  std::map<int32_t, bool> Down;
  std::vector<TGraph*> Shown;
  bool Print = false, Save = false;
  std::vector<std::string> Errors;
};

struct TServicesScope {
  TFakeServices Fake;
  TServicesScope() { SetOperatorServices(&Fake); }
  ~TServicesScope() { SetOperatorServices(nullptr); }
};

// Two libraries by number: the first holds 12 (4 x 4), the second 12 and 13 (6 x 6).
class TFakeLibraries : public TBitmapLibraries {
 public:
  bool HasBitmap(int library, int id) const override {
    TBitmap b;
    return LoadBitmap(library, id, b);
  }
  bool LoadBitmap(int library, int id, TBitmap& out) const override {
    if (library == 0 && id == 12) out = TBitmap(4, 4, clRed);
    else if (library == 1 && (id == 12 || id == 13)) out = TBitmap(6, 6, clBlue);
    else return false;
    return true;
  }
};

TEST(OperatorRules, OutputNumberWritesOneVariableOrNone) {
  TPicture p;
  TSeparator g(p, p.Values);
  const struct {
    const char* Output;
    int Variable;  // 0: nothing written
  } cases[] = {{"0", 57},    {"1", 57},    {"50", 106}, {"51", 57},  {"99", 57},  {"100", 126},
               {"101", 127}, {"300", 326}, {"301", 0},  {"999", 0},  {"-3", 57},  {"2.5", 58},
               {"3.5", 60},  {"c1", 57},  // c1 is 0 here: o1
               // every negative number addresses o1, also one beyond the 32-bit range
               {"-2147483648", 57}, {"-3E9", 57}, {"-1E300", 57},
               {"2147483647", 0}, {"3E9", 0}};
  for (const auto& c : cases) {
    for (int k = 1; k <= kVariableCount; ++k) p.Values[k] = -k;
    WriteOperatorOutput(g, c.Output, 7.25L);
    for (int k = 1; k <= kVariableCount; ++k)
      EXPECT_EQ(p.Values[k], k == c.Variable ? 7.25L : -k) << c.Output << " variable " << k;
  }
}

TEST(OperatorRules, RectangleBoundsAndMoving) {
  TPicture p;
  TSeparator g(p, p.Values);
  p.Values[1] = 10.5L;
  const struct {
    const char* X;
    const char* Y;
    const char* W;
    const char* H;
    int Margin;
    TRect Expected;
  } cases[] = {
      {"40", "50", "80", "25", 0, {40, 25, 120, 50}},
      {"40", "50", "80", "25", 5, {35, 20, 125, 55}},
      {"0.5", "2.5", "1", "1", 0, {0, 2, 2, 2}},      // sums before rounding, halves to even
      {"I1", "I1*2", "I1", "1", 0, {10, 20, 21, 21}},  // 10.5, 21 - 1, 21, 21
      {"1+", "50", "80", "25", 0, {-1, -1, 0, 0}},    // cannot be evaluated
  };
  for (const auto& c : cases)
    EXPECT_EQ(OperatorBounds(g, c.X, c.Y, c.W, c.H, c.Margin), c.Expected) << c.X << " " << c.Y;
  EXPECT_TRUE(OperatorPositionIsConstant("40", "-3"));
  EXPECT_FALSE(OperatorPositionIsConstant("I1", "3"));
  EXPECT_FALSE(OperatorPositionIsConstant("4.0", "3"));

  std::string x = "40", y = "50";
  OperatorBounds(g, x, y, "80", "25", 5);
  MoveOperator(g, x, y, {45, 10, 135, 45});
  EXPECT_EQ(x, "50");
  EXPECT_EQ(y, "40");
}

TEST(OperatorRules, TwoTextCaptionsAndColours) {
  const struct {
    std::string Caption, First, Second;
  } cases[] = {
      {"Start", "Start", "Start"},
      {"An#Aus", "An", "Aus"},
      {"A#B#C", "A", "B#C"},
      {"#Zweiter", "", "Zweiter"},
      {"Ä#" + std::string(120, 'x'), "Ä", std::string(100, 'x')},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(FirstCaption(cases[k].Caption), cases[k].First) << cases[k].Caption;
    EXPECT_EQ(SecondCaption(cases[k].Caption), cases[k].Second) << cases[k].Caption;
  }
  std::string umlauts;
  for (int k = 0; k < 120; ++k) umlauts += "ü";
  EXPECT_EQ(SecondCaption("a#" + umlauts), umlauts.substr(0, 200));  // 100 characters, 2 bytes each

  EXPECT_EQ(ElementColor(-2147483633), clBtnFace);
  EXPECT_EQ(ElementColor(255), clRed);
  EXPECT_EQ(ElementColor(8421504), clGray);
}

class TBitmapLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("velix_oplookup_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "search");
    fs::create_directories(root_ / "plugin");
    Write(root_ / "direct.bmp", 2);
    Write(root_ / "search" / "found.bmp", 3);
    Write(root_ / "plugin" / "beside.bmp", 5);
    saved_ = SearchPaths();
    SearchPaths() = {(root_ / "search").string()};
    scope_.Fake.Folder = (root_ / "plugin").string() + "/";
    p_.Libraries = &libraries_;
  }
  void TearDown() override {
    SearchPaths() = saved_;
    fs::remove_all(root_);
  }
  static void Write(const fs::path& file, int size) {
    ASSERT_TRUE(WriteBmp(file.string(), TBitmap(size, size, clLime)));
  }

  fs::path root_;
  std::vector<std::string> saved_;
  TServicesScope scope_;
  TFakeLibraries libraries_;
  TPicture p_;
};

TEST_F(TBitmapLookup, FileSearchFolderPlugInFolderLibrariesNone) {
  TSeparator g(p_, p_.Values);
  const struct {
    std::string Bmp;
    int Width;  // 0: no bitmap
    std::string Name;
  } cases[] = {
      {(root_ / "direct.bmp").string(), 2, (root_ / "direct.bmp").string()},
      {"C:\\Bilder\\found.bmp", 3, (root_ / "search").string() + "/found.bmp"},
      {"beside.bmp", 5, (root_ / "plugin").string() + "/beside.bmp"},
      {"12", 4, "12"},  // the first library
      {"13", 6, "13"},  // only in the second
      {"14", 0, ""},
      {"*.BMP", 0, ""},
  };
  for (const auto& c : cases) {
    TBitmapSlot slot;
    std::string name;
    const bool found = slot.Lookup(g, c.Bmp, name);
    EXPECT_EQ(found, c.Width != 0) << c.Bmp;
    if (!found) continue;
    EXPECT_EQ(slot.Bitmap.Width(), c.Width) << c.Bmp;
    EXPECT_EQ(name, c.Name) << c.Bmp;
  }
}

TEST_F(TBitmapLookup, DuringARunAnUnchangedNameIsNotLookedUpAgain) {
  TSeparator g(p_, p_.Values);
  TBitmapSlot slot;
  std::string name;
  p_.Running = true;
  ASSERT_TRUE(slot.Lookup(g, "12", name));
  slot.Drawn(name);
  ASSERT_TRUE(slot.Lookup(g, "12", name));
  EXPECT_EQ(slot.Loads, 1);
  ASSERT_TRUE(slot.Lookup(g, "13", name));  // a changed name is looked up
  EXPECT_EQ(slot.Loads, 2);
  EXPECT_EQ(slot.Bitmap.Width(), 6);
  p_.Running = false;
  slot.Drawn("13");
  ASSERT_TRUE(slot.Lookup(g, "13", name));  // the same bare name keeps the bitmap loaded
  EXPECT_EQ(slot.Loads, 2);
  ASSERT_TRUE(slot.Lookup(g, (root_ / "direct.bmp").string(), name));
  ASSERT_TRUE(slot.Lookup(g, (root_ / "direct.bmp").string(), name));
  EXPECT_EQ(slot.Loads, 4);  // outside a run a file is read at every paint
}

// The face at R = (40, 25, 120, 50); bitmaps from the first library: 4 x 4 (id 12).
TEST_F(TBitmapLookup, ButtonFacePlacesBitmapAndCaptionByTheFormulas) {
  TSeparator g(p_, p_.Values);
  const struct {
    bool Pressed, Shift;
    std::string Caption;
    int32_t Position;
    const char* Bmp;
    std::string Draw;  // empty: no bitmap drawn
    std::string Text;  // the caption's TextRect call (text cell, then origin)
  } cases[] = {
      // bitmap left: (L + 4 + d, T + (B - T - bh) div 2 + d); text from L + bw + 4
      {false, true, "Go", 0, "12", "Draw(44,35", "TextRect(78,31,90,43,78,31,"},
      {true, true, "Go", 0, "12", "Draw(46,36", "TextRect(79,32,91,44,79,32,"},
      // above: y = T + (B - T - bh - th - 2) div 2 + d; the caption band below it
      {false, true, "Go", 1, "12", "Draw(78,28", "TextRect(74,32,86,44,74,32,"},
      {true, false, "Go", 1, "12", "Draw(77,27", "TextRect(73,31,85,43,73,31,"},
      // alone: centred
      {false, true, "", 0, "12", "Draw(78,35", ""},
      {true, true, "", 1, "12", "Draw(79,36", ""},
      // no bitmap: the caption centred in the (shifted) face
      {false, true, "Go", 0, "14", "", "TextRect(74,31,86,43,74,31,"},
      {true, true, "Go", 0, "14", "", "TextRect(75,32,87,44,75,32,"},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    TBitmapSlot slot;
    TButtonFace face;
    face.R = {40, 25, 120, 50};
    face.Pressed = c.Pressed;
    face.ShiftContents = c.Shift;
    face.Caption = face.WholeCaption = c.Caption;
    face.BMPPosition = c.Position;
    const bool drawn = PaintButtonFace(canvas, face, g, slot, c.Bmp);
    const std::string log = canvas.Text();
    EXPECT_EQ(drawn, !c.Draw.empty()) << log;
    if (!c.Draw.empty()) {
      EXPECT_NE(log.find(c.Draw), std::string::npos) << c.Draw << "\n" << log;
    }
    if (!c.Text.empty()) {
      EXPECT_NE(log.find(c.Text), std::string::npos) << c.Text << "\n" << log;
    }
    if (c.Caption.empty()) {
      EXPECT_EQ(log.find("TextRect"), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("PatInvert"), std::string::npos);
    EXPECT_EQ(slot.LoadedBitmapName, drawn ? std::string(c.Bmp) : std::string());
  }
}

// A face whose edges lie near both ends of the 32-bit range: each edge fits, their distance does
// not. The bitmap is still placed by the formulas (4 x 4, id 12), not by a wrapped-round sum.
TEST_F(TBitmapLookup, AFaceWiderThan32BitsPlacesItsBitmapByTheFormulas) {
  TSeparator g(p_, p_.Values);
  const struct {
    std::string Caption;
    int32_t Position;
    const char* Draw;
  } cases[] = {
      // alone: L + (Rt - L - bw) div 2 = -2e9 + (4e9 - 4) div 2
      {"", 0, "Draw(-2,-2,"},
      // above the caption (th 12): T + (B - T - bh - th - 2) div 2
      {"Go", 1, "Draw(-2,-9,"},
      // left of the caption: L + 4
      {"Go", 0, "Draw(-1999999996,-2,"},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    TBitmapSlot slot;
    TButtonFace face;
    face.R = {-2000000000, -2000000000, 2000000000, 2000000000};
    face.Caption = face.WholeCaption = c.Caption;
    face.BMPPosition = c.Position;
    EXPECT_TRUE(PaintButtonFace(canvas, face, g, slot, "12"));
    const std::string log = canvas.Text();
    EXPECT_NE(log.find(c.Draw), std::string::npos) << c.Draw << "\n" << log;
  }
}

TEST(ButtonFace, BevelTurnsOverWhenPressedAndTheDisabledLookCoversR) {
  TPicture p;
  TSeparator g(p, p.Values);
  const std::string white = "#FFFFFF", dark = "#716F64", light = "#F1EFE2", mid = "#ACA899";
  for (bool pressed : {false, true}) {
    TRecordingCanvas canvas;
    TBitmapSlot slot;
    TButtonFace face;
    face.R = {40, 25, 120, 50};
    face.Pressed = pressed;
    face.Disabled = true;
    face.Fill = clBtnFace;
    PaintButtonFace(canvas, face, g, slot, "*.BMP");
    const auto& lines = canvas.Lines();
    std::vector<std::string> strokes;
    for (const std::string& l : lines)
      if (l.rfind("LineTo", 0) == 0 || l.rfind("MoveTo", 0) == 0)
        strokes.push_back(l.substr(0, l.find(" pen=") == std::string::npos ? l.size() : l.find(" pen=") + 12));
    const std::string a = pressed ? dark : white, b = pressed ? white : dark;
    const std::string c = pressed ? mid : light, d = pressed ? light : mid;
    const std::vector<std::string> expected = {
        "MoveTo(40,48)",        "LineTo(40,25) pen=" + a, "LineTo(119,25) pen=" + a,
        "LineTo(119,49) pen=" + b, "LineTo(39,49) pen=" + b, "MoveTo(41,47)",
        "LineTo(41,26) pen=" + c, "LineTo(118,26) pen=" + c, "LineTo(118,48) pen=" + d,
        "LineTo(40,48) pen=" + d};
    EXPECT_EQ(strokes, expected);
    EXPECT_EQ(lines.front(), "FillRect(40,25,120,50) brush=#C0C0C0/solid");
    EXPECT_EQ(lines.back(), "PatInvert(40,25,120,50) brush=pattern8x8");
  }
}

}  // namespace
}  // namespace velix::anx
