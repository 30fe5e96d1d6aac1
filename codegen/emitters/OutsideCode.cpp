/*
 * Emits blocks whose C text is produced elsewhere. A CCODE I/O block inserts its I/O file block at
 * pass 4, and at passes 6 and 7 it emits IOFunctionCall lines for the function found in the I/O
 * description. Plug-in and hardware blocks pass EmitSuppliedCode a callback that forwards the mode
 * and text buffer to a function pointer from the library or driver; a null pointer emits nothing.
 * Hardware blocks share g.DriversSeen: pass 0 fills it, and any other pass empties it.
 */
#include "codegen/emitters/OutsideCode.h"

#include "blocks/coupling/hardware/HWBlock.h"
#include "blocks/coupling/userdll/User1.h"
#include "codegen/CCodeIOBlock.h"
#include "codegen/emitters/EmitterSupport.h"
#include "codegen/emitters/SuppliedCode.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"

namespace velix::codegen::emitters {

namespace {

int32_t EmitCCodeIO(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& block = static_cast<TCCodeIOBlock&>(b);
  if (pass == 4) {
    g.InsertIOFileBlock("/*" + block.IOFunctionName + "*/");
    return 0;
  }
  if (pass != 6 && pass != 7) return 0;
  const auto& list = g.Config.IODescription;
  int32_t index = block.IOFunctionIndex;
  // The stored index is used only if it is in range and its section still has the block's name;
  // otherwise the function is looked up by name.
  if (index < 0 || index >= static_cast<int32_t>(list.size()) || list[static_cast<size_t>(index)].SectionName != block.IOFunctionName)
    index = g.Config.FindIOFunction(block.IOFunctionName);
  // A function that cannot be found emits nothing and reports no error.
  if (index < 0) return 0;
  const TBlockSignals s(g, b, i, false, true);
  for (const std::string& line : IOFunctionCall(list[static_cast<size_t>(index)], s.In, s.Out)) g.CBody().AddLine(line);
  return 0;
}

int32_t EmitUserDLL(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& u = static_cast<coupling::TUser1&>(b);
  const TGenerateCCode generate = u.Exports().GenerateCCode;
  if (generate == nullptr) return 0;
  return EmitSuppliedCode(g, b, i, pass, [&u, generate](int32_t mode, char* text, int32_t size) {
    return generate(&u.Params, &u.Port, mode, text, size);
  });
}

// The settings go to each driver once per run, before its first block's pass-0 text. Driver
// file names that differ only in case name one driver.
void HandOverSettings(TCodeGenerator& g, coupling::THWBlock& hw) {
  try {
    // The set keeps upper-cased names, so Drv.dll and DRV.DLL count as one driver. A driver
    // without a settings entry point is still recorded and gets nothing.
    if (!g.DriversSeen.insert(rtl::AnsiUpperCase(hw.DriverFileName)).second || hw.DriverTable.HWSetCCodeSettings == nullptr) return;
    // The form's own C-code configuration is used when present, and the generator's otherwise.
    const TCCodeConfigObject& settings = g.Form.CCodeConfig ? *g.Form.CCodeConfig : g.Config;
    // The driver reads the settings as the settings file holds them, in Windows-1252.
    const std::string text = rtl::Utf8ToCp1252(settings.WriteSettings({}));
    hw.DriverTable.HWSetCCodeSettings(hw.DriverInstance, text.c_str());
  } catch (...) {
    // A driver's trouble with the settings does not stop the generation.
  }
}

int32_t EmitHardware(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& hw = static_cast<coupling::THWBlock&>(b);
  if (hw.DriverInstance == nullptr) return 0;
  if (pass == 0) HandOverSettings(g, hw);
  else g.DriversSeen.clear();
  const THWGenerateCCode generate = hw.DriverTable.HWGenerateCCode;
  if (generate == nullptr) return 0;
  return EmitSuppliedCode(g, b, i, pass, [&hw, generate](int32_t mode, char* text, int32_t size) {
    return generate(hw.DriverInstance, &hw, mode, text, size);
  });
}

}  // namespace

std::vector<std::string> IOFunctionCall(const TCCodeIOObject& fn, const std::vector<std::string>& inputs,
                                        const std::vector<std::string>& outputs) {
  const std::string open = fn.FunctionName + "(";
  const std::string indent = BlanksAsWideAs(open);
  std::vector<std::string> args;
  for (size_t k = 0; k < inputs.size(); ++k)
    args.push_back((k < fn.ArgumentKinds.size() ? std::string(1, fn.ArgumentKinds[k]) : std::string()) + inputs[k]);
  args.insert(args.end(), outputs.begin(), outputs.end());
  // A function without parameters is still called.
  if (args.empty()) return {open + ");"};
  std::vector<std::string> lines;
  for (size_t k = 0; k < args.size(); ++k)
    lines.push_back((k == 0 ? open : indent) + args[k] + (k + 1 < args.size() ? "," : ");"));
  return lines;
}

void RegisterOutsideCode(TEmitterTable& table) {
  table.Register(TCCodeIOBlock::kTypeId, EmitCCodeIO);
  table.Register(coupling::TUser1::kTypeId, EmitUserDLL);
  table.Register(coupling::THWBlock::kTypeId, EmitHardware);
}

}  // namespace velix::codegen::emitters
