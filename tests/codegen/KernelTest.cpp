// The run: errors and their effects, library blocks and their directives, the signal analysis
// over routing blocks.
#include <algorithm>

#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "codegen/GenerateCommand.h"
#include "shell/FileReferences.h"
#include "studies/Superblock.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/shell/RunFixture.h"
#include "foundation/CNames.h"
#include "platform/rtl/Cp1252.h"

namespace velix::codegen::test {
namespace {

std::vector<std::string> Lines(const TFileStringList& s) { return s.Lines; }

TEST(GeneratorRun, NoMarkedBlockIsError22AndWritesNoFile) {
  TChain chain(1.0L);
  chain.P->SetGenerateCode(0);
  chain.Delay->SetGenerateCode(0);
  EXPECT_EQ(chain.Generate(), 22);
  EXPECT_FALSE(fs::exists(chain.Dir / "ctrl.c"));
}

TEST(GeneratorRun, TypeWithoutEmitterIsError18AndStillWritesTheFiles) {
  TChain chain(1.0L);
  auto* q = Add(chain.Form, new blocks::test::TSignal(&chain.Form, [](long double) { return 0.0L; }));
  q->TypeId = 451;
  q->BlockName = "Guete";
  q->SetGenerateCode(1);
  q->xPos = 2000, q->yPos = 1500;  // 72 x 52: centre (2035.5, 1525.5)
  model::test::TRecordingHost host;
  model::TPaintWindow canvas(chain.Form, &host);
  canvas.ViewWidth = 1000, canvas.ViewHeight = 800;
  chain.Form.PaintWindow = &canvas;
  TCodeGenerator* g = nullptr;
  EXPECT_EQ(chain.Generate(&g), 18);
  chain.Form.PaintWindow = nullptr;
  EXPECT_TRUE(fs::exists(chain.Dir / "ctrl.c"));
  EXPECT_EQ(q->GenerateCode(), -1);
  EXPECT_NE(g->ErrorText().find("Guete"), std::string::npos);
  // The canvas scrolled the failing block into the middle, halves rounded to even.
  EXPECT_EQ(canvas.ScrollX, 1536);
  EXPECT_EQ(canvas.ScrollY, 1126);
  EXPECT_EQ(host.Scrolls, 1);
  delete g;
}

TEST(GeneratorRun, CancelStopsAtTheNextBlockAndWritesThePartialFiles) {
  TChain chain(1.0L);
  const std::vector<int32_t> order = chain.Order();
  const TEmitterTable table = TestEmitters();
  TCodeGenerator* self = nullptr;
  int rounds = 0;
  TGeneratorCallbacks cb;
  cb.ProcessMessages = [&] {
    if (++rounds == 5) self->Cancel();
  };
  TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp(), cb);
  self = &g;
  EXPECT_EQ(g.Generate(), 23);
  EXPECT_EQ(g.ErrorText(), "Abbruch wurde betätigt!");
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  EXPECT_NE(c.find("all #define directives"), std::string::npos);
  EXPECT_EQ(c.find("int main(void)"), std::string::npos);
}

// A cancel is noticed after the next marked block: that block is still emitted (and carries the
// error mark); after the last block of a pass the next pass's own text is added before the end.
TEST(GeneratorRun, CancelIsNoticedAfterTheNextBlock) {
  struct TCase {
    size_t cancelAfter;  // the emitted block (0 first, 1 second) of pass 2 whose events cancel
    int emittedInPass2;
    bool pass3Text;
  };
  for (const TCase& c : {TCase{0, 2, false}, TCase{1, 2, true}}) {
    SCOPED_TRACE(c.cancelAfter);
    TChain chain(1.0L);
    const std::vector<int32_t> order = chain.Order();
    std::vector<std::pair<model::TBlock*, int>> emitted;
    auto recording = [&emitted](TEmitter inner) {
      return [&emitted, inner](TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
        emitted.emplace_back(&b, pass);
        return inner(g, b, i, pass);
      };
    };
    TEmitterTable table;
    table.Register(blocks::TP::kTypeId, recording(EmitP));
    table.Register(blocks::TUnitDelay::kTypeId, recording(EmitUnitDelay));
    TCodeGenerator* self = nullptr;
    size_t seenInPass2 = 0;
    TGeneratorCallbacks cb;
    cb.ProcessMessages = [&] {
      if (emitted.empty() || emitted.back().second != 2) return;
      if (seenInPass2++ == c.cancelAfter) self->Cancel();
    };
    TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp(), cb);
    self = &g;
    EXPECT_EQ(g.Generate(), 23);
    std::vector<model::TBlock*> pass2;
    for (const auto& [b, pass] : emitted) {
      EXPECT_LE(pass, 2);
      if (pass == 2) pass2.push_back(b);
    }
    EXPECT_EQ(static_cast<int>(pass2.size()), c.emittedInPass2);
    if (pass2.empty()) continue;
    // The block the run stopped at is the last one emitted.
    EXPECT_EQ(pass2.back()->GenerateCode(), -1);
    EXPECT_GT(pass2.front()->GenerateCode(), 0);
    const std::string text = ReadAll(chain.Dir / "ctrl.c");
    EXPECT_EQ(text.find("/* specific global functions such as integrationmethods */") != std::string::npos,
              c.pass3Text);
  }
}

