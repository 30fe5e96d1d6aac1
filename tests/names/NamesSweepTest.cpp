// Names with German letters, the euro sign and blanks through the program's writers, generators
// and exporters: one table of writers, each row run with every name set. A row checks what the
// user's next step needs of the written file: the program's own reader gives back the same
// letters; generated C compiles with gcc's defaults, finds its header and the files it opens; an
// RTF export reads back with the same letters. What each row covers is written beside it.
//
// One set holds letters Windows-1252 has no byte for. A Windows-1252 file holds "?" in their
// place, and its save tells the user which letters were lost, in one warning per save naming
// each file with exactly the letters it lost; RTF keeps them as Unicode. For every other set a
// save shows no box at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/designer/DesignerSession.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/LineFile.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/MessageList.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/PlotPaint.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/TimePlotPaint.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "codegen/GenerateCommand.h"
#include "foundation/CNames.h"
#include "foundation/DataFileDialogs.h"
#include "foundation/RtfReader.h"
#include "plc/editor/AwlEditor.h"
#include "plc/editor/EditorConfig.h"
#include "plc/editor/HistoryList.h"
#include "plc/editor/RtfExport.h"
#include "plc/editor/WindowLayout.h"
#include "plc/engine/ProgramFile.h"
#include "plc/engine/RelvoClass.h"
#include "plc/engine/SectionStream.h"
#include "platform/IniFile.h"
#include "platform/LostLetters.h"
#include "platform/SettingsStore.h"
#include "platform/BmpFile.h"
#include "platform/Clock.h"
#include "platform/RasterCanvas.h"
#include "platform/rtl/DateTime.h"
#include "model/PaintWindow.h"
#include "shell/DocumentExport.h"
#include "shell/EditCommands.h"
#include "shell/PictureExport.h"
#include "shell/RevisionCommands.h"
#include "shell/RevisionFile.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "studies/BatchPar.h"
#include "studies/BatchRun.h"
#include "studies/Optimisation.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/IODescriptionFixture.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace velix::names::test {
namespace {

namespace fs = std::filesystem;
using codegen::test::ReadAll;

// A folder, a file (without extension) and a block, signal or variable name of one set.
struct TNameSet {
  const char* Label;
  const char* Folder;
  const char* File;
  const char* Name;
};

const TNameSet kNameSets[] = {
    {"umlauts", "Pr\u00FCf Ordner", "Regler_\u00E4", "Gr\u00F6\u00DFe"},
    {"blanks", "Ordner 1", "Regler 1", "Verst\u00E4rker 1"},
    {"capitals_sharp_s_euro", "\u00C4\u00D6\u00DC \u20AC Ablage", "\u00C4\u00D6\u00DC \u00E4\u00F6\u00FC\u00DF \u20AC",
     "Z\u00E4hler \u20AC \u00DC"},
    // Windows-1252 has these beyond Latin-1 (bytes 0x8C and 0x80): nothing is lost.
    {"ligature_euro", "\u0152uvre \u20AC", "\u0152uvre \u20AC Regler", "\u0152uvre \u20AC"},
    // Windows-1252 lacks \u0141, \u017A (not the \u00F3), \u2192, \u0394 and \u0142.
    {"no_cp1252", "\u0141\u00F3d\u017A Ablage", "Regler \u2192 Ventil", "\u0394p Regler \u0142"},
};

// ---- letters a Windows-1252 file cannot hold ---------------------------------------------------

// A text as a Windows-1252 file gives it back: "?" for each letter the code page lacks.
std::string AsStored(const std::string& utf8) { return rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(utf8)); }

using TLetters = std::set<std::string>;
// What the user is told a save lost: each file with its letters.
using TLostByFile = std::map<std::string, TLetters>;

// The letters of the texts Windows-1252 lacks.
TLetters LackingLetters(std::initializer_list<std::string> texts) {
  TLetters letters;
  for (const std::string& t : texts) {
    const std::string lacking = rtl::Cp1252Lacking(t);
    for (size_t i = 0; i < lacking.size();) {
      size_t len = 1;
      while (i + len < lacking.size() && (static_cast<unsigned char>(lacking[i + len]) & 0xC0) == 0x80) ++len;
      letters.insert(lacking.substr(i, len));
      i += len;
    }
  }
  return letters;
}

// A warning's lines read back: "Die <file word> <file> kann diese Zeichen nicht aufnehmen; sie
// wurden als "?" gespeichert: <letters set apart by blanks>".
TLostByFile ReadWarning(const std::string& text, const std::string& fileWord = "Datei") {
  const std::string head = "Die " + fileWord + " ";
  const std::string middle = " kann diese Zeichen nicht aufnehmen; sie wurden als \"?\" gespeichert: ";
  TLostByFile lost;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t m = line.rfind(middle);
    if (line.rfind(head, 0) != 0 || m == std::string::npos) {
      ADD_FAILURE() << "not a warning of lost letters: " << line;
      continue;
    }
    TLetters& letters = lost[line.substr(head.size(), m - head.size())];
    const std::string rest = line.substr(m + middle.size());
    for (size_t b = 0; b <= rest.size();) {
      const size_t blank = std::min(rest.find(' ', b), rest.size());
      letters.insert(rest.substr(b, blank - b));
      b = blank + 1;
    }
  }
  return lost;
}

// The word on lost letters of saves one after another (a run's files each run): the boxes since
// `from` are exactly one warning for each save whose files lost letters, in order, naming each
// file with exactly the letters it lost; a save whose files lost nothing shows no box at all.
void ExpectWarnings(const TScriptedUiServices& ui, size_t from, std::vector<TLostByFile> saves) {
  for (TLostByFile& files : saves) std::erase_if(files, [](const auto& file) { return file.second.empty(); });
  std::erase_if(saves, [](const TLostByFile& files) { return files.empty(); });
  const auto& boxes = ui.Boxes();
  ASSERT_GE(boxes.size(), from);
  std::string shown;
  for (size_t k = from; k < boxes.size(); ++k) shown += boxes[k].Caption + ": " + boxes[k].Text + "\n";
  ASSERT_EQ(boxes.size(), from + saves.size()) << "one warning per save, boxes shown:\n" << shown;
  for (size_t k = 0; k < saves.size(); ++k) {
    const auto& box = boxes[from + k];
    EXPECT_EQ(box.Caption, kLostLettersCaption);
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(ReadWarning(box.Text), saves[k]) << box.Text;
  }
}

