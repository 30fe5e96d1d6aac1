// The model-library blocks with a logging stand-in library built under the three names:
// binding at placing, the delay switch, the neural switch, the fuzzy file kind, records and
// the missing library.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "tests/coupling/CouplingFixture.h"

namespace velix::coupling::test {

namespace {

std::string Body(const std::string& record) { return record.substr(record.find("\r\n") + 2); }

class ModelLibraryTest : public CouplingTest {
 protected:
  void SetUp() override {
    CouplingTest::SetUp();
    setenv("VELIX_MLSTUB_LOG", (dir / "lib.log").c_str(), 1);
    form.ProgramDir = VELIX_HW_PROGRAM_DIR;
    form.SearchPaths = {dir.string()};
    std::ofstream(dir / "tank.mdl") << "inputs 2\noutputs 1\ngain 3\n";
    std::ofstream(dir / "net.net") << "inputs 1\noutputs 2\ngain 2\n";
    std::ofstream(dir / "wide.mdl") << "inputs 1\noutputs 1\ngain 1\n";
  }
  void TearDown() override {
    CouplingTest::TearDown();
    unsetenv("VELIX_MLSTUB_LOG");
  }
  std::vector<std::string> Calls() {
    auto lines = ReadLines(dir / "lib.log");
    fs::remove(dir / "lib.log");
    return lines;
  }
  template <class B>
  B* Placed(const std::string& modelFile) {
    auto* b = Add(form, new B(&form));
    b->BlockName = "M";
    std::strcpy(b->Params.ParameterFile, modelFile.c_str());
    b->PlaceOnDiagram(false);
    return b;
  }
};

TEST_F(ModelLibraryTest, ANewAlaskaBlockHasItsDefaultsAndBindsOnlyWhenPlaced) {
  TAlaska a(&form);
  EXPECT_EQ(a.Params.SwitchCount, 3);
  EXPECT_EQ(a.Params.IntCount, 1);
  EXPECT_EQ(a.Params.FloatCount, 3);
  EXPECT_EQ(a.Params.IntValue[0], 0);
  EXPECT_EQ(a.Params.FloatValue[0], 0.001);
  EXPECT_EQ(a.Params.FloatValue[1], 1e-5);
  EXPECT_EQ(a.Params.FloatValue[2], 1e-4);
  EXPECT_EQ(a.ModelFile(), "*.*");
  std::strcpy(a.Params.ParameterFile, "tank.mdl");
  const std::string record = RecordOf(a);
  TAlaska read(&form);
  ReadRecord(read, record);
  EXPECT_FALSE(read.Bound());
  EXPECT_TRUE(Calls().empty());  // neither creation nor reading binds
  read.PlaceOnDiagram(false);
  EXPECT_TRUE(read.Bound());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetParameterStruct tank.mdl", "InitUserDLL",
                                               "GetNumberOfInputsOutputs2 tank.mdl 2 1"}));
  EXPECT_EQ(read.NumInputs, 2);
  EXPECT_EQ(read.NumOutputs, 1);
  EXPECT_EQ(read.ModelFile(), (dir / "tank.mdl").string());  // resolved through the search folders
}

// A placed model library gets the host record a user DLL gets: the run commands it may send
// reach the form's command table (an empty entry point would end the program at its call).
TEST_F(ModelLibraryTest, APlacedLibrarySendsRunCommandsThroughItsHostRecord) {
  auto* b = Placed<TAlaska>("tank.mdl");
  std::vector<std::string> posted;
  form.OnPostCommand = [&](const std::string& item) { posted.push_back(item); };
  TVelixHost* host = b->Params.HostAppHandle;
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->SendMessage, nullptr);
  EXPECT_EQ(host->SendMessage(host, VELIX_MSG_STOP), 1);
  EXPECT_EQ(host->SendMessage(host, 0x7F00), 0);
  EXPECT_EQ(posted, std::vector<std::string>{"S&topp"});
}

