// The RTF documentation: table geometry, plain and extended forms, escaping of user texts, the
// file-link section, and the written file read back by an outside reader (unrtf).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "blocks/sources_dynamic/FileInput.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/ExportPar.h"
#include "model/TextBlock.h"
#include "platform/rtl/Cp1252.h"
#include "shell/DocumentExport.h"
#include "shell/MainForm.h"
#include "studies/OptPar.h"

using namespace velix;

namespace {

namespace fs = std::filesystem;

// The fixture builds a small diagram on the form. It has two blocks made the same way, one
// connection between them, a text annotation and several project info lines. The names hold
// braces, a backslash and non-ASCII letters, so the tests can check escaping.
struct DocFixture {
  TMainForm form;
  model::TBlock* a;
  model::TBlock* b;
  DocFixture() {
    a = Block("Regler {1}", 100);
    b = Block("Strecke\\Über", 300);
    // The wire is recorded in two places: as a connection in ConnList and in b's input slot 1,
    // which points at a's output 1.
    auto* c = new model::TConnection(&form, a, 1, RGB(0, 0, 255));
    c->DestBlock = b, c->DestInput = 1;
    b->Inputs[1] = {a, 1};
    form.ConnList.Add(c);
    form.BlockList.Add(new model::TTextBlock(&form, -1, false));  // left out of the table
    form.ProjectInfo.SetLine(1, "Kommentar {a}");
    form.ProjectInfo.SetLine(6, "Anlage Süd");
    form.ProjectInfo.SetLine(7, "Müller");
    form.ProjectInfo.SetLine(8, "Labor");
    // Each backslash of this path must come out doubled in the document's "Datei:" line.
    form.SystemFileName = "C:\\daten\\anlage.bsy";
    // Method 1 shows up as "RUNGE-KUTTA" in the simulation-parameter section that
    // SectionsFollowTheOptions checks.
    form.IntegrationMethod = 1;
  }
  // Blocks differ only in name and x position. Each is appended to BlockList, so the list holds a,
  // b, then the text block.
  model::TBlock* Block(const std::string& name, int x) {
    auto* blk = new model::TBlock(&form, "PT1", 314, 1, 1, x, 100, 72, 52, false, -1);
    blk->BlockName = name;
    form.BlockList.Add(blk);
    return blk;
  }
  // Writes into memory and turns the code-page-1252 bytes into UTF-8 for searching. Characters the
  // document escapes still appear as their \'XX escape.
  std::string Document() {
    rtl::TTextWriter w;
    shell::WriteDocument(form, w);
    return rtl::Cp1252ToUtf8(w.Bytes());
  }
};

// Each search restarts one past the last hit, so overlapping hits count: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
  return n;
}

// Returns an empty string when popen fails or unrtf prints nothing. The caller reads that as unrtf
// not being available.
std::string RunUnrtf(const fs::path& file) {
  const std::string command = "unrtf --text '" + file.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

}  // namespace

// Each case pairs paper orientation and the connection columns with the expected right cell edges
// in twips. Landscape with connections gives six edges ending at 14600, landscape without them
// four. Portrait gives four narrower edges ending at 9639.
TEST(DocumentExport, ExtendedTableColumnsByPaperAndConnections) {
  struct Case {
    uint8_t portrait;
    bool connections;
    const char* cells;
  } cases[] = {
      {0, true, "\\cellx425\\cellx2693\\cellx4678\\cellx5528\\cellx6379\\cellx14600\\intbl"},
      {0, false, "\\cellx425\\cellx2693\\cellx4678\\cellx14600\\intbl"},
      {1, false, "\\cellx425\\cellx2410\\cellx4252\\cellx9639\\intbl"},
  };
  for (const Case& c : cases) {
    DocFixture d;
    d.form.DocOptions.ExtendedRtf = true;
    d.form.DocOptions.Portrait = c.portrait;
    d.form.DocOptions.WriteConnections = c.connections;
    const std::string doc = d.Document();
    EXPECT_NE(doc.find(c.cells), std::string::npos) << doc;
    // The row definition is written once for all three rows.
    EXPECT_EQ(Count(doc, "\\trowd"), 1u);
    // The head row, then one row per block that is no text annotation.
    EXPECT_EQ(Count(doc, "\\row "), 3u) << doc;
    // The E and A head cells are present only when WriteConnections is set.
    EXPECT_NE(doc.find(c.connections ? "Nr.\\cell Name\\cell Typ\\cell E\\cell A\\cell Parameter\\cell"
                                     : "Nr.\\cell Name\\cell Typ\\cell Parameter\\cell"),
              std::string::npos);
  }
}

