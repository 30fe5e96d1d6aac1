/*
 * Keeps one table of block types and builds, looks up and reads the headers of blocks through it.
 * Table() builds the table on its first call: first the literal entries, then, once each, the
 * registration functions of the other block groups, which are handed the table. FindBlockClass and
 * KeywordToTypeId scan it in order, and both map the retired CCODE ids and keywords to 402.
 * TMainForm::CreateBlock calls the entry's creator, or builds a placeholder with the entry's pins
 * and face when the entry has none, and adds the block to the block list. ReadBlockRecordHeader
 * reads the type id at the start of a record, in either file format.
 */
#include "shell/BlockFactory.h"

#include <map>
#include <string>

#include "codegen/CCodeIOBlock.h"
#include "blocks/coupling/CouplingBlocks.h"
#include "blocks/coupling/userdll/User1.h"
#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FileOutput.h"
#include "blocks/coupling/fuzzy/FuzzyBlockCreators.h"
#include "blocks/display/MeterBlockCreators.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/PlotBlockTable.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/static_logic/BlockCreators.h"
#include "blocks/static_logic/LogicBlockTable.h"
#include "blocks/static_logic/DataBlocks.h"
#include "model/PlaceholderBlock.h"
#include "model/TextBlock.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"
#include "shell/SystemFile.h"
#include "studies/Quality.h"
#include "studies/Superblock.h"

