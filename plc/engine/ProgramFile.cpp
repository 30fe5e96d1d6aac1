#include "plc/engine/ProgramFile.h"

#include "platform/rtl/Cp1252.h"
#include "plc/engine/PlcTypes.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {

namespace {
const char* const kSourceSection = "[AWL]";
const char* const kEndMarker = "[<<<END-OF-AWL>>>]";
}  // namespace

void TSPSAWLSourceCode::ReadFromStream(TExtStringStream& s) {
  s.SetSectionOrigin(0);
  // The source is read as it was written: its leading empty lines and the indentation of its
  // first line stay, so that a program reopens unchanged and the breakpoints stored by line
  // number stay on their lines.
  if (!s.FindSection(kSourceSection, true, true)) throw ESPSReadSessionInfo(kSourceSection);
  Lines.clear();
  while (!s.Eof()) {
    const std::string line = s.ReadLine();
    if (line == kEndMarker) break;
    Lines.push_back(rtl::Cp1252ToUtf8(line));
  }
  s.SetSectionOrigin(s.Position());
}

void TSPSAWLSourceCode::WriteToStream(TExtStringStream& s) const {
  s.WriteLine(kSourceSection);
  for (const std::string& line : Lines) s.WriteLine(rtl::Utf8ToCp1252(line));
  s.WriteLine(kEndMarker);
}

void WriteProgramFile(TExtStringStream& s, const TSPSAWLSourceCode& source, TRelvo_Class& plc) {
  source.WriteToStream(s);
  plc.WriteToStream(s);
  plc.Watchdog().WriteToStream(s);
  plc.Alu().WriteToStream(s);
}

void ReadProgramFile(TExtStringStream& s, TSPSAWLSourceCode& source, TRelvo_Class& plc) {
  source.ReadFromStream(s);
  plc.ReadFromStream(s);
  plc.Watchdog().ReadFromStream(s);
  plc.Alu().ReadFromStream(s);
}

}  // namespace velix::plc
