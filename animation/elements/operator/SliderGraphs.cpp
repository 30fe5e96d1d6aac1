/*
 * Implements the horizontal and vertical track bars and the up-down element on top of the windowed
 * control base. Each constructor hooks the child control's change or click event so that it copies
 * the control's position into Position and calls WriteOutput. WriteOutput then reapplies geometry,
 * position, visibility and shape to the child control and writes the computed value. Rows and
 * LineFields describe the same members twice: once as labelled grid rows with default texts, and
 * once as the order of fields in a saved line. Min, Max and Increment are held as text and are
 * evaluated anew each time the output is computed.
 */
#include "animation/elements/operator/SliderGraphs.h"

#include "animation/Picture.h"
#include "animation/elements/operator/ControlValues.h"
#include "foundation/FloatText.h"

namespace velix::anx {

// ---- track bars ------------------------------------------------------------------------------

TTrackbarGraph::TTrackbarGraph(TPicture& window, TVariableValues& vars)
    : TTrackbarGraph(window, vars, "TRACKBAR", false) {}

// Both track bars use this constructor. The upright flag is fixed here and chooses both the
// slider's shape and how TrackbarValue maps the position. TVTrackbarGraph's constructor runs after
// this one and overwrites these geometry texts.
TTrackbarGraph::TTrackbarGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                               bool upright)
    : TWindowedControlGraph(window, vars, keyword, std::make_unique<TTrackbarContent>(),
                            TMouseHandOn::Always),
      Upright_(upright) {
  X = "50";
  Y = "50";
  W = "100";
  H = "30";
  // Tick mode 0 applies until the first WriteOutput passes on TickMode.
  Slider().SetShape(upright, 0);
  // Position is copied before WriteOutput because WriteOutput sets the slider back to Position.
  // Without the copy, the user's move would be undone.
  Slider().OnChange = [this] {
    Position = Slider().Position();
    WriteOutput(0);
  };
}

TVTrackbarGraph::TVTrackbarGraph(TPicture& window, TVariableValues& vars)
    : TTrackbarGraph(window, vars, "VTRACKBAR", true) {
  // The vertical bar starts at Position 100, where the horizontal one starts at 0. Its geometry
  // texts match the upright branch of Rows.
  Position = 100;
  X = "50";
  Y = "120";
  W = "40";
  H = "100";
}

// Each row pairs a label and a default text with the member it edits. The defaults follow
// Upright_, so one table serves both track bars.
std::vector<TGridRow> TTrackbarGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "50", {K::IntOrExpr, &X}},
          {"y", Upright_ ? "120" : "50", {K::IntOrExpr, &Y}},
          {"w", Upright_ ? "40" : "100", {K::IntOrExpr, &W}},
          {"h", Upright_ ? "100" : "40", {K::IntOrExpr, &H}},
          {"Min", "0.0", {K::RealOrExpr, &Min}},
          {"Max", "1.0", {K::RealOrExpr, &Max}},
          {"TickMode (0-2)", "0", {K::Integer, &TickMode}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

// Fields are read and written in this order, so ReadLine only reads back what WriteLine wrote
// while the order stays the same. The trailing numbers on the last two entries are passed on to
// the line helpers unchanged.
std::vector<TField> TTrackbarGraph::LineFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X},      {K::IntOrExpr, &Y},      {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},      {K::RealOrExpr, &Min},   {K::RealOrExpr, &Max},
          {K::IntOrExpr, &Output}, {K::Integer, &Position}, {K::Integer, &TickMode, 379},
          {K::Integer, &SimEnabled, 389}};
}

void TTrackbarGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                      int elementRow, bool withDefaults) {
  // The true here marks row 3 as the output number, which ShowProperties and TakeProperties then
  // bind to Output.
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
}
void TTrackbarGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TTrackbarGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TTrackbarGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }
void TTrackbarGraph::ReadLine(std::string& line) { ReadOperatorLine(*this, line, LineFields()); }