// One save's word on lost letters.
void ExpectOneWarning(const TScriptedUiServices& ui, size_t from, TLostByFile expected) {
  ExpectWarnings(ui, from, {std::move(expected)});
}

// A folder of the set's name below a fresh temporary folder.
fs::path NamedFolder(const fs::path& under, const TNameSet& n) {
  const fs::path folder = under / n.Folder;
  fs::create_directories(folder);
  return folder;
}

// ---- the rows --------------------------------------------------------------------------------

// C generator, frame 2 (SIM files): C file, header and parameter file named after the set in the
// set's folder, the reference file found there through the search folders, a block of the set's
// name. The C file compiles with gcc -std=c99 -Wall -Werror (function names made from the C
// file's name are C identifiers; the #include finds the header under its name on this disk) and
// the program it makes writes the SIM files it opens under the C file's folder and name. The
// generator's settings file holding these names, and an I/O description file of the set's name
// there, read back.
void CodeFilesCompileAndRun(const TNameSet& n) {
  codegen::test::TChain chain(3.5L);
  const fs::path folder = NamedFolder(chain.Dir.Path, n);
  const std::string base = (folder / n.File).string();
  fs::copy_file(codegen::test::FixtureDir() + "/fixture.ref", base + ".ref");
  fs::copy_file(codegen::test::FixtureDir() + "/fixture_blocks.c", folder / "fixture_blocks.c");
  chain.Form.SearchPaths = {folder.string(), codegen::test::RuntimeDir()};
  codegen::TCCodeParameterstruct& p = chain.Config.Params;
  p.CFileName = base + ".c", p.ConstFileName = base + ".h", p.ParameterFileName = base + ".par";
  p.ReferenceFileName = std::string(n.File) + ".ref";
  p.AsExample = 2;
  chain.P->BlockName = n.Name;
  // Generated as the program's command generates, which tells the letters its files lost: the
  // block's name in the literal that heads its output.
  chain.Form.CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>(chain.Config);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  static const codegen::TEmitterTable emitters = codegen::test::TestEmitters();
  ASSERT_EQ(codegen::GenerateCCode(chain.Form, ui, env, emitters, codegen::test::FixedStamp(), {}), 0);
  ExpectOneWarning(ui, 0, {{p.CFileName, LackingLetters({n.Name})}});

  // The settings file holds the names as its code page does, and gives the letters it lost for its
  // save to tell.
  bool written = false;
  std::string settingsLost;
  chain.Config.WriteSettings(base + ".cfg", &written, &settingsLost);
  ASSERT_TRUE(written);
  EXPECT_EQ(LackingLetters({settingsLost}),
            LackingLetters({p.CFileName, p.ConstFileName, p.ParameterFileName, p.ReferenceFileName}));
  codegen::TCCodeConfigObject settings;
  ASSERT_EQ(settings.LoadFromFile(base + ".cfg", folder.string()), "");
  EXPECT_EQ(settings.Params.CFileName, AsStored(p.CFileName));
  EXPECT_EQ(settings.Params.ConstFileName, AsStored(p.ConstFileName));
  EXPECT_EQ(settings.Params.ParameterFileName, AsStored(p.ParameterFileName));
  EXPECT_EQ(settings.Params.ReferenceFileName, AsStored(p.ReferenceFileName));
  const std::string io = codegen::test::WriteIODescription(folder.string(), std::string(n.File) + " E-A.c");
  ASSERT_TRUE(settings.LoadIODescription(io));
  EXPECT_GE(codegen::test::SectionIndex(settings, "READADC"), 0);

  const std::string c = ReadAll(p.CFileName);
  EXPECT_NE(c.find("void " + MakeCIdentifier(n.File) + "initcontrol("), std::string::npos);
  EXPECT_NE(c.find("#include \"" + p.ConstFileName + "\""), std::string::npos) << "the header as named on disk";
  EXPECT_TRUE(fs::exists(p.ConstFileName) && fs::exists(p.ParameterFileName));

  const std::string dir = chain.Dir.Path.string(), exe = chain.Dir / "prog";
  std::string log, out;
  ASSERT_TRUE(codegen::test::Compile(p.CFileName, exe, log, dir)) << log;
  ASSERT_EQ(codegen::test::RunProgram({exe}, "3.5\n5\n", out, dir), 0) << out;
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));
  const auto steps = static_cast<std::ptrdiff_t>(chain.ProbeP->Values[0].size());
  for (const char* k : {"0", "1"}) {
    const std::string sim = ReadAll(base + k + ".SIM");
    EXPECT_EQ(std::count(sim.begin(), sim.end(), '\n'), steps + 1) << base << k << ".SIM: " << sim;
  }
  // The first output's head names the block in the system's file code page ("?" for a letter it
  // lacks).
  const std::string head = "! " + rtl::Utf8ToCp1252(n.Name) + "\n";
  EXPECT_EQ(ReadAll(base + "0.SIM").substr(0, head.size()), head);
}

