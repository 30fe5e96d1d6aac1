// The copy file: copying the selected blocks with the wires among them, and pasting them at a
// point of the canvas. Pasting reads and checks the whole file before the system keeps any of it.
#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Settings.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "model/RecordBounds.h"
#include "model/Rounding.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/EditCommands.h"
#include "shell/RemoteControl.h"
#include "shell/SystemFile.h"

namespace velix::shell {

namespace {

constexpr const char* kCopyFileName = "VECOPY.TMP";

bool IsSharedFolder(const std::string& folder) {
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0) return true;
  // A folder others may write to (such as /tmp) or that is not ours is shared.
  return st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Sets a block's rectangle back from its DragRect when it goes out of scope.
struct TRestoreRect {
  model::TBlock& Block;
  ~TRestoreRect() { Block.SetDiagramRect(Block.DragRect); }
};

}  // namespace

std::filesystem::path CopyFilePath(const TMainForm& form) {
  std::string folder = form.General.TempPath;
  if (folder.empty() || IsSharedFolder(folder)) folder = RemoteControlFolder();
  if (folder.empty()) return {};
  return std::filesystem::path(folder) / kCopyFileName;
}

bool CopyFileReadable(const TMainForm& form) {
  const std::filesystem::path path = CopyFilePath(form);
  return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

bool CopySelection(TMainForm& form, const std::filesystem::path& file) {
  int minX = INT_MAX, minY = INT_MAX, n = 0;
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    const model::TBlock* block = form.BlockList.Get(b);
    if (!block->Selected) continue;
    ++n;
    minX = std::min(minX, block->xPos);
    minY = std::min(minY, block->yPos);
  }
  // The places are written relative to the selection's corner, and the paste reads them as a
  // system file's records: a copy whose places the paste would refuse is not written.
  try {
    for (int b = 0; b < form.BlockList.Count(); ++b)
      if (const model::TBlock* block = form.BlockList.Get(b); block->Selected)
        model::CheckMovedBlock(*block, -int64_t{minX}, -int64_t{minY});
    for (int c = 0; c < form.ConnList.Count(); ++c) {
      const model::TConnection* conn = form.ConnList.Get(c);
      if (conn->SourceBlock && conn->DestBlock && conn->SourceBlock->Selected && conn->DestBlock->Selected)
        model::CheckMovedRoutePoints(conn->Points, model::kMaxRoutePoints, -int64_t{minX}, -int64_t{minY});
    }
  } catch (const std::exception& e) {
    form.MessageBox("Die Kopierdatei kann nicht geschrieben werden: " + file.string() + "\n" + e.what(),
                    "RT-VELIX", MB_ICONERROR);
    return false;
  }
  rtl::TTextWriter w(file);
  if (!w.IsOpen()) {
    form.MessageBox("Die Kopierdatei kann nicht geschrieben werden: " + file.string(), "RT-VELIX",
                    MB_ICONERROR);
    return false;
  }
  w.WriteLn("[Block Count]").WriteLn(n);
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (!block->Selected) continue;
    block->DragRect = block->GetDiagramRect();
    block->xPos -= minX;
    block->yPos -= minY;
    // The block goes back to its place whatever its record does: a write that fails must not
    // leave it at its copy-relative place in the diagram.
    const TRestoreRect restore{*block};
    try {
      block->WriteToFile(w);
    } catch (const std::exception& e) {
      // The temporary file is dropped with the writer: the earlier copy stays.
      form.MessageBox("Die Kopierdatei kann nicht geschrieben werden: " + file.string() + "\n" + e.what(),
                      "RT-VELIX", MB_ICONERROR);
      return false;
    }
  }
  int m = 0;
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* conn = form.ConnList.Get(c);
    if (conn->SourceBlock && conn->DestBlock && conn->SourceBlock->Selected && conn->DestBlock->Selected)
      ++m;
  }
  w.WriteLn("[Connection Count]").WriteLn(m);
  for (int c = 0; c < form.ConnList.Count(); ++c) {
    const model::TConnection* conn = form.ConnList.Get(c);
    if (!conn->SourceBlock || !conn->DestBlock || !conn->SourceBlock->Selected ||
        !conn->DestBlock->Selected)
      continue;
    w.Write(conn->SourceBlock->GetSelectionIndex()).Write("   ").Write(conn->SourceOutput);
    w.Write("   ").Write(conn->DestBlock->GetSelectionIndex()).Write("   ").Write(conn->DestInput);
    w.Write("   ").Write(StoredColour(conn->Colour)).Write("   ");
    w.Write(static_cast<int>(conn->RoutingMode)).Write("   ");
    for (int k = 1; k <= model::kMaxRoutePoints; ++k)
      w.Write(conn->Points[k].X - minX).Write(" ").Write(conn->Points[k].Y - minY).Write(" ");
    w.WriteLn();
  }
  if (!w.Commit()) {
    form.MessageBox("Die Kopierdatei kann nicht geschrieben werden: " + file.string(), "RT-VELIX",
                    MB_ICONERROR);
    return false;
  }
  ReportLostLetters(form.Ui, file.string(), w.Lacking());
  form.UpdateControls();
  return true;
}

