/*
 * Fills the factory rows of the seven plot and bar-graph block classes with a creator that
 * constructs that class; rows of any other type id keep their creator.
 */
#include "blocks/display/PlotBlockTable.h"

#include <utility>

#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/XYPlot.h"

namespace velix::display {
namespace {

template <class T>
model::TBlock* Create(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, passive, parentIndex);
}

template <class... T>
void Install(std::vector<shell::TBlockClassInfo>& table) {
  // One (type id, creator) pair per class; the pack expansion keeps the pairs in step with the
  // template arguments.
  const std::pair<int32_t, shell::TBlockCreator> creators[] = {{T::kTypeId, &Create<T>}...};
  for (shell::TBlockClassInfo& row : table)
    for (const auto& [id, create] : creators)
      if (row.TypeId == id) row.Create = create;
}

}  // namespace

void InstallPlotBlockCreators(std::vector<shell::TBlockClassInfo>& table) {
  Install<TRecorder, TScope, TBargraph, TXYPlot, TFFT, TMultiPlot, TBodePlot>(table);
}

}  // namespace velix::display
