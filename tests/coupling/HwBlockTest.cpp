// The hardware block with our driver loader, the simulated I/O card and a recording driver:
// the loopback run, records with and without their driver, the driver's call order, and the
// refusals of incomplete drivers and of too many pins.
#include <cstdlib>

#include "blocks/coupling/hardware/HWBlock.h"
#include "platform/rtl/Cp1252.h"
#include "codegen/CodeGenerator.h"
#include "codegen/EmitterTable.h"
#include "tests/coupling/CouplingFixture.h"

namespace velix::coupling::test {

namespace {

// Driver indices in the loader's list (the file names in order).
constexpr int kRecorder = 0, kSimio = 1, kNo18 = 2;

// A record without its "[Block #n]" line (n is the block's place in its list).
std::string Body(const std::string& record) { return record.substr(record.find("\r\n") + 2); }

// A main form that never bound the hardware loader: a record read into it has lost its driver.
struct TFormWithoutDriver {
  TScriptedUiServices Ui;
  TMainForm Form;
  TFormWithoutDriver() {
    Form.Ui = &Ui;
    Form.FileVersion = 300;
  }
};

class HwTest : public CouplingTest {
 protected:
  void SetUp() override {
    CouplingTest::SetUp();
    setenv("VELIX_HWREC_LOG", (dir / "driver.log").c_str(), 1);
    form.ProgramDir = VELIX_HW_PROGRAM_DIR;
    form.BindHardwareLoader();
    ASSERT_TRUE(form.HWLoaderLib.Loaded());
  }
  void TearDown() override {
    CouplingTest::TearDown();
    unsetenv("VELIX_HWREC_LOG");
  }
  std::vector<std::string> Calls() {
    auto lines = ReadLines(dir / "driver.log");
    fs::remove(dir / "driver.log");
    return lines;
  }
  // A block bound to driver `index` with its pins taken from the driver.
  THWBlock* Bound(int index) {
    auto* b = Add(form, new THWBlock(&form));
    void* instance = nullptr;
    THWDriverTable table{};
    form.HWLoaderFunctions.LD_GetHWPtr(index, &instance);
    form.HWLoaderFunctions.LD_GetDRFunctions(index, &table);
    EXPECT_TRUE(b->ApplyDriverSelection(index, instance, table));
    return b;
  }
  // The record of a card with these parameter lines, read into a new block.
  THWBlock* Card(const std::string& lines) {
    THWBlock* proto = Bound(kSimio);
    std::string record = RecordOf(*proto);
    record = record.substr(0, record.find("SIMIO.so\r\n") + 10) + lines;
    auto* b = Add(form, new THWBlock(&form));
    ReadRecord(*b, record);
    return b;
  }
};

TEST_F(HwTest, TheCardPassesEachInputOfThePreviousStepTimesTheGain) {
  THWBlock* hw = Card("INPUTS 2\r\nOUTPUTS 2\r\nGAIN 1.5\r\nEND_OF_HARDWARE_PARAMS\r\n");
  ASSERT_TRUE(hw->ApplyDriverSelection(hw->DriverIndex, hw->DriverInstance, hw->DriverTable));
  ASSERT_EQ(hw->NumInputs, 2);
  auto* a = Add(form, new TSignal(&form, [](long double t) { return 0.1L * t + 0.3L; }));
  auto* b = Add(form, new TSignal(&form, [](long double t) { return -t / 3; }));
  blocks::test::Wire(form, a, 1, hw, 1);
  blocks::test::Wire(form, b, 1, hw, 2);
  auto* probe = Add(form, new TProbe(&form, 2));
  blocks::test::Wire(form, hw, 1, probe, 1);
  blocks::test::Wire(form, hw, 2, probe, 2);
  SetRun(form, 1, 5, 0);
  ASSERT_TRUE(Run());
  ASSERT_EQ(probe->Values[0].size(), 6u);
  EXPECT_EQ(probe->Values[0][0], 0);
  for (int k = 1; k <= 5; ++k) {
    const long double t = k - 1;
    EXPECT_EQ(probe->Values[0][k], (0.1L * t + 0.3L) * 1.5L) << k;
    EXPECT_EQ(probe->Values[1][k], (-t / 3) * 1.5L) << k;
  }
}

TEST_F(HwTest, RecordsRoundTripWithAndWithoutTheirDriver) {
  THWBlock* hw = Card("INPUTS 3\r\nOUTPUTS 1\r\nGAIN 0.25\r\nEND_OF_HARDWARE_PARAMS\r\n");
  hw->ApplyDriverSelection(hw->DriverIndex, hw->DriverInstance, hw->DriverTable);
  const std::string bytes = RecordOf(*hw);
  EXPECT_NE(bytes.find("SIMIO.so\r\nINPUTS 3\r\nOUTPUTS 1\r\nGAIN 0.25\r\nEND_OF_HARDWARE_PARAMS\r\n"), std::string::npos);
  auto* copy = Add(form, new THWBlock(&form));
  ReadRecord(*copy, bytes);
  EXPECT_EQ(Body(RecordOf(*copy)), Body(bytes));

  // A form without the driver: message 1132, the lines kept and written back unchanged.
  TFormWithoutDriver bare;
  THWBlock lost(&bare.Form);
  ReadRecord(lost, bytes);
  ASSERT_EQ(bare.Ui.Boxes().size(), 1u);
  EXPECT_EQ(bare.Ui.Boxes()[0].Text, "Der Hardwaretreiber \"SIMIO.so\" wurde nicht gefunden.");
  EXPECT_EQ(lost.DriverIndex, -1);
  EXPECT_EQ(lost.KeptParameterLines.size(), 4u);
  EXPECT_EQ(Body(RecordOf(lost)), Body(bytes));
  EXPECT_FALSE(lost.CanSimulate());
  EXPECT_EQ(bare.Ui.Boxes().size(), 2u);

  // Without the marker the kept lines end before the next record.
  const std::string noMarker = bytes.substr(0, bytes.find("END_OF")) + "[Block #2]\r\n";
  THWBlock cut(&bare.Form);
  rtl::TTextReader r;
  r.SetBytes(noMarker);
  r.ReadLn();
  r.ReadLn();
  cut.ReadFromFile(r);
  EXPECT_EQ(cut.KeptParameterLines.size(), 3u);
  EXPECT_EQ(r.ReadLn(), "[Block #2]");
}

// Lines kept for a missing driver hold up to 500 letters of the file, whatever their UTF-8
// length in memory: a note with umlauts comes back whole, a longer line is cut after 500 letters.
TEST_F(HwTest, KeptLinesOfAMissingDriverAreCutAtFiveHundredLetters) {
  const std::string note = "NOTIZ " + std::string(400, '\xE4');  // Windows-1252 bytes: 406 letters
  const std::string longLine = std::string(600, '\xFC');
  THWBlock* proto = Bound(kSimio);
  std::string record = RecordOf(*proto);
  record = record.substr(0, record.find("SIMIO.so\r\n") + 10) + note + "\r\n" + longLine + "\r\n" +
           "END_OF_HARDWARE_PARAMS\r\n";
  TFormWithoutDriver bare;
  THWBlock lost(&bare.Form);
  ReadRecord(lost, record);
  ASSERT_EQ(lost.KeptParameterLines.size(), 3u);
  EXPECT_EQ(lost.KeptParameterLines[0], rtl::Cp1252ToUtf8(note));
  EXPECT_EQ(lost.KeptParameterLines[1], rtl::Cp1252ToUtf8(longLine.substr(0, 500)));
  const std::string written = RecordOf(lost);
  EXPECT_NE(written.find("SIMIO.so\r\n" + note + "\r\n" + longLine.substr(0, 500) + "\r\nEND_OF_HARDWARE_PARAMS\r\n"),
            std::string::npos);
}

TEST_F(HwTest, TheRecordingDriverSeesTheCallsInOrder) {
  THWBlock* proto = Bound(kRecorder);
  std::string record = RecordOf(*proto);
  record = record.substr(0, record.find("HWREC.so\r\n") + 10) + "PINS 1 2\r\nLINE a\r\nLINE b\r\nEND_OF_HARDWARE_PARAMS\r\n";
  Calls();
  auto* hw = Add(form, new THWBlock(&form));
  ReadRecord(*hw, record);
  hw->NumInputs = 1;
  hw->NumOutputs = 2;
  // A new block takes the first driver, without its pins; reading replaces that instance.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"NewInstance", "Dispose", "NewInstance", "ReadParamLine 0 HWREC.so",
                                               "ReadParamLine 1 PINS 1 2", "ReadParamLine 2 LINE a",
                                               "ReadParamLine 3 LINE b",
                                               "ReadParamLine 4 END_OF_HARDWARE_PARAMS"}));
  const std::string written = RecordOf(*hw);
  EXPECT_NE(written.find("HWREC.so\r\nPINS 1 2\r\nLINE a\r\nLINE b\r\nEND_OF_HARDWARE_PARAMS\r\n"), std::string::npos);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"WriteParamLine 0", "WriteParamLine 1", "WriteParamLine 2",
                                               "WriteParamLine 3", "WriteParamLine 4", "WriteParamLine 5"}));
  proto->Passive = true;
  Calls();
  auto* src = Add(form, new TSignal(&form, [](long double t) { return t; }));
  blocks::test::Wire(form, src, 1, hw, 1);
  form.LogicHigh = 5;
  form.LogicThreshold = 2.5L;
  form.LogicLow = 0;
  SetRun(form, 0.5L, 2, 0);
  ASSERT_TRUE(Run());
  // The run check asks the driver for step size, logic levels and readiness only.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetStepSize 0.500", "SetLogicLevels 5.000 2.500 0.000",
                                               "CanSimulate", "InitSimulation 0.000", "Simulate 0.500",
                                               "Simulate 1.000", "AfterSimulation"}));
  std::string text;
  hw->PinValueText(true, 2, text, false);
  EXPECT_EQ(text, "pin 2");
}

