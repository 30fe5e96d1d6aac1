#include "shell/SystemMerge.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "codegen/CCodeIOBlock.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {

constexpr int kTextFilterSystemFiles = 1490;
constexpr int kTextFileRefused = 1588;
constexpr int kTextCannotOpen = 1141;
constexpr int kCaptionError = 1002;
constexpr int kCaptionFile = 1008;

// One wire of the merged file, by block numbers within that file.
struct TMergedWire {
  int32_t Source = 0, SourceOutput = 0, Dest = 0, DestInput = 0;
  TColor Colour = 0;
  int8_t Mode = model::kAutomaticRoute;
  std::array<TPoint, model::kMaxRoutePoints + 1> Points{};
};

// A form that reads the merged file as the open system's form would (same folders, texts and
// dialogs), without touching the open system.
std::unique_ptr<TMainForm> ScratchForm(const TMainForm& form) {
  auto scratch = std::make_unique<TMainForm>(form.General);
  scratch->SetDefaults();
  scratch->Ui = form.Ui;
  scratch->MessageText = form.MessageText;
  scratch->ProgramDir = form.ProgramDir;
  scratch->SearchPaths = form.SearchPaths;
  scratch->AskFilePassword = form.AskFilePassword;
  scratch->EditProjectInfo = form.EditProjectInfo;
  scratch->CurrentDayNumber = form.CurrentDayNumber;
  scratch->CCodeConfig = form.CCodeConfig;
  scratch->LogicLow = form.LogicLow, scratch->LogicHigh = form.LogicHigh;
  scratch->LogicThreshold = form.LogicThreshold;
  return scratch;
}

std::vector<TMergedWire> WiresOf(const TMainForm& scratch) {
  std::vector<TMergedWire> wires;
  for (int32_t c = 0; c < scratch.ConnList.Count(); ++c) {
    const model::TConnection* conn = scratch.ConnList.Get(c);
    TMergedWire w;
    w.Source = conn->SourceBlock->GetIndex(), w.SourceOutput = conn->SourceOutput;
    w.Dest = conn->DestBlock->GetIndex(), w.DestInput = conn->DestInput;
    w.Colour = conn->Colour, w.Mode = conn->RoutingMode, w.Points = conn->Points;
    wires.push_back(w);
  }
  return wires;
}

// Frees what a failed append added.
void RollBack(TMainForm& form, int32_t nb, int32_t nc) {
  while (form.ConnList.Count() > nc) form.ConnList.DeleteAndFree(form.ConnList.Count() - 1);
  while (form.BlockList.Count() > nb) form.BlockList.DeleteAndFree(form.BlockList.Count() - 1);
}

// Reads the checked block records once more, now as blocks of the open system. Messages were
// given by the check; this pass answers boxes with their defaults.
void AppendBlocks(TMainForm& form, rtl::TTextReader& file, int32_t expected, int64_t dy) {
  if (form.FileVersion > 0 && !SkipToLineContaining(file, "[Block Count]"))
    throw EFileReadError("Abschnitt [Block Count] fehlt");
  int count = 0;
  if (!file.ReadLn(count) || count != expected) throw EFileReadError("Blockanzahl geändert");
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<int32_t> typeId = ReadBlockRecordHeader(form, file);
    model::TBlock* block = !typeId ? nullptr : form.CreateBlock(*typeId, false, true, false, -1, false);
    if (block == nullptr) throw EFileReadError("Block " + std::to_string(i) + " fehlt");
    block->ReadFromFile(file);
    if (file.Failed()) throw EFileReadError("Block " + std::to_string(i) + " unvollständig");
    // A merged place beyond the record range would give a system that saves but never opens
    // again: such a merge is refused.
    model::CheckMovedBlock(*block, 0, dy);
    block->yPos = model::MovedRecordCoordinate(block->yPos, dy, "Block \"" + block->BlockName + "\"");
    block->PlaceOnDiagram(true);
    block->AfterLoad();
  }
}

void AppendWires(TMainForm& form, const std::vector<TMergedWire>& wires, int32_t nb, int64_t dy) {
  for (const TMergedWire& w : wires) {
    model::TBlock* source = form.BlockList.Get(nb + w.Source);
    model::TBlock* dest = form.BlockList.Get(nb + w.Dest);
    auto* conn = new model::TConnection(&form, source, w.SourceOutput, w.Colour);
    form.ConnList.Add(conn);
    conn->DestBlock = dest;
    conn->DestInput = w.DestInput;
    conn->RoutingMode = w.Mode;
    conn->Points = w.Points;
    // Only the manual points in use move; an automatic route keeps what it stored.
    for (int k = 1; k <= conn->ManualPointCount(); ++k)
      conn->Points[k].Y =
          model::MovedRecordCoordinate(conn->Points[k].Y, dy, "Verbindung: Stützpunkt " + std::to_string(k));
    dest->Inputs[w.DestInput] = {source, w.SourceOutput};
  }
}