namespace {

struct TCopiedWire {
  int Source = 0, SourceOutput = 0, Dest = 0, DestInput = 0;
  long long Colour = 0;
  int Mode = -1;
  std::array<TPoint, model::kMaxRoutePoints + 1> Points{};
};

class ECopyFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Damaged(const std::string& what) {
  throw ECopyFileError("Die Kopierdatei ist beschädigt: " + what);
}

void ExpectLine(rtl::TTextReader& r, const char* keyword) {
  if (r.Eof() || r.ReadLn().find(keyword) == std::string::npos)
    Damaged(std::string("\"") + keyword + "\" fehlt");
}

// The count of a section; a negative one reads no records. Its size needs no bound: every
// record must be in the file, and reading stops at the first one that is not.
int ReadCountLine(rtl::TTextReader& r, const char* what) {
  int n = 0;
  if (!r.ReadLn(n)) Damaged(std::string("ungültige ") + what);
  return std::max(n, 0);
}

TCopiedWire ReadWire(rtl::TTextReader& r, int blocks) {
  TCopiedWire w;
  bool ok = r.Read(w.Source) && r.Read(w.SourceOutput) && r.Read(w.Dest) && r.Read(w.DestInput) &&
            r.Read(w.Colour) && r.Read(w.Mode);
  for (int k = 1; ok && k <= model::kMaxRoutePoints; ++k)
    ok = r.Read(w.Points[k].X) && r.Read(w.Points[k].Y);
  if (!ok || r.Failed()) Damaged("Verbindungszeile unvollständig");
  r.ReadLn();
  if (w.Source < 0 || w.Source >= blocks || w.Dest < 0 || w.Dest >= blocks)
    Damaged("Blocknummer außerhalb der kopierten Blöcke");
  if (w.SourceOutput < 1 || w.SourceOutput > model::kMaxPins || w.DestInput < 1 ||
      w.DestInput > model::kMaxPins)
    Damaged("Anschluss außerhalb von 1..50");
  // The mode is held in a signed byte, as a system file's connection holds it: its low byte
  // counts, every negative value is an automatic route. More points than a wire has is damage.
  w.Mode = static_cast<int8_t>(static_cast<uint8_t>(w.Mode & 0xFF));
  if (w.Mode > model::kMaxRoutePoints) Damaged("ungültige Verlegungsart");
  // Route points take what a system file's connection takes: the paste offset added to them
  // still fits 32 bits.
  for (int k = 1; k <= model::kMaxRoutePoints; ++k)
    for (int v : {w.Points[k].X, w.Points[k].Y})
      if (v < model::kMinRecordCoordinate || v > model::kMaxRecordCoordinate)
        Damaged("Stützpunkt außerhalb der Zeichenfläche");
  return w;
}

// Frees what a failed paste added.
void RollBack(TMainForm& form, int b0, int c0) {
  while (form.ConnList.Count() > c0) form.ConnList.DeleteAndFree(form.ConnList.Count() - 1);
  while (form.BlockList.Count() > b0) form.BlockList.DeleteAndFree(form.BlockList.Count() - 1);
}

// Each block is moved by the paste point and placed as soon as it has read its record: a
// plug-in block takes its own data from the file while it is placed, so the next record starts
// only behind them. A block is placed as if it were pasted alone after the ones before it.
void ReadCopiedBlocks(TMainForm& form, rtl::TTextReader& r, int n, int x, int y) {
  for (int i = 0; i < n; ++i) {
    const std::optional<int32_t> typeId = ReadBlockRecordHeader(form, r);
    if (!typeId || r.Failed()) Damaged("Block " + std::to_string(i) + " fehlt");
    model::TBlock* block = form.CreateBlock(*typeId, false, true, false, -1, false);
    if (block == nullptr) Damaged("unbekannter Blocktyp " + std::to_string(*typeId));
    block->ReadFromFile(r);
    if (r.Failed()) Damaged("Block " + std::to_string(i) + " unvollständig");
    // The paste point is added to every place: none may leave what a system file holds.
    model::CheckMovedBlock(*block, x, y);
    block->xPos += x;  // checked: the sums stay in the record range
    block->yPos += y;
    block->PlaceOnDiagram(true);
    block->Selected = true;
  }
}

}  // namespace

