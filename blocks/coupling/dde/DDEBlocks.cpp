#include "blocks/coupling/dde/DDEBlocks.h"

#include <algorithm>

#include "blocks/coupling/dde/DDEManager.h"
#include "blocks/display/OutputBlock.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/FloatText.h"
#include "foundation/RtfPieces.h"
#include "foundation/RtfWriter.h"
#include "foundation/TextUtils.h"
#include "platform/Dde.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::coupling {

using display::ReadRecordInt;

namespace {

// A byte item of the record: any integer, of which the byte keeps the low eight bits; only a
// missing or malformed number is a record error.
uint8_t ReadLowByte(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  return static_cast<uint8_t>(ReadRecordInt(file, block, what) & 0xFF);
}

// Blocks whose server and topic differ only in letter case share one pool entry, and its
// conversation is opened with the letters of the block that made the entry (the first one
// checked), whichever of them binds it: every block then talks to the server over the same
// names, not over those of the block prepared last.
void BindPooled(TDDEManager& pool, int32_t index) {
  if (const TDDEConnection* c = pool.Entry(index)) pool.BindConversation(index, c->Service, c->Topic);
}

}  // namespace

std::string SubstituteStepCounter(const std::string& item, int32_t& counter) {
  const size_t open = item.find('{');
  const size_t close = item.find('}');
  const size_t hash = item.find("{#");
  if (hash == std::string::npos || open == std::string::npos || close == std::string::npos || close <= open)
    return item;
  // The counter of an endless run wraps like every 32-bit integer of the program, instead of
  // overflowing; the item's number n + counter is summed in 64 bits below.
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
  std::string s = item.substr(hash + 2);
  const size_t end = s.find('}');
  if (end != std::string::npos) s.erase(end);
  long long n = 0;
  if (!rtl::ParseInteger(s, n) || n < INT32_MIN || n > INT32_MAX) return item;
  const size_t after = item.find('}', open);
  return item.substr(0, open) + std::to_string(n + counter) + item.substr(after + 1);
}

long double ParseDdeAnswer(std::string d) {
  while (!d.empty() && static_cast<unsigned char>(d.back()) < 32) d.pop_back();
  if (const size_t comma = d.find(','); comma != std::string::npos) d[comma] = '.';
  long double v = 0;
  while (!rtl::ParseReal(d, v)) {
    if (d.size() <= 1) return 0;
    d.pop_back();
  }
  return v;
}

std::string DdeValueText(long double v, bool autoFormat, int totalDigits, int decimals, bool decimalPoint) {
  std::string text;
  if (autoFormat) {
    text = FloatToStrCfg(v);
  } else {
    text = rtl::FixedText(v, decimals);
    // A field wider than a poke can carry gives a text that is never sent, whatever its length;
    // it is padded only to one character beyond, not to a stored width of up to 2^31 - 1.
    const size_t field = std::min<size_t>(static_cast<size_t>(std::max(totalDigits, 0)), dde::kMaxPayload / 2 + 1);
    if (text.size() < field) text.insert(0, field - text.size(), ' ');
  }
  if (!decimalPoint)
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

// ---- the shared base ----------------------------------------------------------------------

TDDEBlock::TDDEBlock(TMainForm* owner, const char* typeName, int32_t typeId, int inputs, int outputs,
                     bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, inputs, outputs, owner ? owner->GridPitchX : 0,
             owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {}

void TDDEBlock::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(Service);
  file.WriteLn(Topic);
  file.WriteLn(Item);
  file.Write(static_cast<int>(DecimalPoint)).Write("   ").WriteLn(static_cast<int>(StaticTrigger));
}

void TDDEBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  Service = file.ReadLn();
  Topic = file.ReadLn();
  Item = file.ReadLn();
  DecimalPoint = ReadLowByte(file, *this, "Dezimaltrennzeichen");
  StaticTrigger = ReadLowByte(file, *this, "Triggerung");
  file.ReadLn();
}

void TDDEBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  // The names are the user's: a backslash is doubled and braces (the item's counter pattern
  // "{#n}") escaped, so no name is read as RTF syntax.
  WriteRtfText(file, "Server-Name:\\~" + RtfEscape(Service));
  WriteRtfText(file, "  Server-Thema:\\~" + RtfEscape(Topic));
  WriteRtfText(file, "  Server-Item:\\~" + RtfEscape(Item));
}