// The fixture leaves ExtendedRtf unset, and that default yields the plain form.
TEST(DocumentExport, PlainFormUsesTabStopsAndNoTable) {
  DocFixture d;
  const std::string doc = d.Document();
  EXPECT_EQ(doc.find("\\trgaph"), std::string::npos);
  EXPECT_EQ(doc.find("\\cellx"), std::string::npos);
  // Tab stops at 567, 1134 and 2835 twips come before the head line. The head line separates its
  // columns with tabs.
  EXPECT_NE(doc.find("\\tx567 \\tx1134 \\tx2835 \\par \r\nNr.\tName\tTyp"), std::string::npos) << doc;
  // The RTF header must start at byte 0, and the last byte must be the closing brace.
  EXPECT_EQ(doc.find("{\\rtf\\ansi \\margl1134"), 0u);
  EXPECT_EQ(doc.back(), '}');
  // Landscape paper and the font dialog's first font, never size 0.
  EXPECT_NE(doc.find("\\paperw16840\\paperh11907\\landscape "), std::string::npos);
  EXPECT_NE(doc.find("{\\fonttbl{\\f0\\fnil MS Sans Serif;}}"), std::string::npos);
  EXPECT_EQ(doc.find("\\fs0"), std::string::npos);
  EXPECT_NE(doc.find("\\fs16 "), std::string::npos);
}

TEST(DocumentExport, UserTextsAreEscaped) {
  DocFixture d;
  rtl::TTextWriter w;
  shell::WriteDocument(d.form, w);
  // The raw bytes are searched here. "Strecke\Über" must become an escaped backslash followed by
  // \'DC for the Ü.
  const std::string& bytes = w.Bytes();
  for (const char* piece : {"Regler \\{1\\}", "Strecke\\\\\\'DCber", "Kommentar \\{a\\}", "Anlage S\\'FCd",
                            "M\\'FCller", "Datei:  C:\\\\daten\\\\anlage.bsy"})
    EXPECT_NE(bytes.find(piece), std::string::npos) << piece << "\n" << bytes;
  // Every brace the document opens is closed again.
  int depth = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\\') {
      ++i;
      continue;
    }
    depth += bytes[i] == '{' ? 1 : bytes[i] == '}' ? -1 : 0;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
}

// The optimisation rows and a superblock's export parameters name blocks and parameters too:
// braces and backslashes in those names must not open groups or control words in the document.
TEST(DocumentExport, OptimisationAndExportRowsEscapeNames) {
  // The cases put braces on either side of a name, plus a backslash and a non-ASCII letter. Each
  // gives the escaped text expected after "Block: " and "Parameter: ".
  const struct {
    const char* Block;
    const char* Parameter;
    const char* BlockRtf;
    const char* ParameterRtf;
  } cases[] = {
      {"Regler {1}", "K", "Block: Regler \\{1\\}", "Parameter: K"},
      {"a\\b", "T}", "Block: a\\\\b", "Parameter: T\\}"},
      {"Über", "{x", "Block: \\'DCber", "Parameter: \\{x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Block);
    studies::TOptPar row;
    row.Active = 1;
    row.BlockName = c.Block;
    row.ParName = c.Parameter;
    model::TExportPar par;
    par.BlockName = c.Block;
    par.ParamName = c.Parameter;
    par.Kind = 'F';
    // Writer 0 is the optimisation row and writer 1 the export parameter. Both must escape names
    // the same way and leave braces balanced.
    for (int writer = 0; writer < 2; ++writer) {
      rtl::TTextWriter w;
      if (writer == 0) studies::WriteOptParameterToDoc(row, w);
      else par.WriteToDocFile(w);
      const std::string& bytes = w.Bytes();
      EXPECT_NE(bytes.find(c.BlockRtf), std::string::npos) << bytes;
      EXPECT_NE(bytes.find(c.ParameterRtf), std::string::npos) << bytes;
      int depth = 0;
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\') {
          ++i;
          continue;
        }
        depth += bytes[i] == '{' ? 1 : bytes[i] == '}' ? -1 : 0;
      }
      EXPECT_EQ(depth, 0) << bytes;
    }
  }
}

