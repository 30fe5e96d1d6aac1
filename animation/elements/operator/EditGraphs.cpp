/*
 * Couples the edit and spin-edit boxes to picture variables. Each element keeps its text in Value
 * and lists its settings twice: Rows for the property grid with defaults, and LineFields for the
 * field order of a saved line. The shared operator helpers do the grid and line work. Events from
 * a box feed its text into Value and then into WriteOutput, which lays out and styles the box and
 * writes the number to Output. For the edit box, the Changed flag links these steps; for the spin
 * edit, ReformatAllowed keeps WriteOutput from rewriting the box text during a change that comes
 * from the box.
 */
#include "animation/elements/operator/EditGraphs.h"

#include "animation/Picture.h"
#include "animation/elements/operator/ControlValues.h"
#include "animation/elements/operator/OperatorServices.h"

namespace velix::anx {

// ---- edit ------------------------------------------------------------------------------------

TEditGraph::TEditGraph(TPicture& window, TVariableValues& vars)
    : TWindowedControlGraph(window, vars, "EDIT", std::make_unique<TEditContent>(),
                            TMouseHandOn::Always) {
  // The events split by UpdateMode: 0 takes the text at each change, 1 on Enter or on leaving the
  // box; any other mode leaves it to TakeText being called from outside.
  TEditContent& box = Edit();
  box.OnChange = [this] {
    if (UpdateMode == 0) TakeText();
  };
  box.OnExit = [this] {
    if (UpdateMode == 1) TakeText();
  };
  box.OnEnter = [this] {
    if (UpdateMode == 1) TakeText();
  };
}

std::vector<TGridRow> TEditGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},          {"y", "40", {K::IntOrExpr, &Y}},
          {"w", "60", {K::IntOrExpr, &W}},          {"h", "21", {K::IntOrExpr, &H}},
          {"Font", "MS Sans Serif", {K::Text, &Font}}, {"FontSize", "8", {K::Integer, &FontSize}},
          {"MinValue", "0", {K::Real, &MinValue}},  {"MaxValue", "0", {K::Real, &MaxValue}},
          {"UpdateMode", "0", {K::Integer, &UpdateMode}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

// WriteLine and ReadLine both go by this one list, so they stay in step; reordering it changes the
// layout of every saved line.
std::vector<TField> TEditGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Value},           {K::IntOrExpr, &X},         {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},          {K::IntOrExpr, &H},         {K::IntOrExpr, &Output},
          {K::Text, &Font, 348},       {K::Integer, &FontSize, 348}, {K::Real, &MinValue, 357},
          {K::Real, &MaxValue, 357},   {K::Integer, &UpdateMode, 357},
          {K::Integer, &SimEnabled, 389}};
}

void TEditGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                                  bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
}
void TEditGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TEditGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TEditGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }
void TEditGraph::ReadLine(std::string& line) { ReadOperatorLine(*this, line, LineFields()); }

void TEditGraph::TakeText() {
  // Changed must be set first, or during a run with UpdateMode other than 0 WriteOutput would
  // return at once and the typed text would never reach the variable.
  Changed = true;
  Value = Edit().Text();
  WriteOutput(0);
}

void TEditGraph::WriteOutput(int32_t) {
  // While a run waits for Enter, leaving the box or a take-over, the box stays as it is.
  if (Window->Running && UpdateMode != 0 && !Changed) return;
  ApplyGeometry();
  Edit().SetText(Value);
  // The box is set from Value and then read back, so the number and colour come from the text the
  // box holds, checked against MinValue and MaxValue.
  const TEditValue v = EditTextValue(Edit().Text(), MinValue, MaxValue);
  ApplyLook(Font, FontSize, v.Colour);
  ApplyVisibility();
  WriteValue(v.Value);
  // Later outputs in a run with UpdateMode other than 0 now leave the box alone until the next
  // TakeText.
  Changed = false;
}