TEST(GeneratorRun, UnwritableFileIsError9) {
  TChain chain(1.0L);
  chain.Config.Params.CFileName = chain.Dir / "no/such/folder/ctrl.c";
  TCodeGenerator* g = nullptr;
  EXPECT_EQ(chain.Generate(&g), 9);
  EXPECT_EQ(g->ErrorDetail, chain.Config.Params.CFileName);
  delete g;
  // No block caused it: the marks stay as a run that writes its files leaves them.
  TChain written(1.0L);
  ASSERT_EQ(written.Generate(), 0);
  EXPECT_EQ(chain.P->GenerateCode(), written.P->GenerateCode());
  EXPECT_EQ(chain.Delay->GenerateCode(), written.Delay->GenerateCode());
  EXPECT_GT(chain.Delay->GenerateCode(), 0);
}

// A file that cannot be written after an error of the passes leaves that error's text as it was.
TEST(GeneratorRun, FailedWriteAfterAPassErrorKeepsThePassErrorText) {
  std::string texts[2];
  for (int k = 0; k < 2; ++k) {
    TChain chain(1.0L, 600.0L);  // a gain beyond the fixed-point range: error 3
    chain.Config.Params.IntegerPart = 10, chain.Config.Params.FractionPart = 6;
    chain.Config.Params.SignalBitSize = 16, chain.Config.Params.Modus = 1;
    if (k == 1) chain.Config.Params.CFileName = chain.Dir / "x*.c";
    TCodeGenerator* g = nullptr;
    EXPECT_EQ(chain.Generate(&g), 3);
    texts[k] = g->ErrorText();
    delete g;
  }
  EXPECT_NE(texts[0].find("600"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], texts[0]);
}

TEST(GeneratorRun, HeaderGuardIsTheBareNameCutToTenCharactersAndIncludeKeepsTheFolder) {
  struct TCase {
    const char* header;  // relative to the test folder
    const char* guard;
  };
  // A name that is no C identifier is made one after the cut ("pid-ctrl" has a "-").
  const TCase cases[] = {{"MyController.h", "MyControll"},
                         {"ab.h", "ab"},
                         {"pid-ctrl.h", "pid_mi_ctrl"},
                         {"gen/Übergabe123.h", "Uebergabe12"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.header);
    TChain chain(1.0L);
    fs::create_directories(chain.Dir / "gen");
    chain.Config.Params.ConstFileName = chain.Dir / c.header;
    ASSERT_EQ(chain.Generate(), 0);
    const std::string h = ReadAll(chain.Config.Params.ConstFileName);
    const std::string g = c.guard;
    EXPECT_NE(h.find("#ifndef " + g + "\r\n \r\n#define " + g + " " + g + "\r\n"), std::string::npos) << h;
    // The C file includes the header by the name the settings hold, folder and all, in the bytes
    // of its name on this disk (the rest of the file is Windows-1252): gcc takes it byte for byte.
    const std::string include = "#include \"" + chain.Config.Params.ConstFileName + "\"\r\n";
    EXPECT_NE(ReadAll(chain.Dir / "ctrl.c").find(include), std::string::npos);
  }
}

