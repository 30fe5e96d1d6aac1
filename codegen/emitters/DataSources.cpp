#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/TabFileInput.h"
#include "codegen/emitters/EmitterSupport.h"
#include "codegen/emitters/Inputs.h"

namespace velix::codegen::emitters {

namespace {

// The file input: the data file's name (kind 8: the generator doubles its backslashes for the
// C string), the interpolation flag and the call counter.
int32_t EmitFileInput(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& f = static_cast<blocks::TFileInput&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"inputs.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR FILEINPUTStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*File input*/"); break;
    case 5:
      PathLine(g, b, i, "filename", f.FileName);
      PlainLine(g, b, i, "interpolate", f.Interpolation == blocks::TFileInput::kLinear ? 1 : 0);
      PlainLine(g, b, i, "Counter", 0);
      break;
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      g.CBody().AddLine(s.FirstOut() + (pass == 6 ? "=FileInput_init(&" : "=FileInput_fct(&") + v + ");");
      break;
    }
    case 8: g.CBody().AddLine("FileInput_free(&" + v + ");"); break;
    default: break;
  }
  return g.ErrorCode;
}

// The controllable driving curve: inputs plain, the profile and its slope by address.
int32_t EmitCtrlDrivingCurve(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<blocks::TCtrlDrivingCurve&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 1: g.AddInclude("Include", "\"inputs.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR FKGENStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*Controllable Driving curve*/"); break;
    case 5:
      RealLine(g, b, i, "TH", d.TH);
      RealLine(g, b, i, "TB", d.TB);
      RealLine(g, b, i, "TW", d.TW);
      RealLine(g, b, i, "TV1", d.TV1);
      RealLine(g, b, i, "TV2", d.TV2);
      break;
    case 6:
    case 7: {
      TBlockSignals in(g, b, i, false, false), out(g, b, i, false, true);
      while (in.In.size() < 2) in.In.push_back("0");
      while (out.Out.size() < 2) out.Out.push_back("0");  // an unused output: no address
      std::string outs;
      for (const std::string& o : out.Out) outs += (outs.empty() ? "" : ",") + o;
      g.CBody().AddLine(CallText(std::string(pass == 6 ? "FKGen_init(&" : "FKGen_fct(&") + v + ", ", in.In, ", " + outs + ");"));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

// The clock: the alarm time; the four outputs by address. A fixed-point format that cannot
// hold 59 ends the run with error 20.
int32_t EmitClock(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& c = static_cast<blocks::TClock&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 0: {
      long long value = 0;
      std::string text;
      if (!g.Format.Floating && !g.ToFixedPoint("59", 59, 0, true, value, text)) return 20;
      break;
    }
    case 1: g.AddInclude("Include", "\"inputs.h\""); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR CLOCKStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*Clock*/"); break;
    case 5:
      PlainLine(g, b, i, "Alarmh", c.AlarmHour);
      PlainLine(g, b, i, "Alarmmin", c.AlarmMinute);
      PlainLine(g, b, i, "Alarmsec", c.AlarmSecond);
      break;
    case 6:
    case 7: {
      TBlockSignals s(g, b, i, false, true);
      while (s.Out.size() < 4) s.Out.push_back("0");  // an unused output: no address
      g.CBody().AddLine(CallText(std::string(pass == 6 ? "Clock_init(" : "Clock_fct(") + "&" + v + ",", s.Out));
      break;
    }
    default: break;
  }
  return g.ErrorCode;
}

// The table-file input: its own block of lines per call, the outputs from the array a. The
// number of outputs goes into n as well, so that the library never writes past a.
int32_t EmitTabFileInput(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& f = static_cast<blocks::TTabFileInput&>(b);
  const std::string v = TCodeGenerator::StructName(b, i);
  TFileStringList& body = g.CBody();
  switch (pass) {
    case 1: g.AddInclude("Include", "\"inputs.h\""); break;
    case 2: body.AddLine("MEM_ATTRIBUTE_VAR TABFILEINPUTStruct " + v + ";"); break;
    case 4: g.InsertBlock("/*Tabfile input*/"); break;
    case 5: {
      PathLine(g, b, i, "filename", f.FileName);
      PlainLine(g, b, i, "SepMode", f.SepMode);
      PlainLine(g, b, i, "FirstLine", f.FirstLine);
      PlainLine(g, b, i, "TimeCol", f.TimeColumn);
      CharLine(g, b, i, "SepChar", f.SepChar);
      PlainLine(g, b, i, "n", b.NumOutputs);
      break;
    }
    case 6:
    case 7: {
      const TBlockSignals s(g, b, i, false, false);
      body.AddLine("{");
      body.Indent();
      body.AddLine("SVartyp a[" + std::to_string(std::max<int>(b.NumOutputs, 1)) + "];");
      body.AddLine("");
      body.AddLine(std::string(pass == 6 ? "TabFileInput_init(&" : "TabFileInput_fct(&") + v + ", a);");
      for (size_t k = 0; k < s.Out.size(); ++k) body.AddLine(s.Out[k] + "=a[" + std::to_string(k) + "];");
      body.Unindent();
      body.AddLine("}");
      break;
    }
    case 8: body.AddLine("TabFileInput_free(&" + v + ");"); break;
    default: break;
  }
  return g.ErrorCode;
}

}  // namespace

void RegisterDataSources(TEmitterTable& t) {
  t.Register(blocks::TTabFileInput::kTypeId, EmitTabFileInput);
  t.Register(blocks::TClock::kTypeId, EmitClock);
  t.Register(blocks::TFileInput::kTypeId, EmitFileInput);
  t.Register(blocks::TCtrlDrivingCurve::kTypeId, EmitCtrlDrivingCurve);
}

}  // namespace velix::codegen::emitters
