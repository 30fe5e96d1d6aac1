#pragma once
// Base of every linear dynamic block with one input and one output. A subclass turns its
// parameters into G(s) = (b0 + ... + bm s^m) / (a0 + ... + an s^n), n <= 8, m <= n, and sets
// its initial states; this base integrates G in controllable canonical form once per step with
// the run's integration method and forms the output.
#include <type_traits>
#include <typeinfo>

#include "model/Block.h"
#include "model/ExtendedBits.h"
#include "model/Simul.h"

namespace velix::model {

class TDynamicBlock : public TBlock {
 public:
  TDynamicBlock(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
                int numOutputs, int x, int y, int width, int height, bool passive,
                int32_t parentIndex);

  // What a run's step reads and writes lies together, beside the quotients and output weights
  // below: a step then touches a few cache lines of the block, not one in every part of it.
  long double U = 0;
  long double UPrev = 0;
  int32_t Order = 0;
  int32_t NumDegree = 0;

 private:
  using TRungeKuttaStep = long double (*)(TDynamicBlock&, const long double&);
  static long double RungeKuttaStepOfAnyOrder(TDynamicBlock& block, const long double& stepSize);
  TRungeKuttaStep rungeKuttaStep_ = &RungeKuttaStepOfAnyOrder;  // for Order, see StepRungeKutta

 public:
  TVector X{};  // x1..x8 at At(X, i)

 private:
  TCoeffs ratio_{};   // a_(i-1)/a_n at [i - 1]
  TCoeffs weight_{};  // output weights, see CanonicalOutputWeights
  // The feed-through's weight is zero (a strictly proper transfer function): the input present
  // now adds a zero to the output whenever it is a finite number.
  bool noFeedThrough_ = true;
  bool firstOrder_ = false;  // the quotients were formed for order 1

 public:
  TCoeffs B{};
  TCoeffs A{};
  TVector X0{};  // initial states, stored in the record
  TMatrix Phi{};
  TVector H{};
  TVector C{};
  long double D = 0;

  bool HasDelay() override { return true; }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void StateToInitialValues() override;
  void BeginStep() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // Whether the block steps with this class's BeginStep and Simulate: its class said so with
  // KeepsCanonicalStep in its constructor and the block is of exactly that class (a class derived
  // from it may step its own way). A run may then call the two below without a virtual call.
  bool StepsCanonically() const { return canonicalClass_ != nullptr && typeid(*this) == *canonicalClass_; }
  // BeginStep's work: the input latched for the step, copied as it stands.
  void LatchInput() {
    if (const long double* value = InputSourceValue(1))
      CopyExtended(U, *value);
    else
      CopyExtended(U, kExtendedZero);
  }
  // Simulate's work. The step size comes by reference: an extended real passed by value is
  // stored to the stack and loaded again by microcoded instructions, on every block and step.
  void StepCanonically(const long double& stepSize);
  // StepCanonically under Runge-Kutta, for a caller that has made sure the run integrates so:
  // the step of the block's order is chosen when the quotients are formed, so no method or
  // order is asked here. Returns the output it wrote, so that a range check need not read it
  // back from memory.
  long double StepRungeKutta(const long double& stepSize) { return rungeKuttaStep_(*this, stepSize); }
  // StepRungeKutta with the first-order step (that of every lag) written into the caller, so
  // that a long chain of lags steps without a call per block; in DynamicBlockStep.h.
  [[gnu::always_inline]] inline long double StepRungeKuttaHere(const long double& stepSize);
  // Sets Order, NumDegree, B and A from the parameters (ComputeTransferFunction), clears the
  // coefficients above the degrees and renews the quotients the steps take from them. Coefficients written any other way (a file, a
  // dialog) take effect at the next InitSimulation or CalculateParameters.
  void CalculateParameters();

  // Phi and H of the exact zero-order hold for the run's step size.
  void BuildDiscreteModel();

 protected:
  // Called by a class T in its constructor when T steps as this class does: it declares
  // neither BeginStep nor Simulate, which the compiler checks here.
  template <class T>
  void KeepsCanonicalStep() {
    static_assert(std::is_same_v<decltype(&T::BeginStep), void (TDynamicBlock::*)()>,
                  "the class has a BeginStep of its own");
    static_assert(std::is_same_v<decltype(&T::Simulate), void (TDynamicBlock::*)(long double, long double)>,
                  "the class has a Simulate of its own");
    canonicalClass_ = &typeid(T);
  }

  // The initial-state line alone; subclasses with their own layout may call them.
  void WriteInitialStates(rtl::TTextWriter& file) const;
  void ReadInitialStates(rtl::TTextReader& file);

  // The class's part of CalculateParameters: Order, NumDegree, B and A from the parameters
  // and, for the matrix exponential, Phi and H (BuildDiscreteModel). Nothing in this class.
  virtual void ComputeTransferFunction() {}

 private:
  // Forms the Runge-Kutta quotients and the output weights from Order, NumDegree, A and B.
  // They change only with the coefficients, so a step need not divide.
  void RefreshCanonicalForm();
  // Whether the quotients are those of the present coefficients (checked in debug builds).
  bool CanonicalFormCurrent() const;
  // The Runge-Kutta step of order N, then the output, which it returns.
  template <int N>
  [[gnu::always_inline]] long double RungeKuttaAndOutput(const long double& stepSize);
  // StepRungeKutta for a block of order N; a block whose order changed without its quotients
  // being formed again takes the step that asks for the order (RungeKuttaStepOfAnyOrder).
  template <int N>
  static long double RungeKuttaStepOfOrder(TDynamicBlock& block, const long double& stepSize);
  // Every other step: Euler, the matrix exponential, an order out of range.
  [[gnu::noinline]] void SimulateOtherwise(long double stepSize);

  const std::type_info* canonicalClass_ = nullptr;  // see KeepsCanonicalStep
};

}  // namespace velix::model
