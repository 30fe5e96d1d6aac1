/*
 * Provides the shared base of the three model-library blocks: it loads a plug-in library, binds
 * its table of exports, exchanges the parameter struct and pin counts with it, writes and reads
 * the block's record, and forwards each simulation step. BindModelLibrary is the central step,
 * called when a block is placed and when a library is reloaded; ReleaseLibrary undoes it and runs
 * before every rebinding. Record lines that the library does not write itself are kept and written
 * back unchanged. The three subclasses add only their default parameters, a latched-input delay
 * and picture naming.
 */
#include "blocks/coupling/modellib/ModelLibrary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "blocks/coupling/CouplingState.h"
#include "blocks/coupling/userdll/MemoryFile.h"
#include "blocks/coupling/userdll/ParameterLines.h"
#include "blocks/coupling/userdll/User1.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/FloatText.h"
#include "foundation/PictureNames.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/RtfPieces.h"
#include "foundation/RtfWriter.h"
#include "model/Connection.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::coupling {

namespace {

// Reads at most size - 1 bytes; a null text gives an empty string.
std::string Bounded(const char* text, size_t size) {
  if (text == nullptr) return {};
  return std::string(text, strnlen(text, size - 1));
}

void SetParameterFile(TModelLibraryParams& p, const std::string& name) {
  SetRecordFileName(p.ParameterFile, VELIX_PARFILE_SIZE, name);
}

}  // namespace

void TModelLibExports::Bind(TDynamicLibrary& library) {
// Expands to one lookup per exported name, each stored in the field of the same name; every field
// is tested for null before it is called.
#define VELIX_ML_LOOKUP(name) name = library.GetProc<TML##name>(#name);
  VELIX_MODELLIB_EXPORTS(VELIX_ML_LOOKUP)
#undef VELIX_ML_LOOKUP
}

// The extension is matched anywhere in the name, .ftr first: "a.ftr.ftl" gives 0.
int FuzzyFileKind(const std::string& name) {
  if (name.find(".ftr") != std::string::npos) return 0;
  if (name.find(".ftl") != std::string::npos) return 1;
  return -1;
}

TModelLibraryBlock::TModelLibraryBlock(TMainForm* owner, const char* typeName, int32_t typeId, bool passive,
                                       int32_t parentIndex)
    : TBlock(owner, typeName, typeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52,
             passive, parentIndex) {
  ResetUnusedParameters();
  Params.FloatCount = Params.IntCount = Params.SwitchCount = 0;
  for (int k = 0; k < VELIX_MAX_PARAMS; ++k) {
    // "?" names stand until the library supplies its own through GetParameterStruct.
    std::strcpy(Params.FloatName[k], "?");
    std::strcpy(Params.IntName[k], "?");
    std::strcpy(Params.SwitchName[k], "?");
  }
  // A name with '*' counts as no model file chosen; the later checks test for '*'.
  SetParameterFile(Params, "*.*");
}

TModelLibraryBlock::~TModelLibraryBlock() { ReleaseLibrary(); }

std::string TModelLibraryBlock::ModelFile() const { return RecordFileName(Params.ParameterFile, VELIX_PARFILE_SIZE); }

void TModelLibraryBlock::ReleaseLibrary() {
  // The library disposes only while it is bound, and Exports is cleared before the code is freed,
  // so no entry points into unloaded code.
  if (Bound() && Exports.DisposeUserDLL) Exports.DisposeUserDLL(&Params);
  Exports = {};
  Dll.Free();
}

void TModelLibraryBlock::ResetUnusedParameters() {
  for (int k = Params.SwitchCount; k < VELIX_MAX_PARAMS; ++k) Params.SwitchValue[k] = 0;
  for (int k = Params.IntCount; k < VELIX_MAX_PARAMS; ++k) {
    Params.IntValue[k] = 0;
    Params.IntLow[k] = -1;
    Params.IntHigh[k] = 1;
  }
  for (int k = Params.FloatCount; k < VELIX_MAX_PARAMS; ++k) {
    Params.FloatValue[k] = 0.0;
    Params.FloatLow[k] = -1.0;
    Params.FloatHigh[k] = 1.0;
  }
}

