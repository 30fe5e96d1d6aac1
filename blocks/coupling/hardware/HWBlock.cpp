/*
 * Implements the hardware block's side of the driver interface: it binds to an instance and a
 * function table handed out by the loader, saves and reads its record through the driver's
 * parameter-line entries, and forwards each run's steps to the driver. Usable() gates every call
 * into the driver, and DriverInstance and MissingEntry are the state that decides it. When no
 * usable driver matches a record, the record's own parameter lines are kept and written back
 * unchanged. The dialog's OK runs DriverSelectionUsable before TakeDriverSelection, so a refused
 * driver leaves the block untouched.
 */
#include "blocks/coupling/hardware/HWBlock.h"

#include <cstring>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::coupling {

namespace {

// The buffer size for each line exchanged with the driver, and also the letter limit for kept
// lines.
constexpr int kLineSize = VELIX_HW_TEXT_SIZE;

// Stops at the first NUL or after size bytes, so a driver that fills the buffer without a
// terminator still yields at most size characters.
std::string FromBuffer(const char* buffer, size_t size) { return std::string(buffer, strnlen(buffer, size)); }

// Copies at most size - 1 bytes and always terminates, so size must be at least 1; with size 4,
// "abcdef" becomes "abc".
void ToBuffer(const std::string& text, char* buffer, size_t size) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// A line where the next record or section begins: kept lines never reach into it.
bool StartsNextSection(const std::string& line) {
  // The markers are searched anywhere in the line, not only at its start.
  return line.find("[Block #") != std::string::npos || line.find("[Connection Count]") != std::string::npos;
}

// Treats the table as an array of pointer-sized slots, where slot k is entry k; FirstMissingEntry
// relies on this layout.
void* Entry(const THWDriverTable& t, int k) { return reinterpret_cast<void* const*>(&t)[k]; }

}  // namespace

// With no owner the block stays unbound and the owner's hardware count is left alone; the
// destructor decrements that count under the same condition.
THWBlock::THWBlock(TMainForm* owner, bool passive, int32_t parentIndex)
    : TBlock(owner, "HARDWARE", kTypeId, 0, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52,
             passive, parentIndex) {
  if (owner == nullptr) return;
  Bind(0);
  ++owner->HardwareBlockCount;
}

// The instance is disposed first, while the owner's loader may still be loaded.
THWBlock::~THWBlock() {
  DisposeInstance();
  if (Owner() != nullptr) --Owner()->HardwareBlockCount;
}

bool THWBlock::LoaderPresent() const { return Owner() != nullptr && Owner()->HWLoaderLib.Loaded(); }

// Checks in kRequiredEntries order: a table lacking both 9 and 13 reports 9.
int THWBlock::FirstMissingEntry(const THWDriverTable& table) {
  for (int k : kRequiredEntries)
    if (Entry(table, k) == nullptr) return k;
  return 0;
}

void THWBlock::DisposeInstance() {
  // The drivers are unloaded with the loader: after that nothing of theirs may be called.
  if (DriverInstance != nullptr && DriverTable.DrvDispose != nullptr && LoaderPresent())
    DriverTable.DrvDispose(DriverInstance, this);
  // Cleared even when DrvDispose could not be called, so the block never touches an instance once
  // the loader is gone.
  DriverInstance = nullptr;
}

bool THWBlock::DriverPorts(void* instance, const THWDriverTable& table, THWBlock& block, TPlugInPortRecord& port) {
  // Cleared before the checks, so a false return leaves port empty.
  port = {};
  if (instance == nullptr || table.DrvGetPorts == nullptr) return false;
  table.DrvGetPorts(instance, &block, &port);
  return true;
}

