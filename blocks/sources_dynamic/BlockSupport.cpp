#include "blocks/sources_dynamic/BlockSupport.h"

#include <cmath>
#include <map>
#include <mutex>

#include "foundation/RtfPieces.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks {

void ReadOptionalFlag(rtl::TTextReader& file, bool& flag) {
  if (file.SeekEoln()) return;
  int v = 0;
  if (file.Read(v)) flag = v != 0;
}

void ReadOptionalByte(rtl::TTextReader& file, uint8_t& value) {
  if (file.SeekEoln()) return;
  int v = 0;
  if (file.Read(v)) value = static_cast<uint8_t>(v & 0xFF);
}

void ReadFlag(rtl::TTextReader& file, bool& flag) {
  int v = 0;
  if (file.Read(v)) flag = v != 0;
}

void WriteRealItem(rtl::TTextWriter& file, long double v, bool last) {
  file.Write(v);
  if (!last) file.Write("   ");
}

void WriteDocValue(rtl::TTextWriter& file, std::string_view label, long double value) {
  file.Write(RtfText(std::string(label) + rtl::GeneralRealText(value)));
}

void WriteDocText(rtl::TTextWriter& file, std::string_view text) { file.Write(RtfText(text)); }

std::unique_ptr<model::TExportPar> RealExportPar(const model::TBlock& block, int index,
                                                 std::string name, long double min,
                                                 long double max, long double value) {
  auto par = std::make_unique<model::TExportPar>();
  par->BlockName = block.BlockName;
  par->TypeId = block.TypeId;
  par->ParamIndex = index;
  par->Kind = 'F';
  par->ParamName = std::move(name);
  par->FloatMin = min;
  par->FloatMax = max;
  par->FloatValue = value;
  return par;
}

std::unique_ptr<model::TExportPar> IntExportPar(const model::TBlock& block, int index,
                                                std::string name, int32_t min, int32_t max,
                                                int32_t value) {
  auto par = std::make_unique<model::TExportPar>();
  par->BlockName = block.BlockName;
  par->TypeId = block.TypeId;
  par->ParamIndex = index;
  par->Kind = 'I';
  par->ParamName = std::move(name);
  par->IntMin = min;
  par->IntMax = max;
  par->IntValue = value;
  return par;
}

long double ExportValue(const model::TExportPar& par) {
  switch (par.Kind) {
    case 'I': return par.IntValue;
    case 'B': return par.SwitchValue;
    default: return par.FloatValue;
  }
}

namespace {

std::mutex& UiMutex() {
  static std::mutex m;
  return m;
}

std::map<const TMainForm*, TUiServices*>& UiTable() {
  static std::map<const TMainForm*, TUiServices*> table;
  return table;
}

}  // namespace

void SetBlockUi(const TMainForm* form, TUiServices* ui) {
  std::lock_guard<std::mutex> lock(UiMutex());
  if (ui == nullptr)
    UiTable().erase(form);
  else
    UiTable()[form] = ui;
}

int BlockMessageBox(const model::TBlock& block, const std::string& text,
                    const std::string& caption, unsigned flags) {
  TUiServices* ui = nullptr;
  {
    std::lock_guard<std::mutex> lock(UiMutex());
    auto it = UiTable().find(block.Owner());
    if (it != UiTable().end()) ui = it->second;
  }
  if (ui == nullptr) return DefaultMessageBoxButton(flags);
  return ui->MessageBox(text, caption, flags);
}

bool RefuseParameter(const model::TBlock& block, const std::string& reason) {
  BlockMessageBox(block, block.BlockName + ": " + reason, block.Owner()->MessageText(1100),
                  MB_OK | MB_ICONSTOP);
  return false;
}

bool SampleTimeFits(const model::TBlock& block, long double sampleTime) {
  const long double r = sampleTime / block.Owner()->StepSize;
  if (std::fabs(r - std::trunc(r + 0.5L)) <= 1e-15L) return true;
  const TMainForm* f = block.Owner();
  return BlockMessageBox(block, block.BlockName + ": " + f->MessageText(1106), f->MessageText(1001),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

long double IniReal(const model::TIniLookup& ini, const model::TBlock& block,
                    const std::string& key, long double deflt) {
  std::string text = ini("Block #" + std::to_string(block.GetIndex()), key);
  if (text.empty()) text = rtl::GeneralRealText(deflt);
  long double v = deflt;
  // Blanks around the value are part of the INI line, not of the number.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  if (!rtl::ParseReal(text, v)) return deflt;
  return v;
}

}  // namespace velix::blocks