TEST_F(ModelLibraryTest, TheDelaySwitchFeedsZerosAtStartThenLatchedInputs) {
  struct Case {
    uint8_t delay;
    std::vector<std::string> calls;
    std::vector<long double> outputs;
  } cases[] = {
      {1, {"InitSimulationDLL 0", "SimulateDLL 1 1", "SimulateDLL 2 2"}, {0, 1, 2}},
      {0, {"InitSimulationDLL 1", "SimulateDLL 1 2", "SimulateDLL 2 3"}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    form.ClearModel();
    auto* src = Add(form, new TSignal(&form, [](long double t) { return t + 1; }));
    auto* a = Placed<TAlaska>("wide.mdl");
    a->Params.SwitchValue[2] = c.delay;
    blocks::test::Wire(form, src, 1, a, 1);
    auto* probe = Add(form, new TProbe(&form, 1));
    blocks::test::Wire(form, a, 1, probe, 1);
    SetRun(form, 1, 2, 0);
    Calls();
    ASSERT_TRUE(Run());
    std::vector<std::string> sims;
    for (const auto& line : Calls())
      if (line.rfind("InitSimulationDLL", 0) == 0 || line.rfind("SimulateDLL ", 0) == 0) sims.push_back(line);
    EXPECT_EQ(sims, c.calls) << int(c.delay);
    EXPECT_EQ(probe->Values[0], c.outputs) << int(c.delay);
  }
}

TEST_F(ModelLibraryTest, RunCallsFollowTheProtocolOrder) {
  auto* src = Add(form, new TSignal(&form, [](long double) { return 2; }));
  auto* n = Placed<TNeuroModel>("net.net");
  blocks::test::Wire(form, src, 1, n, 1);
  SetRun(form, 0.5L, 1, 0);
  Calls();
  ASSERT_TRUE(Run());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"CanSimulateDLL", "InitUserData", "SetEnhancedInformation 0.5 0.5",
                                               "InitSimulationDLL 2", "SimulateDLL 0.5 2", "SimulateDLL2 0.5 0.5",
                                               "EndSimulationDLL", "EndSimulationDLL2", "DisposeUserData"}));
  EXPECT_EQ(n->Outputs[1], 4);
  EXPECT_EQ(n->Outputs[2], 4);
}

TEST_F(ModelLibraryTest, TheNeuralSwitchSurvivesBindingAndTheCountLineIsRead) {
  TNeuroModel proto(&form);
  std::strcpy(proto.Params.ParameterFile, "net.net");
  proto.Params.SwitchValue[0] = 1;
  std::string record = RecordOf(proto);
  // A line count after the three counts is ignored.
  const size_t at = record.find("1 0 0\r\n");
  ASSERT_NE(at, std::string::npos);
  record.replace(at, 7, "1 0 0   12\r\n");
  auto* n = Add(form, new TNeuroModel(&form));
  ReadRecord(*n, record);
  n->PlaceOnDiagram(false);
  EXPECT_EQ(n->Params.SwitchValue[0], 1);  // the library declared it with 0
  EXPECT_EQ(n->NumOutputs, 2);
}