void TModelLibraryBlock::BindModelLibrary(bool askReload) {
  TMainForm& form = *Owner();
  ReleaseLibrary();
  std::string folder = form.ProgramDir;
  // A trailing slash is stripped for the search folder, but a bare "/" is kept.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The library's place in the program folder is the block's library path, found or not.
  DllFileName = form.ProgramDir + LibraryName();
  const auto path = ResolveLibraryPath(LibraryName(), {folder});
  if (path) DllFileName = *path;
  // Either a name that is not found or a failed load ends the binding, with message 1224.
  if (!path || !Dll.LoadFile(*path)) {
    Dll.Free();
    form.MessageBox(form.Numbered(1224) + BlockName + "!", "RT-VELIX", MB_ICONERROR);
    return;
  }
  Exports.Bind(Dll);
  // DevelopmentReload can unbind the block, so Bound() is checked again afterwards.
  if (askReload && Exports.Entwicklungsphase != nullptr) DevelopmentReload();
  if (!Bound()) return;
  // A library without the version entry, or with another version, is released and gets zero pins.
  if (Exports.IsUserDLL32 == nullptr || Exports.IsUserDLL32() != VELIX_USERDLL_ABI) {
    ReleaseLibrary();
    Port.InputCount = Port.OutputCount = 0;
    form.MsgBox(1435, 0, MB_ICONERROR);
    return;
  }
  // The record's name is remembered before the library's struct overwrites Params.
  const std::string remembered = ModelFile();
  if (Exports.GetParameterStruct) Exports.GetParameterStruct(&Params);
  Params.ParameterFile[VELIX_PARFILE_SIZE - 1] = '\0';
  for (uint8_t* count : {&Params.FloatCount, &Params.IntCount, &Params.SwitchCount})
    *count = std::min<uint8_t>(*count, VELIX_MAX_PARAMS);
  // A wildcard name from the library does not erase a concrete name from the record: record
  // "model.ftr" and library "*.*" restore "model.ftr".
  if (remembered.find('*') == std::string::npos && ModelFile().find('*') != std::string::npos)
    SetParameterFile(Params, remembered);
  // A name read in lower case is resolved through the search folders before the library sees it
  // (the disk tells the letters' case apart). The fuzzy block keeps the path found as its model
  // file; the others hand it to the library only and save the name as the record held it.
  if (std::string name = ModelFile(); name.find('*') == std::string::npos && form.FindFileInSearchPaths(name)) {
    if (TypeId == TFuzzyTECH::kTypeId && name.size() < VELIX_PARFILE_SIZE)
      SetParameterFile(Params, name);
    else
      recordModel_.Resolve(Params.ParameterFile, VELIX_PARFILE_SIZE, name);
  }
  // InitUserDLL runs only once PlaceOnDiagram has set the host handle.
  if (Exports.InitUserDLL && Params.HostAppHandle != nullptr) Exports.InitUserDLL(&Params);
  if (Exports.GetNumberOfInputsOutputs) Exports.GetNumberOfInputsOutputs(&Port);
  // When both pin-count entries exist, both run and the second one's counts stand.
  if (Exports.GetNumberOfInputsOutputs2)
    Exports.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData, Params.Reserved);
  ResetUnusedParameters();
  // A library reporting more than VELIX_MAX_PINS pins is released and the block gets zero pins,
  // with message 1431.
  if (Port.InputCount > VELIX_MAX_PINS || Port.OutputCount > VELIX_MAX_PINS) {
    ReleaseLibrary();
    Port.InputCount = Port.OutputCount = 0;
    form.MsgBox(1431, 0, MB_ICONERROR);
  }
}

