// C text handed over by a block's supplier: chunks collected with their call numbers and the
// mode word, pass-5 chunks joined, the block variable put in, the lines sorted by the directive
// table of each pass, CASSIGN commands turned into assignments and the placeholders of the
// signal expressions replaced from the highest number down.
#include <clocale>
#include <cstring>
#include <regex>

#include "blocks/coupling/hardware/HWBlock.h"
#include "codegen/emitters/SuppliedCode.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

using emitters::CollectCodeText;
using emitters::PlaceCodeText;

// Hands out `chunks` one per call (the last call returns 0) and records the buffer it was given.
struct TScript {
  std::vector<std::string> Chunks;
  std::vector<std::string> Seen;
  std::vector<int32_t> Modes, Sizes;
  emitters::TCodeSupplier Supplier() {
    return [this](int32_t mode, char* text, int32_t size) {
      Seen.emplace_back(text);
      Modes.push_back(mode), Sizes.push_back(size);
      const size_t k = Seen.size() - 1;
      if (k < Chunks.size()) std::snprintf(text, static_cast<size_t>(size) + 1, "%s", Chunks[k].c_str());
      return static_cast<int32_t>(k + 1 < Chunks.size());
    };
  }
};

TEST(SuppliedCodeCollect, ChunksCallNumbersModeAndBlockVariable) {
  struct Case {
    int Pass;
    std::vector<std::string> Chunks;
    std::vector<std::string> Lines;
  };
  const std::vector<Case> cases = {
      {2, {"int #BlckStr;"}, {"int Gain_V3;"}},
      {2, {"a\r\nb", "c"}, {"a", "b", "c"}},                      // line breaks make lines
      {5, {"x=1;", "y=2;", "z=3;"}, {"x=1;<eol>y=2;<eol>z=3;"}},  // pass 5: one line
      {6, {"f(#blckstr,", "#SPACEOFBLCKSTR  1);"}, {"f(Gain_V3,", "         1);"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Chunks[0]);
    TScript s;
    s.Chunks = c.Chunks;
    EXPECT_EQ(CollectCodeText(s.Supplier(), c.Pass, c.Pass == 5, "Gain_V3"), c.Lines);
    std::vector<std::string> numbers;
    for (size_t k = 0; k < c.Chunks.size(); ++k) numbers.push_back(std::to_string(k));
    EXPECT_EQ(s.Seen, numbers);
    for (int32_t m : s.Modes) EXPECT_EQ(m, c.Pass | (c.Pass == 5 ? 0x10000 : 0));
    for (int32_t z : s.Sizes) EXPECT_EQ(z, 500);
  }
}

TEST(SuppliedCodeCollect, EdgeSuppliers) {
  // Returning 0 at once without touching the buffer leaves the call number as the text.
  const emitters::TCodeSupplier untouched = [](int32_t, char*, int32_t) { return 0; };
  EXPECT_EQ(CollectCodeText(untouched, 2, false, "V"), std::vector<std::string>{"0"});
  // An empty chunk adds no line, in pass 5 also not before the first text.
  for (const int pass : {2, 5}) {
    TScript s;
    s.Chunks = {"", "a", "", "b", ""};
    const std::vector<std::string> expected =
        pass == 5 ? std::vector<std::string>{"a<eol><eol>b<eol>"} : std::vector<std::string>{"a", "b"};
    EXPECT_EQ(CollectCodeText(s.Supplier(), pass, false, "V"), expected);
  }
  // A supplier that writes all 501 bytes without a terminator is cut at 500.
  const emitters::TCodeSupplier overlong = [](int32_t, char* text, int32_t size) {
    std::memset(text, 'x', static_cast<size_t>(size) + 1);
    return 0;
  };
  EXPECT_EQ(CollectCodeText(overlong, 2, false, "V"), std::vector<std::string>{std::string(500, 'x')});
  // A supplier that never says "done" stops when the run is cancelled.
  int calls = 0;
  const emitters::TCodeSupplier endless = [&calls](int32_t, char* text, int32_t) {
    ++calls;
    text[0] = 'y', text[1] = '\0';
    return 1;
  };
  EXPECT_EQ(CollectCodeText(endless, 2, false, "V", [&calls] { return calls >= 3; }).size(), 3u);
}

// A generator over a diagram with one marked block of twelve inputs fed from outside and one
// output read outside.
struct TPlaced {
  TEngineCompare C{0.125L, 0, 2};
  blocks::test::TProbe* Block = nullptr;
  std::unique_ptr<TCodeGenerator> G;
  TPlaced() {
    std::vector<model::TBlock*> sources;
    for (int k = 0; k < 12; ++k) sources.push_back(C.Source([](int) { return 0.0L; }));
    Block = new blocks::test::TProbe(&C.Form, 12);
    Block->NumOutputs = 1;
    Block->BlockName = "Regler";
    C.Marked(Block, sources);
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    EXPECT_TRUE(shell::ComputeEvalOrder(C.Form, ui, env));
    G = std::make_unique<TCodeGenerator>(C.Form, C.Config, C.Form.EvalOrder, ProgramEmitters(), FixedStamp());
    G->AnalyseIO();
  }
  int32_t Index() const { return C.Form.BlockList.IndexOf(Block); }
  std::string Var() const { return TCodeGenerator::StructName(*Block, Index()); }
  int32_t Place(int pass, const std::vector<std::string>& lines) { return PlaceCodeText(*G, *Block, Index(), pass, lines); }
  const std::vector<std::string>& Lines(const std::string& section) { return G->Section(section).Lines; }
  std::vector<std::string> Body() {
    std::vector<std::string> out;
    for (const std::string& l : G->CBody().Lines) out.push_back(l.substr(l.find_first_not_of(' ')));
    return out;
  }
};

TEST(SuppliedCodePlace, DirectivesByPass) {
  TPlaced p;
  ASSERT_EQ(p.Place(0, {"#define A 1", ">constfile", "#define B 2", ">NormalFile", "#define C 3"}), 0);
  EXPECT_EQ(p.Lines("Define"), (std::vector<std::string>{"#define A 1", "#define C 3"}));
  EXPECT_EQ(p.Lines("ConstDefine"), std::vector<std::string>{"#define B 2"});
  ASSERT_EQ(p.Place(1, {"AddToInclude(<math.h>) x)", ">CONSTFILE", "addtoinclude (\"dev.h\")", "extern int d;"}), 0);
  EXPECT_EQ(p.Lines("Include"), std::vector<std::string>{"#include <math.h>"});
  EXPECT_EQ(p.Lines("ConstInclude"), std::vector<std::string>{"#include \"dev.h\""});
  EXPECT_EQ(p.G->HeaderBody().Lines, std::vector<std::string>{"extern int d;"});
  // Every call starts on the C body; pass 2 knows no include directive.
  ASSERT_EQ(p.Place(2, {"static int s;", "ADDTOINCLUDE(<x.h>)"}), 0);
  EXPECT_EQ(p.Body(), (std::vector<std::string>{"static int s;", "ADDTOINCLUDE(<x.h>)"}));
  // Pass 3 copies a library block by the marker between the first "(" and the last ")".
  p.C.Form.SearchPaths = {RuntimeDir()};
  ASSERT_EQ(p.Place(3, {"WriteBlockFunction(/*Range Check*/)"}), 0) << p.G->ErrorText();
  EXPECT_EQ(p.Lines("Fcts"), std::vector<std::string>{"/*RANGE CHECK*/"});
}

// A pass-0 line that its define section already holds ends the run with that refusal, also
// when another block wrote it first.
TEST(SuppliedCodePlace, DuplicateDefineEndsTheRun) {
  struct Case {
    std::vector<std::string> First, Second;
    std::string Detail;
  };
  const std::vector<Case> cases = {
      {{"#define A 1"}, {"#define B 2", "#define A 1", "#define C 3"}, "#define A 1"},
      {{">CONSTFILE", "#define K 1"}, {">constfile", "#define K 1"}, "#define K 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Detail);
    TPlaced p;
    ASSERT_EQ(p.Place(0, c.First), 0);
    EXPECT_EQ(p.Place(0, c.Second), 26);
    EXPECT_EQ(p.G->ErrorCode, 26);
    EXPECT_EQ(p.G->ErrorDetail, c.Detail);
    EXPECT_NE(p.G->ErrorText().find("Duplikate"), std::string::npos);
  }
  // The same line in the other define section is no duplicate.
  TPlaced p;
  ASSERT_EQ(p.Place(0, {"#define A 1", ">CONSTFILE", "#define A 1"}), 0);
}

// The generator settings reach each hardware driver once per run, at its first block in pass 0;
// driver file names name one driver whatever their case.
int32_t gSettingsCalls = 0;
void* gSettingsInstance = nullptr;
int32_t RecordSettings(void* instance, const char* settings) {
  ++gSettingsCalls;
  if (gSettingsInstance == nullptr) gSettingsInstance = instance;
  return settings != nullptr && std::strstr(settings, "=") != nullptr ? 1 : 0;
}

TEST(SuppliedCodeHardware, SettingsOncePerDriverWhateverTheCaseOfItsName) {
  struct Case {
    std::vector<std::string> Drivers;
    int32_t Calls;
  };
  const std::vector<Case> cases = {
      {{"DRV.DLL", "drv.dll"}, 1},
      {{"Drv.dll", "DRV.DLL", "other.dll"}, 2},
      {{"a.dll", "b.dll"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Drivers.front() + " ... " + c.Drivers.back());
    TEngineCompare e(0.125L, 0, 2);
    std::vector<int> instances(c.Drivers.size());
    std::vector<coupling::THWBlock*> blocks;
    for (size_t k = 0; k < c.Drivers.size(); ++k) {
      auto* h = blocks::test::Add(e.Form, new coupling::THWBlock(&e.Form));
      h->DriverFileName = c.Drivers[k];
      h->DriverInstance = &instances[k];
      h->DriverTable.HWSetCCodeSettings = RecordSettings;
      blocks.push_back(h);
    }
    gSettingsCalls = 0, gSettingsInstance = nullptr;
    TCodeGenerator g(e.Form, e.Config, {}, ProgramEmitters(), FixedStamp());
    const TEmitter* emit = ProgramEmitters().Find(coupling::THWBlock::kTypeId);
    ASSERT_NE(emit, nullptr);
    for (int pass : {0, 1, 0}) {
      for (coupling::THWBlock* h : blocks) EXPECT_EQ((*emit)(g, *h, e.Form.BlockList.IndexOf(h), pass), 0);
      // A later pass empties the list, so the next pass 0 hands the settings over again.
      if (pass == 0) {
        EXPECT_EQ(gSettingsCalls, c.Calls);
      }
      gSettingsCalls = 0;
    }
    EXPECT_EQ(gSettingsInstance, &instances[0]);
    for (coupling::THWBlock* h : blocks) h->DriverInstance = nullptr;  // not a loaded driver: nothing to dispose
  }
}

// The interface speaks Windows-1252 both ways: a supplier's chunk is its own code page's bytes,
// and the settings reach a driver in the code page of the settings file.
std::string gSettingsText;
int32_t KeepSettings(void*, const char* settings) {
  gSettingsText = settings;
  return 0;
}

TEST(SuppliedCodeText, LettersCrossTheInterfaceInWindows1252) {
  // A chunk's umlaut and euro sign arrive as letters, not as stray bytes.
  TScript s;
  s.Chunks = {"/* Verst\xE4rker \x80 */"};
  EXPECT_EQ(CollectCodeText(s.Supplier(), 2, false, "V"), std::vector<std::string>{"/* Verst\xC3\xA4rker \xE2\x82\xAC */"});
  // A character assignment takes the umlaut as its one letter, as when it is typed here.
  TPlaced fromSupplier, typed;
  TScript c;
  c.Chunks = {"int before;", "CASSIGN(AS_CHAR,(c),C,\xE4nderung)"};
  ASSERT_EQ(fromSupplier.Place(5, CollectCodeText(c.Supplier(), 5, false, fromSupplier.Var())), 0);
  ASSERT_EQ(typed.Place(5, {"int before;<eol>CASSIGN(AS_CHAR,(c),C,\xC3\xA4nderung)"}), 0);
  EXPECT_EQ(fromSupplier.Body(), typed.Body());
  // The settings text names a file with an umlaut in the settings file's code page.
  TEngineCompare e(0.125L, 0, 2);
  e.Config.Params.CFileName = "K\xC3\xBChlung.c";
  int instance = 0;
  auto* h = blocks::test::Add(e.Form, new coupling::THWBlock(&e.Form));
  h->DriverFileName = "drv.dll";
  h->DriverInstance = &instance;
  h->DriverTable.HWSetCCodeSettings = KeepSettings;
  TCodeGenerator g(e.Form, e.Config, {}, ProgramEmitters(), FixedStamp());
  gSettingsText.clear();
  EXPECT_EQ((*ProgramEmitters().Find(coupling::THWBlock::kTypeId))(g, *h, e.Form.BlockList.IndexOf(h), 0), 0);
  h->DriverInstance = nullptr;  // not a loaded driver: nothing to dispose
  EXPECT_NE(gSettingsText.find("C-FileName=K\xFChlung.c\r\n"), std::string::npos) << gSettingsText;
}

TEST(SuppliedCodePlace, PlaceholdersFromTheHighestNumberDown) {
  struct Case {
    int Pass;
    std::string Line;
    std::string Expected;  // "I1", "I12", "O1" stand for the expressions
  };
  const std::vector<Case> cases = {
      {6, "y=%i1+%I12;", "y=I1+I12;"},
      {7, "f(%i12,%o1);", "f(I12,&O1);"},
      {7, "#NoFunctionCall %o1=%i2;", "O1=I2;"},  // the body's indent hides the blank left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TPlaced p;
    std::vector<std::string> in, out;
    p.G->GetInputExpressions(*p.Block, p.Index(), in, 1, false);
    p.G->GetOutputExpressions(*p.Block, p.Index(), out, 1, false);
    ASSERT_EQ(in.size(), 12u);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_NE(in[0], in[11]);
    std::string expected = c.Expected;
    for (auto [key, value] : {std::pair{std::string("I12"), in[11]}, {"I1", in[0]}, {"I2", in[1]}, {"O1", out[0]}})
      for (size_t at = expected.find(key); at != std::string::npos; at = expected.find(key, at + value.size()))
        expected.replace(at, key.size(), value);
    ASSERT_EQ(p.Place(c.Pass, {c.Line}), 0);
    EXPECT_EQ(p.Body(), std::vector<std::string>{expected});
  }
}

TEST(SuppliedCodePlace, CAssignCommands) {
  struct Case {
    std::string Line;
    int Error;
    std::string Expected;  // V stands for the block variable; for errors the detail
  };
  const std::vector<Case> cases = {
      {"CASSIGN(AS_INT,(n),N,2.5)", 0, "V.n=2;"},  // halfway goes to the even integer
      {"CASSIGN(AS_INT,(n),N,3.5)", 0, "V.n=4;"},
      {"CASSIGN(AS_LONG,(l,m),L,7)", 0, "V.l=7L;"},
      {"cassign(as_char,(c),C,xyz)", 0, "V.c='x';"},
      {"CASSIGN(AS_ASSIGN,(p),P,foo(1,2))", 0, "V.p=foo(1,2);"},
      {"CASSIGN(AS_CODE,(p),P,int z=3;)", 0, "int z=3;"},
      {"CASSIGN(AS_STRING,(s),S,a\"b\\c)", 0, "strncat(V.s,\"a\\\"b\\\\c\",sizeof(V.s)-1);"},
      // A decimal comma splits the value: its integer part alone; a text loses what follows a comma.
      {"CASSIGN(AS_SN,(gain),Gain,1,5)", 0, "V.gain=1;"},
      {"CASSIGN(AS_STRING,(s),S,Hello, world)", 0, "strncat(V.s,\"Hello\",sizeof(V.s)-1);"},
      {"CASSIGN(AS_SN,(gain),Gain,1.25)", 0, "V.gain=1.25"},
      {"CASSIGN(AS_SN,(gain),Gain, 2.5 )", 0, "V.gain=2.5;"},
      // A number that does not convert, or that its kind cannot hold, stops the generation.
      {"CASSIGN(AS_SN,(gain),Gain,abc)", 25, "Gain=abc"},
      {"CASSIGN(AS_SN,(gain),Gain,1.5x)", 25, "Gain=1.5x"},
      {"CASSIGN(AS_INT,(n),N,)", 25, "N="},
      {"CASSIGN(AS_INT,(n),N,1e10)", 3, "N=1e10"},
      {"CASSIGN(AS_LONG,(n),N,-2147483649)", 3, "N=-2147483649"},
      {"CASSIGN(AS_INT,(n),N,2147483647)", 0, "V.n=2147483647;"},
      {"CASSIGN(AS_SN,(gain),Gain,1e400)", 3, "Gain=INF"},
      {"CASSIGN(AS_SN,(gain),Gain,1e5000)", 25, "Gain=1e5000"},  // beyond every real type
      {"CASSIGN(AS_SN,(gain),Gain,inf)", 25, "Gain=inf"},
      // Characters that would end or escape the literal are escaped; an empty value is the 0 byte.
      {"CASSIGN(AS_CHAR,(c),C,')", 0, "V.c='\\'';"},
      {"CASSIGN(AS_CHAR,(c),C,\\)", 0, "V.c='\\\\';"},
      {"CASSIGN(AS_CHAR,(c),C,)", 0, "V.c='\\0';"},
      {"CASSIGN(AS_FOO,(f),Disp,1)", 18, "AS_FOO: Disp 1"},
      {"CASSIGN(AS_INT,(n),N)", 18, "CASSIGN(AS_INT,(n),N)"},
      {"CASSIGN(AS_INT,(a,b,c),N,1)", 18, "CASSIGN(AS_INT,(a,b,c),N,1)"},
      // The first name is used as it stands, with its blanks.
      {"CASSIGN(AS_SN,( gain ),G,1)", 0, "V. gain =1;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TPlaced p;
    std::string expected = c.Expected;
    for (size_t at = expected.find("V."); at != std::string::npos; at = expected.find("V.", at + p.Var().size()))
      expected.replace(at, 1, p.Var());
    EXPECT_EQ(p.Place(5, {"int before;<eol>" + c.Line}), c.Error);
    if (c.Error != 0) {
      EXPECT_EQ(p.G->ErrorDetail, expected);
      continue;
    }
    const std::vector<std::string> body = p.Body();
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.front(), "int before;");
    EXPECT_EQ(body.back().substr(0, expected.size()), expected) << body.back();
  }
  // A format text taken as a name keeps its blanks.
  TPlaced p;
  ASSERT_EQ(p.Place(5, {"int before;<eol>CASSIGN(AS_FSN,( /*G=%s*/ ),G,1.5)"}), 0);
  EXPECT_EQ(p.Body(), std::vector<std::string>{"int before; /*G=1.5*/ "});
}

// A value with a decimal point reads with the point whatever locale the environment set (the
// program's window library sets the environment's; a German one has the comma).
TEST(SuppliedCodePlace, CAssignRealsIgnoreTheLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.utf8"}) {
    if (std::setlocale(LC_NUMERIC, locale) == nullptr) continue;
    SCOPED_TRACE(locale);
    for (const auto& [value, text] : {std::pair{"1.25", "=1.25;"}, {"-0.5e1", "=-5;"}, {" 2.5 ", "=2.5;"}}) {
      TPlaced p;
      EXPECT_EQ(p.Place(5, {std::string("CASSIGN(AS_SN,(gain),Gain,") + value + ")"}), 0) << value;
      EXPECT_EQ(p.Body(), std::vector<std::string>{p.Var() + ".gain" + text});
    }
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// The character line compiles and holds the character's byte (the program's code page) for every
// character, also the quote, the backslash, control bytes and an empty value.
TEST(SuppliedCodePlace, CharacterLinesCompileToTheirByte) {
  struct Case {
    std::string Value;
    int Byte;
  };
  const std::vector<Case> cases = {{"'", 39}, {"\\", 92}, {"", 0}, {"a", 97}, {"?", 63}, {"\xC3\xA4", 0xE4}};
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    TPlaced p;
    ASSERT_EQ(p.Place(5, {"CASSIGN(AS_CHAR,(c),C," + c.Value + ")"}), 0);
    ASSERT_EQ(p.G->ErrorCode, 0);
    const std::string file = dir / "k9.c", exe = dir / "k9";
    std::ofstream(file) << "struct { char c; } " << p.Var() << ";\nint main(void) {\n  " << p.Body().back()
                        << "\n  return (unsigned char)" << p.Var() << ".c;\n}\n";
    std::string log;
    ASSERT_TRUE(Compile(file, exe, log, dir.Path.string())) << p.Body().back() << "\n" << log;
    EXPECT_EQ(RunProgram({exe}, "", log, dir.Path.string()), c.Byte) << p.Body().back();
  }
}

}  // namespace
}  // namespace velix::codegen::test
