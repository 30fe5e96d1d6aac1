// The superblock's documentation cell and its parameter command.
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/RtfPieces.h"
#include "model/ExportPar.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "studies/Superblock.h"

namespace velix::studies {

void TSuperblock::GetParameter() {
  if (Owner()->Running) {
    Owner()->Beep();
    return;
  }
  // The superblock dialog belongs to the window layer, which registers it by type id.
  blocks::ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TSuperblock::WriteParToDocFile(rtl::TTextWriter& file) {
  // Backslashes of the path (and braces) are RTF control characters and are escaped.
  file.Write(RtfText("Systemdatei: ")).Write(RtfEscape(rtl::AnsiUpperCase(FileName)));
  if (ExportPars.Count() == 0) return;
  file.Write(RtfLineBreak()).Write(RtfLineBreak());
  file.Write(RtfText("Export-Parameter:")).Write(RtfLineBreak());
  for (int32_t i = 0; i < ExportPars.Count(); ++i) ExportPars.Get(i)->WriteToDocFile(file);
}

}  // namespace velix::studies