void TModelLibraryBlock::DevelopmentReload() {
  TMainForm& form = *Owner();
  // No pin labels while the question is open: the library may be about to change under them.
  Exports.SetInputChar = nullptr;
  Exports.SetOutputChar = nullptr;
  // "No" rebinds the exports, which also brings back the pin-label entries that were cleared.
  if (form.MsgBox(1445, 1004, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    Exports.Bind(Dll);
    return;
  }
  const std::string path = Dll.Path();
  // Every other block on this library lets go of it, so the loader can drop the old code.
  std::vector<TModelLibraryBlock*> users;
  // Collects every other bound block whose library has the same path.
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    auto* b = dynamic_cast<TModelLibraryBlock*>(form.BlockList.Get(i));
    if (b != nullptr && b != this && b->Bound() && b->Dll.Path() == path) users.push_back(b);
  }
  for (TModelLibraryBlock* u : users) u->ReleaseLibrary();
  Exports = {};
  Dll.Free();
  // If the code is still loaded, this block and the collected ones all stay unbound.
  if (TDynamicLibrary::StillLoaded(path)) {
    form.MessageBox("Die Bibliothek " + path +
                        " ist noch geladen und kann nicht neu geladen werden. Die Blöcke bleiben ohne Bibliothek.",
                    form.Numbered(1002), MB_ICONERROR);
    return;
  }
  if (!Dll.LoadFile(path)) {
    form.MessageBox(form.Numbered(1224) + BlockName + "!", "RT-VELIX", MB_ICONERROR);
    return;
  }
  Exports.Bind(Dll);
  // The other blocks rebind without asking again, and each takes the new pin counts only if its
  // wires fit them.
  for (TModelLibraryBlock* u : users) {
    u->BindModelLibrary(false);
    u->AfterBinding();
    if (u->CheckPorts()) u->TakePortCounts();
  }
}

void TModelLibraryBlock::TakePortCounts() {
  NumInputs = Port.InputCount;
  NumOutputs = Port.OutputCount;
  UpdateSize();
}

// Scans every connection, and both messages can appear; a wire into input 3 when the library has 2
// inputs fails.
bool TModelLibraryBlock::CheckPorts() {
  bool inputFault = false, outputFault = false;
  const model::TConnList& list = Owner()->ConnList;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const model::TConnection* c = list.Get(i);
    if (c->DestBlock == this && c->DestInput > Port.InputCount) inputFault = true;
    if (c->SourceBlock == this && c->SourceOutput > Port.OutputCount) outputFault = true;
  }
  if (inputFault) Owner()->MsgBox(1105, 1100, MB_ICONERROR);
  if (outputFault) Owner()->MsgBox(1420, 1100, MB_ICONERROR);
  return !inputFault && !outputFault;
}

bool TModelLibraryBlock::LoadModel(const std::string& name, bool report, std::string& lastLoaded) {
  if (!Bound()) return false;
  std::string resolved = name;
  const bool found = Owner()->FindFileInSearchPaths(resolved);
  // A name that is not found, without report, goes on with the name as given.
  if (!found && report) {
    Owner()->MsgBox(1241, 1002, MB_ICONERROR);
    return false;
  }
  if (TypeId == TFuzzyTECH::kTypeId) {
    // Judged on the name as given (chosen names are lower case), not on the case found on disk.
    if (const int kind = FuzzyFileKind(name); kind >= 0)
      CouplingState(Owner()).LastFuzzyFileKind = static_cast<uint8_t>(kind);
  }
  // Refused with >=, because ParameterFile also needs room for the terminator.
  if ((found ? resolved : name).size() >= VELIX_PARFILE_SIZE) {
    // Cut, it would name another file: refused like a name that is not found.
    if (report) Owner()->MessageBox(RecordFileNameTooLongText(BlockName), Owner()->MessageText(1002), MB_ICONERROR);
    return false;
  }
  SetParameterFile(Params, found ? resolved : name);
  // A library without the pin-count entry accepts the name unchecked, and lastLoaded is not
  // updated.
  if (!Exports.GetNumberOfInputsOutputs2) return true;
  Exports.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData, Params.Reserved);
  if (Port.InputCount <= VELIX_MAX_PINS && Port.OutputCount <= VELIX_MAX_PINS && CheckPorts()) {
    TakePortCounts();
    lastLoaded = ModelFile();
    return true;
  }
  // On refusal the last loaded name is restored and the library asked again, so Port matches that
  // name.
  SetParameterFile(Params, lastLoaded);
  Exports.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData, Params.Reserved);
  return false;
}

