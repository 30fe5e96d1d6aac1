// The settings file in both forms, its refusals and round trip; the command after a generation
// started without a shell; the I/O description reader.
#include <unistd.h>

#include <sstream>

#include "codegen/CommandRun.h"
#include "codegen/GenerateCommand.h"
#include "codegen/TextFiles.h"
#include "platform/SystemErrorText.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/support/FileArrival.h"

namespace velix::codegen::test {
namespace {

TEST(Settings, DefaultsWhenTheFileIsMissing) {
  TTempDir dir;
  TCCodeConfigObject c;
  c.CommandLines = {"keep"};
  EXPECT_EQ(c.LoadFromFile(dir / "DEFAULT.CCG", dir.Path.string()), "");
  EXPECT_EQ(c.Params.IntegerPart, 10);
  EXPECT_EQ(c.Params.FractionPart, 6);
  EXPECT_EQ(c.Params.SignalBitSize, 16);
  EXPECT_EQ(c.Params.FloatType, 1);
  EXPECT_EQ(c.Params.AsExample, 1);
  EXPECT_EQ(c.Params.Modus, 13);
  EXPECT_EQ(c.Params.CFileName, dir / "*.c");
  EXPECT_EQ(c.Params.ParameterFileName, dir / "*.par");
  EXPECT_EQ(c.QueryCommandLine, 1);
  EXPECT_EQ(c.CommandLines, std::vector<std::string>{"keep"});
  ASSERT_EQ(c.IODescription.size(), 1u);
  EXPECT_EQ(c.IODescription[0].SectionName, c.NoneText());
  EXPECT_FALSE(CodeGenerationNamesValid(c.Params));
}

TEST(Settings, RoundTripAndCommandLineKeys) {
  TTempDir dir;
  TCCodeConfigObject a;
  a.SetDefaults(dir.Path.string());
  a.Params.IntegerPart = 20, a.Params.FractionPart = 12, a.Params.SignalBitSize = 32;
  a.Params.FloatType = 2, a.Params.AsExample = 2, a.Params.Modus = 9, a.Params.ParameterAsConstant = true;
  a.Params.CFileName = "/x/ctrl.c", a.Params.ConstFileName = "/x/ctrl.h", a.Params.ParameterFileName = "/x/p.par";
  a.Params.MainFctName = "MYMAIN";
  a.CommandLines = {"make $n", "second", "third"};
  a.QueryCommandLine = 0;
  bool ok = false;
  const std::string text = a.WriteSettings(dir / "s.CCG", &ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(text.find("ComandLine0=make $n\r\nComandLine1=second\r\nComandLine2=third\r\nQueryCommandLine=0\r\n"),
            std::string::npos);
  TCCodeConfigObject b;
  ASSERT_EQ(b.LoadFromFile(dir / "s.CCG", dir.Path.string()), "");
  EXPECT_EQ(b.Params, a.Params);
  EXPECT_EQ(b.CommandLines, a.CommandLines);
  EXPECT_EQ(b.QueryCommandLine, 0);
  EXPECT_EQ(b.SettingsFileName, dir / "s.CCG");
}

TEST(Settings, KeyedFileReadingRules) {
  const std::vector<std::string> base = {"IntegerPart=8", "fractionpart=8", "SignalBitSize=16", "FloatType=0",
                                         "C-FileName=/w/reg.c", "AsExample=1", "Modus=0", "ParameterAsConstant=7",
                                         "QueryCommandLine=1", "ComandLine5=five", "ComandLine0=zero"};
  TCCodeConfigObject c;
  ASSERT_EQ(c.ReadSettings(base), "");
  EXPECT_EQ(c.Params.FractionPart, 8);  // keys without regard to case
  EXPECT_TRUE(c.Params.ParameterAsConstant);
  EXPECT_EQ(c.Params.ParameterFileName, "/w/reg.par");  // missing: the C file's name with ".par"
  EXPECT_EQ(c.CommandLines, (std::vector<std::string>{"zero", "five"}));
}

TEST(Settings, RefusedFilesChangeNothing) {
  struct Case { std::vector<std::string> lines; const char* names; };
  const Case cases[] = {
      {{"IntegerPart=x", "FractionPart=6"}, "IntegerPart"},
      {{"IntegerPart=10", "FractionPart=6", "SignalBitSize=16", "FloatType=1", "AsExample=1", "Modus=13",
        "ParameterAsConstant=0"},
       "QueryCommandLine"},
      {{"10", "6", "16", "", "wo_was.ref", "a.c", "1", "13", "*.c", "", ""}, "Zeile 11"},
      {{"10", "6", "16"}, "3 Zeilen"},
      {{"10", "6", "x16", "", "r", "a.c", "1", "13", "*.c", "", "cmd", "1"}, "Zeile 3"},
      // Fraction bits the generator's 64-bit fixed point cannot shift by.
      {{"IntegerPart=17", "FractionPart=-1"}, "FractionPart"},
      {{"IntegerPart=1", "FractionPart=63"}, "FractionPart"},
      {{"10", "-1", "16", "", "wo_was.ref", "a.c", "1", "13", "*.c", "", "1"}, "Zeile 2"},
  };
  for (const Case& c : cases) {
    TCCodeConfigObject cfg;
    cfg.SetDefaults("/d");
    const TCCodeParameterstruct before = cfg.Params;
    cfg.CommandLines = {"old"};
    const std::string error = cfg.ReadSettings(c.lines);
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
    EXPECT_EQ(cfg.Params, before);
    EXPECT_EQ(cfg.CommandLines, std::vector<std::string>{"old"});
  }
}

TEST(Settings, FractionBitsFromZeroToSixtyTwoAreRead) {
  for (const int32_t f : {0, 1, 61, 62}) {
    TCCodeConfigObject c;
    c.SetDefaults("/d");
    ASSERT_EQ(c.ReadSettings({"IntegerPart=1", "FractionPart=" + std::to_string(f), "SignalBitSize=16", "FloatType=1",
                              "AsExample=1", "Modus=0", "ParameterAsConstant=0", "QueryCommandLine=1"}),
              "")
        << f;
    EXPECT_EQ(c.Params.FractionPart, f);
  }
}

// Only a file that does not exist gives the defaults; one that exists but cannot be read (here a
// folder, which stays unreadable for every user) leaves the settings as they were and says why.
TEST(Settings, AnUnreadableFileKeepsTheSettings) {
  TTempDir dir;
  TCCodeConfigObject c;
  c.SetDefaults(dir.Path.string());
  c.Params.IntegerPart = 20, c.Params.FractionPart = 12, c.Params.SignalBitSize = 32;
  c.Params.CFileName = "/home/u/mine.c";
  c.CommandLines = {"keep"};
  c.SettingsFileName = dir / "before.CCG";
  const TCCodeParameterstruct before = c.Params;
  std::filesystem::create_directory(dir / "locked.CCG");
  const std::string error = c.LoadFromFile(dir / "locked.CCG", dir.Path.string());
  EXPECT_EQ(error, "E/A-Fehler: Datei \"" + (dir / "locked.CCG") + "\" kann nicht gelesen werden (" +
                       SystemErrorText(EISDIR) + ")");
  EXPECT_EQ(c.Params, before);
  EXPECT_EQ(c.CommandLines, std::vector<std::string>{"keep"});
  EXPECT_EQ(c.SettingsFileName, dir / "before.CCG");
  std::vector<std::string> lines;
  int reason = 0;
  EXPECT_FALSE(ReadTextLines(dir / "locked.CCG", lines, &reason));
  EXPECT_EQ(reason, EISDIR);
}

TEST(Settings, PositionalFormKeepsTheFieldsItDoesNotHold) {
  TCCodeConfigObject c;
  c.SetDefaults("/d");
  c.Params.FloatType = 2;
  ASSERT_EQ(c.ReadSettings({"12", "4", "16", "ignored", "my.ref", "/w/a.c", "2", "5", "*.c", "MAINX", "", "cmd 1",
                            "cmd 2", "0"}),
            "");
  EXPECT_EQ(c.Params.IntegerPart, 12);
  EXPECT_EQ(c.Params.ReferenceFileName, "my.ref");
  EXPECT_EQ(c.Params.CFileName, "/w/a.c");
  EXPECT_EQ(c.Params.AsExample, 2);
  EXPECT_EQ(c.Params.Modus, 5);
  EXPECT_EQ(c.Params.MainFctName, "MAINX");
  EXPECT_EQ(c.Params.FloatType, 2);
  EXPECT_EQ(c.CommandLines, (std::vector<std::string>{"cmd 1", "cmd 2"}));
  EXPECT_EQ(c.QueryCommandLine, 0);
}

// A positional file may list more than ten command lines; saved in the keyed form and read
// again, every one of them comes back, in order.
TEST(Settings, MoreThanTenCommandLinesSurviveSaving) {
  TTempDir dir;
  TCCodeConfigObject c;
  c.SetDefaults(dir.Path.string());
  std::vector<std::string> lines = {"12", "4", "16", "ignored", "my.ref", "a.c", "2", "5", "*.c", "MAINX"};
  std::vector<std::string> commands;
  for (int i = 0; i < 13; ++i) commands.push_back("cmd " + std::to_string(i));
  lines.insert(lines.end(), commands.begin(), commands.end());
  lines.push_back("1");
  ASSERT_EQ(c.ReadSettings(lines), "");
  ASSERT_EQ(c.CommandLines, commands);
  const std::string file = dir / "many.CCG";
  c.WriteSettings(file);
  TCCodeConfigObject back;
  ASSERT_EQ(back.LoadFromFile(file, dir.Path.string()), "");
  EXPECT_EQ(back.CommandLines, commands);
  EXPECT_EQ(back.Params, c.Params);
}

// ---- the command after a generation ----------------------------------------------------------

// Builds a program that writes its arguments, one a line, to the file named by ARGV_RECORD
// (under a temporary name first, so the file appears complete).
std::string BuildRecorder(const TTempDir& dir) {
  const std::string src = dir / "recorder.c", exe = dir / "recorder";
  std::ofstream(src) << "#include <stdio.h>\n#include <stdlib.h>\nint main(int c,char**v){char t[4096];snprintf(t,sizeof t,\"%s.tmp\","
                        "getenv(\"ARGV_RECORD\"));FILE*f=fopen(t,\"w\");for(int i=1;i<c;i++)fprintf(f,\"%s\\n\",v[i]);"
                        "fclose(f);return rename(t,getenv(\"ARGV_RECORD\"));}\n";
  std::string log;
  EXPECT_EQ(RunProgram({"gcc", "-o", exe, src}, "", log, dir.Path.string()), 0) << log;
  return exe;
}

TEST(CommandRun, ArgumentsAreReplacedPerArgumentAndNoShellRuns) {
  TTempDir dir;
  const std::string exe = BuildRecorder(dir);
  const std::string folder = dir / "a b \"q\" $(touch x); y & z";
  fs::create_directories(folder);
  const std::string record = dir / "argv.txt";
  ::setenv("ARGV_RECORD", record.c_str(), 1);
  velix::test::TFileArrival arrival(record);
  ASSERT_TRUE(arrival.Watching());
  TCCodeConfigObject c;
  c.Params.CFileName = folder + "/ctrl.c";
  c.CommandLines = {"\"" + exe + "\" $n $PN $DELTAT $INVDELTAT", "later lines never run"};
  c.QueryCommandLine = 0;
  EXPECT_EQ(CommandArguments(c, 0.01L),
            (std::vector<std::string>{exe, "ctrl", folder + "/ctrl", "0.01", "100"}));
  bool asked = false;
  int error = 0;
  ASSERT_TRUE(RunCommandLine(c, 0.01L, [&](const std::string&) { return asked = true; }, [&](int e) { error = e; }));
  EXPECT_FALSE(asked);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(arrival.Lines(), (std::vector<std::string>{"ctrl", folder + "/ctrl", "0.01", "100"}));
  EXPECT_FALSE(fs::exists(folder + "/x"));
  EXPECT_FALSE(fs::exists(dir / "x"));
  EXPECT_FALSE(fs::exists("x"));
}

// The command line is split as a Windows program splits its command line, then the placeholders
// are replaced in each argument: an escaped quote stays in its argument, a doubled quote inside
// quotes is one quote, and a quoted placeholder stays one argument.
TEST(CommandRun, LineIsSplitByTheWindowsRulesBeforeTheNamesAreReplaced) {
  struct Case { std::string line; std::vector<std::string> args; };
  const Case cases[] = {
      {"gcc -DNAME=\\\"$n\\\" $pn.c", {"gcc", "-DNAME=\"ctrl\"", "/w/ctrl.c"}},
      {"echo \"a \"\"b\"\" c\"", {"echo", "a \"b\" c"}},
      {"\"C:\\Programme\\cc\" \"$pn\\\\\" x", {"C:\\Programme\\cc", "/w/ctrl\\", "x"}},
      {"make  \"$pn name\"\t$DELTAT", {"make", "/w/ctrl name", "0.5"}},
  };
  for (const Case& k : cases) {
    TCCodeConfigObject c;
    c.Params.CFileName = "/w/ctrl.c";
    c.CommandLines = {k.line};
    EXPECT_EQ(CommandArguments(c, 0.5L), k.args) << k.line;
  }
}

// A path as one argument of a command line, whatever folder the test runs in.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A command file without a "#!" line, which the system refuses to run itself, is run by the
// shell as a file, the way program search runs it: its commands run, and the arguments reach it
// as they are, never read as a command line.
TEST(CommandRun, ACommandFileWithoutAnInterpreterLineRunsWithItsArgumentsAsGiven) {
  TTempDir dir;
  const std::string folder = dir / "Ordner mit Leerzeichen $(touch x) ä";
  fs::create_directories(folder);
  const std::string script = folder + "/build.sh", record = folder + "/build.sh.out";
  std::ofstream(script) << "printf '%s\\n' \"$0\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  fs::permissions(script, fs::perms::owner_all);
  velix::test::TFileArrival arrival(record);
  ASSERT_TRUE(arrival.Watching());
  TCCodeConfigObject c;
  c.Params.CFileName = folder + "/ctrl.c";
  c.CommandLines = {Quoted(script) + " $n \"a  b\" $(touch y); z"};
  c.QueryCommandLine = 0;
  int error = 0;
  ASSERT_TRUE(RunCommandLine(c, 0.1L, nullptr, [&](int e) { error = e; }));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(arrival.Lines(), (std::vector<std::string>{script, "ctrl", "a  b", "$(touch", "y);", "z"}));
  for (const std::string& made : {folder + "/x", folder + "/y", dir / "x", dir / "y"})
    EXPECT_FALSE(fs::exists(made)) << made;
}

TEST(CommandRun, QuestionAndStartErrors) {
  TTempDir dir;
  std::ofstream(dir / "plain.txt") << "not a program";
  // Executable, but neither a program the system runs nor a command file: no shell reads it.
  std::ofstream(dir / "foreign.bin", std::ios::binary) << std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0", 12);
  fs::permissions(dir / "foreign.bin", fs::perms::owner_all);
  fs::create_directories(dir / "a folder");
  struct Case { std::string command; int error; };
  const Case cases[] = {
      {"velix-no-such-program-here $n", 1141},
      {Quoted(dir / "missing/folder/prog"), 1140},
      {Quoted(dir / "plain.txt"), 1224},
      {Quoted(dir / "foreign.bin"), 1224},
      {Quoted(dir / "a folder"), 1224},
  };
  for (const Case& k : cases) {
    TCCodeConfigObject c;
    c.Params.CFileName = dir / "ctrl.c";
    c.CommandLines = {k.command};
    c.QueryCommandLine = 0;
    int error = 0;
    EXPECT_FALSE(RunCommandLine(c, 0.1L, nullptr, [&](int e) { error = e; }));
    EXPECT_EQ(error, k.error) << k.command;
  }
  TCCodeConfigObject c;
  c.CommandLines = {"", "second"};
  EXPECT_TRUE(CommandArguments(c, 0.1L).empty());  // an empty first line runs nothing
  c.CommandLines = {"true"};
  c.QueryCommandLine = 1;
  std::string shown;
  EXPECT_FALSE(RunCommandLine(c, 0.1L, [&](const std::string& t) { shown = t; return false; }, [](int) {}));
  EXPECT_EQ(shown, "true");
  // The question shows the line as typed, its placeholders replaced: quotes and blanks stay.
  c.Params.CFileName = dir / "ctrl.c";
  c.CommandLines = {"\"a b/cc\"  $n   $DeltaT"};
  EXPECT_FALSE(RunCommandLine(c, 0.1L, [&](const std::string& t) { shown = t; return false; }, [](int) {}));
  EXPECT_EQ(shown, "\"a b/cc\"  ctrl   0.1");
}

// A first line of blanks is not empty: it is asked for like any command and then reported as
// a program that does not exist; an empty first line still runs nothing and asks nothing.
TEST(CommandRun, ABlankFirstLineIsAskedForAndReported) {
  struct Case { std::string line; int query; bool asked; int error; };
  const Case cases[] = {
      {"   ", 1, true, 1141},
      {" \t ", 0, false, 1141},
      {"", 1, false, 0},
  };
  for (const Case& k : cases) {
    TCCodeConfigObject c;
    c.CommandLines = {k.line, "true"};
    c.QueryCommandLine = k.query;
    std::string shown = "-";
    int error = 0;
    EXPECT_FALSE(RunCommandLine(c, 0.1L, [&](const std::string& t) { shown = t; return true; },
                                [&](int e) { error = e; }));
    EXPECT_EQ(shown, k.asked ? k.line : "-") << '"' << k.line << '"';
    EXPECT_EQ(error, k.error) << '"' << k.line << '"';
  }
}

// ---- I/O description ------------------------------------------------------------------------

TEST(IODescription, EntriesKindsAndMessages) {
  TTempDir dir;
  const std::string file = dir / "io.c";
  WriteTextLines(file, {
      "/*MAIN1*/", "#MAINFUNCTION", "int mymain(void)", "{", "  return 0;", "}", "/*END*/",
      "/*ByDecl*/", "void Main_loop(void)", "{}", "/*END*/",
      "/*NotMain*/", "#INPUTS: 1", "#MAINFUNCTION", "void rd(double *a)", "{}", "/*END*/",
      "/*InOut*/", "#USEDADDRESSES: 0x300, 0x301;", "#INPUTS: 2", "#OUTPUTS: 1", "#BITMAP: io.bmp",
      "void io(double o, /* comment, with comma */", "        double *a,", "        double *b)", "{}", "/*END*/",
      "/*BadRefs*/", "#INPUTS: 2", "#OUTPUTS: 1", "void bad(double *o, double a, double *b)", "{}", "/*END*/",
      "/*NoDecl*/", "#OUTPUTS: 1", "int x;", "/*END*/",
      "/*BadBoth*/", "#INPUTS: 1", "#OUTPUTS: 1", "void both(double a, double b, double c)", "{}", "/*END*/",
  });
  TCCodeConfigObject c;
  std::vector<std::string> boxes;  // "caption|flags|text"
  c.ShowMessage = [&](const std::string& text, const std::string& caption, unsigned flags) {
    boxes.push_back(caption + "|" + std::to_string(flags) + "|" + text);
  };
  c.MessageText = [](int id) { return "#" + std::to_string(id); };
  ASSERT_TRUE(c.LoadIODescription(file));
  // Each contradiction its own box, in file order, caption "Hinweis" with the error icon.
  const std::string head = "Hinweis|" + std::to_string(MB_OK | MB_ICONERROR) + "|Fehler in der IO-Beschreibungsdatei in ";
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       head + "BADREFS Funktion muß 2 Referenzparameter als letzte(n) Parameter besitzen!",
                       head + "BADBOTH Funktion muß 1 Referenzparameter als letzte(n) Parameter besitzen!",
                       head + "BADBOTH Funktion muß genau 2 Parameter besitzen!",
                   }));
  ASSERT_EQ(c.IODescription.size(), 7u);
  struct Expect { const char* section; const char* function; const char* kind; bool main; const char* args; };
  const Expect expected[] = {
      {"MAIN1", "mymain", "main", true, " "},
      {"BYDECL", "Main_loop", "main", true, " "},
      {"NOTMAIN", "rd", "input", false, "&"},
      {"INOUT", "io", "in-/output", false, " &&"},
      {"BADREFS", "bad", "in-/output", false, "& &"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TCCodeIOObject& e = c.IODescription[i];
    EXPECT_EQ(e.SectionName, expected[i].section);
    EXPECT_EQ(e.FunctionName, expected[i].function) << e.SectionName;
    EXPECT_EQ(e.Kind, expected[i].kind) << e.SectionName;
    EXPECT_EQ(e.IsMain, expected[i].main) << e.SectionName;
    EXPECT_EQ(e.ArgumentKinds, expected[i].args) << e.SectionName;
  }
  EXPECT_EQ(c.IODescription[3].UsedAddresses, (std::vector<std::string>{"0x300", "0x301"}));
  EXPECT_EQ(c.IODescription[3].BitmapFile, "io.bmp");
  EXPECT_EQ(c.IODescription[5].SectionName, "BADBOTH");
  EXPECT_EQ(c.FindIOFunction("UNKNOWN"), 6);
  EXPECT_EQ(c.IODescription.back().SectionName, c.NoneText());
  boxes.clear();
  EXPECT_FALSE(c.LoadIODescription(dir / "absent.c"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"#1002|" + std::to_string(MB_OK | MB_ICONERROR) + "|#1241\r\n" +
                                             (dir / "absent.c")}));
  EXPECT_EQ(c.IODescription.size(), 1u);
  boxes.clear();
  EXPECT_FALSE(c.LoadIODescription("*.c"));  // no file chosen: no box
  EXPECT_TRUE(boxes.empty());
}

