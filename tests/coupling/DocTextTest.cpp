// The documentation texts of the DDE, TCP, fuzzy and fuzzyTECH blocks, as the RTF writer puts them.
#include <cstring>

#include "blocks/coupling/dde/DDEBlocks.h"
#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/coupling/fuzzy/FuzzyOnline.h"
#include "blocks/coupling/modellib/ModelLibrary.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "foundation/RtfWriter.h"
#include "tests/coupling/CouplingFixture.h"

namespace velix::coupling::test {
namespace {

// Writes the block's documentation paragraph into an in-memory text writer and returns the bytes.
std::string DocOf(model::TBlock& b) {
  rtl::TTextWriter w;
  b.WriteParToDocFile(w);
  return w.Bytes();
}

// The expected paragraphs are the text handed to WriteRtfText, with RTF escapes such as \~, \\, \{
// and \} already in place. This function turns them into the bytes that DocOf's output must equal.
std::string Rtf(const std::string& text) {
  rtl::TTextWriter w;
  WriteRtfText(w, text);
  return w.Bytes();
}

class DocText : public CouplingTest {};

TEST_F(DocText, DdeAndTcpBlocksWriteTheirParameters) {
  TDDEOut out(&form);
  out.Service = "C:\\Prog";
  out.Topic = "T";
  out.Item = "R{#1}";
  // A decimal-point flag of 0 reads "Komma" and a static-trigger flag of 0 reads "Positive Flanke"
  // in the text.
  out.DecimalPoint = 0;
  out.StaticTrigger = 0;
  TDDEIn in(&form);
  TTCPOutServer outServer(&form);
  TTCPOutClient outClient(&form);
  TTCPInServer inServer(&form);
  TTCPInClient inClient(&form);
  inClient.Port = 4711;
  struct Case {
    model::TBlock* block;
    std::string text;
  } cases[] = {
      {&out,
       "Server-Name:\\~C:\\\\Prog  Server-Thema:\\~T  Server-Item:\\~R\\{#1\\}  Dezimaltrennzeichen:\\~Komma  "
       "Triggerung: Positive\\~Flanke"},
      {&in, "Server-Name:\\~***  Server-Thema:\\~***  Server-Item:\\~***"},
      {&outServer, "Port: 1024  Kommando für Datenanforderung: Send  "},
      {&outClient,
       "Server-Name: 127.0.0.1  Port: 1024  Time Out-Grenze: 2000  Kommando für Datenabgabewunsch: Receive  "
       "Kommando für Serverbestätigung: OK  "},
      {&inServer, "Port: 1024  Kommando für Datenabgabewunsch: Receive  Kommando für Serverbestätigung: OK  "},
      {&inClient, "Server-Name: 127.0.0.1  Port: 4711  Time Out-Grenze: 2000  Kommando für Datenanforderung: Send  "},
  };
  // TypeName in the failure message names the block whose paragraph differs.
  for (const Case& c : cases) EXPECT_EQ(DocOf(*c.block), Rtf(c.text)) << c.block->TypeName;
}

// Names, commands and file names are the user's: a backslash or brace in them stays text, so
// no "{" opens a group, no "}" ends the document's and no "\b" turns bold on.
TEST_F(DocText, UserTextsStayTextInTheDocument) {
  // Each user text below holds a lone brace or backslash; the expected text shows it escaped as
  // \{, \} or \\.
  TDDEIn in(&form);
  in.Service = "C:\\Prog";
  in.Topic = "{Mappe}";
  in.Item = "R{#1}C1}";
  TTCPOutServer outServer(&form);
  outServer.RequestCommand = "Send}";
  TTCPOutClient outClient(&form);
  // In memory this is a backslash followed by b, which unescaped would switch bold on.
  outClient.ServerName = "host\\b";
  outClient.RequestCommand = "{Receive";
  outClient.ConfirmCommand = "O\\K";
  TTCPInServer inServer(&form);
  inServer.RequestCommand = "a{b";
  inServer.ConfirmCommand = "}";
  TTCPInClient inClient(&form);
  inClient.ServerName = "\\\\srv\\x";
  inClient.RequestCommand = "{}";
  fuzzy::TFC fc(&form);
  // The fuzzy file names keep their letter case.
  fc.FuzzyFileName = "C:\\Fuzzy\\{Heizung}.FUZ";
  fuzzy::TFCOnline online(&form);
  online.FuzzyFileName = "Ofen}.FUZ";
  // The fuzzyTECH names come out in capitals (C:\\PROG, R\\{1.FTR), while the escapes stay as for
  // the other blocks.
  TFuzzyTECH tech(&form);
  tech.DllFileName = "C:\\Prog\\{x}.dll";
  std::strcpy(tech.Params.ParameterFile, "r{1.ftr");
  struct Case {
    model::TBlock* block;
    std::string text;
  } cases[] = {
      {&in, "Server-Name:\\~C:\\\\Prog  Server-Thema:\\~\\{Mappe\\}  Server-Item:\\~R\\{#1\\}C1\\}"},
      {&outServer, "Port: 1024  Kommando für Datenanforderung: Send\\}  "},
      {&outClient,
       "Server-Name: host\\\\b  Port: 1024  Time Out-Grenze: 2000  Kommando für Datenabgabewunsch: \\{Receive  "
       "Kommando für Serverbestätigung: O\\\\K  "},
      {&inServer, "Port: 1024  Kommando für Datenabgabewunsch: a\\{b  Kommando für Serverbestätigung: \\}  "},
      {&inClient,
       "Server-Name: \\\\\\\\srv\\\\x  Port: 1024  Time Out-Grenze: 2000  Kommando für Datenanforderung: \\{\\}  "},
      {&fc, "Systemdatei: C:\\\\Fuzzy\\\\\\{Heizung\\}.FUZ"},
      {&online, "Systemdatei: Ofen\\}.FUZ"},
      {&tech, "DLL-Datei: C:\\\\PROG\\\\\\{X\\}.DLL  Parameterdatei: R\\{1.FTR"},
  };
  for (const Case& c : cases) EXPECT_EQ(DocOf(*c.block), Rtf(c.text)) << c.block->TypeName;
}

}  // namespace
}  // namespace velix::coupling::test