// A C string literal of the bytes as they stand: the test's own escaping, so that the driver
// removes the files the compiled controller must write.
std::string OctalLiteral(const std::string& bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c >= 0x80 || c == '"' || c == '\\') {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// C generator, the file names blocks hand to the generated program (signal output, table
// output, file input): the compiled controller opens the files the simulation opens, in the
// set's folder under the set's names (written in the simulation, removed before the compiled
// run, written again by it; the file input read by both gives the same values).
void BlockFilesOpenedByTheGeneratedProgram(const TNameSet& n) {
  codegen::test::TEngineCompare c(0.125L, 0, 1);
  const fs::path folder = NamedFolder(c.Dir.Path, n);
  const std::string signalFile = (folder / (std::string(n.File) + ".SIM")).string();
  // The table output opens its name in upper case (letters beyond ASCII included), in the folders
  // as they exist.
  const std::string tableFile = (folder / rtl::AnsiUpperCase(std::string(n.Name) + ".xls")).string();
  model::TBlock* src = c.Source([](int k) { return 0.5L * k; });
  src->BlockName = n.Name;  // the signal's name in the table's heading
  auto* out = c.Marked(new display::TFileOutput(&c.Form), {src});
  out->FileName = signalFile;
  out->BlockName = n.Name;
  model::TBlock* trigger = c.Source([](int) { return 5.0L; });
  auto* tab = blocks::test::Add(c.Form, new display::TTabFileOutput(&c.Form));
  ASSERT_TRUE(tab->SetDataInputCount(1));
  blocks::test::Wire(c.Form, src, 1, tab, 1);
  blocks::test::Wire(c.Form, trigger, 1, tab, 2);
  tab->SetGenerateCode(1);
  tab->FileName = (folder / (std::string(n.Name) + ".xls")).string();
  const std::string inputFile = (folder / (std::string(n.Name) + " Eingang.SIM")).string();
  const std::string tableInput = (folder / (std::string(n.File) + " Tabelle.txt")).string();
  std::ofstream(inputFile, std::ios::binary) << "0 1\r\n0.5 3\r\n1 -2\r\n";
  std::ofstream(tableInput, std::ios::binary) << "0\t4\r\n0.5\t-1\r\n1\t2\r\n";
  c.Marked(new blocks::TFileInput(&c.Form, 0, 0, false, -1), {})->FileName = inputFile;
  // The table input goes into the same C file as the table output: their libraries share it.
  auto* tabIn = new blocks::TTabFileInput(&c.Form);
  tabIn->FileName = tableInput;
  tabIn->ReadTable();
  c.Marked(tabIn, {});
  c.DriverHooks[0] = "remove(\"" + OctalLiteral(signalFile) + "\");remove(\"" + OctalLiteral(tableFile) + "\");";
  ASSERT_TRUE(blocks::test::RunSystem(c.Form));
  const std::string engineSignal = ReadAll(signalFile), engineTable = ReadAll(tableFile);
  ASSERT_GT(engineSignal.size(), 20u);
  ASSERT_GT(engineTable.size(), 20u);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  EXPECT_EQ(ReadAll(signalFile), engineSignal);
  // The generated table output writes no heading (its members carry no names, as the generator's
  // text lists them): its file is the simulation's without the heading, which names the signal.
  const size_t heading = engineTable.find("\r\n") + 2;
  EXPECT_NE(engineTable.substr(0, heading).find(rtl::Utf8ToCp1252(n.Name)), std::string::npos) << engineTable;
  EXPECT_EQ(ReadAll(tableFile), engineTable.substr(heading));
  ASSERT_EQ(c.Engine.size(), 2u);
  c.ExpectClose(1e-13L, n.Label);
}

// Soft-PLC editor, RTF export: a program text with the set's names as variable, label, comment
// and string reads back from the exported RTF with the same letters (the project's RTF reader).
void PlcRtfExportReadsBack(const TNameSet& n) {
  const std::string name = n.Name, file = n.File, folder = n.Folder;
  const std::vector<std::string> lines = {
      "VAR", "  " + name + " : INT; (* " + file + " *)", "END_VAR", file + ": LD '" + folder + "'",
      "  ST " + name + " // " + name, "  " + folder};
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
  const std::string rtf = plc::editor::AwlToRtf(text, "Courier New", 10);
  EXPECT_EQ(ParseRtf(rtf).PlainText(), text + "\n") << rtf;
}

// A main form with a scripted user and two blocks of the set's names: a P block and a file
// input reading a file of the set's names in the set's folder.
struct TNamedSystem {
  TScriptedUiServices Ui;
  TMainForm Form;
  codegen::test::TTempDir Dir;
  fs::path Folder;
  std::string InputFile;
  explicit TNamedSystem(const TNameSet& n) : Folder(NamedFolder(Dir.Path, n)) {
    Form.Ui = &Ui;
    InputFile = (Folder / (std::string(n.File) + ".SIM")).string();
    std::ofstream(InputFile, std::ios::binary) << "0 1\r\n1 2\r\n";
    Form.CreateBlock(blocks::TP::kTypeId, false, false, false, -1, false)->BlockName = n.Name;
    auto* in = static_cast<blocks::TFileInput*>(Form.CreateBlock(blocks::TFileInput::kTypeId, false, false, false, -1, false));
    in->BlockName = n.File;
    in->FileName = InputFile;
    Form.ProjectInfo.SetLine(6, n.Name);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Form.BlockList.Count(); ++i) names.push_back(Form.BlockList.Get(i)->BlockName);
    return names;
  }
};

// System file (*.bsy) and superblock file (*.sbl) saved in the set's folder under the set's name:
// opened again by the program, the block names, the file input's file name, the project line
// and the file's own name come back as the file's code page holds them (whole but for the
// letters the save named); the history holds the file under its name.
void SystemAndSuperblockFilesReadBack(const TNameSet& n) {
  TNamedSystem sys(n);
  for (const char* ext : {".bsy", ".sbl"}) {
    SCOPED_TRACE(ext);
    const std::string file = (sys.Folder / (std::string(n.File) + ext)).string();
    const size_t before = sys.Ui.Boxes().size();
    ASSERT_TRUE(sys.Form.SaveAs(file));
    ExpectOneWarning(sys.Ui, before, {{file, LackingLetters({n.Name, n.File, sys.InputFile})}});
    const size_t saved = sys.Ui.Boxes().size();
    TMainForm back;
    back.Ui = &sys.Ui;
    ASSERT_TRUE(back.OpenSystemFile(file, false, false));
    EXPECT_EQ(sys.Ui.Boxes().size(), saved) << sys.Ui.Boxes().back().Text;
    EXPECT_EQ(back.SystemFileName, file);
    EXPECT_EQ(back.HistoryList[0], file);
    ASSERT_EQ(back.BlockList.Count(), 2);
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(back.BlockList.Get(i)->BlockName, AsStored(sys.Names()[static_cast<size_t>(i)]));
    EXPECT_EQ(static_cast<blocks::TFileInput*>(back.BlockList.Get(1))->FileName, AsStored(sys.InputFile));
    EXPECT_EQ(back.ProjectInfo.Line(6), AsStored(n.Name));
  }
}

// Copy file in a temporary folder of the set's name: the selected blocks pasted into another
// system keep their names and the file input its file name, but for the letters the copy named.
void CopyFilePastesTheNames(const TNameSet& n) {
  TNamedSystem sys(n);
  const fs::path file = sys.Folder / "VECOPY.TMP";
  for (int32_t i = 0; i < sys.Form.BlockList.Count(); ++i) sys.Form.BlockList.Get(i)->Selected = true;
  ASSERT_TRUE(shell::CopySelection(sys.Form, file));
  ExpectOneWarning(sys.Ui, 0, {{file.string(), LackingLetters({n.Name, n.File, sys.InputFile})}});
  TMainForm other;
  other.Ui = &sys.Ui;
  model::TPaintWindow canvas(other);
  other.PaintWindow = &canvas;
  ASSERT_TRUE(shell::PasteBlocksAt(other, file, 0, 0));
  ASSERT_EQ(other.BlockList.Count(), 2);
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_EQ(other.BlockList.Get(i)->BlockName, AsStored(sys.Names()[static_cast<size_t>(i)]));
  EXPECT_EQ(static_cast<blocks::TFileInput*>(other.BlockList.Get(1))->FileName, AsStored(sys.InputFile));
  other.PaintWindow = nullptr;
}