// The counts of "#INPUTS:" and "#OUTPUTS:" keep the low 8 bits of the whole number, however
// many digits it has.
TEST(IODescription, DirectiveCountsKeepTheLowByteOfTheWholeNumber) {
  struct Case { const char* number; uint8_t byte; };
  const Case cases[] = {{"7", 7}, {"300", 44}, {"12345678", 78}, {"4294967297", 1}, {"99999999999999999999", 255}};
  for (const Case& k : cases) {
    TTempDir dir;
    const std::string file = dir / "io.c";
    WriteTextLines(file, {"/*F*/", std::string("#INPUTS: ") + k.number, std::string("#OUTPUTS: ") + k.number,
                          "void f(double o, double *a)", "{}", "/*END*/"});
    TCCodeConfigObject c;
    c.ShowMessage = [](const std::string&, const std::string&, unsigned) {};
    ASSERT_TRUE(c.LoadIODescription(file)) << k.number;
    ASSERT_EQ(c.IODescription.size(), 2u) << k.number;
    EXPECT_EQ(c.IODescription[0].InputCount, k.byte) << k.number;
    EXPECT_EQ(c.IODescription[0].OutputCount, k.byte) << k.number;
    EXPECT_EQ(c.IODescription[0].Kind, "in-/output") << k.number;
  }
}