TEST_F(HwTest, IncompleteDriversAndTooManyPinsAreRefused) {
  // The dialog's OK: a driver without entry 18 and one offering 51 pins keep the block as it was.
  THWBlock* hw = Bound(kSimio);
  void* instance = nullptr;
  THWDriverTable table{};
  form.HWLoaderFunctions.LD_GetHWPtr(kNo18, &instance);
  form.HWLoaderFunctions.LD_GetDRFunctions(kNo18, &table);
  EXPECT_EQ(THWBlock::FirstMissingEntry(table), 18);
  EXPECT_FALSE(hw->ApplyDriverSelection(kNo18, instance, table));
  EXPECT_EQ(hw->DriverFileName, "SIMIO.so");
  table.DrvDispose(instance, hw);

  THWBlock* big = Card("INPUTS 51\r\nOUTPUTS 1\r\nGAIN 1\r\nEND_OF_HARDWARE_PARAMS\r\n");
  const size_t boxes = ui.Boxes().size();
  EXPECT_FALSE(big->ApplyDriverSelection(big->DriverIndex, big->DriverInstance, big->DriverTable));
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(ui.Boxes().back().Text, LoadResString(1431));
  // The run check does not compare the pins with the driver's: no 1433.
  EXPECT_TRUE(big->CanSimulate());
  EXPECT_EQ(ui.Boxes().size(), boxes + 1);

  // A record naming the incomplete driver: lines kept, the run refused naming driver and entry.
  std::string record = RecordOf(*hw);
  const size_t at = record.find("SIMIO.so");
  record.replace(at, 8, "XNO18.so");
  auto* no18 = Add(form, new THWBlock(&form));
  ReadRecord(*no18, record);
  EXPECT_EQ(Body(RecordOf(*no18)), Body(record));
  EXPECT_FALSE(no18->CanSimulate());
  EXPECT_EQ(ui.Boxes().back().Text, "Der Hardwaretreiber \"XNO18.so\" ist unvollständig: Eintrag 18 fehlt.");
}