namespace velix::shell {

namespace {

// TTextBlock takes parentIndex before passive and no grid pitch, so it cannot go through the
// templates below.
model::TBlock* CreateTextBlock(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new model::TTextBlock(owner, parentIndex, passive);
}

// Blocks placed at the insertion point of the grid.
template <class T>
model::TBlock* Create(TMainForm* owner, int32_t parentIndex, bool passive) {
  // A class listed with Create<T> needs a constructor taking (owner, pitch x, pitch y, passive,
  // parentIndex) in that order.
  return new T(owner, owner->GridPitchX, owner->GridPitchY, passive, parentIndex);
}

// Blocks whose constructors take the insertion point from the owner themselves.
template <class T>
model::TBlock* CreateUnplaced(TMainForm* owner, int32_t parentIndex, bool passive) {
  // The order here is (owner, passive, parentIndex), with parentIndex last, unlike the text,
  // quality and superblock creators.
  return new T(owner, passive, parentIndex);
}

// Same argument order as the text block: parentIndex, then passive.
model::TBlock* CreateQuality(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new studies::TQuality(owner, parentIndex, passive);
}

model::TBlock* CreateSuperblock(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new studies::TSuperblock(owner, parentIndex, passive);
}

// As a function-local static, the table is built on first use, whatever order other translation
// units initialize in. It is returned non-const so that SetBlockCreator can overwrite creators in
// place.
std::vector<TBlockClassInfo>& Table() {
  // Reading one entry: {313, "TP", "P", 1, 1, 72, 52, "P", ...} is one input, one output and a 72
  // by 52 face at 100 percent, found by keyword "P". An entry with a nullptr creator becomes a
  // placeholder. An entry with a nullptr keyword cannot be found from a version-0 line.
  static std::vector<TBlockClassInfo> table = {
      {0, "TTextBlock", "Text", 0, 0, 40, 20, "TEXT", CreateTextBlock},
      {301, "TGenerator", "GENERATOR", 0, 1, 72, 52, "GENERATOR", Create<blocks::TGenerator>},
      {305, "TFileInput", "FILEINPUT", 0, 1, 72, 52, "FILEINPUT", Create<blocks::TFileInput>},
      {306, "TConst", "CONST", 0, 1, 72, 52, "CONST", Create<blocks::TConst>},
      {307, "TDrivingCurve", "FAHRKURVE", 0, 1, 72, 52, "FAHRKURVE", Create<blocks::TDrivingCurve>},
      {308, "TVCO", "VCO", 1, 1, 72, 52, "VCO", Create<blocks::TVCO>},
      {309, "TSimTime", "SIMTIME", 0, 1, 72, 52, "SIMTIME", Create<blocks::TSimTime>},
      {310, "TQuelle", "QUELLE", 0, 1, 34, 34, "QUELLE", Create<blocks::TQuelle>},
      {311, "TDDEIn", "DDEIN", 0, 1, 72, 52, "DDEIN", nullptr},
      {312, "TClock", "CLOCK", 0, 4, 72, 102, "CLOCK", Create<blocks::TClock>},
      {313, "TP", "P", 1, 1, 72, 52, "P", CreateUnplaced<blocks::TP>},
      {314, "TPT1", "PT1", 1, 1, 72, 52, "PT1", CreateUnplaced<blocks::TPT1>},
      {315, "TPT2", "PT2", 1, 1, 72, 52, "PT2", CreateUnplaced<blocks::TPT2>},
      {316, "TPT1T2", "PT1T2", 1, 1, 72, 52, "PT1T2", CreateUnplaced<blocks::TPT1T2>},
      {317, "TPTN", "PTN", 1, 1, 72, 52, "PTN", CreateUnplaced<blocks::TPTN>},
      {318, "TInt", "I", 1, 1, 72, 52, "I", CreateUnplaced<blocks::TInt>},
      {319, "TResInt", "RESI", 2, 1, 72, 52, "RESI", CreateUnplaced<blocks::TResInt>},
      {320, "TD", "D", 1, 1, 72, 52, "D", CreateUnplaced<blocks::TD>},
      {321, "TPID", "PID", 1, 1, 72, 52, "PID", CreateUnplaced<blocks::TPID>},
      {322, "TAdaPID", "ADAPID", 5, 1, 72, 86, "ADAPID", CreateUnplaced<blocks::TAdaPID>},
      {323, "TAllpass1", "ALLPASS_1", 1, 1, 72, 52, "ALLPASS_1", CreateUnplaced<blocks::TAllpass1>},
      {324, "TAllpass2", "ALLPASS_2", 1, 1, 72, 52, "ALLPASS_2", CreateUnplaced<blocks::TAllpass2>},
      {325, "TDeadTime", "TOTZEIT", 1, 1, 72, 52, "TOTZEIT", CreateUnplaced<blocks::TDeadTime>},
      {326, "TDT1", "DT1", 1, 1, 72, 52, "DT1", CreateUnplaced<blocks::TDT1>},
      {327, "TLeadLag", "LEADLAG", 1, 1, 72, 52, "LEADLAG", CreateUnplaced<blocks::TLeadLag>},
      {328, "TTransFct", "ÜFKT", 1, 1, 72, 52, "ÜFKT", CreateUnplaced<blocks::TTransFct>},
      {329, "TDglSys", "DGLSYS", 1, 1, 72, 52, "DGLSYS", CreateUnplaced<blocks::TDglSys>},
      {330, "TUnitDelay", "UNITDELAY", 1, 1, 72, 52, "UNITDELAY", CreateUnplaced<blocks::TUnitDelay>},
      {331, "TZTransFct", "ZÜFKT", 1, 1, 72, 52, "ZÜFKT", CreateUnplaced<blocks::TZTransFct>},
      {332, "TLimiter", "BEGRENZER", 1, 1, 72, 52, "BEGRENZER", nullptr},
      {333, "TPreLoad", "VORLAST", 1, 1, 72, 52, "VORLAST", nullptr},
      {334, "TDeadZone", "UNEMPFINDLICH", 1, 1, 72, 52, "UNEMPFINDLICH", nullptr},
      {335, "TTwoPoint", "ZWEIPUNKT", 1, 1, 72, 52, "ZWEIPUNKT", nullptr},
      {336, "TThreePoint", "DREIPUNKT", 1, 1, 72, 52, "DREIPUNKT", nullptr},
      {337, "THysteresis", "HYSTERESE", 1, 1, 72, 52, "HYSTERESE", nullptr},
      {338, "TTPHyst", "DPHYST", 1, 1, 72, 52, "DPHYST", nullptr},
      {339, "TFC", "FC", 1, 1, 72, 52, "FC", nullptr},
      {340, "TUserCurve", "KENNLINIE", 1, 1, 72, 52, "KENNLINIE", nullptr},
      {341, "TActuator1", "STELLGLIED_1", 1, 1, 72, 52, "STELLGLIED_1", nullptr},
      {342, "TActuator2", "STELLGLIED_2", 1, 1, 72, 52, "STELLGLIED_2", nullptr},
      {343, "TJunction", "VERKNUEPFER", 2, 1, 72, 52, "VERKNUEPFER", Create<blocks::TJunction>},
      {344, "TFct1", "FKT1", 1, 1, 72, 52, "FKT1", nullptr},
      {345, "TFct2", "FKT2", 2, 1, 72, 52, "FKT2", nullptr},
      {346, "TFctn", "FKTN", 2, 1, 72, 52, "FKTN", nullptr},
      {347, "TExtrValue", "EXTREMWERT", 2, 1, 72, 52, "EXTREMWERT", nullptr},
      {348, "TMaxMin", "MAXMIN", 2, 1, 72, 52, "MAXMIN", nullptr},
      {349, "TStatistics", "STATISTIK", 2, 1, 72, 52, "STATISTIK", nullptr},
      {350, "TSampleHold", "AH", 1, 1, 72, 52, "AH", nullptr},
      {351, "TTrigSampleHold", "EXTERNAH", 2, 1, 72, 52, "EXTERNAH", nullptr},
      {352, "TAnaSwitch", "ANASWITCH", 2, 1, 72, 52, "ANASWITCH", nullptr},
      {353, "TAnaSwitch2", "ANASWITCH2", 3, 1, 72, 77, "ANASWITCH2", nullptr},
      {354, "TLogic1", "LOGIK1", 1, 1, 72, 52, "LOGIK1", nullptr},
      {355, "TLogic2", "LOGIK2", 2, 1, 72, 52, "LOGIK2", nullptr},
      {356, "TRSFlipFlop", "RSFLIPFLOP", 2, 1, 72, 52, "RSFLIPFLOP", nullptr},
      {357, "TDFlipFlop", "DFLIPFLOP", 2, 1, 72, 52, "DFLIPFLOP", nullptr},
      {358, "TJKFlipFlop", "JKFLIPFLOP", 3, 1, 72, 52, "JKFLIPFLOP", nullptr},
      {359, "TMonoFlop", "MONOFLOP", 1, 1, 72, 52, "MONOFLOP", nullptr},
      {360, "TCounter", "ZAEHLER", 3, 1, 72, 77, "ZAEHLER", nullptr},
      {361, "TDiscriminator", "KOMPARATOR", 1, 1, 72, 52, "KOMPARATOR", nullptr},
      {362, "TComparator", "VERGLEICHER", 2, 1, 72, 52, "VERGLEICHER", nullptr},
      {363, "TZeroDetect", "NULLDURCHGANG", 1, 1, 72, 52, "NULLDURCHGANG", nullptr},
      {364, "TZeitverlauf", "ZEITVERLAUF", 4, 0, 72, 102, "ZEITVERLAUF",
       CreateUnplaced<display::TZeitverlauf>},
      {365, "TRecorder", "RECORDER", 3, 0, 72, 77, "RECORDER", nullptr},
      {366, "TScope", "OSZILLOGRAPH", 2, 0, 72, 52, "OSZILLOGRAPH", nullptr},
      {367, "TAnalogDisplay", "ANALOGANZEIGE", 1, 0, 72, 52, "ANALOGANZEIGE", nullptr},
      {368, "TDigitalDisplay", "DIGITALANZEIGE", 1, 0, 72, 52, "DIGITALANZEIGE",
       CreateUnplaced<display::TDigitalDisplay>},
      {369, "TBargraph", "BARGRAPH", 1, 0, 72, 52, "BARGRAPH", nullptr},
      {370, "TXYPlot", "TRAJANZEIGE", 2, 0, 72, 52, "TRAJANZEIGE", nullptr},
      {371, "TStatusDisplay", "STATUSANZEIGE", 1, 0, 72, 52, "STATUSANZEIGE", nullptr},
      {373, "TFileOutput", "FILEOUTPUT", 1, 0, 72, 52, "FILEOUTPUT",
       CreateUnplaced<display::TFileOutput>},
      {374, "TTabFileOutput", "TABFILEOUTPUT", 2, 0, 72, 52, "TABFILEOUTPUT",
       CreateUnplaced<display::TTabFileOutput>},
      {375, "TFFT", "FFT", 1, 0, 72, 52, "FFT", nullptr},
      {376, "TSenke", "SENKE", 1, 0, 34, 34, "SENKE", Create<blocks::TSenke>},
      {377, "TDDEOut", "DDEOUT", 2, 0, 72, 52, "DDEOUT", nullptr},
      {378, "TSimCancel", "SIMCANCEL", 1, 0, 72, 52, "SIMCANCEL", nullptr},
      {379, "TSimDelay", "SIMDELAY", 0, 0, 72, 52, "SIMDELAY", nullptr},
      {380, "TVeButton", "BUTTON", 1, 1, 72, 52, "BUTTON", nullptr},
      {381, "TSlider", "POTI", 1, 1, 72, 52, "POTI", nullptr},
      {382, "TInduPID", "INDUPID", 2, 2, 72, 52, "INDUPID", CreateUnplaced<blocks::TInduPID>},
      {383, "TSuperblock", "SUPERBLOCK", 0, 0, 72, 52, "SUPERBLOCK", CreateSuperblock},
      {384, "TVeLabel", "LABEL", 1, 1, 72, 34, "LABEL", nullptr},
      {385, "TUser1", "USER1", 0, 0, 72, 52, "USER1", coupling::CreateUser1},
      {386, "TMux", "MUX", 2, 1, 72, 52, "MUX", nullptr},
      {387, "TDemux", "DEMUX", 1, 2, 72, 52, "DEMUX", nullptr},
      {388, "TVeMessage", "MESSAGE", 1, 0, 34, 34, "MESSAGE", CreateUnplaced<display::TVeMessage>},
      {393, "TNeuroModel", "NeuroModel", 0, 0, 72, 52, "NEUROMODEL", nullptr},
      {394, "TFuzzyTECH", "FTRUN", 0, 0, 72, 52, "FTRUN", nullptr},
      {395, "TRotKnob", "DREHREGLER", 0, 1, 72, 52, "DREHREGLER", nullptr},
      {396, "TLogic", "LOGIK", 2, 1, 72, 52, "LOGIK", nullptr},
      {397, "TTCPInClient", "TCPINCLIENT", 0, 1, 72, 52, nullptr, nullptr},
      {398, "TTCPInServer", "TCPINSERVER", 0, 1, 72, 52, nullptr, nullptr},
      {399, "TTCPOutClient", "TCPOUTCLIENT", 1, 0, 72, 52, nullptr, nullptr},
      {400, "TTCPOutServer", "TCPOUTSERVER", 1, 0, 72, 52, nullptr, nullptr},
      {401, "THWBlock", "HARDWARE", 0, 0, 72, 52, "HARDWARE", nullptr},
      {402, "TCCodeIOBlock", "CCODE", 0, 0, 72, 52, "CCODE", nullptr},
      {403, "TLinSkal", "LINSKAL", 1, 1, 72, 52, nullptr, nullptr},
      {404, "TLogChange", "LOGCHANGE", 1, 1, 72, 52, "LOGCHANGE", nullptr},
      {405, "TMultiSwitch", "MULTISWITCH", 3, 1, 72, 77, "MULTISWITCH", nullptr},
      {406, "TParMod", "PARMOD", 2, 0, 72, 52, "PARMOD", nullptr},
      {407, "TAlaska", "ALASKA", 0, 0, 72, 52, "ALASKA", nullptr},
      {408, "TFCOnline", "FCONLINE", 1, 1, 72, 52, "FCONLINE", nullptr},
      {409, "TVarDelay", "VARDELAY", 2, 1, 72, 52, "VARDELAY", nullptr},
      {410, "TCtrlDrivingCurve", "FKGEN", 2, 2, 72, 52, "FKGEN", nullptr},
      {411, "TMultiPlot", "MULTIPLOT", 1, 0, 72, 52, nullptr, nullptr},
      {412, "TParVal", "PARVAL", 0, 1, 72, 52, "PARVAL", nullptr},
      {413, "TOnDelay", "ONDELAY", 1, 1, 72, 52, nullptr, nullptr},
      {414, "TOffDelay", "OFFDELAY", 1, 1, 72, 52, nullptr, nullptr},
      {415, "TOnOffDelay", "ONOFFDELAY", 1, 1, 72, 52, nullptr, nullptr},
      {416, "TKennfeld", "KENNFELD", 2, 2, 72, 52, nullptr, nullptr},
      {417, "TQuantizer", "QUANTIZER", 1, 1, 72, 52, nullptr, nullptr},
      {418, "TJoystick", "JOYSTICK", 0, 7, 72, 130, nullptr, nullptr},
      {419, "TSpinEdit", "SPINEDIT", 1, 1, 72, 52, nullptr, nullptr},
      {420, "TState2File", "STATE2FILE", 0, 0, 72, 52, nullptr, nullptr},
      {421, "TFile2State", "FILE2STATE", 0, 0, 72, 52, nullptr, nullptr},
      {422, "TTabFileInput", "TABFILEINPUT", 0, 0, 72, 52, nullptr, nullptr},
      {423, "TPWM", "PWM", 1, 1, 72, 52, nullptr, nullptr},
      {424, "TBodePlot", "BODEPLOT", 2, 0, 72, 52, nullptr, nullptr},
      {451, "TQuality", "QUALITY", 1, 0, 72, 52, "QUALITY", CreateQuality},
  };
  // These statics are initialized once, in declaration order, on the first call and after the
  // table itself, so each group sees what the earlier ones left. The void installers are wrapped
  // in a comma expression so that the static still gets a value.
  [[maybe_unused]] static const bool characteristics = (blocks::AddCharacteristicCreators(table), true);
  [[maybe_unused]] static const bool logicBlocks = (blocks::InstallLogicBlockCreators(table), true);
  [[maybe_unused]] static const bool dataBlocks = blocks::RegisterDataBlocks(table);
  [[maybe_unused]] static const bool plotBlocks = (display::InstallPlotBlockCreators(table), true);
  [[maybe_unused]] static const bool meterBlocks = display::RegisterMeterBlocks(table);
  [[maybe_unused]] static const bool fuzzyBlocks = fuzzy::RegisterFuzzyBlocks(table);
  [[maybe_unused]] static const bool couplingBlocks = coupling::RegisterCouplingBlocks(table);
  [[maybe_unused]] static const bool ccodeBlocks = codegen::RegisterCCodeIOBlock(table);
  // Every later call returns the same table without running the registrations again.
  return table;
}

// The class of CCODE creates the blocks of all three of its former type ids as type 402.
int32_t CanonicalTypeId(int32_t typeId) { return typeId == 391 || typeId == 392 ? 402 : typeId; }

// Only the bytes a to z change, so multi-byte UTF-8 letters pass through as they are. "züfkt"
// becomes "ZüFKT", which does not equal the keyword "ZÜFKT".
std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The placeholder takes the type's pins and face, so a new one looks like the real block.
model::TBlock* CreatePlaceholder(TMainForm* owner, const TBlockClassInfo& info,
                                 int32_t parentIndex) {
  // The placeholder keeps the real type id and type name, so the block stays recognizable as its
  // type.
  auto* block = new model::TPlaceholderBlock(owner, info.TypeId, info.TypeName, parentIndex);
  // The pin counts are narrowed to uint8_t. Every count in the literal table is at most 7.
  block->NumInputs = static_cast<uint8_t>(info.Inputs);
  block->NumOutputs = static_cast<uint8_t>(info.Outputs);
  block->BaseWidth = info.Width;
  block->BaseHeight = info.Height;
  // This runs after the base size is set, so the owner's default percentage scales the type's own
  // face. At 100 percent a PT1 placeholder stays 72 by 52.
  block->SetSizePercent(owner->DefaultBlockSize, false);
  return block;
}

}  // namespace

// Read-only access for callers outside this file. Creators change only through SetBlockCreator.
const std::vector<TBlockClassInfo>& BlockClassTable() { return Table(); }

// The id is canonicalized first, so FindBlockClass(391) returns the entry whose TypeId is 402. The
// result points into the static table, and the first match wins.
const TBlockClassInfo* FindBlockClass(int32_t typeId) {
  const int32_t id = CanonicalTypeId(typeId);
  for (const TBlockClassInfo& info : Table())
    if (info.TypeId == id) return &info;
  return nullptr;
}

// Matching is exact after upper-casing, so "pt1" gives 314, while " PT1" with a leading space
// gives -1.
int32_t KeywordToTypeId(std::string_view keyword) {
  const std::string key = UpperAscii(keyword);
  // Both C-code keywords map to the one CCODE type before the table is scanned.
  if (key == "CCODEINPUT" || key == "CCODEOUTPUT") return 402;
  for (const TBlockClassInfo& info : Table())
    if (info.Keyword != nullptr && key == info.Keyword) return info.TypeId;
  return -1;
}

// The id is canonicalized, so setting a creator for 392 replaces the creator of entry 402. An id
// with no entry changes nothing and gives no sign of it.
void SetBlockCreator(int32_t typeId, TBlockCreator create) {
  for (TBlockClassInfo& info : Table())
    if (info.TypeId == CanonicalTypeId(typeId)) info.Create = create;
}

}  // namespace velix::shell