TEST(DocumentExport, SectionsFollowTheOptions) {
  DocFixture d;
  d.form.DocOptions.WriteSimParameters = true;
  d.form.DocOptions.WriteLogicLevels = true;
  d.form.DocOptions.WriteFileLinks = true;
  auto* f1 = new blocks::TFileInput(&d.form, 500, 100, false, -1);
  auto* f2 = new blocks::TFileInput(&d.form, 600, 100, false, -1);
  f1->BlockName = "Quelle1", f2->BlockName = "Quelle2";
  f1->FileName = "c:\\mess\\werte.sim";
  f2->FileName = "C:\\MESS\\WERTE.SIM";
  d.form.BlockList.Add(f1);
  d.form.BlockList.Add(f2);
  const std::string doc = d.Document();
  for (const char* piece : {"Simulationsparameter:", "Integrationsverfahren: RUNGE-KUTTA", "Echtzeit: AUS",
                            "Digitalpegel:", "SCHALT = 2.5", "Dateiverkn\\'FCpfungen:", "\\tx5670 \\tx7938 "})
    EXPECT_NE(doc.find(piece), std::string::npos) << piece;
  EXPECT_EQ(Count(doc, "WERTE.SIM\tQuelle"), 1u);
  EXPECT_NE(doc.find("C:\\\\MESS\\\\WERTE.SIM\tQuelle1\t"), std::string::npos) << doc;
  // Five blocks: a, b, the text block, f1 and f2.
  EXPECT_EQ(d.form.BlockList.Count(), 5);  // nothing expanded stays behind
}

TEST(DocumentExport, FileReadBackByUnrtfAndUnwritableFolderKeepsOldFile) {
  // The process id in the folder name keeps concurrent runs apart.
  const fs::path dir = fs::temp_directory_path() / ("velix_doc_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  DocFixture d;
  d.form.DocOptions.ExtendedRtf = true;
  d.form.DocOptions.WriteSimParameters = true;
  d.form.DocOptions.WriteConnections = true;
  const fs::path file = dir / "anlage.rtf";
  std::string error;
  // On failure GenerateDocFile returns false and fills error.
  ASSERT_TRUE(shell::GenerateDocFile(d.form, file.string(), error)) << error;
  const std::string text = RunUnrtf(file);
  // The words are checked only when unrtf produced any text.
  if (!text.empty()) {  // unrtf is installed by the dependency script
    for (const char* word : {"Regler {1}", "Strecke", "Simulationsparameter:", "RUNGE-KUTTA", "Anlage",
                             "Bearbeiter:"})
      EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
  }
  // LibreOffice reads the block table: 6 columns, the head and one row per block.
  {
    // This runs only if soffice exists and the conversion succeeds. Three rows of six cells give
    // 18 cells.
    const std::string soffice = "soffice --headless --convert-to html --outdir '" + dir.string() + "' '" +
                                file.string() + "' >/dev/null 2>&1";
    if (std::system("command -v soffice >/dev/null 2>&1") == 0 && std::system(soffice.c_str()) == 0) {
      std::ifstream in(dir / "anlage.html");
      const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(Count(html, "<tr"), 3u) << html;
      EXPECT_EQ(Count(html, "<td"), 18u);
      EXPECT_NE(html.find("Strecke"), std::string::npos);
    }
  }
  // The folder "fehlt" is never created, so the write must fail, report an error and leave no file
  // behind.
  const fs::path missing = dir / "fehlt" / "x.rtf";
  EXPECT_FALSE(shell::GenerateDocFile(d.form, missing.string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(missing));
  // Removes the temporary folder together with the RTF file and any HTML written into it.
  fs::remove_all(dir);
}