// Documentation (RTF) written into the set's folder under the set's name: the project's RTF
// reader finds the block names, the file input's file name and the project line whole, also
// letters Windows-1252 lacks (RTF holds them as Unicode); there is nothing to warn of.
void DocumentationRtfReadsBack(const TNameSet& n) {
  TNamedSystem sys(n);
  const std::string file = (sys.Folder / (std::string(n.File) + ".rtf")).string();
  std::string error;
  ASSERT_TRUE(shell::GenerateDocFile(sys.Form, file, error)) << error;
  const std::string text = ParseRtf(ReadAll(file)).PlainText();
  for (const std::string& piece : {std::string(n.Name), std::string(n.File), sys.InputFile})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
  ExpectOneWarning(sys.Ui, 0, {});
}

// Block state file (*.bsf) in the set's folder under the set's name, written by a state output
// of the set's name when the run of a system saved there ends: the blocks' names and the system
// file's name as the file's code page holds them; the run's end names the letters lost, once.
void BlockStateFileWritten(const TNameSet& n) {
  TNamedSystem sys(n);
  sys.Form.SystemFileName = (sys.Folder / (std::string(n.File) + ".bsy")).string();
  auto* state = static_cast<blocks::TState2File*>(
      sys.Form.CreateBlock(blocks::TState2File::kTypeId, false, false, false, -1, false));
  state->BlockName = n.Folder;
  state->FileName = (sys.Folder / (std::string(n.File) + ".bsf")).string();
  blocks::test::SetRun(sys.Form, 0.1L, 3, 0);
  ASSERT_TRUE(blocks::test::RunSystem(sys.Form, sys.Ui));
  ExpectOneWarning(sys.Ui, 0, {{state->FileName, LackingLetters({n.Name, n.File, n.Folder, sys.Form.SystemFileName})}});
  const std::string text = rtl::Cp1252ToUtf8(ReadAll(state->FileName));
  for (const std::string& line : {AsStored(sys.Form.SystemFileName), "Name= " + AsStored(n.Name),
                                  "Name= " + AsStored(n.File), "Name= " + AsStored(n.Folder)})
    EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << line << " in\n" << text;
}

// Revision file in the set's folder under the set's name: a revision of a system saved there,
// stored with an editor and a comment of the set's names, holds them as the file's code page
// does; the revision's save names the letters lost, once.
void RevisionFileWritten(const TNameSet& n) {
  TNamedSystem sys(n);
  sys.Form.SystemFileName = (sys.Folder / (std::string(n.File) + ".bsy")).string();
  sys.Form.RevisionFileName = (sys.Folder / (std::string(n.File) + ".rev")).string();
  shell::TRevisionLines lines = shell::NewRevisionLines("");
  const auto ask = [&n](std::string& editor, std::vector<std::string>& comment) {
    editor = n.Name;
    comment = {n.Folder};
  };
  ASSERT_TRUE(shell::SaveRevision(sys.Form, lines, ask, "13.12.2026 10:00:00"));
  ExpectOneWarning(sys.Ui, 0, {{sys.Form.RevisionFileName, LackingLetters({n.Name, n.File, n.Folder, sys.InputFile})}});
  std::string error;
  const auto back = shell::ReadRevisionFile(sys.Form.RevisionFileName, error);
  ASSERT_TRUE(back) << error;
  const std::vector<shell::TRevisionRow> rows = shell::RevisionRows(*back);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rtl::Cp1252ToUtf8(rows[0].Name), AsStored(std::string(n.File) + ".bsy"));
  EXPECT_EQ(rtl::Cp1252ToUtf8(rows[0].Editor), AsStored(n.Name));
  EXPECT_EQ(rtl::Cp1252ToUtf8(rows[0].Comment), AsStored(n.Folder));
}

// Soft-PLC program file (*.AWL) in the set's folder under the set's name, saved by the editor:
// the program's lines, with the set's names as variable, comment and string, read back by the
// program's reader as the file's code page holds them; the editor's save names the letters lost.
void PlcProgramFileReadsBack(const TNameSet& n) {
  codegen::test::TTempDir dir;
  const std::string path = (NamedFolder(dir.Path, n) / (std::string(n.File) + ".AWL")).string();
  const std::vector<std::string> lines = {"PROGRAM P", "VAR", "  " + std::string(n.Name) + " : INT; (* " + n.File + " *)",
                                          "END_VAR", "  LD '" + std::string(n.Folder) + "'", "END_PROGRAM"};
  plc::editor::test::HeadlessView view;
  plc::editor::TAWLEditor editor{view, "/opt/velix/RELVO.so", dir.Path.string(), plc::test::StandingWatchdog()};
  for (const std::string& l : lines) view.text += (view.text.empty() ? "" : "\n") + l;
  view.fileNames = {path};
  ASSERT_TRUE(editor.SaveAs());
  const TLetters lost = LackingLetters({n.Name, n.File, n.Folder});
  ASSERT_EQ(view.informed.size(), lost.empty() ? 0u : 1u);
  if (!lost.empty()) {
    EXPECT_EQ(ReadWarning(view.informed[0], "Programmdatei"), (TLostByFile{{path, lost}}));
  }

  plc::TExtStringStream in;
  in.LoadFromFile(path);
  plc::TRelvo_Class back(20, 20, 20);
  plc::TSPSAWLSourceCode read;
  plc::ReadProgramFile(in, read, back);
  ASSERT_EQ(read.Lines.size(), lines.size());
  for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(read.Lines[k], AsStored(lines[k]));
}

