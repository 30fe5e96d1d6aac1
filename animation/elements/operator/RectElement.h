#pragma once
// What the rectangle-placed operator elements share: x, y, w, h with the element rectangle as
// bounds and selection, dragging by plain integer positions, and their grid rows and picture
// line described as tables (with row 3 as the output number where the element has one).
#include "animation/Picture.h"
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/OperatorRules.h"

#include <string>
#include <vector>

namespace velix::anx {

template <class Base>
class TRectElement : public Base {
 public:
  TRectElement(TPicture& window, TVariableValues& vars, const char* keyword, const char* w = "80",
               const char* h = "25")
      : Base(window, vars), W(w), H(h) {
    this->Keyword = keyword;
  }

  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override {
    InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(),
                     OutputField() != nullptr);
    if (withDefaults) properties.SetCell(1, 2, "12632256");
  }
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override {
    ShowOperatorRows(*this, elements, properties, elementRow, Rows(), OutputField());
  }
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override {
    TakeOperatorRows(*this, elements, properties, elementRow, Rows(), OutputField());
  }
  void WriteLine(std::string& line) override { WriteOperatorLine(*this, line, LineFields()); }
  void ReadLine(std::string& line) override { ReadOperatorLine(*this, line, LineFields()); }
  TRect GetBounds() override { return OperatorBounds(*this, X, Y, W, H); }
  bool PositionIsConstant() override { return OperatorPositionIsConstant(X, Y); }
  void SetBounds(const TRect& r) override {
    MoveOperator(*this, X, Y, r);
    this->Window->Repaint();
  }
  void DrawSelection(TCanvas& canvas) override {
    this->SelRect = GetBounds();
    this->DrawSelectionFrame(canvas);
  }

  std::string X = "40", Y = "50", W, H;

 protected:
  // The rows from 7 on and the fields after the base line.
  virtual std::vector<TGridRow> Rows() = 0;
  virtual std::vector<TField> LineFields() = 0;
  // The output number shown in row 3, or null where row 3 keeps its base meaning.
  virtual std::string* OutputField() { return nullptr; }
  // The element rectangle as drawn; raises when a value cannot be evaluated or a corner does
  // not fit 32 bits.
  TRect Rect() const { return OperatorRect(*this, X, Y, W, H); }
  // Whether (x, y) lies in the element rectangle (right and bottom edges excluded).
  bool Hits(int x, int y) const {
    try {
      return Rect().Contains(x, y);
    } catch (const std::exception&) {
      return false;
    }
  }
};

}  // namespace velix::anx
