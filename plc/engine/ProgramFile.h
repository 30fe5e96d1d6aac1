#pragma once
// The program file: the source section "[AWL]" .. "[<<<END-OF-AWL>>>]" followed by the PLC's
// settings sections "[SPS CLASS]", "[WATCHDOG]" and "[CPU-PROPERTIES]".
#include <string>
#include <vector>

#include "plc/engine/SectionStream.h"

namespace velix::plc {

class TRelvo_Class;

// The source lines of one program (UTF-8 in memory, Windows-1252 in the stream).
class TSPSAWLSourceCode {
 public:
  // Reads the lines verbatim from the line after "[AWL]" up to the end marker (or the end of
  // the text), then moves the stream's section origin behind the marker. ESPSReadSessionInfo
  // when "[AWL]" is missing.
  void ReadFromStream(TExtStringStream& stream);
  void WriteToStream(TExtStringStream& stream) const;
  std::vector<std::string> Lines;
};

// The whole file in the editor's save order, and its reading.
void WriteProgramFile(TExtStringStream& stream, const TSPSAWLSourceCode& source, TRelvo_Class& plc);
void ReadProgramFile(TExtStringStream& stream, TSPSAWLSourceCode& source, TRelvo_Class& plc);

}  // namespace velix::plc
