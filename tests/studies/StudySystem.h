#pragma once
// The PT1 fit system of the study tests, built in code and written with the program's writer
// (tests/data/studies/pt1_fit.bsy is its committed output; VELIX_WRITE_EXAMPLES=1 rewrites it):
// a unit step at t = 0 drives a reference PT1 (K = 2, T = 0.5) and a PT1 whose K and T are the
// active optimisation rows; the squared difference is integrated and received by QUALITY; the
// fitted PT1's response goes to PT1FIT.SIM.
#include <string>

#include "shell/MainForm.h"

namespace velix::studies::test {

void BuildPt1Fit(TMainForm& form);
bool WritePt1Fit(const std::string& path);

}  // namespace velix::studies::test