bool PasteBlocksAt(TMainForm& form, const std::filesystem::path& file, int x, int y) {
  // During a run the block factory creates nothing: the paste is refused as it refuses, with a
  // beep and without a word (the copy file is not at fault).
  if (x < 0 || y < 0 || form.Running) {
    form.Beep();
    return false;
  }
  if (form.SnapToGrid) {
    const int gx = std::max(1, form.GridPitchX), gy = std::max(1, form.GridPitchY);
    x = model::RoundHalfEven(static_cast<long double>(x) / gx) * gx;
    y = model::RoundHalfEven(static_cast<long double>(y) / gy) * gy;
  }
  rtl::TTextReader r;
  if (!r.Open(file)) {
    form.MessageBox("Die Kopierdatei kann nicht gelesen werden: " + file.string(), "RT-VELIX",
                    MB_ICONERROR);
    return false;
  }
  const int b0 = form.BlockList.Count(), c0 = form.ConnList.Count();
  const int32_t oldVersion = form.FileVersion;
  const bool oldModified = form.Modified;
  std::vector<TCopiedWire> wires;
  try {
    form.FileVersion = VersionToBuildNumber(kProgramFileVersion);
    ExpectLine(r, "[Block Count]");
    const int n = ReadCountLine(r, "Blockanzahl");
    ReadCopiedBlocks(form, r, n, x, y);
    ExpectLine(r, "[Connection Count]");
    const int m = ReadCountLine(r, "Verbindungsanzahl");
    // A second wire into an input is taken as a system file takes it: the later one feeds it.
    for (int i = 0; i < m; ++i) {
      if (r.SeekEof()) Damaged("Verbindung " + std::to_string(i) + " fehlt");
      wires.push_back(ReadWire(r, n));
    }
    for (const TCopiedWire& w : wires) model::CheckMovedRoutePoints(w.Points, w.Mode, x, y);
  } catch (const std::exception& e) {
    RollBack(form, b0, c0);
    form.FileVersion = oldVersion;
    form.Modified = oldModified;
    form.MessageBox(e.what(), "RT-VELIX", MB_ICONERROR);
    return false;
  }
  // Checked: the system takes the blocks and wires now.
  for (int b = 0; b < b0; ++b)
    if (model::TBlock* block = form.BlockList.Get(b); block->Selected) block->Deselect();
  for (const TCopiedWire& w : wires) {
    model::TBlock* source = form.BlockList.Get(b0 + w.Source);
    model::TBlock* dest = form.BlockList.Get(b0 + w.Dest);
    auto* conn = new model::TConnection(&form, source, w.SourceOutput, static_cast<TColor>(w.Colour));
    conn->DestBlock = dest;
    conn->DestInput = w.DestInput;
    conn->RoutingMode = static_cast<int8_t>(w.Mode);
    conn->Points = w.Points;
    for (int k = 1; k <= conn->ManualPointCount(); ++k) {
      conn->Points[k].X += x;
      conn->Points[k].Y += y;
    }
    dest->Inputs[w.DestInput] = {source, w.SourceOutput};
    form.ConnList.Add(conn);
  }
  form.RoutesDirty = true;
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
  form.Modified = true;
  form.UpdateControls();
  return true;
}

}  // namespace velix::shell