long double TTrackbarGraph::OutputValue() const {
  // Min and Max are evaluated on every call, so a variable used in either takes effect at the next
  // output.
  return TrackbarValue(Position, Value(Min), Value(Max), Upright_);
}

std::string TTrackbarGraph::DocValue() { return FloatToStrCfg(OutputValue()); }

// The code argument is unused. Geometry is applied before visibility so the box is already in
// place when it is shown. A TickMode outside 0..2 is drawn as mode 0: a stored 5 stays 5 but shows
// no differently from 0.
void TTrackbarGraph::WriteOutput(int32_t) {
  ApplyGeometry();
  Slider().SetPosition(Position);
  ApplyVisibility();
  Slider().SetShape(Upright_, TickMode >= 0 && TickMode <= 2 ? TickMode : 0);
  WriteValue(OutputValue());
}

// ---- up-down ---------------------------------------------------------------------------------

TUpDownGraph::TUpDownGraph(TPicture& window, TVariableValues& vars)
    : TWindowedControlGraph(window, vars, "UPDOWN", std::make_unique<TUpDownContent>(),
                            TMouseHandOn::Always) {
  X = "50";
  Y = "60";
  W = "20";
  H = "40";
  // As with the track bar, Position is taken from the arrows before WriteOutput pushes it back to
  // them.
  Arrows().OnClick = [this] {
    Position = Arrows().Position();
    WriteOutput(0);
  };
}

std::vector<TGridRow> TUpDownGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "50", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"w", "100", {K::IntOrExpr, &W}},
          {"h", "30", {K::IntOrExpr, &H}},
          {"Min", "-1.0", {K::RealOrExpr, &Min}},
          {"Max", "1.0", {K::RealOrExpr, &Max}},
          {"Increment", "0.1", {K::RealOrExpr, &Increment}},
          {"Orientation (0/1)", "0", {K::Integer, &Orientation}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TUpDownGraph::LineFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X},        {K::IntOrExpr, &Y},       {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},        {K::RealOrExpr, &Min},    {K::RealOrExpr, &Max},
          {K::IntOrExpr, &Output},   {K::Integer, &Position},  {K::RealOrExpr, &Increment},
          {K::Integer, &Orientation}, {K::Integer, &SimEnabled, 389}};
}

void TUpDownGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), true);
}
void TUpDownGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TUpDownGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), &Output);
}
void TUpDownGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }
void TUpDownGraph::ReadLine(std::string& line) { ReadOperatorLine(*this, line, LineFields()); }

std::string TUpDownGraph::DocValue() { return FloatToStrCfg(OutputValue()); }

void TUpDownGraph::WriteOutput(int32_t) {
  ApplyGeometry();
  // Increment is evaluated once, so the range limits and the output use the same value. For
  // example, Increment 0.1 with Position 7 writes 0.7.
  const long double increment = Value(Increment);
  // Min and Max are evaluated as any property (0 when a text cannot be evaluated); only the
  // quotient's failure makes that end of the range 1.
  const auto limit = [&](const std::string& text) -> int16_t { return UpDownLimit(Value(text), increment); };
  Arrows().SetRange(limit(Min), limit(Max), Orientation == 1);
  // The arrows take a 16-bit position, while Position itself stays a 32-bit member.
  Arrows().SetPosition(static_cast<int16_t>(Position));
  ApplyVisibility();
  const long double out = increment * Position;
  // The hint text is updated on every output. During a run its second argument is false, so the
  // hint is held back until EndSimulation shows it again.
  Arrows().SetHint(FloatToStrCfg(out), !Window->Running);
  WriteValue(out);
}

void TUpDownGraph::EndSimulation() {
  // The base call comes first, so the box is enabled again before the hint is reapplied with the
  // run's state.
  TWindowedControlGraph::EndSimulation();
  // the output's hint, held back during the run, shows again without waiting for a click
  Arrows().SetHint(Arrows().Hint(), !Window->Running);
}

}  // namespace velix::anx