bool TDDEBlock::CanSimulate() {
  TDDEManager& pool = DDEManagerOf(*Owner());
  ConversationIndex = pool.FindOrAddConversation(Service, Topic);
  BindPooled(pool, ConversationIndex);
  // Only the pool's own conversation is tried: a missing server is never started from here.
  if (pool.Connect(ConversationIndex)) {
    pool.Disconnect(ConversationIndex);
    return true;
  }
  Owner()->MessageBox(Owner()->Numbered(1462) + BlockName, Owner()->Numbered(1002), MB_ICONERROR);
  return false;
}

void TDDEBlock::InitSimulation() {
  if (NumOutputs >= 1) Outputs[1] = 0;
  StepCounter = -1;
  ClockWasHigh = ClockConnected() && GetInputValue(2, 0) > Owner()->LogicThreshold ? 1 : 0;
  TDDEManager& pool = DDEManagerOf(*Owner());
  BindPooled(pool, ConversationIndex);
  pool.Connect(ConversationIndex);
  TBlock::InitSimulation();
}

void TDDEBlock::GetParameter() {
  blocks::ShowParameterDialog(*this);
  TBlock::GetParameter();
}

// ---- input block ---------------------------------------------------------------------------

TDDEIn::TDDEIn(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDDEBlock(owner, "DDEIN", kTypeId, 0, 1, passive, parentIndex) {}

void TDDEIn::Simulate(long double, long double) {
  const std::string s = SubstituteStepCounter(Item, StepCounter);
  TDDEManager& pool = DDEManagerOf(*Owner());
  if (!pool.IsConnected(ConversationIndex)) pool.Connect(ConversationIndex);
  const std::optional<std::string> answer = pool.RequestItem(ConversationIndex, s);
  Outputs[1] = ParseDdeAnswer(answer.value_or(std::string()));
}

// ---- output block --------------------------------------------------------------------------

TDDEOut::TDDEOut(TMainForm* owner, bool passive, int32_t parentIndex)
    : TDDEBlock(owner, "DDEOUT", kTypeId, 2, 0, passive, parentIndex) {}

void TDDEOut::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!headerOnly) DrawInputPinLabels(canvas, "EC", 0);
}

void TDDEOut::WriteToFile(rtl::TTextWriter& file) {
  TDDEBlock::WriteToFile(file);
  file.Write(static_cast<int>(AutoFormat)).Write("   ").Write(TotalDigits).Write("   ").WriteLn(Decimals);
}

void TDDEOut::ReadFromFile(rtl::TTextReader& file) {
  TDDEBlock::ReadFromFile(file);
  AutoFormat = 1;
  TotalDigits = 7;
  Decimals = 2;
  if (Owner()->FileVersion < 153) return;
  AutoFormat = ReadLowByte(file, *this, "Zahlenformat");
  // The format is taken as stored, also beyond the dialog's choices: any width pads the value
  // text, and a text too long for a poke is not sent.
  const int32_t total = ReadRecordInt(file, *this, "Gesamtstellenzahl");
  const int32_t decimals = ReadRecordInt(file, *this, "Nachkommastellen");
  file.ReadLn();
  TotalDigits = total;
  Decimals = decimals;
}

void TDDEOut::WriteParToDocFile(rtl::TTextWriter& file) {
  TDDEBlock::WriteParToDocFile(file);
  WriteRtfText(file, DecimalPoint == 1 ? "  Dezimaltrennzeichen:\\~Punkt" : "  Dezimaltrennzeichen:\\~Komma");
  WriteRtfText(file, StaticTrigger == 1 ? "  Triggerung: Statischer\\~High-Pegel" : "  Triggerung: Positive\\~Flanke");
}

void TDDEOut::Simulate(long double, long double) {
  const long double c = GetInputValue(2, 0);
  const long double threshold = Owner()->LogicThreshold;
  bool send = true;
  if (ClockConnected()) send = StaticTrigger == 1 ? c > threshold : (ClockWasHigh == 0 && c > threshold);
  if (send) {
    const std::string s = SubstituteStepCounter(Item, StepCounter);
    const std::string text =
        DdeValueText(GetInputValue(1, 0), AutoFormat == 1, TotalDigits, Decimals, DecimalPoint != 0);
    TDDEManager& pool = DDEManagerOf(*Owner());
    if (!pool.IsConnected(ConversationIndex)) pool.Connect(ConversationIndex);
    pool.PokeItem(ConversationIndex, s, text);
  }
  ClockWasHigh = ClockConnected() && c > threshold ? 1 : 0;
}

}  // namespace velix::coupling