// ---- spin edit -------------------------------------------------------------------------------

TSpinEditGraph::TSpinEditGraph(TPicture& window, TVariableValues& vars)
    : TWindowedControlGraph(window, vars, "SPINEDIT", std::make_unique<TSpinEditContent>(),
                            TMouseHandOn::Always) {
  H = "27";
  Spin().OnChange = [this] { BoxChanged(); };
  // A format error raised by the box is reported every time, while Formatted reports a given
  // Format text only once.
  Spin().OnFormatError = [this] { ReportFormat(); };
}

std::vector<TGridRow> TSpinEditGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "40", {K::IntOrExpr, &Y}},
          {"w", "60", {K::IntOrExpr, &W}},
          {"h", "27", {K::IntOrExpr, &H}},
          {"Increment", "0.1", {K::Real, &Increment}},
          {"MinValue", "0.0", {K::Real, &MinValue}},
          {"MaxValue", "1E30", {K::Real, &MaxValue}},
          {"Format", "%7.3g", {K::Text, &Format}},
          {"NoBlanks (0/1)", "1", {K::Integer, &NoBlanks}},
          {"Font", "MS Sans Serif", {K::Text, &Font}},
          {"FontSize", "10", {K::Integer, &FontSize}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TSpinEditGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Value},         {K::IntOrExpr, &X},          {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},        {K::IntOrExpr, &H},          {K::IntOrExpr, &Output},
          {K::Real, &Increment},     {K::Text, &Format},          {K::Real, &MinValue},
          {K::Real, &MaxValue},      {K::Integer, &NoBlanks},     {K::Text, &Font, 348},
          {K::Integer, &FontSize, 348}, {K::Integer, &SimEnabled, 389}};
}

void TSpinEditGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                      int elementRow, bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
}
void TSpinEditGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TSpinEditGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TSpinEditGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }

void TSpinEditGraph::ReadLine(std::string& line) {
  ReadOperatorLine(*this, line, LineFields());
  // The box gets the loaded limits, format and text, so it shows the read Value before any output
  // is written.
  Spin().SetSettings(Increment, MinValue, MaxValue, Format, NoBlanks == 1);
  Spin().SetText(Value);
}

std::optional<std::string> TSpinEditGraph::Formatted(long double v) {
  auto text = FormatSpinText(Format, v, NoBlanks == 1);
  // A failing Format is reported on its first failure; further failures with the same text stay
  // quiet, and a different failing Format is reported again.
  if (!text && ReportedFormat_ != Format) {
    ReportedFormat_ = Format;
    ReportFormat();
  }
  return text;
}

void TSpinEditGraph::ReportFormat() {
  if (OperatorServices() != nullptr)
    OperatorServices()->ShowError("Das Format \"" + Format + "\" passt nicht zum Zahlenwert.");
}

void TSpinEditGraph::BoxChanged() {
  // With this false, WriteOutput does not write formatted text back into the box, so the box keeps
  // what was typed while Value takes the formatted text; when the value cannot be formatted,
  // neither Value nor the variable changes.
  ReformatAllowed = false;
  const auto text = Formatted(Spin().GetValue());
  if (text) {
    Value = *text;
    WriteOutput(0);
  }
  ReformatAllowed = true;
}

void TSpinEditGraph::WriteOutput(int32_t) {
  ApplyGeometry();
  TSpinEditContent& box = Spin();
  box.SetSettings(Increment, MinValue, MaxValue, Format, NoBlanks == 1);
  // Reformatting happens only outside a run, and only when the call does not come from the box
  // itself.
  if (ReformatAllowed && !Window->Running) {
    const auto text = Formatted(box.GetValue());
    if (!text) return;  // the update stops before the variable is written
    box.SetText(*text);
  }
  ApplyLook(Font, FontSize);
  ApplyVisibility();
  // The variable gets the box's number, not the Value text.
  WriteValue(box.GetValue());
}

}  // namespace velix::anx