// ---- block operations -----------------------------------------------------------------------------

std::string TModelLibraryBlock::PictureFile(bool print) const { return PictureFileName(DllFileName, print); }

TBitmap TModelLibraryBlock::GetSymbolBitmap() {
  // A '*' in DllFileName means no library path, so the base symbol is drawn.
  if (DllFileName.find('*') == std::string::npos)
    if (auto face = PlugInPicture(*Owner(), PictureFile(false), false)) return *face;
  return TBlock::GetSymbolBitmap();
}

TBitmap TModelLibraryBlock::GetPrintSymbolBitmap() {
  if (DllFileName.find('*') == std::string::npos)
    if (auto face = PlugInPicture(*Owner(), PictureFile(true), true)) return *face;
  return TBlock::GetPrintSymbolBitmap();
}

std::string TModelLibraryBlock::InputLabels() {
  return Bound() && Exports.SetInputChar ? Bounded(Exports.SetInputChar(), VELIX_LABEL_SIZE) : std::string();
}

std::string TModelLibraryBlock::OutputLabels() {
  return Bound() && Exports.SetOutputChar ? Bounded(Exports.SetOutputChar(), VELIX_LABEL_SIZE) : std::string();
}

void TModelLibraryBlock::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  // Pin labels are drawn only on a full paint of a bound block.
  if (!Bound() || headerOnly) return;
  DrawInputPinLabels(canvas, InputLabels(), 0);
  DrawOutputPinLabels(canvas, OutputLabels(), 0);
}

void TModelLibraryBlock::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
                                 int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  if (!Bound()) return;
  PaintInputPinLabelsTo(canvas, InputLabels(), offsetX, offsetY, scale);
  PaintOutputPinLabelsTo(canvas, OutputLabels(), offsetX, offsetY, scale);
}

void TModelLibraryBlock::PlaceOnDiagram(bool findFreePlace) {
  TBlock::PlaceOnDiagram(findFreePlace);
  // The host and the Params pointers are set before binding, because BindModelLibrary calls
  // InitUserDLL only once HostAppHandle is set.
  ConnectVelixHost(host_, Owner());
  Params.HostMainForm = Owner();
  Params.HostAppHandle = &host_;
  // The member holds the Cp1252 bytes that Params.BlockName points to; GetParameter renews both,
  // since the dialog may rename the block.
  blockNameBytes_ = rtl::Utf8ToCp1252(BlockName);
  Params.BlockName = blockNameBytes_.c_str();
  BindModelLibrary();
  AfterBinding();
  TakePortCounts();
}

void TModelLibraryBlock::ShowDisplayWindow() {
  if (Bound() && Exports.ShowWindowDLL) Exports.ShowWindowDLL(&Params);
}

void TModelLibraryBlock::HideDisplayWindow() {
  if (Bound() && Exports.HideWindowDLL) Exports.HideWindowDLL(&Params);
}

void TModelLibraryBlock::GetParameter() {
  // No dialog is shown while a run is going.
  if (Owner()->Running) {
    Owner()->Beep();
    return;
  }
  const bool confirmed = blocks::ShowParameterDialog(*this);
  TBlock::GetParameter();
  blockNameBytes_ = rtl::Utf8ToCp1252(BlockName);
  Params.BlockName = blockNameBytes_.c_str();
  // The library is told only of a confirmed dialog.
  if (Bound() && confirmed && Exports.DialogOK) Exports.DialogOK(&Params);
}

void TModelLibraryBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(DllFileName);
  file.WriteLn(recordModel_.ToWrite(ModelFile()));
  file.Write(static_cast<int>(Params.SwitchCount)).Write(' ').Write(static_cast<int>(Params.IntCount));
  file.Write(' ').Write(static_cast<int>(Params.FloatCount));
  const bool ownLines = LibraryWritesItsLines();
  // The library gives its own line count; otherwise the tail read with the counts line goes back,
  // but only together with the lines it counts.
  if (Bound() && Exports.NumberOfLinesInSystemFile)
    file.Write("   ").Write(static_cast<int>(Exports.NumberOfLinesInSystemFile()));
  else if (!ownLines && !keptLibraryLines_.empty())
    file.Write(keptCountTail_);  // the count of the lines kept below
  file.WriteLn();
  for (int k = 0; k < Params.SwitchCount; ++k) file.WriteLn(static_cast<int>(Params.SwitchValue[k]));
  for (int k = 0; k < Params.IntCount; ++k) file.WriteLn(static_cast<int>(Params.IntValue[k]));
  // Written exactly, so reading the record back gives the same double.
  for (int k = 0; k < Params.FloatCount; ++k) file.WriteLn(FloatToStrCfgExact(Params.FloatValue[k]));
  if (!ownLines) {
    for (const std::string& line : keptLibraryLines_) file.WriteLn(line);
  } else {
    TMemoryFile memory;
    // The count line already announces the library's lines: a record without them would be
    // read wrongly, so the write fails instead.
    if (memory.Fd() < 0) throw EInOutError(PlugInDataError(BlockName, "geschrieben"));
    // The library writes into a memory file, whose bytes are then copied into the record.
    Exports.WriteToFile(memory.Fd(), &Params);
    file.WriteBytes(memory.All());
  }
}

void TModelLibraryBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  TMainForm& form = *Owner();
  DllFileName = file.ReadLn();
  // Lower case is taken of the letters, umlauts included.
  recordModel_.Read(Params.ParameterFile, VELIX_PARFILE_SIZE, rtl::AnsiLowerCase(FileNameOfRecordLine(file.ReadLn())));
  const int switches = ReadParameterCount(file, BlockName);
  const int ints = ReadParameterCount(file, BlockName);
  const int floats = ReadParameterCount(file, BlockName);
  // A line count after the three is not used, but kept with the lines it counts.
  keptCountTail_ = file.ReadLn();
  ReadValueLines(file, switches, form, BlockName,
                 [&](int k, const std::string& line) { Params.SwitchValue[k] = SwitchValueOf(line, BlockName); });
  ReadValueLines(file, ints, form, BlockName,
                 [&](int k, const std::string& line) { Params.IntValue[k] = IntValueOf(line, BlockName); });
  // The library's record holds doubles: a larger finite value would not convert.
  ReadValueLines(file, floats, form, BlockName, [&](int k, const std::string& line) {
    Params.FloatValue[k] = static_cast<double>(RealValueOf(line, BlockName, std::numeric_limits<double>::max()));
  });
  // The counts are clamped to 0..VELIX_MAX_PARAMS only after their value lines have been read.
  Params.SwitchCount = static_cast<uint8_t>(std::clamp(switches, 0, VELIX_MAX_PARAMS));
  Params.IntCount = static_cast<uint8_t>(std::clamp(ints, 0, VELIX_MAX_PARAMS));
  Params.FloatCount = static_cast<uint8_t>(std::clamp(floats, 0, VELIX_MAX_PARAMS));
  ResetUnusedParameters();
  // The library's lines run up to the next record or section; a file without section headers
  // cannot tell where they end.
  keptLibraryLines_.clear();
  // With file version 0, no lines are kept.
  if (form.FileVersion == 0) return;
  while (!file.Eof()) {
    const rtl::TTextReader::TPosition lineStart = file.Mark();
    std::string line = file.ReadLn();
    // "[Block #" is matched anywhere in the line, but "[Connection" only at its start.
    if (line.find("[Block #") != std::string::npos || line.rfind("[Connection", 0) == 0) {
      file.Restore(lineStart);
      break;
    }
    // Kept lines are written back only while the library does not write its own.
    keptLibraryLines_.push_back(std::move(line));
  }
}