// ---- library blocks ----------------------------------------------------------------------------

struct TLibrary : ::testing::Test {
  TChain chain{1.0L};
  std::vector<int32_t> order = chain.Order();
  TEmitterTable table = TestEmitters();
  TCodeGenerator g{chain.Form, chain.Config, order, table, FixedStamp()};
};

TEST_F(TLibrary, EveryBlockIsCopiedOnceAndNestedBlocksWhereFirstNeeded) {
  g.InsertBlock("/*nested-inner*/");  // a lower-case name finds the upper-case reference line
  g.InsertBlock("/*Nested-Outer*/");
  g.InsertBlock("/*Nested-Outer*/");
  EXPECT_EQ(g.ErrorCode, 0);
  EXPECT_EQ(Lines(g.CBody()), (std::vector<std::string>{"int nested_inner(void) { return 1; }", "",
                                                        "int nested_outer(void) { return nested_inner() + 1; }",
                                                        "#include <math.h> /* stays in the body */", ""}));
}

// An inner block that fails sets its error; the outer block's copy goes on up to its end.
TEST_F(TLibrary, FailedInnerBlockLeavesTheOuterCopyGoingOn) {
  g.InsertBlock("/*Broken-Outer*/");
  EXPECT_EQ(g.ErrorCode, 5);
  EXPECT_EQ(g.ErrorDetail, "FIXTURE_BLOCKS.C /*MARKER-NOT-THERE*/");
  EXPECT_EQ(Lines(g.CBody()), (std::vector<std::string>{"int broken_before;", "int broken_after;", ""}));
}

// A source that ends without "/*END*/" is its own error, also when a block it inserts failed
// before: the user learns which source is unfinished.
TEST_F(TLibrary, SourceEndingWithoutEndMarkIsError6AlsoAfterAnInnerError) {
  TTempDir dir;
  std::ofstream(dir / "lib.ref", std::ios::binary) << "/*Open-Outer*/  open.c  /*Open-Outer*/\r\n";
  std::ofstream(dir / "open.c", std::ios::binary)
      << "/*Open-Outer*/\r\nint open_before;\r\n#insertblock /*Nowhere*/\r\nint open_after;\r\n";
  chain.Form.SearchPaths.insert(chain.Form.SearchPaths.begin(), dir.Path.string());
  chain.Config.Params.ReferenceFileName = "lib.ref";
  TCodeGenerator fresh{chain.Form, chain.Config, order, table, FixedStamp()};
  fresh.InsertBlock("/*Open-Outer*/");
  EXPECT_EQ(fresh.ErrorCode, 6);
  EXPECT_EQ(fresh.ErrorDetail, "OPEN.C /*OPEN-OUTER*/");
  EXPECT_EQ(Lines(fresh.CBody()), (std::vector<std::string>{"int open_before;", "int open_after;"}));
}

TEST_F(TLibrary, ConstFileDirectiveSwitchesTheTargetToTheHeader) {
  g.InsertBlock("/*Const-File-Block*/");
  EXPECT_EQ(g.ErrorCode, 0);
  EXPECT_EQ(Lines(g.HeaderBody()), (std::vector<std::string>{"int header_line;"}));
  EXPECT_EQ(Lines(g.Section("ConstDefine")), (std::vector<std::string>{"#define IN_HEADER 1"}));
  EXPECT_EQ(Lines(g.CBody()), (std::vector<std::string>{"int body_line;"}));
}

