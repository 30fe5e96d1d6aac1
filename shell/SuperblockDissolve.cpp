// Dissolving a superblock: its file's blocks and connections join the diagram in its place,
// with the values the file holds (the export values set on the superblock go with it). The new
// blocks are loaded as any loaded block is (AfterLoad): plug-in data, model libraries and
// display windows are bound there. The change marks the system modified.
#include <algorithm>
#include <unordered_set>

#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SuperblockExpansion.h"
#include "shell/SuperblockGroup.h"
#include "shell/SuperblockWiring.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {

constexpr int kDiagramLimit = 10000;

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// Takes back what a failed read appended.
void DropAppended(TMainForm& form, int32_t firstBlock, int32_t firstConnection) {
  while (form.ConnList.Count() > firstConnection)
    form.ConnList.DeleteAndFree(form.ConnList.Count() - 1);
  std::unordered_set<const model::TBlock*> appended;
  for (int32_t i = firstBlock; i < form.BlockList.Count(); ++i)
    appended.insert(form.BlockList.Get(i));
  for (int32_t i = 0; i < firstBlock; ++i) ClearLinksInto(*form.BlockList.Get(i), appended);
  while (form.BlockList.Count() > firstBlock)
    form.BlockList.DeleteAndFree(form.BlockList.Count() - 1);
}

void AddConnections(TMainForm& form, const TSuperblockFileContents& c) {
  for (const TInnerConnection& k : c.Connections) {
    model::TBlock* src = form.BlockList.Get(c.FirstIndex + k.Source);
    model::TBlock* dst = form.BlockList.Get(c.FirstIndex + k.Dest);
    auto* conn = new model::TConnection(&form, src, k.SourceOutput, k.Colour);
    conn->DestBlock = dst;
    conn->DestInput = k.DestInput;
    conn->RoutingMode = k.RoutingMode;
    conn->Points = k.Points;
    dst->Inputs[k.DestInput] = {src, k.SourceOutput};
    form.ConnList.Add(conn);
  }
}

// The wires that ended at or started from the superblock now end at or start from the blocks
// behind its pins.
void MoveOuterConnections(TMainForm& form, const model::TBlock& s, const TSuperblockFileContents& c,
                          int32_t firstConnection) {
  for (int32_t n = 0; n < firstConnection; ++n) {
    model::TConnection* conn = form.ConnList.Get(n);
    if (conn->DestBlock == &s && conn->DestInput >= 1 && conn->DestInput <= c.InputCount) {
      const studies::TSuperblockPort& p = c.InputMap[conn->DestInput];
      conn->DestBlock = form.BlockList.Get(c.FirstIndex + p.BlockIndex);
      conn->DestInput = p.PortNumber;
    }
    if (conn->SourceBlock == &s && conn->SourceOutput >= 1 && conn->SourceOutput <= c.OutputCount) {
      const studies::TSuperblockPort& p = c.OutputMap[conn->SourceOutput];
      conn->SourceBlock = form.BlockList.Get(c.FirstIndex + p.BlockIndex);
      conn->SourceOutput = p.PortNumber;
    }
  }
}

struct TContentsOffset {
  int64_t Dx = 0, Dy = 0;
};

// How far the new blocks (bounds b) move to be centred on the superblock's place, kept inside
// the diagram.
TContentsOffset ContentsOffset(const TRect& superblockRect, const TRect& b) {
  int64_t qLeft = superblockRect.Left, qRight = superblockRect.Right;
  int64_t qTop = superblockRect.Top, qBottom = superblockRect.Bottom;
  auto shift = [](int64_t& lo, int64_t& hi, int64_t by) { lo += by, hi += by; };
  const int64_t left = (qLeft + qRight + b.Left - int64_t{b.Right}) / 2;
  if (left < 0) shift(qLeft, qRight, -left);
  const int64_t right = (qLeft + qRight + b.Right - int64_t{b.Left}) / 2;
  if (right > kDiagramLimit) shift(qLeft, qRight, kDiagramLimit - right);
  const int64_t top = (qTop + qBottom + b.Top - int64_t{b.Bottom}) / 2;
  if (top < 0) shift(qTop, qBottom, -top);
  const int64_t bottom = (qTop + qBottom + b.Bottom - int64_t{b.Top}) / 2;
  if (bottom > kDiagramLimit) shift(qTop, qBottom, kDiagramLimit - bottom);
  return {(qLeft + qRight - b.Left - int64_t{b.Right}) / 2, (qTop + qBottom - b.Top - int64_t{b.Bottom}) / 2};
}

// The new blocks and the manual route points of the new wires moved by `by`: a place beyond
// what a system file holds raises ERecordError before anything moves.
void CheckContentsMove(const TMainForm& form, const TSuperblockFileContents& c, int32_t firstConnection,
                       const TContentsOffset& by) {
  for (int32_t i = c.FirstIndex; i < c.FirstIndex + c.BlockCount; ++i)
    model::CheckMovedBlock(*form.BlockList.Get(i), by.Dx, by.Dy);
  for (int32_t n = firstConnection; n < form.ConnList.Count(); ++n) {
    const model::TConnection* conn = form.ConnList.Get(n);
    model::CheckMovedRoutePoints(conn->Points, conn->ManualPointCount(), by.Dx, by.Dy);
  }
}