// All driver state is reset first, so every early return leaves an unbound block that Usable()
// rejects; DriverIndex is set only on success.
void THWBlock::Bind(int32_t index) {
  const auto& ld = Owner()->HWLoaderFunctions;
  DriverTable = {};
  DriverInstance = nullptr;
  DriverFileName.clear();
  MissingEntry = 0;
  if (ld.LD_GetHWPtr == nullptr || ld.LD_GetDRFunctions == nullptr || ld.LD_GetHWDLLName == nullptr) return;
  ld.LD_GetHWPtr(index, &DriverInstance);
  if (DriverInstance == nullptr) return;
  ld.LD_GetDRFunctions(index, &DriverTable);
  char name[200] = {};
  ld.LD_GetHWDLLName(index, name, sizeof name);
  DriverFileName = FromBuffer(name, sizeof name);
  DriverIndex = index;
  // An incomplete table keeps its instance, but a nonzero MissingEntry makes the block unusable.
  MissingEntry = FirstMissingEntry(DriverTable);
}

void THWBlock::GetParameter() {
  if (!LoaderPresent()) {
    Owner()->Beep();
    return;
  }
  blocks::ShowParameterDialog(*this);
  TBlock::GetParameter();
}

// ---- record ------------------------------------------------------------------------------------

void THWBlock::WriteToFile(rtl::TTextWriter& file) {
  // Record layout: the base record, the driver's file name line, then the parameter lines.
  TBlock::WriteToFile(file);
  file.WriteLn(DriverFileName);
  if (Usable()) {
    char buffer[kLineSize];
    // Asks for line k until the driver returns 0; empty lines are not written.
    for (int32_t k = 0;; ++k) {
      // Cleared so that a driver returning nonzero without writing gives an empty line, which is
      // skipped.
      buffer[0] = '\0';
      if (DriverTable.DrvWriteParamLine(DriverInstance, this, k, buffer, kLineSize) == 0) break;
      const std::string line = FromBuffer(buffer, sizeof buffer);
      if (!line.empty()) file.WriteLn(line);
    }
    return;
  }
  // Without a usable driver the kept lines go back as they were read; if none were kept, a lone
  // end marker closes the record.
  if (KeptParameterLines.empty()) {
    file.WriteLn(VELIX_HW_END_MARKER);
    return;
  }
  for (const std::string& line : KeptParameterLines) file.WriteLn(line);
}

void THWBlock::ReadKeptLines(rtl::TTextReader& file) {
  while (!file.Eof()) {
    // The mark lets a next-section line be handed back to whoever reads after this record.
    const auto mark = file.Mark();
    std::string line = file.ReadLn();
    // A record written without the marker ends where the next record or section begins.
    if (StartsNextSection(line)) {
      file.Restore(mark);
      return;
    }
    // At most 500 letters of the file's line, however many bytes they take in memory.
    if (rtl::Cp1252Length(line) > kLineSize) line = rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(line).substr(0, kLineSize));
    KeptParameterLines.push_back(line);
    // The end marker itself is kept, so WriteToFile writes it back.
    if (rtl::AnsiUpperCase(line) == VELIX_HW_END_MARKER) return;
  }
}