TEST_F(TLibrary, ErrorsOfTheReferenceFileAndTheSources) {
  struct Case { const char* name; int code; std::string detail; };
  const Case cases[] = {
      {"/*Unknown*/", 15, "fixture.ref /*Unknown*/"},
      {"/*Missing-Source*/", 16, "NO_SUCH_FILE.C"},
      {"/*Missing-Marker*/", 5, "FIXTURE_BLOCKS.C /*MARKER-NOT-THERE*/"},
      {"/*Unended*/", 6, "FIXTURE_BLOCKS.C /*UNENDED-BLOCK*/"},
      {"/*No-Marker*/", 14, "fixture.ref /*No-Marker*/: 9"},
  };
  for (const Case& c : cases) {
    TCodeGenerator fresh{chain.Form, chain.Config, order, table, FixedStamp()};
    fresh.InsertBlock(c.name);
    EXPECT_EQ(fresh.ErrorCode, c.code) << c.name;
    EXPECT_EQ(fresh.ErrorDetail, c.detail) << c.name;
  }
  chain.Config.Params.ReferenceFileName = "absent.ref";
  TCodeGenerator noRef{chain.Form, chain.Config, order, table, FixedStamp()};
  noRef.InsertBlock("/*P-Element*/");
  EXPECT_EQ(noRef.ErrorCode, 16);
  EXPECT_EQ(noRef.ErrorDetail, "absent.ref");
}

// ---- signals ---------------------------------------------------------------------------------

struct TRouting : ::testing::Test {
  TMainForm form;
  model::TBlock* Make(int32_t type, const std::string& name, int in, int out, bool mark = true) {
    auto* b = Add(form, new shell::test::TTestBlock(&form, name, type, in, out));
    if (mark) b->SetGenerateCode(1);
    return b;
  }
  TCodeGenerator Gen() {
    static const TEmitterTable table;
    static TCCodeConfigObject config;
    config.Params.CFileName = "c.c", config.Params.ConstFileName = "c.h";
    return TCodeGenerator(form, config, {}, table, FixedStamp());
  }
};

TEST_F(TRouting, DemuxOutputResolvesToTheMatchingMuxInput) {
  auto* a = Make(313, "A", 1, 1);
  auto* b = Make(313, "B", 1, 1);
  auto* c = Make(313, "C", 1, 1);
  auto* mux = Make(386, "M", 3, 1);
  auto* demux = Make(387, "D", 1, 3);
  auto* sink = Make(313, "S", 1, 1);
  Wire(form, a, 1, mux, 1), Wire(form, b, 1, mux, 2), Wire(form, c, 1, mux, 3);
  Wire(form, mux, 1, demux, 1), Wire(form, demux, 3, sink, 1);
  TCodeGenerator g = Gen();
  const auto [src, k] = g.FindSignalSource(sink, 1);
  EXPECT_EQ(src, c);
  EXPECT_EQ(k, 1);
}

TEST_F(TRouting, NamedLinksConnectIgnoringCaseOnTheSameLevel) {
  auto* a = Make(313, "A", 1, 1);
  auto* drain = Add(form, new blocks::TSenke(&form, 0, 0, false, -1));
  drain->BlockName = "x", drain->Global = false, drain->SetGenerateCode(1);
  auto* source = Add(form, new blocks::TQuelle(&form, 0, 0, false, -1));
  source->BlockName = "X", source->Global = false, source->SetGenerateCode(1);
  auto* b = Make(313, "B", 1, 1);
  Wire(form, a, 1, drain, 1), Wire(form, source, 1, b, 1);
  TCodeGenerator g = Gen();
  EXPECT_EQ(g.FindSignalSource(b, 1).first, a);
  source->ParentIndex = 7;  // another level: local links do not connect
  EXPECT_EQ(g.FindSignalSource(b, 1).first, nullptr);
  source->Global = drain->Global = true;
  EXPECT_EQ(g.FindSignalSource(b, 1).first, a);
  // A passive drain takes no part in the run: its sources give 0 there, and here they have no
  // signal of the diagram (the block they feed gets an input of its own).
  drain->Passive = true;
  EXPECT_EQ(g.FindSignalSource(b, 1).first, nullptr);
}

