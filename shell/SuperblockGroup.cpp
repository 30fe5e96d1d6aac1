// Grouping a selection into a new superblock file. Everything the file needs is taken from
// the diagram first and the file is written and put in place; only then is the diagram rewired,
// so a failed write leaves both the diagram and any previous file of that name untouched.
#include "shell/SuperblockGroup.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/StringLibrary.h"
#include "model/ExportPar.h"
#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SuperblockWiring.h"
#include "shell/SystemFile.h"
#include "studies/Superblock.h"

namespace velix::shell {

namespace {

struct TPinRef {
  model::TBlock* Block;
  int Pin;
};

// What grouping takes from the diagram before it writes anything.
struct TGroupPlan {
  std::vector<model::TBlock*> Blocks;                // the selection in list order
  std::map<const model::TBlock*, int32_t> Position;  // 0-based position in Blocks
  std::vector<TPinRef> Inputs, Outputs;              // outer inputs and outputs, in order
  std::vector<model::TConnection*> Inner;            // connections with both ends selected
  TRect Bounds{};                                    // selection rectangle, right/bottom exclusive
  int64_t Dx = 0, Dy = 0;                            // shift of the group to the grid pitch
};

TGroupPlan PlanGroup(const TMainForm& form) {
  TGroupPlan plan;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    if (!b->Selected) continue;
    plan.Position[b] = static_cast<int32_t>(plan.Blocks.size());
    // The selection rectangle as the diagram computes it: right and bottom one past the block, so
    // that a group is replaced by a superblock of its own size at its very place.
    const TRect r{b->xPos, b->yPos, b->xPos + b->Width, b->yPos + b->Height};
    if (plan.Blocks.empty()) {
      plan.Bounds = r;
    } else {
      plan.Bounds.Left = std::min(plan.Bounds.Left, r.Left);
      plan.Bounds.Top = std::min(plan.Bounds.Top, r.Top);
      plan.Bounds.Right = std::max(plan.Bounds.Right, r.Right);
      plan.Bounds.Bottom = std::max(plan.Bounds.Bottom, r.Bottom);
    }
    plan.Blocks.push_back(b);
  }
  for (model::TBlock* b : plan.Blocks)
    for (int i = 1; i <= b->NumInputs; ++i)
      if (b->IsOuterInput(i)) plan.Inputs.push_back({b, i});
  for (model::TBlock* b : plan.Blocks)
    for (int k = 1; k <= b->NumOutputs; ++k)
      if (b->IsOuterOutput(k)) plan.Outputs.push_back({b, k});
  for (int32_t c = 0; c < form.ConnList.Count(); ++c) {
    model::TConnection* conn = form.ConnList.Get(c);
    if (conn->SourceBlock != nullptr && conn->SourceBlock->Selected && conn->DestBlock != nullptr &&
        conn->DestBlock->Selected)
      plan.Inner.push_back(conn);
  }
  plan.Dx = int64_t{form.GridPitchX} - plan.Bounds.Left;
  plan.Dy = int64_t{form.GridPitchY} - plan.Bounds.Top;
  return plan;
}

void WritePorts(rtl::TTextWriter& file, const TGroupPlan& plan, const std::vector<TPinRef>& pins) {
  for (const TPinRef& p : pins) {
    file.WriteLn(p.Block->BlockName);
    file.Write(plan.Position.at(p.Block)).Write("   ").WriteLn(p.Pin);
  }
}

// The simulation-parameter line of the system file's body.
void WriteSimulationParameters(const TMainForm& f, rtl::TTextWriter& file) {
  file.Write(f.EndTime).Write("   ").Write(f.StepSize).Write("   ");
  file.Write(static_cast<int>(f.RealTime)).Write("   ").Write(static_cast<int>(f.ProgressDisplay));
  file.Write("   ").Write(static_cast<int>(f.TolerateLateness)).Write("  ").Write(1).Write("   ");
  file.Write(static_cast<int>(f.IntegrationMethod)).Write("   ");
  file.Write(static_cast<int>(f.RangeCheck)).Write("   ");
  file.Write(static_cast<int>(f.ShowValueInTitle) + 2 * static_cast<int>(f.ToolTipOutput));
  file.Write("   ").Write(static_cast<int>(f.BeepAtEnd)).Write("   ");
  file.WriteLn(static_cast<int>(f.ThreadPriority));
}

void WriteConnection(rtl::TTextWriter& file, const TGroupPlan& plan, const model::TConnection& c) {
  file.Write("[Connection #").Write(c.GetIndex()).WriteLn("]");
  file.Write(plan.Position.at(c.SourceBlock)).Write("   ").Write(c.SourceOutput).Write("   ");
  file.Write(plan.Position.at(c.DestBlock)).Write("   ").Write(c.DestInput).Write("   ");
  file.Write(StoredColour(c.Colour)).Write("   ");
  file.Write(static_cast<int>(c.RoutingMode)).Write("   ");  // signed, -1 = automatic, as in a record
  // A manual route moves with the blocks; an automatic one is recomputed anyway.
  const int64_t dx = c.IsAutomatic() ? 0 : plan.Dx, dy = c.IsAutomatic() ? 0 : plan.Dy;
  for (int k = 1; k <= model::kMaxRoutePoints; ++k)
    file.Write(static_cast<int>(c.Points[k].X + dx)).Write(" ").Write(static_cast<int>(c.Points[k].Y + dy))
        .Write(" ");
  file.WriteLn();
}

// Writes the whole superblock file. The new superblock starts without export descriptors: its
// first expansion takes them from this file.
void WriteGroupFile(TMainForm& form, rtl::TTextWriter& file, const TGroupPlan& plan,
                    const TProjectInfo& info) {
  form.WriteFileHeader(file, info);
  file.Write(static_cast<int>(plan.Inputs.size())).Write("   ");
  file.WriteLn(static_cast<int>(plan.Outputs.size()));
  WritePorts(file, plan, plan.Inputs);
  WritePorts(file, plan, plan.Outputs);
  WriteExportParRecords(file, plan.Blocks);
  file.WriteLn("[Block Count]");
  file.WriteLn(static_cast<int>(plan.Blocks.size()));
  for (model::TBlock* b : plan.Blocks) {
    // The group starts at the grid pitch in its file; the diagram keeps its places, also when
    // the record cannot be written.
    struct TPlaceBack {
      model::TBlock& Block;
      const int X, Y;
      ~TPlaceBack() { Block.xPos = X, Block.yPos = Y; }
    } placeBack{*b, b->xPos, b->yPos};
    b->xPos = static_cast<int32_t>(b->xPos + plan.Dx);  // checked before the file was opened
    b->yPos = static_cast<int32_t>(b->yPos + plan.Dy);
    b->WriteToFile(file);
  }
  file.WriteLn("[Connection Count]");
  file.WriteLn(static_cast<int>(plan.Inner.size()));
  for (const model::TConnection* c : plan.Inner) WriteConnection(file, plan, *c);
  file.WriteLn("[Simulation Parameters]");
  WriteSimulationParameters(form, file);
  file.WriteLn("[Logical Levels]");
  file.Write(form.LogicLow).Write("   ").Write(form.LogicHigh).Write("   ");
  file.WriteLn(form.LogicThreshold);
  file.WriteLn("[Frame Count]");
  file.WriteLn(0);
  file.WriteLn("[Optimization Parameters Count]");
  file.WriteLn(0);
  file.WriteLn("[Optimization Control Parameters]");
  studies::WriteOptControlPars(form.OptControlPars, file);
  file.WriteLn("[Batch Parameters Count]");
  file.WriteLn(0);
  file.WriteLn("[Message Options]");
  file.WriteLn(form.MessageLogFileName);
}

// Moves the outer wiring from the selection to the new superblock.
void RewireToSuperblock(TMainForm& form, const TGroupPlan& plan, studies::TSuperblock& s) {
  for (size_t e = 0; e < plan.Inputs.size(); ++e) {
    const int pin = static_cast<int>(e + 1);
    for (int32_t c = 0; c < form.ConnList.Count(); ++c) {
      model::TConnection* conn = form.ConnList.Get(c);
      if (conn->DestBlock != plan.Inputs[e].Block || conn->DestInput != plan.Inputs[e].Pin)
        continue;
      conn->DestBlock = &s;
      conn->DestInput = pin;
      s.Inputs[pin] = {conn->SourceBlock, conn->SourceOutput};
    }
  }
  for (size_t e = 0; e < plan.Outputs.size(); ++e) {
    const int pin = static_cast<int>(e + 1);
    for (int32_t c = 0; c < form.ConnList.Count(); ++c) {
      model::TConnection* conn = form.ConnList.Get(c);
      if (conn->SourceBlock != plan.Outputs[e].Block || conn->SourceOutput != plan.Outputs[e].Pin ||
          conn->DestBlock == nullptr || conn->DestBlock->Selected)
        continue;
      conn->SourceBlock = &s;
      conn->SourceOutput = pin;
      conn->DestBlock->Inputs[conn->DestInput] = {&s, pin};
    }
  }
}

void RemoveSelection(TMainForm& form, const TGroupPlan& plan) {
  for (model::TConnection* c : plan.Inner) form.ConnList.RemoveAndFree(c);
  // What is left at a grouped block is a wire on a pin beyond its pin count: it goes with it.
  for (model::TBlock* b : plan.Blocks) b->DeleteRemainingConnections();
  const std::unordered_set<const model::TBlock*> doomed(plan.Blocks.begin(), plan.Blocks.end());
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    if (doomed.count(form.BlockList.Get(i)) == 0) ClearLinksInto(*form.BlockList.Get(i), doomed);
  for (model::TBlock* b : plan.Blocks) form.BlockList.RemoveAndFree(b);
  form.ConnDrawOrder.clear();
}

void PlaceSuperblock(TMainForm& form, const TGroupPlan& plan, studies::TSuperblock& s) {
  s.BaseWidth = 72;
  s.SetSizePercent(form.DefaultBlockSize, true);
  const TRect& r = plan.Bounds;
  // Centred on the group; a face larger than the group is kept inside the record range.
  s.xPos = std::clamp((r.Left + r.Right - s.Width) / 2, model::kMinRecordCoordinate,
                      std::max(model::kMinRecordCoordinate, model::kMaxRecordCoordinate - (s.Width - 1)));
  s.yPos = std::clamp((r.Top + r.Bottom - s.Height) / 2, model::kMinRecordCoordinate,
                      std::max(model::kMinRecordCoordinate, model::kMaxRecordCoordinate - (s.Height - 1)));
  s.ResizeAndPlace(s.Width, s.Height);
  s.Selected = true;
  s.PlaceOnDiagram(true);
}

}  // namespace

