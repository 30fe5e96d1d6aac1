/*
 * Implements the DT1, lead-lag and two second-order all-pass blocks on the dynamic block base.
 * Each ComputeTransferFunction writes a numerator of degree 0 or 1 over a denominator whose
 * leading coefficient is 1, then rebuilds the discrete model when the owner integrates by matrix
 * exponential. The parameters go to and from the file as one line of reals, in a fixed order,
 * through two local helpers after the base record. The all-pass pair shares its dialog, state file
 * and run start through TAllpassBase, starting from the X0 states. DT1 sets its first output from
 * the current input; lead-lag sets it from its state and, when T1 is nonzero, the current input.
 */
#include "blocks/sources_dynamic/LeadLag.h"

#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "model/DynamicIntegration.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

using model::At;

namespace {

// Shared final step of every ComputeTransferFunction in this source.
void RebuildIfMatrixExp(model::TDynamicBlock& b) {
  if (b.Owner()->IntegrationMethod == model::imMatrixExp) b.BuildDiscreteModel();
}

// Reads the fields in list order, then finishes the line so the next record starts on a new line.
void ReadReals(rtl::TTextReader& file, std::initializer_list<long double*> fields) {
  for (long double* f : fields) file.Read(*f);
  file.ReadLn();
}

void WriteReals(rtl::TTextWriter& file, std::initializer_list<long double> values) {
  size_t i = 0;
  // The third argument is true only for the last value; for {K, T, Ka} it is false, false, true.
  for (long double v : values) WriteRealItem(file, v, ++i == values.size());
  file.WriteLn();
}

}  // namespace

// ---- DT1 ---------------------------------------------------------------------------------

TDT1::TDT1(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "DT1", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TDT1>();
}

// TD·s/(1+T1·s) is divided by T1, giving the numerator (TD/T1)·s with no constant term over s +
// 1/T1. For example TD=2 and T1=4 give B[1]=0.5 and A[0]=0.25.
void TDT1::ComputeTransferFunction() {
  Order = 1;
  NumDegree = 1;
  B[0] = 0;
  B[1] = TD / T1;
  A[0] = 1 / T1;
  A[1] = 1;
  RebuildIfMatrixExp(*this);
}

void TDT1::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TDT1::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteReals(file, {TD, T1});
}

void TDT1::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  ReadReals(file, {&TD, &T1});
}

void TDT1::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "TD\\~=\\~", TD);
  WriteDocReal(file, "  T1\\~=\\~", T1);
}

bool TDT1::CanSimulate() {
  // T1 divides the coefficients and must be positive; NaN is refused too.
  if (!(T1 > 0)) return RefuseParameter(*this, "Zeitkonstante T1 muss größer als 0 sein.");
  return true;
}

void TDT1::InitSimulation() {
  TDynamicBlock::InitSimulation();
  U = GetInputValue(1, 0);
  // The first output is the feed-through TD/T1 times the input at start. For example TD=2, T1=1
  // and u=3 give 6.
  Outputs[1] = TD / T1 * U;
  CalculateParameters();
}

// ---- lead-lag ----------------------------------------------------------------------------

TLeadLag::TLeadLag(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDynamicBlock(owner, "LEADLAG", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TLeadLag>();
}

// K(1+T1·s)/(1+T2·s) is divided by T2; with T1=0 the numerator drops to degree 0 and B[1] is not
// written. For example K=2, T1=1 and T2=4 give B[0]=0.5, B[1]=0.5 and A[0]=0.25.
void TLeadLag::ComputeTransferFunction() {
  Order = 1;
  NumDegree = T1 != 0 ? 1 : 0;
  B[0] = K / T2;
  if (NumDegree == 1) B[1] = K * T1 / T2;
  A[0] = 1 / T2;
  A[1] = 1;
  RebuildIfMatrixExp(*this);
}

void TLeadLag::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TLeadLag::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteReals(file, {K, T1, T2, X10});
}

void TLeadLag::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  // Same order as WriteToFile: K, T1, T2, X10.
  ReadReals(file, {&K, &T1, &T2, &X10});
}

void TLeadLag::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  T1\\~=\\~", T1);
  WriteDocReal(file, "  T2\\~=\\~", T2);
  WriteDocReal(file, "  x1(t=0)\\~=\\~", X10);
}

void TLeadLag::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  list.push_back("x10= " + rtl::GeneralRealText(At(X, 1)));
}

void TLeadLag::InitialOutput() {
  // The output is K/T2 times the state, plus K·T1/T2 times the current input when T1 is nonzero.
  // For example K=2, T2=4, T1=1, x1=1 and u=2 give 0.5 + 1 = 1.5. Without T1 the input is not
  // read.
  Outputs[1] = At(X, 1) * K / T2;
  if (T1 != 0) {
    U = GetInputValue(1, 0);
    Outputs[1] = K * T1 / T2 * U + Outputs[1];
  }
}

bool TLeadLag::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  // The state is loaded first, because InitialOutput computes the output from it.
  At(X, 1) = IniReal(ini, *this, "x10", X10);
  InitialOutput();
  return true;
}