TEST_F(ModelLibraryTest, RecordsRoundTripAndDamageIsRefused) {
  TAlaska a(&form);
  std::strcpy(a.Params.ParameterFile, "tank.mdl");
  a.Params.SwitchValue[0] = 1;
  a.Params.IntValue[0] = 4;
  a.Params.FloatValue[1] = 0.25;
  const std::string bytes = RecordOf(a);
  EXPECT_NE(bytes.find("*.DLL\r\ntank.mdl\r\n3 1 3\r\n1\r\n0\r\n0\r\n4\r\n0.001\r\n0.25\r\n0.0001\r\n"), std::string::npos);
  TAlaska copy(&form);
  ReadRecord(copy, bytes);
  EXPECT_EQ(Body(RecordOf(copy)), Body(bytes));

  // More than 32 values of a kind: 32 kept, the rest dropped and the system marked.
  std::string many = bytes.substr(0, bytes.find("3 1 3\r\n")) + "33 0 0\r\n";
  for (int k = 0; k < 33; ++k) many += "1\r\n";
  TAlaska big(&form);
  ReadRecord(big, many);
  EXPECT_EQ(big.Params.SwitchCount, 32);
  EXPECT_TRUE(form.PluginDataSkipped);

  const std::string damaged[] = {bytes.substr(0, bytes.find("3 1 3\r\n")) + "x 1 3\r\n",
                                 bytes.substr(0, bytes.find("0.25\r\n")) + "abc\r\n0.0001\r\n",
                                 bytes.substr(0, bytes.find("0.001\r\n"))};
  for (const std::string& d : damaged) {
    TAlaska broken(&form);
    EXPECT_ANY_THROW(ReadRecord(broken, d));
  }
}

// The model file's name is Windows-1252 in the system file and the path the library opens in
// memory, and a letter with an umlaut stays that letter whichever way the name arrives: read from
// a record (where it is also put in lower case), resolved at placing, or loaded by a name the
// user gave. The library finds the file by that name and takes its pins from it.
TEST_F(ModelLibraryTest, AModelFileNamedWithUmlautsKeepsItsLetters) {
  const std::string onDisk = (dir / "öfen.mdl").string();
  std::ofstream(dir / "öfen.mdl") << "inputs 1\noutputs 2\ngain 1\n";
  // The line after the library path.
  const auto modelLine = [](const TAlaska& block, const std::string& record) {
    const std::string library = rtl::Utf8ToCp1252(block.DllFileName) + "\r\n";
    const size_t dll = record.find(library);
    if (dll == std::string::npos) return std::string("(no library line)");
    const size_t from = dll + library.size();
    return record.substr(from, record.find("\r\n", from) - from);
  };

  TAlaska written(&form);
  std::strcpy(written.Params.ParameterFile, "Öfen.MDL");
  EXPECT_EQ(modelLine(written, RecordOf(written)), rtl::Utf8ToCp1252("Öfen.MDL"));
  TAlaska read(&form);
  ReadRecord(read, RecordOf(written));
  EXPECT_EQ(read.ModelFile(), "öfen.mdl");

  auto* placed = Placed<TAlaska>("öfen.mdl");
  EXPECT_EQ(placed->ModelFile(), onDisk);  // found through the search folders
  EXPECT_EQ(placed->NumOutputs, 2);

  auto* loaded = Placed<TAlaska>("tank.mdl");
  std::string last = loaded->ModelFile();
  ASSERT_TRUE(loaded->LoadModel("öfen.mdl", true, last));
  EXPECT_EQ(last, onDisk);
  EXPECT_EQ(loaded->ModelFile(), onDisk);
  EXPECT_EQ(loaded->NumOutputs, 2);
  EXPECT_EQ(modelLine(*loaded, RecordOf(*loaded)), rtl::Utf8ToCp1252(onDisk));
  EXPECT_TRUE(ui.Boxes().empty());
}

