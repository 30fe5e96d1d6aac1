#pragma once
// A designer core on a headless picture with a scripted view and scripted message boxes, and
// a small test element whose grid defaults differ from its constructor and whose output o1
// follows i1.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "animation/designer/DesignerCore.h"
#include "animation/designer/PaletteTable.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velix::anx::test {

// Palette tags of classes every build has.
inline constexpr int kRectTag = 1;
inline constexpr int kLabelTag = 10;
inline constexpr int kSeparatorTag = 37;

class TRecordingView : public TDesignerView {
 public:
  void PostSelectErrorCell() override { ++Posts; }
  void ShowOutputs() override { ++OutputsShown; }
  void ShowElementsTab() override { ++ElementsTabShown; }
  void FocusPropertyGrid() override { ++PropertyFocus; }
  int Posts = 0, OutputsShown = 0, ElementsTabShown = 0, PropertyFocus = 0;
};

// X and Y as integer texts (movable) or expressions; o1 := 2 * i1 on every output.
class TProbeGraph : public TGraph {
 public:
  TProbeGraph(TPicture& w, TVariableValues& v) : TGraph(w, v) { Keyword = "RECT"; }
  std::string X = "40", Y = "60";
  void InitPropertyGrid(TStringGrid& e, TStringGrid& p, int row, bool defaults) override {
    TGraph::InitPropertyGrid(e, p, row, defaults);
    p.RowCount = 9;
    p.SetCell(0, 7, "x");
    p.SetCell(0, 8, "y");
    if (!defaults) return;
    p.SetCell(1, 7, "5");
    p.SetCell(1, 8, "6");
  }
  void ShowProperties(TStringGrid& e, TStringGrid& p, int row) override {
    TGraph::ShowProperties(e, p, row);
    p.SetCell(1, 7, X);
    p.SetCell(1, 8, Y);
  }
  void TakeProperties(TStringGrid& e, TStringGrid& p, int row) override {
    TGraph::TakeProperties(e, p, row);
    CheckIntegerProperty(p.Cell(1, 7), e, p, X, true, 7, row);
    CheckIntegerProperty(p.Cell(1, 8), e, p, Y, true, 8, row);
  }
  // Written as a rectangle's line (x, y, w, h, pattern), so that it reads back as one.
  void WriteLine(std::string& line) override {
    TGraph::WriteLine(line);
    line += "\t" + X + "\t" + Y + "\t10\t10\t0";
  }
  void ReadLine(std::string& line) override {
    TGraph::ReadLine(line);
    X = NextTabField(line);
    Y = NextTabField(line);
  }
  void WriteOutput(int32_t) override { (*Vars)[kFirstOutput] = 2 * (*Vars)[kFirstInput]; }
  bool PositionIsConstant() override {
    int32_t v;
    return TryParseInt32(X, v) && TryParseInt32(Y, v);
  }
  TRect GetBounds() override {
    LastBounds = {std::stoi(X), std::stoi(Y), std::stoi(X) + 10, std::stoi(Y) + 10};
    return LastBounds;
  }
  void SetBounds(const TRect& r) override {
    X = std::to_string(r.Left);
    Y = std::to_string(r.Top);
  }
};

class DesignerFixture : public ::testing::Test {
 protected:
  DesignerFixture() : Core(Picture, Ui, View) { PropertyErrors() = {}; }

  // Probe elements with comments "p1".."pn", appended through the designer.
  void AddProbes(int n) {
    for (int k = 1; k <= n; ++k) {
      Core.InsertElement(std::make_unique<TProbeGraph>(Picture, Picture.Values), Count() + 1);
      Picture.Elements.back()->Comment = "p" + std::to_string(k);
    }
    Core.RefillElementGrid();
  }
  int Count() const { return static_cast<int>(Picture.Elements.size()); }
  // The comments in list order, joined by blanks.
  std::string Order() const {
    std::string s;
    for (const auto& e : Picture.Elements) s += (s.empty() ? "" : " ") + e->Comment;
    return s;
  }
  // The comments of the selected elements.
  std::string SelectedOrder() const {
    std::string s;
    for (const auto& e : Picture.Elements)
      if (e->Selected) s += (s.empty() ? "" : " ") + e->Comment;
    return s;
  }
  TProbeGraph& Probe(int index) { return static_cast<TProbeGraph&>(*Picture.Elements[static_cast<std::size_t>(index)]); }
  // A keyword whose class this build does not have (placeholder), or empty.
  static std::string PlaceholderKeyword() {
    TPicture scratch;
    for (std::string_view k : ElementKeywords()) {
      auto e = CreateElement(scratch, k);
      if (e && IsPlaceholderElement(*e)) return std::string(k);
    }
    return {};
  }

  TPicture Picture;
  TScriptedUiServices Ui;
  TRecordingView View;
  TDesignerCore Core;
};

}  // namespace velix::anx::test