bool TLeadLag::CanSimulate() {
  // Only T2 divides the coefficients; T1 may be 0 or negative.
  if (!(T2 > 0))
    return RefuseParameter(*this, "Nenner-Zeitkonstante T2 muss größer als 0 sein.");
  return true;
}

void TLeadLag::InitSimulation() {
  TDynamicBlock::InitSimulation();
  // The state must be set before InitialOutput, which reads it.
  At(X, 1) = X10;
  InitialOutput();
  CalculateParameters();
}

// ---- all-pass elements -------------------------------------------------------------------

void TAllpassBase::GetParameter() {
  ShowParameterDialog(*this);
  CalculateParameters();
  TDynamicBlock::GetParameter();
}

void TAllpassBase::StateToFile(std::vector<std::string>& list, bool withOutputs) {
  TDynamicBlock::StateToFile(list, withOutputs);
  list.push_back("x0[1]= " + rtl::GeneralRealText(At(X, 1)));
  list.push_back("x0[2]= " + rtl::GeneralRealText(At(X, 2)));
}

bool TAllpassBase::FileToState(const model::TIniLookup& ini) {
  if (!TDynamicBlock::FileToState(ini)) return false;
  // Each state is looked up with its X0 value passed alongside the key; the output then follows
  // from the states.
  At(X, 1) = IniReal(ini, *this, "x0[1]", At(X0, 1));
  At(X, 2) = IniReal(ini, *this, "x0[2]", At(X0, 2));
  Outputs[1] = model::CanonicalOutput(Order, A, B, X, 0);
  return true;
}

void TAllpassBase::InitSimulation() {
  TDynamicBlock::InitSimulation();
  CalculateParameters();
  // After CalculateParameters, the states for each of the Order entries are copied from X0 and the
  // output is derived from them.
  for (int i = 1; i <= Order; ++i) At(X, i) = At(X0, i);
  Outputs[1] = model::CanonicalOutput(Order, A, B, X, 0);
}

TAllpass1::TAllpass1(TMainForm* owner, bool passive, int32_t parentIndex)
    : TAllpassBase(owner, "ALLPASS_1", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TAllpass1>();
}

// Multiplied through by Ka·T², this is K(1 − Ka·T·s)/((1+T·s)(1+Ka·T·s)), with gain K at s=0. For
// example K=1, T=1 and Ka=2 give B[0]=0.5, B[1]=−1, A[0]=0.5 and A[1]=1.5.
void TAllpass1::ComputeTransferFunction() {
  Order = 2;
  NumDegree = 1;
  B[0] = K / Ka / T / T;
  B[1] = -K / T;
  A[0] = 1 / Ka / T / T;
  A[1] = (Ka + 1) / Ka / T;
  A[2] = 1;
  RebuildIfMatrixExp(*this);
}

void TAllpass1::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  WriteReals(file, {K, T, Ka});
}

void TAllpass1::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  ReadReals(file, {&K, &T, &Ka});
}

void TAllpass1::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  T\\~=\\~", T);
  WriteDocReal(file, "  Ka\\~=\\~", Ka);
}

bool TAllpass1::CanSimulate() {
  // T and Ka both divide the coefficients, so both must be positive.
  if (!(T > 0 && Ka > 0))
    return RefuseParameter(*this, "Zeitkonstante T und Faktor Ka müssen größer als 0 sein.");
  return true;
}

TAllpass2::TAllpass2(TMainForm* owner, bool passive, int32_t parentIndex)
    : TAllpassBase(owner, "ALLPASS_2", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  KeepsCanonicalStep<TAllpass2>();
}

void TAllpass2::ComputeTransferFunction() {
  Order = 2;
  NumDegree = 1;
  // The numerator is K·w²·(1 − (T/w)·s) over s² + 2ζw·s + w², with gain K at s=0. For example K=1,
  // T=1, w=2 and ζ=0.5 give B[0]=4, B[1]=−2 and A[1]=2.
  B[0] = K * Omega * Omega;
  B[1] = -K * T * Omega;
  A[0] = Omega * Omega;
  A[1] = 2 * Zeta * Omega;
  A[2] = 1;
  RebuildIfMatrixExp(*this);
}

void TAllpass2::WriteToFile(rtl::TTextWriter& file) {
  TDynamicBlock::WriteToFile(file);
  // The order K, T, Zeta, Omega must match ReadFromFile.
  WriteReals(file, {K, T, Zeta, Omega});
}

void TAllpass2::ReadFromFile(rtl::TTextReader& file) {
  TDynamicBlock::ReadFromFile(file);
  ReadReals(file, {&K, &T, &Zeta, &Omega});
}

void TAllpass2::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteDocReal(file, "K\\~=\\~", K);
  WriteDocReal(file, "  T\\~=\\~", T);
  WriteDocReal(file, "  Zeta\\~=\\~", Zeta);
  WriteDocReal(file, "  w\\~=\\~", Omega);
}

}  // namespace velix::blocks