// Searches the loader's list for a file name that equals the record's exactly, case included.
void THWBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // The pin counts now come from the base record just read.
  PinsGiven = true;
  DriverFileName = file.ReadLn();
  KeptParameterLines.clear();
  DisposeInstance();
  DriverTable = {};
  MissingEntry = 0;
  const auto& ld = Owner()->HWLoaderFunctions;
  char buffer[kLineSize];
  // The search ends when the loader returns 0 for an index past its list.
  for (int32_t i = 0; ld.LD_GetHWDLLName != nullptr && ld.LD_GetHWDLLName(i, buffer, kLineSize) != 0; ++i) {
    if (FromBuffer(buffer, sizeof buffer) != DriverFileName) continue;
    void* instance = nullptr;
    THWDriverTable table{};
    ld.LD_GetHWPtr(i, &instance);
    ld.LD_GetDRFunctions(i, &table);
    MissingEntry = FirstMissingEntry(table);
    if (instance == nullptr || MissingEntry != 0) {
      // An instance that will not be used is disposed here, because nothing else holds it.
      if (instance != nullptr && table.DrvDispose != nullptr) table.DrvDispose(instance, this);
      break;  // an unusable driver: its lines are kept like those of a missing one
    }
    DriverInstance = instance;
    DriverTable = table;
    DriverIndex = i;
    // The driver sees its own file name first, then every line it asks for.
    for (int32_t k = 0; DriverTable.DrvReadParamLine(DriverInstance, this, k, buffer, kLineSize) != 0; ++k) {
      // End of file ends the read with the driver still bound.
      if (file.Eof()) return;
      const auto mark = file.Mark();
      const std::string line = file.ReadLn();
      if (StartsNextSection(line)) {  // a driver that asks beyond its record gets nothing more
        file.Restore(mark);
        return;
      }
      ToBuffer(line, buffer, kLineSize);
    }
    return;
  }
  // The not-found message appears only when no file name matched; an incomplete driver's missing
  // entry is reported by CanSimulate.
  if (MissingEntry == 0)
    Owner()->MessageBox(Owner()->Numbered(1132).Formatted({std::string_view(DriverFileName)}), Owner()->Numbered(1002),
                        MB_ICONERROR);
  // -1 marks that no driver is chosen.
  DriverIndex = -1;
  if (ld.LD_GetDRFunctions != nullptr) ld.LD_GetDRFunctions(-1, &DriverTable);
  DriverTable = {};
  // The record's remaining lines are kept so they can be written back.
  ReadKeptLines(file);
}

// Only a usable driver writes documentation lines, each non-empty one as RTF text.
void THWBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!Usable()) return;
  char buffer[kLineSize];
  for (int32_t k = 0;; ++k) {
    buffer[0] = '\0';
    if (DriverTable.DrvDocLine(DriverInstance, this, k, buffer, kLineSize) == 0) break;
    const std::string text = FromBuffer(buffer, sizeof buffer);
    if (!text.empty()) WriteRtfText(file, text);
  }
}

// The base text is filled first, and the driver may then rewrite it in a buffer of
// VELIX_HW_PINTEXT_SIZE; longer text is cut before the driver sees it.
void THWBlock::PinValueText(bool isOutput, int pin, std::string& text, bool fixed) {
  TBlock::PinValueText(isOutput, pin, text, fixed);
  if (!Usable() || DriverTable.DrvPinText == nullptr) return;
  char buffer[VELIX_HW_PINTEXT_SIZE];
  ToBuffer(text, buffer, sizeof buffer);
  DriverTable.DrvPinText(DriverInstance, this, isOutput ? 1 : 0, static_cast<uint8_t>(pin), fixed ? 1 : 0, buffer);
  text = FromBuffer(buffer, sizeof buffer);
}

// ---- run -------------------------------------------------------------------------------------------

bool THWBlock::CanSimulate() {
  // Checked in this order: missing entry, then missing instance, and only then the driver's own
  // check, which runs after it has been given the step size and logic levels.
  TMainForm& f = *Owner();
  // A driver that lacks an entry the block calls is unusable, whether the block was read with
  // it or newly bound to it: nothing of it is called.
  if (MissingEntry != 0) {
    f.MessageBox("Der Hardwaretreiber \"" + DriverFileName + "\" ist unvollständig: Eintrag " +
                     std::to_string(MissingEntry) + " fehlt.",
                 f.Numbered(1002), MB_ICONERROR);
    return false;
  }
  if (DriverInstance == nullptr) {
    f.MessageBox(f.Numbered(1132).Formatted({std::string_view(DriverFileName)}), f.Numbered(1002), MB_ICONERROR);
    return false;
  }
  // The pins are not compared with the driver's: the input array holds all 50 values whatever
  // the block's count, and the driver writes its outputs into the block's 50.
  DriverTable.DrvSetStepSize(DriverInstance, f.StepSize);
  DriverTable.DrvSetLogicLevels(DriverInstance, f.LogicHigh, f.LogicThreshold, f.LogicLow);
  return DriverTable.DrvCanSimulate(DriverInstance, this) != 0;
}

