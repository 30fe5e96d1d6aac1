/*
 * Implements the superblock's file-facing side: its faces come from bitmaps beside the superblock
 * file, its record stores the file name and export parameters, and its interface is reread from
 * that file. ReadFromFile ends with ReloadSuperblockHeader, which calls ReadInterface with
 * keepValues, so the export values just read override the file's defaults for matching parameters.
 * CanSimulate rereads the header and refuses a run when the file's port counts no longer match the
 * block's pins. Simulate only copies outputs from the inner blocks that expansion put into
 * OutputSources.
 */
#include "studies/Superblock.h"

#include <memory>
#include <vector>

#include "foundation/StringLibrary.h"
#include "platform/BmpFile.h"
#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"

namespace velix::studies {

TSuperblock::TSuperblock(TMainForm* owner, int32_t parentIndex, bool passive)
    : TBlock(owner, "SUPERBLOCK", kSuperblockTypeId, 0, 0, owner->GridPitchX, owner->GridPitchY,
             72, 52, passive, parentIndex) {}

// A dot counts only after the last '/', '\\' or ':'. For example, "DIR.X\\SYS" with ".BMP" gives
// "DIR.X\\SYS.BMP", while "A.SBL" gives "A.BMP".
std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  const size_t separator = name.find_last_of("/\\:");
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return name + ext;
  return name.substr(0, dot) + ext;
}

namespace {

// Each picture pixel (x, y) goes to (left + x, top + y) on the target, with no clipping done here.
void CopyPicture(TBitmap& target, int left, int top, const TBitmap& picture) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) target.SetPixel(left + x, top + y, picture.Pixel(x, y));
}

// Where the picture sits on the full-size face.
constexpr int kSymbolX = 12, kSymbolY = 10;

}  // namespace

bool TSuperblock::LoadPicture(const std::string& suffix, TBitmap& picture) {
  std::string name = ChangeFileExt(FileName, suffix);
  // A damaged picture counts as none: the face keeps the type's symbol.
  return Owner()->FindFileInSearchPaths(name) && ReadBmp(name, picture);
}

TBitmap TSuperblock::GetSymbolBitmap() {
  TBitmap picture;
  if (!LoadPicture(".BMP", picture)) return TBlock::GetSymbolBitmap();
  // The screen face has the block's 72 by 52 size on silver, with the picture placed at (12, 10).
  TBitmap face(72, 52, clSilver);
  CopyPicture(face, kSymbolX, kSymbolY, picture);
  return face;
}

TBitmap TSuperblock::GetPrintSymbolBitmap() {
  TBitmap picture;
  if (!LoadPicture("_P.BMP", picture)) return TBlock::GetPrintSymbolBitmap();
  // The print face is 52 - 10 = 42 rows high. A shorter picture, such as one of 30 rows, gets a 70
  // by 37 face instead and is still placed at (12, 0).
  const int height = 52 - kSymbolY;
  TBitmap face = picture.Height() < height ? TBitmap(70, 37, clWhite) : TBitmap(72, height, clWhite);
  CopyPicture(face, kSymbolX, 0, picture);
  return face;
}

// After the base record come the file name, the export parameter count and each parameter;
// ReadFromFile reads them back in this order.
void TSuperblock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(FileName);
  file.WriteLn(ExportPars.Count());
  for (int32_t i = 0; i < ExportPars.Count(); ++i) ExportPars.Get(i)->WriteToFile(file);
}

void TSuperblock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  FileName = file.ReadLn();
  // Records of file version 0 end after the file name, so the export list and the interface stay
  // untouched.
  if (Owner()->FileVersion == 0) return;
  int count = 0;
  file.ReadLn(count);
  if (file.Failed()) return;
  // The list is cleared only once the count has been read. Reading stops at end of file or on
  // failure, and a shortfall without failure throws: a count of 3 with only 2 records left is an
  // error.
  ExportPars.Clear();
  for (int k = 0; k < count && !file.Eof() && !file.Failed(); ++k) {
    auto* par = new model::TExportPar;
    ExportPars.Add(par);
    par->ReadFromFile(file);
  }
  if (ExportPars.Count() < count && !file.Failed())
    throw model::ERecordError("Superblock \"" + BlockName + "\": Export-Parameter fehlen");
  // The header is reread with keepValues, so the parameters just read keep their values. A failure
  // here is silent and leaves the counts and ports as they were.
  ReloadSuperblockHeader(false);
}

namespace {

// Fills ports 1..count, each from a name line cut to 20 characters and a line holding the block
// index and the pin number. A negative index or a pin outside 1..kMaxPins fails at once; otherwise
// the result is whether the reader has not failed.
bool ReadPorts(rtl::TTextReader& file, int32_t count, TSuperblockPorts& ports) {
  for (int32_t i = 1; i <= count; ++i) {
    ports[i].PortName = CutToCharacters(file.ReadLn(), 20);
    file.Read(ports[i].BlockIndex);
    file.ReadLn(ports[i].PortNumber);
    if (ports[i].BlockIndex < 0 || ports[i].PortNumber < 1 ||
        ports[i].PortNumber > model::kMaxPins)
      return false;
  }
  return !file.Failed();
}

}  // namespace

