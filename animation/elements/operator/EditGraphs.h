#pragma once
// Typed numbers: the edit element (a plain box whose text is taken at every change, on Enter
// or leaving the box, or only when a button takes over its group) and the spin-edit element
// (a number box with up and down buttons, limits and a display format).
#include "animation/elements/operator/OperatorContents.h"
#include "animation/elements/operator/WindowedControl.h"

#include <vector>

namespace velix::anx {

class TEditGraph : public TWindowedControlGraph {
 public:
  TEditGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  // Takes the box text as the new value and writes it (the box's events, and a button whose
  // output code is the negated UpdateMode).
  void TakeText();
  TEditContent& Edit() { return Content<TEditContent>(); }

  std::string Value = "0.0";
  std::string Font = "MS Sans Serif";
  long double MinValue = 0;
  long double MaxValue = 0;
  int32_t FontSize = 8;
  int32_t UpdateMode = 0;
  bool Changed = true;

 protected:
  std::string DocValue() override { return Value; }

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

class TSpinEditGraph : public TWindowedControlGraph {
 public:
  TSpinEditGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  TSpinEditContent& Spin() { return Content<TSpinEditContent>(); }

  std::string Value = "0.0";
  std::string Format = "%7.3f";
  std::string Font = "MS Sans Serif";
  long double Increment = 0.1L;
  long double MinValue = 0;
  long double MaxValue = 1e30L;
  int32_t NoBlanks = 1;
  int32_t FontSize = 10;
  bool ReformatAllowed = true;

 protected:
  std::string DocValue() override { return Value; }

 private:
  void BoxChanged();
  // The box value by Format; none after reporting a format that cannot take it (once per
  // format text).
  std::optional<std::string> Formatted(long double v);
  // The platform's error that Format does not suit the value.
  void ReportFormat();
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
  std::string ReportedFormat_;
};

}  // namespace velix::anx