namespace velix {

namespace {
// A keyword line that names no block type.
constexpr int32_t kNoTypeId = -2;
}  // namespace

// Creates a block of the type and adds it to the block list, placing it on the diagram when
// placeNow is set. It returns nullptr, creating nothing, when refused.
model::TBlock* TMainForm::CreateBlock(int32_t typeId, bool findFreePlace,
                                      bool allowedWhileReadOnly, bool placeNow,
                                      int32_t parentIndex, bool passive) {
  // While running, or while read-only unless the caller allows it, no block is made: only a beep
  // and nullptr.
  if (Running || (ReadOnly && !allowedWhileReadOnly)) {
    Beep();
    return nullptr;
  }
  const shell::TBlockClassInfo* info = shell::FindBlockClass(typeId);
  // An id with no table entry shows a warning box and returns nullptr, so the caller must handle a
  // null result.
  if (info == nullptr) {
    MsgBox(1580, 1001, MB_ICONWARNING);
    return nullptr;
  }
  // A type without a built class still gets a block, as a placeholder with the table's pins and
  // size.
  model::TBlock* block = info->Create != nullptr
                             ? info->Create(this, parentIndex, passive)
                             : shell::CreatePlaceholder(this, *info, parentIndex);
  // The block joins the list even when placeNow is false. The caller then has to place it and
  // update the controls itself.
  BlockList.Add(block);
  if (placeNow) {
    block->PlaceOnDiagram(findFreePlace);
    UpdateControls();
  }
  return block;
}

// Folds "no header" to -1, while -2 from a version-0 line naming no type passes through unchanged.
int32_t TMainForm::ReadBlockHeader(rtl::TTextReader& file) {
  return shell::ReadBlockRecordHeader(*this, file).value_or(-1);
}

}  // namespace velix

namespace velix::shell {

// Versioned files mark each record with a "[Block #" line. Version-0 files start each record with
// a keyword line.
std::optional<int32_t> ReadBlockRecordHeader(TMainForm& form, rtl::TTextReader& file, bool* passedData) {
  if (form.FileVersion != 0) {
    // passedData is handed on unchanged to SkipToLineContaining.
    if (!SkipToLineContaining(file, "[Block #", passedData)) return std::nullopt;
    // The header line's number was read with it; the type id starts the next line.
    int typeId = 0;
    // A missing or unreadable type id ends reading like a missing header.
    if (!file.Read(typeId)) return std::nullopt;
    // This discards the rest of the type-id line, so the next read starts at the record's
    // following line.
    file.ReadLn();
    return typeId;
  }
  // At end of file there is no further record. An empty optional lets the caller stop there.
  if (file.Eof()) return std::nullopt;
  const int32_t id = KeywordToTypeId(file.ReadLn());
  // Any line read here is consumed even when it names no type. -1 from the lookup becomes -2, so
  // "not a keyword" stays apart from "no more records", which ReadBlockHeader reports as -1.
  return id < 0 ? kNoTypeId : id;
}

}  // namespace velix::shell