// A bare model file name is found in the search folders for the library (the disk tells the
// letters' case apart), but the record keeps the name it held: only the fuzzy block takes the
// path found as its model file. A path longer than the library's field (255 bytes of UTF-8, which
// fewer than 255 letters with umlauts may fill) is saved whole and refuses the run by the block's
// name instead of reaching the library cut, as another file.
TEST_F(ModelLibraryTest, TheRecordKeepsTheModelFileNameItHeld) {
  std::ofstream(dir / "sys.ftl") << "inputs 1\noutputs 1\n";
  std::string umlauts;
  for (int k = 0; k < 100; ++k) umlauts += "ä";
  fs::create_directories(dir / umlauts);
  const std::string longPath = (dir / umlauts / "kessel.mdl").string();
  std::ofstream(longPath) << "inputs 1\noutputs 1\ngain 3\n";
  ASSERT_GT(longPath.size(), size_t{VELIX_PARFILE_SIZE - 1});
  ASSERT_LE(rtl::Utf8ToCp1252(longPath).size(), size_t{255});
  // The line after the library path.
  const auto modelLine = [](const TModelLibraryBlock& block, const std::string& record) {
    const std::string library = rtl::Utf8ToCp1252(block.DllFileName) + "\r\n";
    const size_t from = record.find(library) + library.size();
    return rtl::Cp1252ToUtf8(record.substr(from, record.find("\r\n", from) - from));
  };
  const auto lower = [](const std::string& path) { return rtl::AnsiLowerCase(path); };
  const struct {
    const char* Name;
    std::function<TModelLibraryBlock*()> Make;
    std::string Line, Library, Saved;  // the record's line; what the library gets; the saved line
    bool Runs;
  } cases[] = {
      {"ALASKA", [&] { return new TAlaska(&form); }, "Tank.MDL", (dir / "tank.mdl").string(), "tank.mdl", true},
      {"neural", [&] { return new TNeuroModel(&form); }, "NET.NET", (dir / "net.net").string(), "net.net", true},
      {"fuzzy", [&] { return new TFuzzyTECH(&form); }, "Sys.FTL", (dir / "sys.ftl").string(),
       (dir / "sys.ftl").string(), true},
      {"ALASKA, long path", [&] { return new TAlaska(&form); }, longPath, "", lower(longPath), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    const size_t boxes = ui.Boxes().size();
    std::unique_ptr<TModelLibraryBlock> model(c.Make());
    std::strcpy(model->Params.ParameterFile, "x.mdl");
    std::string record = RecordOf(*model);
    record.replace(record.find("\r\nx.mdl\r\n") + 2, 5, rtl::Utf8ToCp1252(c.Line));
    auto* read = Add(form, c.Make());
    ReadRecord(*read, record);
    read->BlockName = "M";
    read->PlaceOnDiagram(false);
    if (!c.Library.empty()) {
      EXPECT_EQ(read->ModelFile(), c.Library);
    }
    EXPECT_EQ(modelLine(*read, RecordOf(*read)), c.Saved);
    SetRun(form, 1, 1, 0);
    EXPECT_EQ(Run(), c.Runs);
    if (!c.Runs) {
      ASSERT_GT(ui.Boxes().size(), boxes);
      EXPECT_EQ(ui.Boxes().back().Text, RecordFileNameTooLongText("M"));
    }
  }
}

// A model file in a folder and under a name with umlauts: the record reads back to the same file
// and pins, also when an earlier build wrote the name's UTF-8 bytes as if they were letters, and
// also when the file is missing on this machine; the documentation shows the letters.
TEST_F(ModelLibraryTest, RecordsOfEarlierBuildsGiveBackTheModelFilesName) {
  const fs::path folder = dir / "Netze ä";
  fs::create_directories(folder);
  std::ofstream(folder / "Mühle.net") << "inputs 1\noutputs 2\ngain 2\n";
  const std::string path = (folder / "Mühle.net").string();
  auto* n = Placed<TNeuroModel>("net.net");
  std::string last = n->ModelFile();
  ASSERT_TRUE(n->LoadModel(path, true, last));
  const std::string record = RecordOf(*n);
  const std::string letters = rtl::Utf8ToCp1252(path);
  ASSERT_NE(record.find("\r\n" + letters + "\r\n"), std::string::npos);

  rtl::TTextWriter doc, expected;
  n->WriteParToDocFile(doc);
  WriteRtfText(expected, "DLL-Datei: " + RtfEscape(rtl::AnsiUpperCase(n->DllFileName)) + "  Parameterdatei: " +
                             RtfEscape(rtl::AnsiUpperCase(dir.string())) + "/NETZE Ä/MÜHLE.NET");
  EXPECT_EQ(doc.Bytes().substr(0, expected.Bytes().size()), expected.Bytes());

  std::string earlier = record;
  earlier.replace(earlier.find(letters), letters.size(), path);
  for (const std::string& r : {record, earlier}) {
    auto* back = Add(form, new TNeuroModel(&form));
    ReadRecord(*back, r);
    back->PlaceOnDiagram(false);
    EXPECT_EQ(back->ModelFile(), path);
    EXPECT_EQ(back->NumOutputs, 2);
    // Saved as read (in lower case): the path found is the library's only.
    EXPECT_NE(RecordOf(*back).find("\r\n" + rtl::Utf8ToCp1252(rtl::AnsiLowerCase(path)) + "\r\n"), std::string::npos);
  }
  const std::string missing = (folder / "Fehlt Ä.net").string();
  std::string elsewhere = record;
  elsewhere.replace(elsewhere.find(letters), letters.size(), rtl::Utf8ToCp1252(missing));
  auto* gone = Add(form, new TNeuroModel(&form));
  ReadRecord(*gone, elsewhere);
  gone->PlaceOnDiagram(false);
  EXPECT_EQ(gone->ModelFile(), rtl::AnsiLowerCase(missing));
}

// A negative count on the count line reads no value line of its kind and counts as 0; the rest
// of the record is read on and written back with the counts it now has.
TEST_F(ModelLibraryTest, NegativeCountsReadNoValueLines) {
  TAlaska a(&form);
  std::strcpy(a.Params.ParameterFile, "tank.mdl");
  const std::string bytes = RecordOf(a);
  const std::string head = bytes.substr(0, bytes.find("3 1 3\r\n"));
  const struct {
    const char* Lines;
    int Switches, Ints, Floats;
    const char* Written;
  } cases[] = {
      {"-1 1 3\r\n4\r\n0.001\r\n0.25\r\n0.0001\r\n", 0, 1, 3, "0 1 3\r\n4\r\n0.001\r\n0.25\r\n0.0001\r\n"},
      {"2 -1 1\r\n1\r\n0\r\n0.5\r\n", 2, 0, 1, "2 0 1\r\n1\r\n0\r\n0.5\r\n"},
      {"-1 -1 -1\r\n", 0, 0, 0, "0 0 0\r\n"},
      {"-2147483648 0 -7   5\r\n", 0, 0, 0, "0 0 0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    TAlaska read(&form);
    ASSERT_NO_THROW(ReadRecord(read, head + c.Lines));
    EXPECT_EQ(read.Params.SwitchCount, c.Switches);
    EXPECT_EQ(read.Params.IntCount, c.Ints);
    EXPECT_EQ(read.Params.FloatCount, c.Floats);
    const std::string written = RecordOf(read);
    EXPECT_EQ(written.substr(written.find("tank.mdl\r\n") + 10), c.Written);
  }
}

// Switch lines hold a byte, integer lines a 32-bit integer and float lines a double: a line
// that does not fit its kind refuses the record instead of being stored as another number.
TEST_F(ModelLibraryTest, ValueLinesMustFitTheirKind) {
  TAlaska a(&form);
  const std::string bytes = RecordOf(a);
  const std::string head = bytes.substr(0, bytes.find("3 1 3\r\n")) + "1 1 1\r\n";
  struct Case {
    const char *Switch, *Int, *Float;
    bool Read;
  } cases[] = {
      {"255", "-2147483648", "1e300", true},  {" 0 ", "2147483647", "INF", true},
      {"314", "0", "1e300", true},            {"-1", "0", "1e300", true},
      {"4294967296", "0", "0", false},
      {"1.0", "0", "0", false},               {"0", "99999999999", "0", false},
      {"0", "1e300", "0", false},             {"0", "2.9", "0", false},
      {"0", "0", "1e400", false},             {"0", "0", "abc", false},
  };
  for (const Case& c : cases) {
    TAlaska read(&form);
    const std::string record = head + c.Switch + "\r\n" + c.Int + "\r\n" + c.Float + "\r\n";
    if (!c.Read) {
      EXPECT_THROW(ReadRecord(read, record), model::ERecordError) << c.Switch << " " << c.Int << " " << c.Float;
      continue;
    }
    ReadRecord(read, record);
    EXPECT_EQ(read.Params.SwitchValue[0], std::stoi(c.Switch) & 0xFF);  // the byte keeps the low eight bits
    EXPECT_EQ(read.Params.IntValue[0], std::stoll(c.Int));
    EXPECT_EQ(read.Params.FloatValue[0], c.Float[0] == 'I' ? HUGE_VAL : 1e300);
  }
}

// Whole system files with such lines (also seeds of the system-file fuzz target): an integer
// line beyond 32 bits is refused with the reader's message naming the block, and the system
// before stays; a switch of 314 is read as its byte, 58. (The files' access mode 100 leaves their
// modification date unchecked, so they open on any day.)
TEST_F(ModelLibraryTest, SystemFilesWithValuesBeyondTheirKind) {
  const size_t boxes = ui.Boxes().size();
  EXPECT_FALSE(form.OpenSystemFile(std::string(VELIX_TEST_DATA) + "/coupling/ALASKA_INT_1E300.BSY", false, true));
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_NE(ui.Boxes().back().Text.find("Block \"Tank\""), std::string::npos) << ui.Boxes().back().Text;
  EXPECT_EQ(form.BlockList.Count(), 0);

  ASSERT_TRUE(form.OpenSystemFile(std::string(VELIX_TEST_DATA) + "/coupling/ALASKA_SWITCH_314.BSY", false, true));
  ASSERT_EQ(form.BlockList.Count(), 1);
  auto* tank = dynamic_cast<TAlaska*>(form.BlockList.Get(0));
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->BlockName, "Tank");
  EXPECT_EQ(tank->Params.SwitchValue[0], 58);
}

TEST_F(ModelLibraryTest, LoadingAModelFileAndTheFuzzyFileKind) {
  auto* a = Placed<TAlaska>("tank.mdl");
  std::string last = a->ModelFile();
  EXPECT_FALSE(a->LoadModel("missing.mdl", true, last));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, LoadResString(1241));
  EXPECT_EQ(a->ModelFile(), (dir / "tank.mdl").string());
  // Ports that no longer fit the wiring: 1105, the previous model file back.
  auto* src = Add(form, new TSignal(&form, [](long double) { return 1; }));
  blocks::test::Wire(form, src, 1, a, 2);
  EXPECT_FALSE(a->LoadModel("wide.mdl", true, last));
  EXPECT_EQ(ui.Boxes().back().Text, LoadResString(1105));
  EXPECT_EQ(a->ModelFile(), (dir / "tank.mdl").string());
  EXPECT_EQ(a->Port.InputCount, 2);

  std::ofstream(dir / "sys.ftl") << "inputs 1\noutputs 1\n";
  std::ofstream(dir / "sys.ftr") << "inputs 1\noutputs 1\n";
  auto* f = Placed<TFuzzyTECH>("sys.ftr");
  std::string lastF = f->ModelFile();
  EXPECT_EQ(CouplingState(&form).LastFuzzyFileKind, 0);
  ASSERT_TRUE(f->LoadModel("sys.ftl", true, lastF));
  EXPECT_EQ(CouplingState(&form).LastFuzzyFileKind, 1);
  auto* other = Placed<TFuzzyTECH>("sys.ftl");
  ASSERT_TRUE(other->LoadModel("sys.ftr", true, lastF));
  EXPECT_EQ(CouplingState(&form).LastFuzzyFileKind, 0);
}