// A source feeding a passive sink of its own name leads the walk back to itself; the
// preparation lets it through because a passive block takes no part in the run's order. The
// generation goes on and the block fed by that source gets an external input.
TEST(NamedLinkLoop, SourceFeedingAPassiveSinkOfItsNameGivesAnExternalInput) {
  TChain chain(1.0L);
  auto* source = Add(chain.Form, new blocks::TQuelle(&chain.Form, 0, 0, false, -1));
  auto* drain = Add(chain.Form, new blocks::TSenke(&chain.Form, 0, 0, true, -1));
  auto* fed = Add(chain.Form, new blocks::TP(&chain.Form));
  source->BlockName = drain->BlockName = "x";
  fed->BlockName = "Gespeist";
  Wire(chain.Form, source, 1, drain, 1), Wire(chain.Form, source, 1, fed, 1);
  for (model::TBlock* b : std::initializer_list<model::TBlock*>{source, drain, fed}) b->SetGenerateCode(1);
  ASSERT_TRUE(drain->Passive);
  chain.Form.CCodeConfig = std::make_shared<TCCodeConfigObject>(chain.Config);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  static const TEmitterTable table = TestEmitters();
  ASSERT_EQ(GenerateCCode(chain.Form, ui, env, table, FixedStamp(), {}), 0);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  const std::string input = TCodeGenerator::CName(*fed) + "_" + std::to_string(fed->GetIndex()) + "I1";
  EXPECT_NE(c.find("SVartyp " + input), std::string::npos) << c;
}

TEST_F(TRouting, SlotsNamesAndExpressions) {
  auto* k = Make(306, "Konst", 0, 1);
  auto* pt1 = Make(314, "PT1", 1, 1);
  static_cast<shell::test::TTestBlock*>(pt1)->Delay = true;
  auto* stat = Make(332, "Lim", 2, 1);
  auto* display = Make(367, "Anz", 1, 0, false);
  Wire(form, k, 1, pt1, 1), Wire(form, k, 1, stat, 1), Wire(form, pt1, 1, display, 1);
  TCodeGenerator g = Gen();
  g.AnalyseIO();
  ASSERT_EQ(g.ErrorCode, 0);
  // The limiter's second input is unconnected: external, with its own I_VEC slot.
  ASSERT_EQ(g.ExternalInputs.size(), 1u);
  EXPECT_EQ(g.ExternalInputs[0].Name, "_2I2");
  // PT1 output feeds only the unmarked display: external, not consumed.
  std::vector<std::string> e;
  g.GetInputExpressions(*pt1, 1, e, 1, false);
  EXPECT_EQ(e, (std::vector<std::string>{"X_VEC[0][1]"}));  // delayed block reads the previous step
  g.GetInputExpressions(*stat, 2, e, 1, false);
  EXPECT_EQ(e, (std::vector<std::string>{"X_VEC[0][0]", "I_VEC[0][0]"}));
  ASSERT_EQ(g.ExternalOutputs.size(), 2u);  // PT1 to the display, limiter to nowhere
  EXPECT_EQ(g.ExternalOutputs[0].Name, "_1O1");
  EXPECT_EQ(g.NextXVecSlot, 3);
}

TEST_F(TRouting, OutputConsumedAndExternalSharesOneSlot) {
  auto* a = Make(313, "A", 0, 1);
  auto* b = Make(313, "B", 1, 0);
  auto* display = Make(367, "Anz", 1, 0, false);
  Wire(form, a, 1, b, 1), Wire(form, a, 1, display, 1);
  TCodeGenerator g = Gen();
  g.AnalyseIO();
  ASSERT_EQ(g.ConsumedOutputs.size(), 1u);
  ASSERT_EQ(g.ExternalOutputs.size(), 1u);
  EXPECT_EQ(g.ConsumedOutputs[0].Name, "_0O1");
  EXPECT_EQ(g.ConsumedOutputs[0].Slot, g.ExternalOutputs[0].Slot);
  EXPECT_EQ(g.NextXVecSlot, 1);
}