bool GruppierenzuSuperblock1Click(TMainForm& form,
                                  const std::function<bool(std::string& name)>& askFileName) {
  if (form.Running) {
    form.MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  int32_t inputs = 0, outputs = 0;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    inputs += form.BlockList.Get(i)->CountOuterInputs();
    outputs += form.BlockList.Get(i)->CountOuterOutputs();
  }
  if (inputs > kMaxSuperblockPins || outputs > kMaxSuperblockPins) {
    form.MsgBox(1422, 1002, MB_ICONERROR);
    return false;
  }
  std::string name = "*.SBL";
  if (!askFileName || !askFileName(name)) return false;
  return GroupToSuperblock(form, name);
}

bool GroupToSuperblock(TMainForm& form, const std::string& fileName) {
  if (form.Running || form.SelectedBlockCount() == 0) return false;
  const TGroupPlan plan = PlanGroup(form);
  if (plan.Inputs.size() > kMaxSuperblockPins || plan.Outputs.size() > kMaxSuperblockPins) {
    form.MsgBox(1422, 1002, MB_ICONERROR);
    return false;
  }
  // The file holds the group moved to the grid pitch: a moved place its reader would refuse
  // refuses the grouping before anything is written.
  try {
    for (const model::TBlock* b : plan.Blocks) model::CheckMovedBlock(*b, plan.Dx, plan.Dy);
    // A manual route is written moved, every point of it; an automatic one as it stands.
    for (const model::TConnection* c : plan.Inner)
      if (!c->IsAutomatic())
        model::CheckMovedRoutePoints(c->Points, model::kMaxRoutePoints, plan.Dx, plan.Dy);
  } catch (const std::exception& e) {
    form.MsgBoxText(fileName + ":\n" + e.what(), 1002, MB_ICONERROR);
    return false;
  }
  // The new file's head: empty, or as the user fills it in when the settings ask for that.
  TProjectInfo info;
  info.Clear(form.General);
  form.EditNewFileInfo(info);
  {
    rtl::TTextWriter file{std::filesystem::path(fileName)};
    bool written = file.IsOpen();
    try {
      if (written) WriteGroupFile(form, file, plan, info);
    } catch (const std::exception&) {
      written = false;  // a block whose record cannot be written: the file is dropped
    }
    if (!written || !file.Commit()) {
      form.MsgBoxText(fileName + ":\nDie Datei konnte nicht geschrieben werden.", 1002,
                      MB_ICONERROR);
      return false;
    }
    ReportLostLetters(form.Ui, fileName, file.Lacking());
  }
  form.Modified = true;
  form.UpdateControls();
  form.AddToHistory(fileName);

  auto* s = static_cast<studies::TSuperblock*>(
      form.CreateBlock(studies::kSuperblockTypeId, false, true, false, -1, false));
  s->NumInputs = static_cast<uint8_t>(plan.Inputs.size());
  s->NumOutputs = static_cast<uint8_t>(plan.Outputs.size());
  s->FileName = fileName;
  s->InputCount = s->NumInputs;
  s->OutputCount = s->NumOutputs;
  for (size_t e = 0; e < plan.Inputs.size(); ++e)
    s->InputPorts[e + 1] = {plan.Position.at(plan.Inputs[e].Block),
                            CutToCharacters(plan.Inputs[e].Block->BlockName, 20),
                            plan.Inputs[e].Pin};
  for (size_t e = 0; e < plan.Outputs.size(); ++e)
    s->OutputPorts[e + 1] = {plan.Position.at(plan.Outputs[e].Block),
                             CutToCharacters(plan.Outputs[e].Block->BlockName, 20),
                             plan.Outputs[e].Pin};
  RewireToSuperblock(form, plan, *s);
  RemoveSelection(form, plan);
  PlaceSuperblock(form, plan, *s);
  form.RoutesDirty = true;
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
  form.UpdateControls();
  return true;
}

}  // namespace velix::shell