TEST_F(ModelLibraryTest, AMissingLibraryIsReportedOncePerPlacingAndRefusesTheRun) {
  form.ProgramDir = dir.string() + "/";
  auto* a = Placed<TAlaska>("tank.mdl");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].Text, LoadResString(1224) + "M!");
  EXPECT_EQ(ui.Boxes()[0].Caption, "RT-VELIX");
  SetRun(form, 1, 1, 0);
  EXPECT_FALSE(Run());
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].Text, "M " + LoadResString(1436));
  EXPECT_FALSE(a->Bound());
  // The library's place in the program folder is the block's library path all the same.
  EXPECT_EQ(a->DllFileName, dir.string() + "/KXALASKA.DLL");
}

// A library marked as under development offers the reload when it is bound: No keeps the
// library as loaded; Yes makes every block on it let go, loads it anew and binds them again.
TEST_F(ModelLibraryTest, ALibraryUnderDevelopmentOffersTheReload) {
  form.ProgramDir = std::string(VELIX_HW_PROGRAM_DIR) + "dev/";
  // While the question is open the block draws no pin labels.
  struct TLabelsAtQuestion : TScriptedUiServices {
    TMainForm* Form = nullptr;
    std::vector<std::string> Labels;
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
      auto* b = dynamic_cast<TModelLibraryBlock*>(Form->BlockList.Get(Form->BlockList.Count() - 1));
      Labels.push_back(b->InputLabels() + "|" + b->OutputLabels());
      return TScriptedUiServices::MessageBox(text, caption, flags);
    }
  } asking;
  asking.Form = &form;
  asking.QueueAnswer(IDNO);
  form.Ui = &asking;
  auto* first = Placed<TAlaska>("tank.mdl");
  form.Ui = &ui;
  ASSERT_EQ(asking.Boxes().size(), 1u);
  EXPECT_EQ(asking.Boxes()[0].Text, LoadResString(1445));
  EXPECT_EQ(asking.Boxes()[0].Flags & MB_ICONMASK, MB_ICONQUESTION);
  EXPECT_EQ(asking.Labels, std::vector<std::string>{"|"});
  EXPECT_TRUE(first->Bound());
  EXPECT_EQ(first->InputLabels() + "|" + first->OutputLabels(), "u|y");  // looked up again after No
  Calls();
  ui.QueueAnswer(IDYES);
  auto* second = Placed<TAlaska>("tank.mdl");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_TRUE(first->Bound());
  EXPECT_TRUE(second->Bound());
  EXPECT_EQ(first->NumInputs, 2);
  EXPECT_EQ(second->NumInputs, 2);
  const std::vector<std::string> bind = {"GetParameterStruct tank.mdl", "InitUserDLL", "GetNumberOfInputsOutputs2 tank.mdl 2 1"};
  std::vector<std::string> expected = {"DisposeUserDLL"};  // the first block lets go
  expected.insert(expected.end(), bind.begin(), bind.end());  // and is bound again
  expected.insert(expected.end(), bind.begin(), bind.end());  // then the second is bound
  EXPECT_EQ(Calls(), expected);
}

}  // namespace
}  // namespace velix::coupling::test

namespace velix::coupling::test {
namespace {

TEST_F(ModelLibraryTest, FacesComeFromPicturesBesideTheLibrary) {
  struct Case {
    const char* library;
    bool fuzzy;
    const char* screen;
    const char* print;
  } cases[] = {{"/opt/v.1/KXALASKA.so", false, "/opt/v.1/KXALASKA.BMP", "/opt/v.1/KXALASKA_P.BMP"},
               {"/opt/v.1/FTRKNTRX.x.so", true, "/opt/v.1/FTRKNTRX.BMP", "/opt/v.1/FTRKNTRX_P.BMP"}};
  for (const Case& c : cases) {
    TAlaska a(&form);
    TFuzzyTECH f(&form);
    TModelLibraryBlock& b = c.fuzzy ? static_cast<TModelLibraryBlock&>(f) : a;
    b.DllFileName = c.library;
    EXPECT_EQ(b.PictureFile(false), c.screen);
    EXPECT_EQ(b.PictureFile(true), c.print);
  }
}

}  // namespace
}  // namespace velix::coupling::test
