/*
 * Registers one emitter for each display and file-output block type, each a call of EmitOutput
 * with that type's TOutputKind. EmitOutput gives each pass to StructurePass first and stops there
 * when it reports the pass handled. Otherwise pass 5 runs the values lambda, which writes the
 * block's fields into its structure, and passes 6 and 7 run the calls lambda with the opening text
 * and the structure's name. The display types share EmitDisplay and differ only in their names,
 * except that FFT and Bode plot blocks add fields of their own.
 */
#include "codegen/emitters/Outputs.h"

#include <cmath>

#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/LineFile.h"
#include "blocks/display/TabFileOutput.h"
#include "codegen/emitters/EmitterSupport.h"

namespace velix::codegen::emitters {

namespace {

using model::TBlock;

struct TOutputKind {
  int32_t TypeId;
  TStructureBlock Names;
};

// Display types that share one emitter: each entry pairs the type id that RegisterOutputs
// registers with the names that StructurePass and the function prefix use.
const TOutputKind kDisplays[] = {
    {364, {"outputs.h", "TIMERESPONSEStruct", "/*timeresponse*/", "TimeResponse"}},
    {365, {"outputs.h", "RECORDERStruct", "/*plotter*/", "Recorder"}},
    {366, {"outputs.h", "OSCILLOSCOPEStruct", "/*oscilloscope*/", "Oscilloscope"}},
    {367, {"outputs.h", "ANALOGDISPLAYStruct", "/*analog display*/", "AnalogDisplay"}},
    {368, {"outputs.h", "DIGITALDISPLAYStruct", "/*digital display*/", "DigitalDisplay"}},
    {369, {"outputs.h", "BARGRAPHStruct", "/*bargraph*/", "Bargraph"}},
    {370, {"outputs.h", "TRAJECTORYStruct", "/*trajectory display*/", "TrajectoryDisplay"}},
    {371, {"outputs.h", "STATEDISPLAYStruct", "/*status display*/", "StateDisplay"}},
    {375, {"outputs.h", "FFTStruct", "/*FFT*/", "FFTDisplay"}},
    {411, {"outputs.h", "MULTIPLOTStruct", "/*multi plot*/", "MultiPlot"}},
    {424, {"outputs.h", "BODEPLOTStruct", "/*bode plot*/", "BodePlot"}},
};
const TOutputKind kFile{373, {"outputs.h", "FILEOUTPUTStruct", "/*fileoutput*/", "FileOutput"}};
const TOutputKind kTabFile{374, {"outputs.h", "TABFILEOUTPUTStruct", "/*tablefileoutput*/", "TabFileOutput"}};

// Passes 1, 2, 4 and 8 of every member; passes 5 to 7 by the member. The same in every number
// format: the library writes a fixed-point signal as its real value.
template <class Values, class Calls>
int32_t EmitOutput(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const TOutputKind& k, Values values,
                   Calls calls) {
  if (StructurePass(g, b, i, pass, k.Names)) return g.ErrorCode;
  if (pass == 5) values();
  // The function name is the Prefix followed by _init( at pass 6 and _fct( at pass 7, so kFile
  // gives FileOutput_init( and FileOutput_fct(; the calls lambda completes the line.
  if (pass == 6 || pass == 7)
    calls(std::string(k.Names.Prefix) + (pass == 6 ? "_init(" : "_fct("), TCodeGenerator::StructName(b, i));
  return g.ErrorCode;
}

int32_t EmitDisplay(TCodeGenerator& g, TBlock& b, int32_t i, int pass, const TOutputKind& k) {
  return EmitOutput(
      g, b, i, pass, k,
      [&] {
        if (auto* fft = dynamic_cast<display::TFFT*>(&b)) {
          RealLine(g, b, i, "T", fft->Period);  // the block's field T (its time window)
          // LgDual is the whole part of log2 of the point count: 1024 points give 10 and 1000 give
          // 9; a count below 1 is raised to 1 and gives 0.
          PlainLine(g, b, i, "LgDual", static_cast<int32_t>(std::floor(std::log2(std::max(fft->PointCount, 1)))));
        }
        if (auto* bode = dynamic_cast<display::TBodePlot*>(&b)) {
          PlainLine(g, b, i, "AutoSimCancel", bode->AutoStop != 0 ? 1 : 0);
          PlainLine(g, b, i, "nPeriods", bode->SettlePeriods);
        }
        TextLine(g, b, i, "name", b.BlockName);
      },
      [&](const std::string& open, const std::string& v) {
        const TBlockSignals s(g, b, i, true, false);
        // The inputs follow the structure in order, and the text ,NULL); closes the call.
        CallLines(g, open, v, s.In, ",NULL);");
      });
}

int32_t EmitFileOutput(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& f = static_cast<display::TFileOutput&>(b);
  return EmitOutput(
      g, b, i, pass, kFile,
      [&] {
        PathLine(g, b, i, "filename", f.FileName);  // the C string escapes each backslash
        RealLine(g, b, i, "interval", f.OutputInterval, "T");
        // The structure holds the inverse flag: Offline 0 writes online=1, and any other value
        // writes online=0.
        PlainLine(g, b, i, "online", f.Offline == 0 ? 1 : 0);
      },
      [&](const std::string& open, const std::string& v) {
        const TBlockSignals s(g, b, i, true, false);
        // Only the first input is passed; with none connected, the argument is NULL.
        g.CBody().AddLine(open + "&" + v + "," + s.InputOr(0, "NULL") + ");");
      });
}

int32_t EmitTabFileOutput(TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
  auto& t = static_cast<display::TTabFileOutput&>(b);
  return EmitOutput(
      g, b, i, pass, kTabFile,
      [&] {
        // The name the block itself opens: upper case, and the folders as they exist here.
        PathLine(g, b, i, "filename", display::HostFileName(t.ResolveFileName()));
        PlainLine(g, b, i, "append", t.AppendToFile ? 1 : 0);
        // The column separator is a semicolon or a tab, and each decimal mark is a comma or a
        // point.
        CharLine(g, b, i, "colsep", t.SemicolonSeparator ? ';' : '\t');
        CharLine(g, b, i, "col1dez", t.FirstColumnComma ? ',' : '.');
        CharLine(g, b, i, "colndez", t.OtherColumnsComma ? ',' : '.');
        PlainLine(g, b, i, "autoformat", t.AutoFormat ? 1 : 0);
        PlainLine(g, b, i, "IntBits", t.FixedWidth);
        PlainLine(g, b, i, "FracBits", t.FixedDecimals);
        PlainLine(g, b, i, "PosEdgeTrigger", t.EdgeTrigger ? 1 : 0);
        PlainLine(g, b, i, "TimeMode", t.TimeColumn);
        // One less than the input count, so three inputs write n=2.
        PlainLine(g, b, i, "n", t.NumInputs - 1);
      },
      [&](const std::string& open, const std::string& v) {
        const TBlockSignals s(g, b, i, true, false);
        CallLines(g, open, v, s.In, ");");
      });
}

}  // namespace

void RegisterOutputs(TEmitterTable& table) {
  for (const TOutputKind& k : kDisplays)
    table.Register(k.TypeId, [&k](TCodeGenerator& g, TBlock& b, int32_t i, int pass) {
      return EmitDisplay(g, b, i, pass, k);
    });
  table.Register(kFile.TypeId, EmitFileOutput);
  table.Register(kTabFile.TypeId, EmitTabFileOutput);
}

}  // namespace velix::codegen::emitters