bool TModelLibraryBlock::LibraryWritesItsLines() { return Bound() && Exports.WriteToFile && Exports.ReadFromFile; }

void TModelLibraryBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  // File names are the user's: a backslash doubled and braces escaped, so they stay text.
  WriteRtfText(file, "DLL-Datei: " + RtfEscape(rtl::AnsiUpperCase(DllFileName)));
  WriteRtfText(file, "  Parameterdatei: " + RtfEscape(rtl::AnsiUpperCase(ModelFile())));
  auto list = [&](const char* head, int count, auto text) {
    if (count <= 0) return;
    std::string s = head;
    // For example, two switches, one on and one off, give "  Schalter:  (1.\~EIN, 2.\~AUS)", where
    // \~ is the RTF non-breaking space.
    for (int i = 1; i <= count; ++i) s += std::to_string(i) + "." + "\\~" + text(i - 1) + (i < count ? ", " : ")");
    WriteRtfText(file, s);
  };
  list("  Schalter:  (", Params.SwitchCount, [&](int k) { return std::string(Params.SwitchValue[k] ? "EIN" : "AUS"); });
  list("  Ganzzahlparameter:  (", Params.IntCount, [&](int k) { return FloatToStrCfg(Params.IntValue[k]); });
  list("  Fließkommaparameter:  (", Params.FloatCount, [&](int k) { return FloatToStrCfg(Params.FloatValue[k]); });
}

bool TModelLibraryBlock::CanSimulate() {
  TMainForm& form = *Owner();
  // A model name longer than the record can hold is refused before a run.
  if (!recordModel_.Whole(ModelFile())) {
    form.MessageBox(RecordFileNameTooLongText(BlockName), form.MessageText(1116), MB_ICONERROR);
    return false;
  }
  // Refused when unbound, or when the library's own check returns 0.
  if (!Bound() || (Exports.CanSimulateDLL && Exports.CanSimulateDLL(&Params) == 0)) {
    form.MessageBox(BlockName + " " + form.Numbered(1436), form.Numbered(1116), MB_ICONERROR);
    return false;
  }
  // The block's pin counts must equal the library's.
  if (NumInputs != Port.InputCount || NumOutputs != Port.OutputCount) {
    form.MessageBox(form.Numbered(1433) + " " + BlockName + "!", "RT-VELIX", MB_ICONERROR);
    return false;
  }
  return true;
}

void TModelLibraryBlock::FillInputs(bool) {
  // Fills at most Port.InputCount inputs, converted to double for the library.
  for (int i = 1; i <= Port.InputCount && i <= VELIX_MAX_PINS; ++i)
    in_[static_cast<size_t>(i - 1)] = static_cast<double>(GetInputValue(i, 0));
}

void TModelLibraryBlock::TakeOutputs() {
  // Copies only up to the smaller of the library's and the block's output counts.
  for (int k = 1; k <= Port.OutputCount && k <= NumOutputs; ++k) Outputs[k] = out_[static_cast<size_t>(k - 1)];
}

