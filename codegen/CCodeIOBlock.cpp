/*
 * Implements the CCODE block and its binding to an entry of the I/O description kept in the form's
 * shared settings. The binding is a section name plus an index. BindIOFunction and ReadFromFile
 * look the name up again, and ApplyIOFunction takes the entry's pin counts and name. While bound
 * to an entry, the block holds one use on it through AddUse and ReleaseUse, remembered with the
 * settings object, the list id and the index. The use is therefore given back only in the list
 * where it was counted, and RecountIOUses rebuilds every count after a list has been replaced.
 */
#include "codegen/CCodeIOBlock.h"

#include "blocks/coupling/userdll/User1.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "codegen/CCodeConfig.h"
#include "foundation/PictureNames.h"
#include "foundation/RtfPieces.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"

namespace velix::codegen {

namespace {

constexpr const char* kLineBreak = "\r\n";

std::string Text(int32_t id) { return LoadResString(id); }

// The creator set by RegisterCCodeIOBlock on the factory rows of type 402.
model::TBlock* Make(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new TCCodeIOBlock(owner, passive, parentIndex);
}

}  // namespace

TCCodeIOBlock::TCCodeIOBlock(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "CCODE", kTypeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52,
             passive, parentIndex) {
  TCCodeConfigObject* c = Config();
  // A new block binds to the last entry, the "none" entry, or to index 0 when there are no
  // settings or the list is empty.
  IOFunctionIndex = c == nullptr || c->IODescription.empty() ? 0 : static_cast<int32_t>(c->IODescription.size()) - 1;
  if (const TCCodeIOObject* e = EntryAt(IOFunctionIndex)) IOFunctionName = e->SectionName;
  // The use counted here is given back by the destructor.
  AddUse();
  SetGenerateCode(1);
}

TCCodeIOBlock::~TCCodeIOBlock() { ReleaseUse(); }

// Returns nullptr when the block has no owner or the owner holds no settings.
TCCodeConfigObject* TCCodeIOBlock::Config() const { return Owner() ? Owner()->CCodeConfig.get() : nullptr; }

TCCodeIOObject* TCCodeIOBlock::EntryAt(int32_t index) const {
  TCCodeConfigObject* c = Config();
  if (c == nullptr || index < 0 || index >= static_cast<int32_t>(c->IODescription.size())) return nullptr;
  return &c->IODescription[static_cast<size_t>(index)];
}

const TCCodeIOObject* TCCodeIOBlock::Entry() const { return EntryAt(IOFunctionIndex); }

TCCodeIOObject* TCCodeIOBlock::CountedEntry() const {
  const std::shared_ptr<TCCodeConfigObject> c = counted_.lock();
  // The use is dropped when the settings were freed, when the list was read again since (new id),
  // or when the index no longer fits.
  if (!c || c->IODescriptionId != countedList_ || countedIndex_ < 0 ||
      countedIndex_ >= static_cast<int32_t>(c->IODescription.size()))
    return nullptr;
  return &c->IODescription[static_cast<size_t>(countedIndex_)];
}

void TCCodeIOBlock::ReleaseUse() {
  // In a list read since, the use was never counted: taking it back there would take away the
  // use of another block bound to whatever entry now stands at that place.
  if (TCCodeIOObject* e = CountedEntry()) e->ReleaseUse();
  // With -1 no use is held, so calling ReleaseUse a second time does nothing.
  countedIndex_ = -1;
}

void TCCodeIOBlock::AddUse() {
  // Releasing first keeps the block at one use at most. For an index outside the list, no use is
  // held afterwards.
  ReleaseUse();
  if (TCCodeIOObject* e = EntryAt(IOFunctionIndex)) {
    e->AddUse();
    // Owner and settings exist here, because EntryAt returned an entry only when they do.
    counted_ = Owner()->CCodeConfig;
    countedList_ = Config()->IODescriptionId;
    countedIndex_ = IOFunctionIndex;
  }
}

void RecountIOUses(TMainForm& form) {
  TCCodeConfigObject* c = form.CCodeConfig.get();
  if (c == nullptr) return;
  // All counts are reset, and then every CCODE block of this form adds its one use again. Blocks
  // of other forms count in their own settings.
  for (TCCodeIOObject& e : c->IODescription) e.UseCount = 0;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    if (auto* b = dynamic_cast<TCCodeIOBlock*>(form.BlockList.Get(i)); b != nullptr && b->Owner() == &form) {
      b->countedIndex_ = -1;  // the counts were set to 0 above
      // The index is looked up by name, since the positions in the new list may differ.
      b->IOFunctionIndex = c->FindIOFunction(b->IOFunctionName);
      b->AddUse();
    }
}

void TCCodeIOBlock::BindIOFunction(bool rebuildPorts) {
  TCCodeConfigObject* c = Config();
  if (c == nullptr) return;
  ReleaseUse();
  IOFunctionIndex = c->FindIOFunction(IOFunctionName);
  // A lookup counts as failed when it lands on the last, "none" entry. This includes a block whose
  // name is that entry's own name.
  const bool failed = IOFunctionIndex == static_cast<int32_t>(c->IODescription.size()) - 1;
  // One message for a run of failing lookups: the first block tells, the others stay quiet.
  if (failed && !c->LastIOLookupFailed && IOFunctionName != Text(1512))
    Owner()->MessageBox("/*" + IOFunctionName + "*/ " + kLineBreak + Text(1484) + " " + c->IOFileName, Text(1002),
                        MB_OK | MB_ICONERROR);
  // The flag is shared by every block using these settings. A success clears it, so the next
  // failure shows a box again.
  c->LastIOLookupFailed = failed;
  AddUse();
  if (rebuildPorts) ApplyIOFunction(IOFunctionIndex);
}

bool TCCodeIOBlock::ApplyIOFunction(int32_t index) {
  TCCodeConfigObject* c = Config();
  const TCCodeIOObject* e = EntryAt(index);
  if (c == nullptr || e == nullptr || index == static_cast<int32_t>(c->IODescription.size()) - 1) return true;
  // The pins cross over: the function's outputs become the block's inputs, and its inputs the
  // block's outputs.
  const int inputs = e->OutputCount, outputs = e->InputCount;
  // Pins are numbered from 1. Every pin above the new counts is checked before anything changes,
  // so a refusal leaves the block untouched.
  for (int i = inputs + 1; i <= NumInputs; ++i)
    if (Inputs[static_cast<size_t>(i)].Source != nullptr) {
      Owner()->MessageBox(Text(1536) + " " + BlockName + kLineBreak + Text(1105), Text(1100), MB_OK | MB_ICONERROR);
      return false;
    }
  for (int k = outputs + 1; k <= NumOutputs; ++k)
    if (IsOutputConnected(k)) {
      Owner()->MessageBox(Text(1536) + " " + BlockName + kLineBreak + Text(1420), Text(1100), MB_OK | MB_ICONERROR);
      return false;
    }
  NumInputs = static_cast<uint8_t>(inputs);
  NumOutputs = static_cast<uint8_t>(outputs);
  IOFunctionName = BlockName = e->SectionName;
  IOFunctionIndex = index;
  UpdateSize();
  return true;
}

void TCCodeIOBlock::GetParameter() {
  // The block's own use is released while the dialog runs, so that its function (and the
  // functions sharing its addresses) are offered again.
  ReleaseUse();
  // The dialog may change the binding. AddUse then counts the use on whatever index is current
  // afterwards.
  blocks::ShowParameterDialog(*this);
  AddUse();
  TBlock::GetParameter();
}

void TCCodeIOBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  const TCCodeConfigObject* c = Config();
  // The description file name comes before the section name, and is empty without settings.
  // ReadFromFile reads the two lines in that order.
  file.WriteLn(c ? c->IOFileName : std::string());
  file.WriteLn(IOFunctionName);
}