// The parameter list ends at the ")" matching its "(", a declaration of more than 200
// parameters keeps the first 200 in its pattern and is still an entry, and each line searched
// for a marker is read up to 255 characters.
TEST(IODescription, NestedBracketsLongListsAndLongLines) {
  // One parameter a line: the list goes on over the lines of the file.
  std::vector<std::string> many = {"/*MANY*/", "#OUTPUTS: 1", "void many("};
  for (int k = 0; k < 201; ++k) many.push_back("  double *p" + std::to_string(k) + (k < 200 ? "," : ")"));
  many.insert(many.end(), {"{}", "/*END*/"});
  struct TCase {
    std::vector<std::string> Lines;
    size_t Entries;            // without "none"
    std::string Pattern;       // of the first entry
    std::vector<std::string> Boxes;
  };
  const std::string head = "Fehler in der IO-Beschreibungsdatei in ";
  std::string decl = "void longfn(";
  for (int k = 0; k < 30; ++k) decl += (k > 0 ? ", " : "") + std::string("int parameter_number_") + std::to_string(k);
  decl += ")";
  const std::vector<std::string> longDecl = {"/*LONGDECL*/", "#OUTPUTS: 30", decl, "{}", "/*END*/",
                                             "/*NEXT*/", "#INPUTS: 1", "void nextfn(int *a)", "{}", "/*END*/"};
  const TCase cases[] = {
      {{"/*NEST*/", "#INPUTS: 1", "#OUTPUTS: 1", "void k(int (*cb)(int), int *x)", "{}", "/*END*/"}, 1, "&&", {}},
      {many, 1, std::string(200, '&'),
       {head + "MANY Funktion muß genau 1 Parameter besitzen!"}},
      // The marker's closing "*/" stands beyond the 255 characters read: no marker line.
      {{"/*" + std::string(260, 'L') + "*/", "#OUTPUTS: 1", "void lg(double a)", "{}", "/*END*/"}, 0, "", {}},
      {{"/*" + std::string(251, 'L') + "*/", "#OUTPUTS: 1", "void lg(double a)", "{}", "/*END*/"}, 1, " ", {}},
      // A declaration line longer than 255 characters is read whole inside its description: all
      // 30 parameters, and the next description is an entry of its own.
      {longDecl, 2, std::string(30, ' '), {}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Lines.front().substr(0, 20));
    TTempDir dir;
    const std::string file = dir / "io.c";
    WriteTextLines(file, k.Lines);
    TCCodeConfigObject c;
    std::vector<std::string> boxes;
    c.ShowMessage = [&](const std::string& text, const std::string&, unsigned) { boxes.push_back(text); };
    c.MessageText = [](int id) { return "#" + std::to_string(id); };
    c.LoadIODescription(file);
    ASSERT_EQ(c.IODescription.size(), k.Entries + 1);
    if (k.Entries > 0) {
      EXPECT_EQ(c.IODescription[0].ArgumentKinds, k.Pattern);
    }
    if (k.Entries > 1) {
      EXPECT_EQ(c.IODescription[0].FunctionName, "longfn");
      EXPECT_EQ(c.IODescription[1].SectionName, "NEXT");
      EXPECT_EQ(c.IODescription[1].ArgumentKinds, "&");
      EXPECT_EQ(c.IODescription[1].Kind, "input");
    }
    EXPECT_EQ(boxes, k.Boxes);
  }
}