// A label fed from outside the code stands in for its source. When it also feeds an unmarked
// block its output is external only; the marked block behind it still reads the label's slot,
// at its own input, with the other inputs where they belong.
TEST_F(TRouting, LabelFedFromOutsideIsReadThroughItsExternalSlot) {
  auto* outside = Make(313, "Aussen", 0, 1, false);
  auto* label = Make(384, "Marke", 1, 1);
  auto* k = Make(306, "Konst", 0, 1);
  auto* stat = Make(332, "Lim", 2, 1);
  auto* display = Make(367, "Anz", 1, 0, false);
  Wire(form, outside, 1, label, 1), Wire(form, label, 1, stat, 1), Wire(form, k, 1, stat, 2);
  Wire(form, label, 1, display, 1);
  TCodeGenerator g = Gen();
  g.AnalyseIO();
  ASSERT_EQ(g.ErrorCode, 0);
  ASSERT_EQ(g.ExternalOutputs.size(), 2u);  // the label to the display, the limiter to nowhere
  EXPECT_EQ(g.ExternalOutputs[0].Name, "_1O1");
  ASSERT_EQ(g.ConsumedOutputs.size(), 1u);  // the constant, read by the limiter alone
  EXPECT_EQ(g.ConsumedOutputs[0].Name, "_2X1");
  EXPECT_EQ(g.ExternalOutputs[0].Slot, 0);
  EXPECT_EQ(g.ConsumedOutputs[0].Slot, 1);
  std::vector<std::string> e;
  g.GetInputExpressions(*stat, 3, e, 1, false);
  EXPECT_EQ(e, (std::vector<std::string>{"X_VEC[0][0]", "X_VEC[1][0]"}));
  g.GetInputExpressions(*stat, 3, e, 3, true);  // kind 3: the internal inputs alone
  EXPECT_EQ(e, (std::vector<std::string>{"&X_VEC[0][0]", "&X_VEC[1][0]"}));
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

TEST(FileReferences, OneEntryPerFileInListOrderAndTheCommentHead) {
  TChain chain(1.0L);
  TMainForm& f = chain.Form;
  auto* in1 = Add(f, new blocks::TFileInput(&f, 0, 0, false, -1));
  in1->BlockName = "Messung", in1->FileName = chain.Dir / "data.sim";
  auto* in2 = Add(f, new blocks::TFileInput(&f, 0, 0, false, -1));
  in2->BlockName = "Zweite", in2->FileName = chain.Dir / "DATA.SIM";  // the same file, other case
  auto* sb = Add(f, new studies::TSuperblock(&f, -1, false));
  sb->BlockName = "Regler", sb->FileName = "inner.sbl";
  const auto refs = shell::CollectFileReferences(f);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0].FileName, rtl::AnsiUpperCase(chain.Dir / "data.sim"));
  EXPECT_EQ(refs[0].BlockName, "Messung");
  EXPECT_EQ(refs[1].FileName, "INNER.SBL");
  EXPECT_TRUE(shell::FileOfBlock(f, *chain.P).empty());

  // The head lists the referred files that exist and the saved system file with its date.
  std::ofstream(chain.Dir / "inner.sbl") << "x";
  f.SearchPaths.push_back(chain.Dir.Path.string());
  f.SystemFileName = chain.Dir / "sys.BSY";
  std::ofstream(f.SystemFileName) << "x";
  f.Modified = true;
  const TGeneratorStamp stamp = TGeneratorStamp::FromSystem(f);
  ASSERT_EQ(stamp.ReferencedFiles.size(), 1u);
  EXPECT_EQ(stamp.ReferencedFiles[0].rfind("INNER.SBL  from:", 0), 0u);
  EXPECT_FALSE(stamp.SourceFileDate.empty());
  EXPECT_FALSE(stamp.UserName.empty());

  // A list whose files are all missing still gives the heading, with no file line under it.
  fs::remove(chain.Dir / "inner.sbl");
  chain.Stamp = TGeneratorStamp::FromSystem(f);
  EXPECT_TRUE(chain.Stamp.ReferencedFiles.empty());
  ASSERT_EQ(chain.Generate(), 0);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  const size_t heading = c.find("    refers to      :\r\n");
  ASSERT_NE(heading, std::string::npos);
  EXPECT_EQ(c.compare(heading + 22, 20, "  Timestamp        :"), 0) << c.substr(heading, 60);
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// A main function from an I/O description whose lines hold umlauts before the directives, a C
// file whose name holds one (it becomes the function prefix), and a library block with a
// message: the generated file is Windows-1252, one byte per letter.
struct TUmlautFrame : ::testing::Test {
  TChain chain{3.5L};
  TTempDir lib;
  std::vector<std::string> messages;

