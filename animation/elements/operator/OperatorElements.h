#pragma once
// Registers the operator elements (keys, controls, the analysis button) with the factory.
namespace velix::anx {

void RegisterOperatorElements();
// The y(t) plots as the analysis button and its dialog reach them.
void InstallAnalysisPlotLink();

}  // namespace velix::anx