void TModelLibraryBlock::InitSimulation() {
  // Zeroed even when unbound, so an unbound block outputs 0.
  for (int k = 1; k <= NumOutputs; ++k) Outputs[k] = 0;
  if (!Bound()) return;
  TMainForm& form = *Owner();
  in_.fill(0);
  out_.fill(0);
  FillInputs(true);
  // Order: the user data first, then step size and end time, then the library's init.
  if (Exports.InitUserData) Exports.InitUserData(&Params);
  if (Exports.SetEnhancedInformation)
    Exports.SetEnhancedInformation(static_cast<double>(form.StepSize), static_cast<double>(form.EndTime), &Params);
  if (Exports.InitSimulationDLL) Exports.InitSimulationDLL(&Params, in_.data(), out_.data());
  TakeOutputs();
}

void TModelLibraryBlock::Simulate(long double time, long double stepSize) {
  if (!Bound()) return;
  FillInputs(false);
  // A library that exports both step entries gets both called each step.
  if (Exports.SimulateDLL) Exports.SimulateDLL(static_cast<double>(time), &Params, in_.data(), out_.data());
  if (Exports.SimulateDLL2)
    Exports.SimulateDLL2(static_cast<double>(time), static_cast<double>(stepSize), &Params, in_.data(), out_.data());
  TakeOutputs();
}

void TModelLibraryBlock::AfterSimulation() {
  TBlock::AfterSimulation();
  if (!Bound()) return;
  if (Exports.EndSimulationDLL) Exports.EndSimulationDLL();
  if (Exports.EndSimulationDLL2) Exports.EndSimulationDLL2(&Params);
  // The user data is disposed last, after both end entries.
  if (Exports.DisposeUserData) Exports.DisposeUserData(&Params);
}

// ---- the three blocks -------------------------------------------------------------------------------

TAlaska::TAlaska(TMainForm* owner, bool passive, int32_t parentIndex)
    : TModelLibraryBlock(owner, "ALASKA", kTypeId, passive, parentIndex) {
  // Alaska's defaults are 3 switches, 1 integer and 3 floats.
  Params.SwitchCount = 3;
  Params.IntCount = 1;
  Params.FloatCount = 3;
  Params.FloatValue[0] = 0.001;
  Params.FloatValue[1] = 1e-5;
  Params.FloatValue[2] = 1e-4;
}

void TAlaska::BeginStep() {
  // Latches every pin's value at the start of a step, whatever the block's input count.
  for (int i = 1; i <= VELIX_MAX_PINS; ++i) LatchedInputs[static_cast<size_t>(i - 1)] = GetInputValue(i, 0);
}

void TAlaska::FillInputs(bool atInit) {
  // Without the delay the inputs are read directly; with it, the init step gets zeros and later
  // steps get the values latched by BeginStep.
  if (!HasDelay()) return TModelLibraryBlock::FillInputs(atInit);
  for (int i = 1; i <= Port.InputCount && i <= VELIX_MAX_PINS; ++i)
    in_[static_cast<size_t>(i - 1)] = atInit ? 0.0 : static_cast<double>(LatchedInputs[static_cast<size_t>(i - 1)]);
}

TNeuroModel::TNeuroModel(TMainForm* owner, bool passive, int32_t parentIndex)
    : TModelLibraryBlock(owner, "NeuroModel", kTypeId, passive, parentIndex) {
  Params.SwitchCount = 1;
}

void TNeuroModel::ReadFromFile(rtl::TTextReader& file) {
  TModelLibraryBlock::ReadFromFile(file);
  // The copy is taken after the whole record has been read, switch values included.
  Switch1Copy = Params.SwitchValue[0];
}

TFuzzyTECH::TFuzzyTECH(TMainForm* owner, bool passive, int32_t parentIndex)
    : TModelLibraryBlock(owner, "FTRUN", kTypeId, passive, parentIndex) {}

std::string TFuzzyTECH::PictureFile(bool print) const {
  // The fuzzy block's picture is named after its library path, with "_P.BMP" for printing and
  // ".BMP" otherwise.
  return PathBeforeNameDot(DllFileName) + (print ? "_P.BMP" : ".BMP");
}

}  // namespace velix::coupling