// The loader as the program has it, with its list starting at the incomplete driver.
shell::THWLoaderFunctions gLoader;

TEST_F(HwTest, ANewBlockOnAnIncompleteFirstDriverIsRefusedByTheRunCheck) {
  gLoader = form.HWLoaderFunctions;
  form.HWLoaderFunctions.LD_GetHWPtr = [](int32_t i, void** p) { return gLoader.LD_GetHWPtr(i + kNo18, p); };
  form.HWLoaderFunctions.LD_GetDRFunctions = [](int32_t i, THWDriverTable* t) {
    return gLoader.LD_GetDRFunctions(i + kNo18, t);
  };
  form.HWLoaderFunctions.LD_GetHWDLLName = [](int32_t i, char* b, int32_t n) {
    return gLoader.LD_GetHWDLLName(i + kNo18, b, n);
  };
  auto* hw = Add(form, new THWBlock(&form));  // bound to the first driver of the list
  EXPECT_EQ(hw->DriverFileName, "XNO18.so");
  EXPECT_EQ(hw->MissingEntry, 18);
  // A new block has no pins until its dialog asks a usable driver.
  EXPECT_EQ(hw->NumInputs, 0);
  EXPECT_EQ(hw->NumOutputs, 0);
  const size_t boxes = ui.Boxes().size();
  EXPECT_FALSE(hw->CanSimulate());
  ASSERT_EQ(ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(ui.Boxes().back().Text, "Der Hardwaretreiber \"XNO18.so\" ist unvollständig: Eintrag 18 fehlt.");
  form.HWLoaderFunctions = gLoader;
}

// A driver with fewer pins than are wired: the message, yet the dialog's OK keeps the new driver
// with the old pin counts; the run is not refused for it, and the driver names every pin asked
// for without being asked for its ports.
TEST_F(HwTest, FewerPinsThanConnectedKeepTheNewDriverWithTheOldPins) {
  THWBlock* hw = Card("INPUTS 2\r\nOUTPUTS 1\r\nGAIN 1\r\nEND_OF_HARDWARE_PARAMS\r\n");
  ASSERT_TRUE(hw->ApplyDriverSelection(hw->DriverIndex, hw->DriverInstance, hw->DriverTable));
  auto* src = Add(form, new TSignal(&form, [](long double) { return 1; }));
  blocks::test::Wire(form, src, 1, hw, 2);
  void* instance = nullptr;
  THWDriverTable table{};
  form.HWLoaderFunctions.LD_GetHWPtr(kRecorder, &instance);  // one input, two outputs
  form.HWLoaderFunctions.LD_GetDRFunctions(kRecorder, &table);
  EXPECT_TRUE(hw->ApplyDriverSelection(kRecorder, instance, table));
  EXPECT_EQ(ui.Boxes().back().Text, LoadResString(1105));
  EXPECT_EQ(hw->NumInputs, 2);
  EXPECT_EQ(hw->NumOutputs, 1);
  EXPECT_EQ(hw->DriverInstance, instance);
  EXPECT_EQ(hw->DriverFileName, "HWREC.so");
  Calls();
  std::vector<std::string> expected;
  for (int pin : {1, 2}) {
    std::string standard, text;
    hw->model::TBlock::PinValueText(true, pin, standard, false);
    expected.push_back("PinText 1 " + std::to_string(pin) + " 0 " + standard);
    hw->PinValueText(true, pin, text, false);
    EXPECT_EQ(text, "pin " + std::to_string(pin));
  }
  EXPECT_EQ(Calls(), expected);  // DrvPinText for each pin, no DrvGetPorts
  const size_t boxes = ui.Boxes().size();
  EXPECT_TRUE(hw->CanSimulate());
  EXPECT_EQ(ui.Boxes().size(), boxes);
}

// Generated code: the driver gets the generator settings once per run, for the first of its
// blocks, and each block's text names the block's own variable.
TEST_F(HwTest, DriverTextAndSettingsOncePerGeneratorRun) {
  THWBlock* first = Bound(kRecorder);
  THWBlock* second = Bound(kRecorder);
  auto* inert = Add(form, new THWBlock(&form));
  void* kept = inert->DriverInstance;
  inert->DriverInstance = nullptr;  // a block without driver contributes nothing
  codegen::TCCodeConfigObject config;
  config.SetDefaults(dir.string());
  const std::string settings = config.WriteSettings({});
  const codegen::TEmitter* emit = codegen::ProgramEmitters().Find(THWBlock::kTypeId);
  ASSERT_NE(emit, nullptr);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Calls();
    codegen::TCodeGenerator g(form, config, {}, codegen::ProgramEmitters(), {});
    for (int pass = 0; pass <= 8; ++pass)
      for (THWBlock* b : {first, second, inert}) EXPECT_EQ((*emit)(g, *b, form.BlockList.IndexOf(b), pass), 0);
    const std::vector<std::string> calls = Calls();
    int handedOver = 0, generated = 0;
    for (const std::string& c : calls) {
      handedOver += c.rfind("SetCCodeSettings ", 0) == 0;
      generated += c.rfind("GenerateCCode ", 0) == 0;
    }
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(calls.front(), "SetCCodeSettings " + settings.substr(0, settings.find("\n")));
    EXPECT_EQ(generated, 2 * 9);
    std::vector<std::string> body;
    for (const std::string& l : g.CBody().Lines) body.push_back(l.substr(l.find_first_not_of(' ')));
    const std::string v1 = codegen::TCodeGenerator::StructName(*first, form.BlockList.IndexOf(first));
    const std::string v2 = codegen::TCodeGenerator::StructName(*second, form.BlockList.IndexOf(second));
    // Passes 1 to 8 leave the call number "0" in the buffer; pass 2 names the variable.
    EXPECT_EQ(std::count(body.begin(), body.end(), "HWCARD " + v1 + ";"), 1);
    EXPECT_EQ(std::count(body.begin(), body.end(), "HWCARD " + v2 + ";"), 1);
  }
  inert->DriverInstance = kept;
}

}  // namespace
}  // namespace velix::coupling::test