void PlaceContents(TMainForm& form, const TSuperblockFileContents& c, int32_t firstConnection,
                   const TContentsOffset& by) {
  // Checked by CheckContentsMove: every sum stays in the record range.
  const auto dx = static_cast<int32_t>(by.Dx), dy = static_cast<int32_t>(by.Dy);
  for (int32_t i = c.FirstIndex; i < c.FirstIndex + c.BlockCount; ++i) {
    model::TBlock* block = form.BlockList.Get(i);
    block->xPos += dx;
    block->yPos += dy;
    block->Selected = true;
  }
  for (int32_t n = firstConnection; n < form.ConnList.Count(); ++n) {
    model::TConnection* conn = form.ConnList.Get(n);
    for (int k = 1; k <= conn->ManualPointCount(); ++k) {
      conn->Points[k].X += dx;
      conn->Points[k].Y += dy;
    }
  }
}

// Reads the file's blocks and connections behind the diagram's; false (with a message, the
// diagram unchanged) when the file is refused or broken.
bool ReadContents(TMainForm& form, studies::TSuperblock& s, TSuperblockFileContents& contents,
                  TRect& bounds) {
  const int32_t n0 = form.BlockList.Count(), c0 = form.ConnList.Count();
  const bool wasReadOnly = form.ReadOnly;
  // The file is looked for as a run looks for it; the stored name stays as written.
  std::string fileName = s.FileName;
  form.FindFileInSearchPaths(fileName);
  rtl::TTextReader file;
  if (!file.Open(fileName)) {
    form.MsgBoxText(form.Numbered(1224) + s.BlockName + "!", 0, MB_ICONERROR);
    return false;
  }
  try {
    THeaderResult header;
    const int verdict = form.ReadFileHeader(file, fileName, header);
    if (verdict == 2) {
      form.ReadOnly = wasReadOnly;
      form.MsgBox(1588, 1002, MB_ICONERROR);
      return false;
    }
    form.ReadOnly = wasReadOnly || verdict == 1;
    file.Open(fileName);
    ReadSuperblockHead(form, file, contents);
    bool first = true;
    ReadSuperblockBody(
        form, file, -1, s.Passive,
        [&](model::TBlock& block) {
          block.AfterLoad();
          bounds = first ? block.GetDiagramRect() : Union(bounds, block.GetDiagramRect());
          first = false;
        },
        contents);
    CheckRoutes(contents);
    if (const int32_t i = InterfaceInputWiredInside(contents))
      throw EFileReadError("Schnittstellen-Eingang " + std::to_string(i) + " ist im Superblock verbunden");
    AddConnections(form, contents);
    return true;
  } catch (const EFileReadError& e) {
    if (e.what()[0] != '\0') form.MsgBoxText(s.FileName + ":\n" + e.what(), 1002, MB_ICONERROR);
  } catch (const model::ERecordError& e) {
    form.MsgBoxText(s.FileName + ":\n" + e.what(), 1002, MB_ICONERROR);
  }
  DropAppended(form, n0, c0);
  form.ReadOnly = wasReadOnly;
  return false;
}

}  // namespace

bool Superblockauflsen1Click(TMainForm& form) {
  if (form.Running) {
    form.MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  studies::TSuperblock* s = SelectedSuperblock(form);
  if (s == nullptr || !s->CanSimulate()) return false;
  const int32_t n0 = form.BlockList.Count(), c0 = form.ConnList.Count();
  const bool wasReadOnly = form.ReadOnly, wasModified = form.Modified;
  TSuperblockFileContents contents;
  TRect bounds{};
  if (!ReadContents(form, *s, contents, bounds)) return false;
  TContentsOffset offset;
  if (contents.BlockCount > 0) {
    offset = ContentsOffset(s->GetDiagramRect(), bounds);
    try {
      CheckContentsMove(form, contents, c0, offset);
    } catch (const model::ERecordError& e) {
      DropAppended(form, n0, c0);
      form.ReadOnly = wasReadOnly;
      form.Modified = wasModified;
      form.MsgBoxText(s->FileName + ":\n" + e.what(), 1002, MB_ICONERROR);
      return false;
    }
  }
  s->InputCount = contents.InputCount;
  s->OutputCount = contents.OutputCount;
  s->InputPorts = contents.InputMap;
  s->OutputPorts = contents.OutputMap;
  WireInterface(form, *s, contents);
  MoveOuterConnections(form, *s, contents, c0);
  if (contents.BlockCount > 0) PlaceContents(form, contents, c0, offset);

  // Wires on superblock pins beyond its interface have no block to go to: they go with it.
  s->DeleteRemainingConnections();
  const std::unordered_set<const model::TBlock*> gone{s};
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    if (form.BlockList.Get(i) != s) ClearLinksInto(*form.BlockList.Get(i), gone);
  form.BlockList.RemoveAndFree(s);
  form.ConnDrawOrder.clear();
  form.RoutesDirty = true;
  // The diagram changed: New or a history entry must ask before dropping it.
  form.Modified = true;
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
  form.UpdateControls();
  return true;
}

}  // namespace velix::shell
