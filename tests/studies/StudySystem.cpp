/*
 * Builds the PT1 fit diagram in code on a TMainForm and saves it. A pulse generator drives a
 * reference PT1 and a fitted PT1; one junction takes their difference, a product junction squares
 * it, an integrator accumulates it into the block of type 451 named "Güte", and the fitted
 * response also goes to a file output. Add creates and places each block, and Wire links an output
 * to an input. BuildPt1Fit then rebuilds the optimisation rows from the blocks and sets them
 * active; WritePt1Fit applies the form's defaults first and saves the result.
 */
#include "tests/studies/StudySystem.h"

#include <stdexcept>

#include "blocks/display/FileOutput.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/Connection.h"
#include "studies/OptPar.h"

namespace velix::studies::test {

namespace {

template <class T>
T* Add(TMainForm& f, int32_t typeId, const std::string& name, int x, int y) {
  // A null result, whether creation failed or the block is not a T, throws here and names the type
  // id, so a wrong id never reaches the field writes below.
  auto* t = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (!t) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  t->BlockName = name;
  t->xPos = x;
  t->yPos = y;
  return t;
}

void Wire(TMainForm& f, model::TBlock* src, int out, model::TBlock* dst, int in) {
  auto* c = new model::TConnection(&f, src, out, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  // The link is recorded in the destination's input slot as well as in the connection object and
  // ConnList, before ConnectionChanged is called.
  dst->Inputs[in] = {src, out};
  f.ConnList.Add(c);
  dst->ConnectionChanged();
}

}  // namespace

void BuildPt1Fit(TMainForm& f) {
  f.EndTime = 5;
  f.StepSize = 0.01L;
  auto* step = Add<blocks::TGenerator>(f, blocks::TGenerator::kTypeId, "Sprung", 40, 100);
  step->SignalType = blocks::TGenerator::kPulse;
  step->Amplitude = 1;
  step->TDelay = 0;
  step->JumpAtZero = true;
  auto* ref = Add<blocks::TPT1>(f, blocks::TPT1::kTypeId, "Referenz", 160, 40);
  ref->K = 2, ref->T = 0.5L;
  auto* fit = Add<blocks::TPT1>(f, blocks::TPT1::kTypeId, "Modell", 160, 160);
  fit->K = 1, fit->T = 1;
  fit->Exported = true;
  auto* diff = Add<blocks::TJunction>(f, blocks::TJunction::kTypeId, "Fehler", 280, 100);
  // The second input is negated, so the junction gives reference minus fit.
  diff->Negate[2] = 1;
  auto* square = Add<blocks::TJunction>(f, blocks::TJunction::kTypeId, "Quadrat", 380, 100);
  square->Operation = blocks::TJunction::kProduct;
  auto* integral = Add<blocks::TInt>(f, blocks::TInt::kTypeId, "Integral", 480, 100);
  integral->TI = 1;
  integral->YMin = -1e10L, integral->YMax = 1e10L;
  auto* quality = f.CreateBlock(451, false, true, true, -1, false);
  quality->BlockName = "Güte";
  quality->xPos = 600, quality->yPos = 100;
  Wire(f, step, 1, ref, 1);
  Wire(f, step, 1, fit, 1);
  Wire(f, ref, 1, diff, 1);
  Wire(f, fit, 1, diff, 2);
  Wire(f, diff, 1, square, 1);
  // Both inputs take the same difference, so the product is its square.
  Wire(f, diff, 1, square, 2);
  Wire(f, square, 1, integral, 1);
  Wire(f, integral, 1, quality, 1);
  auto* out = Add<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Antwort", 280, 220);
  out->FileName = "PT1FIT.SIM";
  Wire(f, fit, 1, out, 1);
  f.RebuildOptParList();
  for (int32_t i = 0; i < f.OptParList.Count(); ++i) {
    TOptPar& row = *f.OptParList.Get(i);
    // The row with ParIndex 1 is treated as K (search range 0.1..10, step 0.2) and every other row
    // as T (0.05..5, step 0.1).
    const bool isK = row.ParIndex == 1;
    row.Active = 1;
    row.LowerBound = isK ? 0.1L : 0.05L;
    row.UpperBound = isK ? 10 : 5;
    row.StartStep = isK ? 0.2L : 0.1L;
  }
  f.OptControlPars.nGen = 500;
  f.OptControlPars.QMin = 1e-9L;
  f.OptControlPars.ProtActive = 1;
  f.OptControlPars.nOut = 10;
}

bool WritePt1Fit(const std::string& path) {
  TMainForm form;
  form.SetDefaults();
  // Fixed day and no access check, so the file stays byte for byte the same and opens anywhere.
  form.CurrentDayNumber = [] { return 46000; };
  form.FileAccessMode = 100;
  form.ProjectInfo.SetLine(1, "PT1-Anpassung");
  BuildPt1Fit(form);
  return form.SaveAs(path);
}

}  // namespace velix::studies::test