// Soft-PLC editor side files in the set's folder under the set's name: the history (*.HST) keeps
// a program path of the set's names, the desktop file a desktop of the set's name, the options
// file a search folder and a font of the set's names; each read back by its reader.
void PlcEditorSideFilesReadBack(const TNameSet& n) {
  codegen::test::TTempDir dir;
  const fs::path folder = NamedFolder(dir.Path, n);
  const std::string base = (folder / n.File).string(), program = base + ".AWL";
  std::ofstream(program) << "PROGRAM P\r\nEND_PROGRAM\r\n";  // the history drops missing files

  plc::editor::THistoryList history;
  history.Add(program);
  ASSERT_TRUE(history.SaveToFile(base + ".HST"));
  plc::editor::THistoryList historyBack;
  historyBack.LoadFromFile(base + ".HST");
  ASSERT_EQ(historyBack.Count(), 1);
  EXPECT_EQ(historyBack.Get(0), program);

  plc::editor::TDesktopFile desktops;
  desktops.Store(n.Name, "[X]\r\n");
  ASSERT_TRUE(desktops.Save(base + ".DSK"));
  plc::editor::TDesktopFile desktopsBack;
  desktopsBack.Load(base + ".DSK");
  EXPECT_EQ(desktopsBack.Names(), std::vector<std::string>{n.Name});
  EXPECT_EQ(desktopsBack.SelectedName(), n.Name);

  plc::editor::EditorConfig options;
  options.fontName = n.Name;
  options.searchFolders = {folder.string()};
  ASSERT_TRUE(options.Save(base + ".CFG"));
  const plc::editor::EditorConfig optionsBack = plc::editor::EditorConfig::Load(base + ".CFG");
  EXPECT_EQ(optionsBack.fontName, n.Name);
  EXPECT_EQ(optionsBack.searchFolders, options.searchFolders);
}

// State files (Windows profile files) in the set's folder under the set's name: section, key and
// value of the set's names read back by the program's profile reader as the file's code page holds
// them (the program reads such files, the block state file among them, and writes none: the
// state output writes its file as lines, a row of its own); the settings store, in UTF-8, keeps
// every letter.
void StateFilesReadBack(const TNameSet& n) {
  codegen::test::TTempDir dir;
  const std::string path = (NamedFolder(dir.Path, n) / (std::string(n.File) + ".INI")).string();
  {
    TIniFile ini(path);
    ini.WriteString(n.Name, n.File, n.Folder);
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError();
  }
  const TIniFile back(path);
  EXPECT_EQ(back.ReadString(AsStored(n.Name), AsStored(n.File), "-"), AsStored(n.Folder));
  EXPECT_EQ(back.ReadSections(), std::vector<std::string>{AsStored(n.Name)});

  // The settings store (the registry's stand-in) in a configuration folder of the set's name: a
  // key and value name of the set's names holding a search path of them.
  const std::string root = (dir.Path / n.Folder / "config").string();
  ASSERT_TRUE(TSettingsStore(root).WriteString(std::string("VELIX\\") + n.Name, n.File, path));
  EXPECT_EQ(TSettingsStore(root).ReadString(std::string("VELIX\\") + n.Name, n.File), path);
}

// A message block (named after the set's folder) on a pulse train that changes at every step
// (high for half a step of two),
// sending the set's block name at each rise and its file name at each fall, into the message log
// of the set's name in `folder`; the log's path.
std::string SendNamedMessages(TMainForm& form, const TNameSet& n, const fs::path& folder) {
  auto* pulses =
      static_cast<blocks::TGenerator*>(form.CreateBlock(blocks::TGenerator::kTypeId, false, false, false, -1, false));
  pulses->SignalType = blocks::TGenerator::kPulse;
  pulses->Amplitude = 2 * form.LogicThreshold + 1;
  pulses->TWidth = form.StepSize / 2, pulses->TPeriod = 2 * form.StepSize;
  auto* message =
      static_cast<display::TVeMessage*>(form.CreateBlock(display::TVeMessage::kTypeId, false, false, false, -1, false));
  message->BlockName = n.Folder;
  message->OnMessage = n.Name;
  message->OffMessage = n.File;
  blocks::test::Wire(form, pulses, 1, message, 1);
  form.MsgOnlineSave = true;
  form.MessageLogFileName = (folder / (std::string(n.File) + ".log")).string();
  return form.MessageLogFileName;
}

// Message log of a run in the set's folder under the set's name, beside a table output there:
// the log holds the message lines as the file's code page does, and each run's end tells the
// letters of both files in one warning (the log is one of the run's files, not a save of its
// own). The saved message list tells its letters when it is saved.
void MessageLogKeepsTheLetters(const TNameSet& n) {
  TNamedSystem sys(n);
  blocks::test::SetRun(sys.Form, 0.1L, 4, 0);
  const std::string log = SendNamedMessages(sys.Form, n, sys.Folder);
  auto* tab = static_cast<display::TTabFileOutput*>(
      sys.Form.CreateBlock(display::TTabFileOutput::kTypeId, false, false, false, -1, false));
  blocks::test::Wire(sys.Form, sys.Form.BlockList.Get(1), 1, sys.Form.BlockList.Get(0), 1);
  blocks::test::Wire(sys.Form, sys.Form.BlockList.Get(0), 1, tab, 1);
  tab->FileName = (sys.Folder / (std::string(n.File) + ".txt")).string();
  ASSERT_TRUE(blocks::test::RunSystem(sys.Form, sys.Ui));
  ASSERT_TRUE(blocks::test::RunSystem(sys.Form, sys.Ui));
  const TLostByFile run = {{log, LackingLetters({n.Folder, n.Name, n.File})},
                           {display::HostFileName(tab->ResolveFileName()), LackingLetters({n.Name})}};
  ExpectWarnings(sys.Ui, 0, {run, run});
  // The second run's lines: each the rise's or the fall's text, its time, the block's name.
  const std::string text = rtl::Cp1252ToUtf8(ReadAll(log));
  std::set<std::string> texts;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a cut line: " << text.substr(at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const std::string said = line.substr(0, line.find("  "));
    const size_t time = line.find_first_not_of(' ', said.size());
    const std::string when = time == std::string::npos ? "" : line.substr(time, line.find("  ", time) - time);
    texts.insert(said);
    EXPECT_EQ(line, display::MessageLine({said, 0, when, AsStored(n.Folder)})) << line;
  }
  EXPECT_EQ(texts, (std::set<std::string>{AsStored(n.Name), AsStored(n.File)})) << text;

  TScriptedUiServices ui;
  display::TMessageList list;
  list.Ui = &ui;
  const display::TMessageEntry entry{std::string(n.Folder) + " " + n.File, 1, "T = 0.1", n.Name};
  list.Entries = {entry, entry};
  const std::string saved = (sys.Folder / (std::string(n.File) + ".msg")).string();
  ASSERT_TRUE(list.SaveToFile(saved));
  ExpectOneWarning(ui, 0, {{saved, LackingLetters({n.Folder, n.File, n.Name})}});
  const std::string line = AsStored(display::MessageLine(entry)) + "\r\n";
  EXPECT_EQ(rtl::Cp1252ToUtf8(ReadAll(saved)), line + line);
}

