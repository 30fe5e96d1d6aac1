#include "model/DynamicIntegration.h"

namespace velix::model {

std::string UnknownIntegrationMethodText(int method) {
  // This edition offers no dialog for the simulation parameters: the method can only be changed
  // in the system file itself (its seventh value under "[Simulation Parameters]") or in an
  // edition with the diagram editor.
  return "Das Integrationsverfahren " + std::to_string(method) +
         " ist unbekannt. Dieses Programm rechnet mit Euler (0), Runge-Kutta (1) oder Matrixexponential (2): "
         "Tragen Sie eine dieser Zahlen als siebten Wert unter [Simulation Parameters] in die Systemdatei ein "
         "oder wählen Sie das Verfahren in der Entwicklungsumgebung und speichern Sie das System neu.";
}


void EulerStep(int n, const TCoeffs& a, const TVector& x, long double u, long double h,
               TVector& xNew) {
  if (n < 1) return;
  for (int i = 1; i < n; ++i) At(xNew, i) = At(x, i) + h * At(x, i + 1);
  long double last = At(x, n) + h * u;
  for (int i = 1; i <= n; ++i) last = last - (h * a[i - 1] / a[n]) * At(x, i);
  At(xNew, n) = last;
}

void CanonicalRatios(int n, const TCoeffs& a, TCoeffs& ratio) {
  for (int i = 1; i <= n; ++i) ratio[i - 1] = a[i - 1] / a[n];
}

void RungeKuttaStep(int n, const TCoeffs& a, const TVector& x, long double u, long double uPrev,
                    long double h, TVector& xNew) {
  if (n < 1) return;
  TCoeffs ratio;  // only 0..n-1 are read
  CanonicalRatios(n, a, ratio);
  RungeKuttaStepWithRatios(n, ratio, x, u, uPrev, h, xNew);
}

void MatrixExpStep(int n, const TMatrix& phi, const TVector& hv, const TVector& x, long double u,
                   TVector& xNew) {
  xNew = x;
  long double unusedY = 0;
  const TVector zeroC{};
  DiscreteStep(phi, hv, zeroC, n, 0, u, xNew, unusedY);
}

long double CanonicalOutput(int n, const TCoeffs& a, const TCoeffs& b, const TVector& x,
                            long double v) {
  TCoeffs c;
  CanonicalOutputWeights(n, a, b, c);
  return CanonicalOutputWithWeights(n, c, x, v);
}

void CanonicalOutputWeights(int n, const TCoeffs& a, const TCoeffs& b, TCoeffs& c) {
  for (int i = 1; i <= n; ++i) c[i - 1] = b[i - 1] / a[n] - b[n] * a[i - 1] / (a[n] * a[n]);
  c[n] = b[n] / a[n];
}

}  // namespace velix::model
