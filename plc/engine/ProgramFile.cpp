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
  // The source ends at the last end marker: a source line that reads like the marker (in a
  // comment) is the program's own and is read back as it was written.
  std::vector<std::string> lines;
  std::size_t count = 0;
  int64_t end = -1;
  while (!s.Eof()) {
    std::string line = s.ReadLine();
    if (line == kEndMarker) {
      count = lines.size();
      end = s.Position();
    }
    lines.push_back(std::move(line));
  }
  if (end < 0) {  // without the marker the source runs to the end of the text
    count = lines.size();
    end = s.Position();
  }
  Lines.clear();
  for (std::size_t i = 0; i < count; ++i) Lines.push_back(rtl::Cp1252ToUtf8(lines[i]));
  s.SetPosition(end);
  s.SetSectionOrigin(end);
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