// The designer of a picture, without a window.
struct TQuietDesignerView : anx::TDesignerView {
  void PostSelectErrorCell() override {}
};

// Animation picture file (*.anx) in the set's folder under the set's name, saved by the
// designer: caption, an output (variable) name and the help file of the set's names read back by
// the picture reader as the file's code page holds them; the save names the letters lost.
void PictureFileReadsBack(const TNameSet& n) {
  codegen::test::TTempDir dir;
  const fs::path folder = NamedFolder(dir.Path, n);
  const std::string path = (folder / (std::string(n.File) + ".anx")).string();
  anx::TPicture picture;
  ASSERT_TRUE(anx::ReadPictureFile(picture, ReadAll((std::string(VELIX_TEST_DATA) + "/animation/golden.anx"))));
  picture.Settings.Caption = n.Name;
  picture.Settings.OutNames[1] = n.File;
  picture.Settings.HelpFile = (folder / "Hilfe.htm").string();
  TScriptedUiServices ui;
  TQuietDesignerView view;
  anx::TDesignerCore core(picture, ui, view);
  anx::TDesignerSession session(core);
  session.Open(0, 0, picture.Settings.Width, picture.Settings.Height);
  ASSERT_TRUE(session.SaveTo(path, ui));
  ExpectOneWarning(ui, 0, {{path, LackingLetters({n.Name, n.File, picture.Settings.HelpFile})}});
  anx::TPicture back;
  ASSERT_TRUE(anx::ReadPictureFile(back, ReadAll(path)));
  EXPECT_EQ(back.Settings.Caption, AsStored(n.Name));
  EXPECT_EQ(back.Settings.OutNames[1], AsStored(n.File));
  EXPECT_EQ(back.Settings.HelpFile, AsStored(picture.Settings.HelpFile));
}

// The study system (a PT1 fitted to a reference PT1) copied into the set's folder under the
// set's name, its fitted block named after the set.
struct TNamedStudy {
  codegen::test::TTempDir Dir;
  fs::path Folder;
  TScriptedUiServices Ui;
  TMainForm Form;
  TFakeClock Clock;
  shell::TRunEnvironment Env;
  shell::TSimulationRun Run{Form, Ui, Clock, Env};
  model::TBlock* Fit = nullptr;
  model::TBlock* Response = nullptr;
  explicit TNamedStudy(const TNameSet& n) : Folder(NamedFolder(Dir.Path, n)) {
    const fs::path file = Folder / (std::string(n.File) + ".bsy");
    fs::copy_file(fs::path(VELIX_TEST_DATA) / "studies" / "pt1_fit.bsy", file);
    Form.SetDefaults();
    Form.CurrentDayNumber = [] { return 46000; };
    Form.Ui = &Ui;
    EXPECT_TRUE(Form.OpenSystemFile(file.string(), false, true));
    for (int32_t i = 0; i < Form.BlockList.Count(); ++i) {
      model::TBlock* b = Form.BlockList.Get(i);
      if (b->BlockName == "Modell") Fit = b;
      if (b->BlockName == "Antwort") Response = b;
    }
    EXPECT_TRUE(Fit != nullptr && Response != nullptr);
    if (Fit) Fit->BlockName = n.Name;
  }
  std::function<bool()> Start() {
    return [this] { return Run.RunToEnd(); };
  }
};

// Optimisation protocol of the set's name in the set's folder, for a system opened from there:
// written anew with its generation entries; its entries hold numbers and its own words only. A
// table output there names the fitted block in its heading at every run: the optimisation tells
// the letters that file lost once, when it ends, not at each of its runs.
void OptimisationProtocolWritten(const TNameSet& n) {
  TNamedStudy study(n);
  ASSERT_NE(study.Fit, nullptr);
  study.Response->Passive = true;
  auto* tab = static_cast<display::TTabFileOutput*>(
      study.Form.CreateBlock(display::TTabFileOutput::kTypeId, false, false, false, -1, false));
  blocks::test::Wire(study.Form, study.Fit, 1, tab, 1);
  tab->FileName = (study.Folder / (std::string(n.File) + " Tabelle.txt")).string();
  study.Form.OptControlPars.ProtFilename = (study.Folder / (std::string(n.File) + ".DAT")).string();
  study.Form.OptControlPars.nGen = 10;
  studies::TOptObserver quiet;
  studies::TOptimisation opt(study.Form, study.Start(), quiet);
  const size_t before = study.Ui.Boxes().size();
  ASSERT_EQ(opt.Run(), studies::TOptOutcome::Finished);
  EXPECT_EQ(ReadAll(study.Form.OptControlPars.ProtFilename).rfind("Generation:  10\r\n", 0), 0u);
  ExpectOneWarning(study.Ui, before, {{display::HostFileName(tab->ResolveFileName()), LackingLetters({n.Name})}});
}

// Batch run of a system in the set's folder: the signal output's numbered files of the set's
// name are written there, and the log names the system file and the block of the set's name.
// Each file's head names the system file and the run's values with the block's name: the batch
// tells, once when it ends, the letters each of its files lost (not at each of its runs), those
// of the message log its runs wrote among them.
void BatchFilesAndLogKeepTheNames(const TNameSet& n) {
  TNamedStudy study(n);
  ASSERT_NE(study.Fit, nullptr);
  const std::string output = (study.Folder / (std::string(n.Name) + " {#B}.SIM")).string();
  static_cast<display::TFileOutput*>(study.Response)->FileName = output;
  study.Form.RebuildBatchParList();
  ASSERT_GE(study.Form.BatchParList.Count(), 1);
  for (int32_t i = 0; i < study.Form.BatchParList.Count(); ++i) study.Form.BatchParList.Get(i)->Active = 0;
  studies::TBatchPar& k = *study.Form.BatchParList.Get(0);
  k.Active = 1, k.LowerBound = 1, k.UpperBound = 1.5L, k.Step = 0.5L;
  const std::string log = SendNamedMessages(study.Form, n, study.Folder);
  study.Form.BatchRunActive = true;
  const size_t before = study.Ui.Boxes().size();
  {
    studies::TBatchRun batch(study.Form, study.Start(), [] { return rtl::EncodeDate(2026, 12, 13); });
    batch.RunAll();
    ASSERT_EQ(batch.Log.size(), 4u);
    EXPECT_NE(batch.Log[0].find(study.Form.SystemFileName), std::string::npos) << batch.Log[0];
    EXPECT_NE(batch.Log[2].find("(" + std::string(n.Name) + ")"), std::string::npos) << batch.Log[2];
  }
  study.Form.BatchRunActive = false;
  TLostByFile told;
  for (const char* k : {"1", "2"}) {
    const std::string file = (study.Folder / (std::string(n.Name) + " " + k + ".SIM")).string();
    const std::string text = rtl::Cp1252ToUtf8(ReadAll(file));
    EXPECT_GT(text.size(), 100u) << file;
    EXPECT_NE(text.find(AsStored(study.Form.SystemFileName)), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("(" + AsStored(n.Name) + ")"), std::string::npos) << text.substr(0, 200);
    told[file] = LackingLetters({study.Form.SystemFileName, n.Name});
  }
  told[log] = LackingLetters({n.Folder, n.Name, n.File});
  ExpectOneWarning(study.Ui, before, told);
}