int TSuperblock::ReadInterface(std::string& fileName, int32_t& inputCount, int32_t& outputCount,
                               TSuperblockPorts& inputs, TSuperblockPorts& outputs,
                               TExportParList& pars, bool showMessages, bool keepValues) {
  TMainForm& form = *Owner();
  // The name keeps the letters it was given; the file is read where the search found it.
  std::string found = fileName;
  form.FindFileInSearchPaths(fileName, found);
  rtl::TTextReader file;
  auto unreadable = [&] {
    if (showMessages)
      form.MsgBoxText(form.Numbered(1667).Formatted({BlockName, TypeName, fileName}), 1002,
                      MB_ICONERROR);
    return 1;
  };
  // A name that still holds '*', such as the default "*.SBL", counts as unreadable.
  if (fileName.find('*') != std::string::npos || !file.Open(found)) return unreadable();
  // The first line is peeked to learn whether the file has the versioned layout with an export
  // section; the reader then rewinds so ReadProjectInfo starts at the top.
  const rtl::TTextReader::TPosition start = file.Mark();
  const bool versioned = file.ReadLn().find("[Version]") != std::string::npos;
  file.Restore(start);
  ReadProjectInfo(file, nullptr, true);

  int nIn = 0, nOut = 0;
  file.Read(nIn);
  file.ReadLn(nOut);
  if (file.Failed() || nIn < 0 || nOut < 0) return unreadable();
  // Counts and tables stay as they were: a count above 50 must never reach the 50-entry tables.
  if (nIn > kMaxSuperblockPorts || nOut > kMaxSuperblockPorts) {
    if (showMessages) form.MsgBoxText(form.Numbered(1423) + BlockName + "!", 1001, MB_ICONERROR);
    return 2;
  }
  // Ports are read into copies, so a file that fails midway leaves the caller's tables untouched.
  // Entries beyond the new counts keep their old contents.
  TSuperblockPorts newIn = inputs, newOut = outputs;
  if (!ReadPorts(file, nIn, newIn) || !ReadPorts(file, nOut, newOut)) return unreadable();

  // The records are owned here until the end, so any early return frees them and leaves `pars` as
  // it was.
  std::vector<std::unique_ptr<model::TExportPar>> read;
  if (versioned) {
    file.ReadLn();  // "[Export Parameter Count]"
    int count = 0;
    file.ReadLn(count);
    if (file.Failed()) return unreadable();  // a count below 1 reads no record
    for (int k = 0; k < count; ++k) {
      if (file.Eof()) return unreadable();
      auto par = std::make_unique<model::TExportPar>();
      par->ReadFromFile(file);
      if (file.Failed()) return unreadable();
      // With keepValues, the first old entry that is the same parameter is assigned onto the new
      // record.
      if (keepValues)
        for (int32_t j = 0; j < pars.Count(); ++j)
          if (par->SameParameter(*pars.Get(j))) {
            par->Assign(*pars.Get(j));
            break;
          }
      read.push_back(std::move(par));
    }
  }
  // The outputs are replaced only now that everything has been read; an unversioned file leaves an
  // empty parameter list.
  inputCount = nIn;
  outputCount = nOut;
  inputs = newIn;
  outputs = newOut;
  pars.Clear();
  for (auto& par : read) pars.Add(par.release());
  return 0;
}

bool TSuperblock::ReloadSuperblockHeader(bool showMessages) {
  return ReadInterface(FileName, InputCount, OutputCount, InputPorts, OutputPorts, ExportPars,
                       showMessages, true) == 0;
}

bool TSuperblock::CanSimulate() {
  if (!ReloadSuperblockHeader(true)) return false;
  // Succeeds only when the file's counts equal the block's input and output pin counts.
  if (InputCount == NumInputs && OutputCount == NumOutputs) return true;
  Owner()->MsgBoxText(Owner()->Numbered(1423) + " " + BlockName + "!", 0, MB_ICONERROR);
  return false;
}

void TSuperblock::Simulate(long double time, long double stepSize) {
  (void)time;
  (void)stepSize;
  // An output with no wired source, or whose output number lies outside 1..kMaxPins, reads 0.
  for (int i = 1; i <= NumOutputs && i <= kMaxSuperblockPorts; ++i) {
    const TOutputSource& s = OutputSources[i];
    Outputs[i] = s.Block != nullptr && s.Output >= 1 && s.Output <= model::kMaxPins
                     ? s.Block->Outputs[s.Output]
                     : 0;
  }
}

}  // namespace velix::studies