// The merged file's CCODE blocks may read another I/O description into the settings the open
// system shares, while its own blocks are not in the reading form: once the merge has ended,
// whichever way, every block of the system is counted in the list then held.
struct TRecountIOUses {
  TMainForm& Form;
  ~TRecountIOUses() { codegen::RecountIOUses(Form); }
};

struct TQuietForm {
  TMainForm& Form;
  TUiServices* Saved;
  explicit TQuietForm(TMainForm& f) : Form(f), Saved(f.Ui) { Form.Ui = nullptr; }
  ~TQuietForm() { Form.Ui = Saved; }
};

}  // namespace

int64_t MergeOffset(const TMainForm& form) {
  int64_t dy = 0;
  for (int32_t b = 0; b < form.BlockList.Count(); ++b)
    dy = std::max(dy, int64_t{form.BlockList.Get(b)->GetDiagramRect().Bottom} + 2 * int64_t{form.GridPitchY});
  return dy;
}

TMergeResult MergeSystemFile(TMainForm& form, const std::string& name) {
  TMergeResult result;
  rtl::TTextReader file;
  if (!file.Open(name)) {
    form.MsgBox(kTextCannotOpen, kCaptionFile, MB_ICONERROR);
    return result;
  }
  const int32_t nb = form.BlockList.Count(), nc = form.ConnList.Count();
  const int64_t dy = MergeOffset(form);
  const TRecountIOUses recount{form};  // after the scratch form's blocks are gone
  std::unique_ptr<TMainForm> scratch = ScratchForm(form);
  int header = 0;
  std::vector<TMergedWire> wires;
  int32_t blocks = 0;
  rtl::TTextReader::TPosition body;
  TProjectInfo info;
  try {
    THeaderResult h;
    header = scratch->ReadFileHeader(file, name, h);
    if (header == 2) {
      form.MsgBox(kTextFileRefused, kCaptionError, MB_ICONERROR);
      return result;
    }
    info.Assign(h.Info);
    // A superblock file merges with its contents; its interface is not part of the system.
    if (rtl::UpperCase(name).find(".SBL") != std::string::npos) scratch->SkipSuperblockInterface(file);
    body = file.Mark();
    scratch->ReadSystemBody(file);
    wires = WiresOf(*scratch);
    blocks = scratch->BlockList.Count();
  } catch (const std::exception& e) {
    // An unknown block type was reported by the factory already (empty reason).
    if (e.what()[0] != '\0') form.MsgBoxText(name + ":\n" + e.what(), kCaptionError, MB_ICONERROR);
    return result;
  }
  const int32_t version = scratch->FileVersion;
  // What the check's read passed over is missing from the merged blocks as well.
  const bool skipped = scratch->PluginDataSkipped;
  scratch.reset();  // its blocks let go of whatever they hold before the real ones take it

  const int32_t oldVersion = form.FileVersion;
  const bool oldModified = form.Modified;
  try {
    TQuietForm quiet(form);
    file.Restore(body);
    form.FileVersion = version;
    AppendBlocks(form, file, blocks, dy);
    AppendWires(form, wires, nb, dy);
  } catch (const std::exception& e) {
    RollBack(form, nb, nc);
    form.FileVersion = oldVersion;
    form.Modified = oldModified;
    form.MsgBoxText(name + ":\n" + e.what(), kCaptionError, MB_ICONERROR);
    return result;
  }
  if (header == 1) form.ReadOnly = true;
  if (skipped) form.PluginDataSkipped = true;
  form.ProjectInfo.Assign(info);
  form.RoutesDirty = true;
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
  form.Modified = true;
  form.UpdateControls();
  result.Merged = true;
  result.Dy = dy;
  return result;
}

TMergeResult Systemdateihinzufgen1Click(TMainForm& form) {
  if (form.Running || form.ReadOnly || !form.AskOpenFileName) return {};
  std::string name = "*.BSY";
  uint8_t index = 1;
  const std::string filter = form.MessageText(kTextFilterSystemFiles) + " (*.bsy)|*.bsy";
  if (!form.AskOpenFileName(name, filter, index)) return {};
  return MergeSystemFile(form, name);
}

}  // namespace velix::shell