// Table output in the set's folder under the set's name, its inputs from blocks of the set's
// names: the heading names them as the file's code page holds them, and the run's end tells
// the letters the file lost, once.
void TableOutputHeadingNamesTheSignals(const TNameSet& n) {
  TNamedSystem sys(n);
  model::TBlock* gain = sys.Form.BlockList.Get(0);
  model::TBlock* input = sys.Form.BlockList.Get(1);
  auto* tab = static_cast<display::TTabFileOutput*>(
      sys.Form.CreateBlock(display::TTabFileOutput::kTypeId, false, false, false, -1, false));
  ASSERT_TRUE(tab->SetDataInputCount(2));
  blocks::test::Wire(sys.Form, input, 1, gain, 1);
  blocks::test::Wire(sys.Form, gain, 1, tab, 1);
  blocks::test::Wire(sys.Form, input, 1, tab, 2);
  tab->FileName = (sys.Folder / (std::string(n.File) + ".txt")).string();
  blocks::test::SetRun(sys.Form, 0.1L, 3, 0);
  ASSERT_TRUE(blocks::test::RunSystem(sys.Form, sys.Ui));
  const std::string file = display::HostFileName(tab->ResolveFileName());
  ExpectOneWarning(sys.Ui, 0, {{file, LackingLetters({n.Name, n.File})}});
  const std::string text = rtl::Cp1252ToUtf8(ReadAll(file));
  const std::string heading = text.substr(0, text.find("\r\n"));
  for (const char* name : {n.Name, n.File}) EXPECT_NE(heading.find(AsStored(name)), std::string::npos) << heading;
}

// The program's message services as a picture window hands them to its elements.
struct TMessagesOnly : TDataFileDialogs {
  explicit TMessagesOnly(TUiServices& ui) : Ui(ui) {}
  bool ExecuteSave(std::string&, const std::string&) override { return false; }
  bool ExecuteOpen(std::string&, const std::string&) override { return false; }
  bool EditProjectInfo(TProjectInfo&) override { return false; }
  TUiServices* Messages() override { return &Ui; }
  TUiServices& Ui;
};
struct TPictureWindow : anx::TWindowEffects {
  explicit TPictureWindow(TUiServices& ui) : Dialogs(ui) {}
  void Repaint() override {}
  bool IsVisible() const override { return false; }
  bool IsMinimized() const override { return false; }
  void ShowWindow() override {}
  void HideWindow() override {}
  void RestoreWindow() override {}
  void BringToTopWithoutActivating() override {}
  TDataFileDialogs* DataFileDialogs() override { return &Dialogs; }
  TMessagesOnly Dialogs;
};

// Animation message list: its online file and its saved list in the set's folder under the
// set's name, the message a text of the set's name. Both hold every message line as the file's
// code page does; the run's end tells the letters the online file lost, the save those of the
// saved list, once each.
void AnimationMessageListFiles(const TNameSet& n) {
  codegen::test::TTempDir dir;
  const fs::path folder = NamedFolder(dir.Path, n);
  const std::string online = (folder / (std::string(n.File) + ".txt")).string();
  const std::string saved = (folder / (std::string(n.File) + " Liste.txt")).string();
  TScriptedUiServices ui;
  TPictureWindow window(ui);
  anx::TPicture picture;
  picture.Effects = &window;
  auto& list = static_cast<anx::TMsgListGraph&>(picture.Add(std::make_unique<anx::TMsgListGraph>(picture, picture.Values)));
  list.TimeMode = 0;
  list.MsgText = n.Name;
  list.SaveOnlineFile = online;
  picture.Settings.InCount = 1;
  long double in[1] = {-1}, out[1] = {};
  picture.StartRun(0.5L, in, out);
  for (const long double v : {1.0L, -1.0L, 2.0L}) {
    in[0] = v;
    picture.StepRun(0.5L, in, out);
  }
  EXPECT_TRUE(ui.Boxes().empty()) << "nothing is told while the run goes on";
  picture.EndRun();
  const TLetters lost = LackingLetters({n.Name});
  ExpectOneWarning(ui, 0, {{online, lost}});
  const std::string line = AsStored(n.Name) + "\r\n";
  EXPECT_EQ(rtl::Cp1252ToUtf8(ReadAll(online)), line + line);
  list.SaveMessagesTo(saved);
  ExpectWarnings(ui, 0, {{{online, lost}}, {{saved, lost}}});
  EXPECT_EQ(ReadAll(saved), ReadAll(online));
}

// Picture exports of the diagram (metafile and bitmap) into the set's folder under the set's
// name: both files are made there; the bitmap reads back through the program's BMP reader at
// the size it was written; the metafile's save tells the letters its texts lost.
void DiagramPictureExportsWritten(const TNameSet& n) {
  TNamedSystem sys(n);
  const std::string base = (sys.Folder / n.File).string();
  const shell::TFacePainter face = [](model::TBlock& block) {
    TBitmap bmp(block.Width, block.Height, clSilver);
    TRasterCanvas canvas(bmp);
    block.Paint(canvas, false);
    return bmp;
  };
  std::string error;
  ASSERT_TRUE(shell::ExportMetafile(sys.Form, base + ".WMF", face, error)) << error;
  EXPECT_GT(fs::file_size(base + ".WMF"), 100u);
  // The metafile's texts are Windows-1252: the blocks' names under them lose the letters it
  // lacks, and the export tells them.
  ExpectOneWarning(sys.Ui, 0, {{base + ".WMF", LackingLetters({n.Name, n.File})}});
  TBitmap picture(40, 30, clSilver);
  ASSERT_TRUE(shell::SaveBitmapFile(base + ".bmp", picture, error)) << error;
  TBitmap back(1, 1, clWhite);
  ASSERT_TRUE(ReadBmp(base + ".bmp", back, &error)) << error;
  EXPECT_EQ(back.Width(), 40);
  EXPECT_EQ(back.Height(), 30);
}

