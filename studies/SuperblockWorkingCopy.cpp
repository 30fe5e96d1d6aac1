/*
 * Implements the superblock dialog's working copy. It starts as a copy of the block's interface
 * and export parameters, ValidateFile reads a chosen file's interface into it, and ApplyTo writes
 * it back to the block. A file refused for a connected input or output has already been read into
 * the copy by then; only the false result tells the caller.
 */
#include "studies/SuperblockWorkingCopy.h"

#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "shell/MainForm.h"

namespace velix::studies {

namespace {

// Lists ports 1..count, never beyond 50. For example, port 3 named GAIN1 at pin 2 gives " 3:
// GAIN1( 2)".
std::vector<std::string> PortLines(int32_t count, const TSuperblockPorts& ports) {
  std::vector<std::string> lines;
  for (int32_t i = 1; i <= count && i <= kMaxSuperblockPorts; ++i)
    lines.push_back(rtl::Format("%2d", {i}) + ": " + ports[i].PortName + "(" +
                    rtl::Format("%2d", {ports[i].PortNumber}) + ")");
  return lines;
}

}  // namespace

void CopyExportPars(const TExportParList& from, TExportParList& to) {
  // Copying a list onto itself would clear it before reading it, so the copy is skipped.
  if (&from == &to) return;
  to.Clear();
  for (int32_t i = 0; i < from.Count(); ++i) {
    auto* par = new model::TExportPar;
    par->Assign(*from.Get(i));
    to.Add(par);
  }
}

TSuperblockWorkingCopy::TSuperblockWorkingCopy(const TSuperblock& block)
    : InputCount(block.InputCount),
      OutputCount(block.OutputCount),
      InputPorts(block.InputPorts),
      OutputPorts(block.OutputPorts) {
  CopyExportPars(block.ExportPars, ExportPars);
}

bool TSuperblockWorkingCopy::ValidateFile(TSuperblock& block, std::string& fileName,
                                          bool keepValues, bool showMessages, bool asItStands) {
  // For example, "C:\\X\\SYS.TXT" becomes "C:\\X\\SYS.SBL". `fileName` takes `name` only after a
  // successful read.
  std::string name = asItStands ? fileName : ChangeFileExt(fileName, ".SBL");
  if (block.ReadInterface(name, InputCount, OutputCount, InputPorts, OutputPorts, ExportPars,
                          showMessages, keepValues) != 0)
    return false;
  fileName = name;
  TMainForm& form = *block.Owner();
  // Inputs are checked first: if input 5 is connected and the file has only 4 inputs, the file is
  // refused.
  if (block.LastConnectedInput() > InputCount) {
    if (showMessages) form.MsgBox(1105, 1100, MB_ICONERROR);
    return false;
  }
  if (block.LastConnectedOutput() > OutputCount) {
    if (showMessages) form.MsgBox(1420, 1100, MB_ICONERROR);
    return false;
  }
  return true;
}

std::vector<std::string> TSuperblockWorkingCopy::InputLines() const {
  return PortLines(InputCount, InputPorts);
}

std::vector<std::string> TSuperblockWorkingCopy::OutputLines() const {
  return PortLines(OutputCount, OutputPorts);
}

void TSuperblockWorkingCopy::ApplyTo(TSuperblock& block, const std::string& fileName) const {
  block.FileName = fileName;
  block.InputCount = InputCount;
  block.OutputCount = OutputCount;
  block.InputPorts = InputPorts;
  block.OutputPorts = OutputPorts;
  // A new face only for other pin counts: a face the record stores elsewhere or in another size
  // stays as it came.
  if (block.NumInputs != InputCount || block.NumOutputs != OutputCount) {
    // The narrowing casts rely on the counts being at most 50, which ReadInterface ensures.
    block.NumInputs = static_cast<uint8_t>(InputCount);
    block.NumOutputs = static_cast<uint8_t>(OutputCount);
    block.UpdateSize();
  }
  CopyExportPars(ExportPars, block.ExportPars);
}

}  // namespace velix::studies
