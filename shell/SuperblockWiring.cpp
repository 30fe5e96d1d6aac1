#include "shell/SuperblockWiring.h"

#include "model/ExportPar.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

model::TBlock* Inner(const TMainForm& form, const TSuperblockFileContents& c, int32_t index) {
  return form.BlockList.Get(c.FirstIndex + index);
}

}  // namespace

void WireInnerConnections(TMainForm& form, const TSuperblockFileContents& contents) {
  for (const TInnerConnection& k : contents.Connections)
    Inner(form, contents, k.Dest)->Inputs[k.DestInput] = {Inner(form, contents, k.Source),
                                                          k.SourceOutput};
}

void WireInterface(TMainForm& form, const model::TBlock& superblock,
                   const TSuperblockFileContents& contents) {
  for (int32_t i = 1; i <= contents.InputCount; ++i) {
    const studies::TSuperblockPort& p = contents.InputMap[i];
    Inner(form, contents, p.BlockIndex)->Inputs[p.PortNumber] = superblock.Inputs[i];
  }
  for (int32_t m = 1; m <= contents.OutputCount; ++m) {
    const studies::TSuperblockPort& p = contents.OutputMap[m];
    model::TBlock* source = Inner(form, contents, p.BlockIndex);
    // The file's own blocks are re-linked too: a wire from the superblock's output back to one
    // of its inputs has just been copied into an inner block, which must be fed by the block
    // behind the output, not by the superblock's copy of the previous step's value (that would
    // hide an algebraic loop and delay every loop through it by one step).
    for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
      model::TBlock* consumer = form.BlockList.Get(b);
      for (int j = 1; j <= consumer->NumInputs && j <= model::kMaxPins; ++j)
        if (consumer->Inputs[j].Source == &superblock && consumer->Inputs[j].Output == m)
          consumer->Inputs[j] = {source, p.PortNumber};
    }
  }
}

void ApplyExportValues(const studies::TSuperblock& s, model::TBlock& block) {
  for (int32_t t = 1; t <= block.GetExportParCount(); ++t)
    for (int32_t e = 0; e < s.ExportPars.Count(); ++e) {
      const model::TExportPar& par = *s.ExportPars.Get(e);
      if (par.BlockName == block.BlockName && par.TypeId == block.TypeId && par.ParamIndex == t)
        block.SetExportPar(t, par);
    }
}

void ClearLinksInto(model::TBlock& block, const std::unordered_set<const model::TBlock*>& sources) {
  for (model::TInputSlot& in : block.Inputs)
    if (in.Source != nullptr && sources.count(in.Source) != 0) in = {};
}

}  // namespace velix::shell