// Picture exports of the plot windows (metafiles) into the set's folder under the set's name: the
// time plot's legend names the signal's block, the curve plot's legend a curve of the set's name;
// each save tells the letters its texts lost.
void PlotMetafileExportsTellTheLetters(const TNameSet& n) {
  TNamedSystem sys(n);
  model::TBlock* gain = sys.Form.BlockList.Get(0);
  model::TBlock* input = sys.Form.BlockList.Get(1);
  auto* plot = static_cast<display::TZeitverlauf*>(
      sys.Form.CreateBlock(display::TZeitverlauf::kTypeId, false, false, false, -1, false));
  blocks::test::Wire(sys.Form, input, 1, gain, 1);
  blocks::test::Wire(sys.Form, gain, 1, plot, 1);
  blocks::test::SetRun(sys.Form, 0.1L, 10, 0);
  ASSERT_TRUE(blocks::test::RunSystem(sys.Form, sys.Ui));
  const size_t before = sys.Ui.Boxes().size();
  const std::string timePlot = (sys.Folder / (std::string(n.File) + " Verlauf.wmf")).string();
  ASSERT_TRUE(display::ExportTimePlotMetafile(*plot, timePlot));
  ExpectOneWarning(sys.Ui, before, {{timePlot, LackingLetters({n.Name})}});

  display::TMultiPlot curves(&sys.Form);
  display::TMultiPlotCurve curve;
  curve.Title = n.Folder;
  for (int i = 0; i <= 20; ++i) curve.Times.push_back(0.1f * static_cast<float>(i)), curve.Values.push_back(0.5f);
  curves.Curves.push_back(std::move(curve));
  curves.ComputeRanges();
  const size_t told = sys.Ui.Boxes().size();
  const std::string curvePlot = (sys.Folder / (std::string(n.File) + " Kurven.wmf")).string();
  ASSERT_TRUE(display::ExportMultiPlotMetafile(curves, curvePlot));
  ExpectOneWarning(sys.Ui, told, {{curvePlot, LackingLetters({n.Folder})}});
}

// ---- the table -------------------------------------------------------------------------------

struct TWriterRow {
  const char* Writer;
  void (*Check)(const TNameSet&);
};

const TWriterRow kWriters[] = {
    {"CFileHeaderParameterFileAndSimFiles", CodeFilesCompileAndRun},
    {"CFileNamesOfSignalTableAndInputFiles", BlockFilesOpenedByTheGeneratedProgram},
    {"SystemAndSuperblockFiles", SystemAndSuperblockFilesReadBack},
    {"CopyFile", CopyFilePastesTheNames},
    {"DocumentationRtf", DocumentationRtfReadsBack},
    {"DiagramPictureExports", DiagramPictureExportsWritten},
    {"PlcEditorRtfExport", PlcRtfExportReadsBack},
    {"PlcProgramFile", PlcProgramFileReadsBack},
    {"PlcEditorHistoryDesktopOptions", PlcEditorSideFilesReadBack},
    {"StateFiles", StateFilesReadBack},
    {"MessageLogAndList", MessageLogKeepsTheLetters},
    {"AnimationPictureFile", PictureFileReadsBack},
    {"BlockStateFile", BlockStateFileWritten},
    {"RevisionFile", RevisionFileWritten},
    {"OptimisationProtocol", OptimisationProtocolWritten},
    {"BatchOutputFilesAndLog", BatchFilesAndLogKeepTheNames},
    {"TableOutputHeading", TableOutputHeadingNamesTheSignals},
    {"AnimationMessageListFiles", AnimationMessageListFiles},
    {"PlotMetafileExports", PlotMetafileExportsTellTheLetters},
};

void PrintTo(const TWriterRow& row, std::ostream* os) { *os << row.Writer; }
void PrintTo(const TNameSet& n, std::ostream* os) { *os << n.Label; }

class NamesSweep : public ::testing::TestWithParam<std::tuple<TWriterRow, TNameSet>> {};

TEST_P(NamesSweep, NameComesBackWhole) {
  const auto& [row, names] = GetParam();
  row.Check(names);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, NamesSweep, ::testing::Combine(::testing::ValuesIn(kWriters), ::testing::ValuesIn(kNameSets)),
    [](const ::testing::TestParamInfo<NamesSweep::ParamType>& info) {
      return std::string(std::get<0>(info.param).Writer) + "_" + std::get<1>(info.param).Label;
    });

// The RTF exports hold letters Windows-1252 lacks as Unicode, and a reader nobody here wrote
// takes them back: LibreOffice turns the documentation and the soft-PLC program's RTF of the set
// without Windows-1252 letters into plain text holding every name whole (one conversion for both;
// unrtf is no judge here, as it drops the character after such a letter's stand-in).
TEST(NamesSweepRtf, LibreOfficeReadsTheLettersBack) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is installed by install-deps.sh";
  const TNameSet& n = kNameSets[std::size(kNameSets) - 1];
  ASSERT_FALSE(LackingLetters({n.Name, n.File, n.Folder}).empty());
  TNamedSystem sys(n);
  const fs::path doc = sys.Folder / "doku.rtf", plc = sys.Folder / "awl.rtf";
  std::string error;
  ASSERT_TRUE(shell::GenerateDocFile(sys.Form, doc.string(), error)) << error;
  const std::string program = "  " + std::string(n.Name) + " : INT; (* " + n.File + " *)";
  std::ofstream(plc, std::ios::binary) << plc::editor::AwlToRtf(program, "Courier New", 10);
  const fs::path out = sys.Dir.Path / "txt";
  // The profile's folder as a file URL: blanks and letters beyond ASCII percent-encoded.
  std::string url = "file://";
  for (const unsigned char c : (sys.Dir.Path / "profile").string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      url += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      url += hex;
    }
  }
  const std::string command = "soffice '-env:UserInstallation=" + url + "'" +
                              " --headless --convert-to txt:Text --outdir '" + out.string() + "' '" + doc.string() +
                              "' '" + plc.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string docText = ReadAll(out / "doku.txt"), plcText = ReadAll(out / "awl.txt");
  for (const std::string& piece : {std::string(n.Name), std::string(n.File), sys.InputFile})
    EXPECT_NE(docText.find(piece), std::string::npos) << piece << " in\n" << docText;
  EXPECT_NE(plcText.find(program), std::string::npos) << plcText;
}

}  // namespace
}  // namespace velix::names::test