// Input pin i (1-based) goes to in_[i - 1]; slots past NumInputs keep their earlier values, which
// start at zero.
void THWBlock::FillInputs() {
  for (int i = 1; i <= NumInputs; ++i) in_[static_cast<size_t>(i - 1)] = GetInputValue(i, 0);
}

void THWBlock::InitSimulation() {
  if (!Usable()) return;
  FillInputs();
  // Outputs is 1-based, so the driver's out[0] is output pin 1.
  DriverTable.DrvInitSimulation(DriverInstance, this, in_.data(), &Outputs[1]);
}

void THWBlock::Simulate(long double, long double) {
  if (!Usable()) return;
  FillInputs();
  DriverTable.DrvSimulate(DriverInstance, this, in_.data(), &Outputs[1]);
}

void THWBlock::AfterSimulation() {
  if (Usable()) DriverTable.DrvAfterSimulation(DriverInstance, this);
}

// ---- the dialog's OK -------------------------------------------------------------------------------

bool THWBlock::ApplyDriverSelection(int32_t index, void* instance, const THWDriverTable& table) {
  TPlugInPortRecord port{};
  if (!DriverSelectionUsable(index, instance, table, port)) return false;
  TakeDriverSelection(index, instance, table, port);
  return true;
}

bool THWBlock::DriverSelectionUsable(int32_t index, void* instance, const THWDriverTable& table,
                                     TPlugInPortRecord& port) {
  TMainForm& f = *Owner();
  // A negative index (no driver) is accepted without any check.
  if (index < 0) return true;
  const int missing = FirstMissingEntry(table);
  if (instance == nullptr || missing != 0) {
    f.MessageBox("Der Hardwaretreiber ist unvollständig: Eintrag " + std::to_string(missing) + " fehlt.",
                 f.Numbered(1002), MB_ICONERROR);
    return false;
  }
  // Entry 7 is among the required entries, so this call is always present here.
  table.DrvGetPorts(instance, this, &port);
  if (port.InputCount > model::kMaxPins || port.OutputCount > model::kMaxPins) {
    f.MsgBox(1431, 0, MB_ICONERROR);
    return false;
  }
  return true;
}

void THWBlock::TakeDriverSelection(int32_t index, void* instance, const THWDriverTable& table,
                                   const TPlugInPortRecord& port) {
  TMainForm& f = *Owner();
  // Only the index is recorded; the old instance, table and kept lines stay.
  if (index < 0) {
    DriverIndex = index;
    return;
  }
  // Too few pins for the wires keep the new driver with the old pin counts.
  bool pinsFit = false;
  // For example, a wire on input 5 and a driver with 4 inputs shows message 1105 and keeps the old
  // pin counts, although the driver is still taken.
  if (LastConnectedInput() > port.InputCount)
    f.MsgBox(1105, 1100, MB_ICONERROR);
  else if (LastConnectedOutput() > port.OutputCount)
    f.MsgBox(1420, 1100, MB_ICONERROR);
  else
    pinsFit = true;
  // Re-choosing the instance that is already bound does not dispose of it.
  if (instance != DriverInstance) DisposeInstance();
  DriverIndex = index;
  DriverInstance = instance;
  DriverTable = table;
  MissingEntry = 0;
  // The kept lines belonged to the previous, unmatched driver, so they are dropped.
  KeptParameterLines.clear();
  char name[200] = {};
  // The name stays empty when the loader lacks this entry.
  if (f.HWLoaderFunctions.LD_GetHWDLLName != nullptr) f.HWLoaderFunctions.LD_GetHWDLLName(index, name, sizeof name);
  DriverFileName = FromBuffer(name, sizeof name);
  if (pinsFit) {
    NumInputs = port.InputCount;
    NumOutputs = port.OutputCount;
    PinsGiven = true;
    UpdateSize();
  }
  if (f.HWLoaderFunctions.LD_FreeAllUnusedReserved != nullptr) f.HWLoaderFunctions.LD_FreeAllUnusedReserved(instance, this);
}

}  // namespace velix::coupling