// Settings naming a description and an identifier list that do not exist: one box for each,
// through the program's message services.
TEST(IODescription, SettingsNamingMissingFilesShowTheBoxes) {
  TTempDir dir;
  TMainForm form;
  TScriptedUiServices ui;
  form.Ui = &ui;
  form.MessageText = [](int id) { return "#" + std::to_string(id); };
  TCCodeConfigObject written;
  written.IOFileName = dir / "absent_io.c";
  written.ParameterIdentifierFileName = dir / "absent.lst";
  std::vector<std::string> lines;
  std::istringstream text(written.WriteSettings(""));
  for (std::string line; std::getline(text, line);) lines.push_back(line.substr(0, line.find('\r')));
  TCCodeConfigObject c;
  ConnectCCodeConfigMessages(c, form);
  ASSERT_EQ(c.ReadSettings(lines), "");
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].Text, "#1241\r\n" + (dir / "absent_io.c"));
  EXPECT_EQ(ui.Boxes()[1].Text, "#1241\r\n" + (dir / "absent.lst"));
  for (const auto& box : ui.Boxes()) {
    EXPECT_EQ(box.Caption, "#1002");
    EXPECT_EQ(box.Flags & MB_ICONMASK, MB_ICONERROR);
  }
  EXPECT_EQ(c.IODescription.size(), 1u);  // only "none"
}

// A name the file system refuses to look up (a part longer than a file name may be) reads as a
// missing file, with its box, instead of ending the program.
TEST(IODescription, NamesTooLongToLookUpReadAsMissingFiles) {
  TTempDir dir;
  const std::string name = dir / (std::string(300, 'a') + ".c");
  TCCodeConfigObject c;
  std::vector<std::string> boxes;
  c.ShowMessage = [&](const std::string& text, const std::string&, unsigned) { boxes.push_back(text); };
  c.MessageText = [](int id) { return "#" + std::to_string(id); };
  EXPECT_EQ(c.LoadFromFile(name, dir.Path.string()), "");
  EXPECT_EQ(c.SettingsFileName, name);  // the defaults, as for a missing file
  EXPECT_FALSE(c.LoadIODescription(name));
  EXPECT_FALSE(c.LoadParamIdentFile(name));
  EXPECT_EQ(boxes, (std::vector<std::string>{"#1241\r\n" + name, "#1241\r\n" + name}));
}

}  // namespace
}  // namespace velix::codegen::test