void TCCodeIOBlock::ReadFromFile(rtl::TTextReader& file) {
  ReleaseUse();
  TBlock::ReadFromFile(file);
  const std::string fileName = file.ReadLn();
  const std::string section = file.ReadLn();
  TCCodeConfigObject* c = Config();
  IOFunctionName = section;
  // Without settings, only the name is kept, and no use is held.
  if (c == nullptr) return;
  // A diagram naming another description file loads that file and makes it the settings' file for
  // every block.
  if (fileName != c->IOFileName) {
    Owner()->MessageBox(Text(1509) + " " + Text(1511) + kLineBreak + fileName, Text(1010), MB_OK | MB_ICONINFORMATION);
    c->LoadIODescription(fileName);
    c->IOFileName = fileName;
    // The blocks read before (and the others of the diagram) were counted in the list just
    // replaced: they are counted in the new one by their section names.
    RecountIOUses(*Owner());
  }
  IOFunctionIndex = c->FindIOFunction(section);
  // The flag is preset from the same lookup that BindIOFunction repeats. As a result, a failing
  // lookup while reading shows no box.
  c->LastIOLookupFailed = IOFunctionIndex == static_cast<int32_t>(c->IODescription.size()) - 1;
  AddUse();
  // The AddUse just before is released and added again here, so one use remains.
  BindIOFunction(false);
}

void TCCodeIOBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  const TCCodeConfigObject* c = Config();
  // Both names are literal text of the document (backslashes doubled, braces escaped).
  WriteRtfText(file, "IO-Beschreibungsdatei: " + RtfEscape(rtl::AnsiUpperCase(c ? c->IOFileName : "")));
  WriteRtfPar(file);
  WriteRtfText(file, "  Funktionsblock: " + RtfEscape(IOFunctionName));
  WriteRtfPar(file);
}

void TCCodeIOBlock::InitSimulation() {
  // Sets outputs 1 to NumOutputs to zero.
  for (int k = 1; k <= NumOutputs; ++k) Outputs[static_cast<size_t>(k)] = 0;
}

// Each step only repeats the zeroing; time and step size are not used.
void TCCodeIOBlock::Simulate(long double, long double) { InitSimulation(); }

bool RegisterCCodeIOBlock(std::vector<shell::TBlockClassInfo>& table) {
  // Only existing rows of type 402 receive the creator, and the result is true for any table.
  for (shell::TBlockClassInfo& info : table)
    if (info.TypeId == TCCodeIOBlock::kTypeId) info.Create = Make;
  return true;
}

std::string CCodeFaceFile(const std::string& file, bool print) {
  // Screen pictures use the entry's file name unchanged.
  if (!print) return file;
  const std::string stem = PathBeforeNameDot(file);
  return stem + "_P" + file.substr(stem.size());
}

TBitmap TCCodeIOBlock::GetSymbolBitmap() {
  const TCCodeIOObject* e = Entry();
  // The standard face is used when the entry has no picture file or PlugInPicture yields none.
  if (e != nullptr && !e->BitmapFile.empty())
    if (auto face = coupling::PlugInPicture(*Owner(), CCodeFaceFile(e->BitmapFile, false), false)) return *face;
  return TBlock::GetSymbolBitmap();
}

TBitmap TCCodeIOBlock::GetPrintSymbolBitmap() {
  const TCCodeIOObject* e = Entry();
  if (e != nullptr && !e->BitmapFile.empty())
    if (auto face = coupling::PlugInPicture(*Owner(), CCodeFaceFile(e->BitmapFile, true), true, false)) return *face;
  return TBlock::GetPrintSymbolBitmap();
}

}  // namespace velix::codegen