  void SetUp() override {
    std::ofstream(lib / "io.c", std::ios::binary)
        << "/*MAIN*/\r\n#MAINFUNCTION\r\nint main(void)\r\n{\r\n"
           "  #MESSAGE /*Bitte Port konfigurieren*/\r\n"
           "  /* Z\xE4hler */ #INSERTINITCONTROLCALL;\r\n"
           "  /* Schleife f\xFCr Schritte */ #INSERTCONTROLCALL;\r\n"
           "  return 0;\r\n}\r\n/*END*/\r\n";
    // The proportional element's library block asks the user something while it is emitted.
    std::ofstream(lib / "lib.ref", std::ios::binary) << "/*P-Element*/  own.c  /*P-Element*/\r\n"
                                                     << ReadAll(FixtureDir() + "/fixture.ref");
    std::ofstream(lib / "own.c", std::ios::binary) << "/*P-Element*/\r\n#MESSAGE /*Verst\xE4rkung pr\xFC" "fen*/\r\n/*END*/\r\n";
    chain.Form.SearchPaths.insert(chain.Form.SearchPaths.begin(), lib.Path.string());
    chain.Config.Params.ReferenceFileName = "lib.ref";
    chain.Config.Params.CFileName = chain.Dir / "Regler_\xC3\x9C.c";
    chain.Config.Params.AsExample = 0;
    chain.Config.Params.MainFctName = "MAIN";
    ASSERT_TRUE(chain.Config.LoadIODescription(lib / "io.c"));
  }

  // The lines of the written C file, as bytes.
  std::vector<std::string> Generate() {
    const std::vector<int32_t> order = chain.Order();
    static const TEmitterTable table = TestEmitters();
    TGeneratorCallbacks callbacks;
    callbacks.Message = [this](const std::string& text) { messages.push_back(text); };
    TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp(), callbacks);
    EXPECT_EQ(g.Generate(), 0) << g.ErrorText();
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(chain.Config.Params.CFileName));
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - (l.ends_with('\r') ? 1 : 0)));
    return lines;
  }
};

TEST_F(TUmlautFrame, ContinuationLinesAndTheDirectiveColumnCountLetters) {
  const std::vector<std::string> lines = Generate();
  // Every head and call over several lines: the continuation starts under the first argument.
  int calls = 0;
  for (size_t n = 0; n + 1 < lines.size(); ++n) {
    const size_t open = lines[n].find("control(");
    if (open == std::string::npos || !lines[n].ends_with(",")) continue;
    ++calls;
    const size_t column = open + 8;
    EXPECT_EQ(lines[n + 1].find_first_not_of(' '), column) << lines[n] << "\n" << lines[n + 1];
  }
  EXPECT_EQ(calls, 4);  // the two heads of the controller and the two calls of the main function
  // The step width is set in the directive's column, before the init call.
  const std::string init = "  /* Z\xE4hler */ Regler_Ueinitcontrol(";  // the prefix made a C identifier
  const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(init); });
  ASSERT_NE(at, lines.end());
  ASSERT_NE(at, lines.begin());
  EXPECT_EQ(*(at - 1), std::string(15, ' ') + "INVDELTAT=10;");
}

// The message of a library block names the block only while that block is emitted; one the
// frame's own text copies names none.
TEST_F(TUmlautFrame, MessagesNameTheBlockOnlyWhileItIsEmitted) {
  Generate();
  EXPECT_EQ(messages, (std::vector<std::string>{"Verst\xC3\xA4rker 1: \r\nVerst\xC3\xA4rkung pr\xC3\xBC" "fen",
                                                "Bitte Port konfigurieren"}));
}

}  // namespace
}  // namespace velix::codegen::test
