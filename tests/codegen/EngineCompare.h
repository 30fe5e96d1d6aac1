#pragma once
// Engine against compiled code for the block families' emitters: marked blocks fed by sources
// outside the generated code (their values become the controller's external inputs) and read
// by probes (its external outputs). The diagram runs in the engine; the generated controller,
// without a frame, is driven by a generated test program that passes the same input values and
// prints every output sample with 21 digits. One gcc call per diagram.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {

class TEngineCompare {
 public:
  TMainForm Form;
  TCCodeConfigObject Config;
  TTempDir Dir;
  int Steps = 20;
  // Long runs (set before the sources): the driver prints the first `InputLength` samples,
  // every `Every`-th one after them and the last `Tail` ones, and the engine's series are cut to
  // the same samples; the inputs' tables hold `InputLength` values (0: the run's), the last of
  // them held for the rest of the run, in the engine too.
  int Every = 1, Tail = 0, InputLength = 0;
  bool Printed(int k) const { return Every <= 1 || k < InputLength || k % Every == 0 || k > Steps - Tail; }
  // `values` with its value at InputLength - 1 held after it, where set.
  std::function<long double(int)> Held(std::function<long double(int)> values) const {
    if (InputLength <= 0) return values;
    const int last = InputLength - 1;
    return [values, last](int k) { return values(k < last ? k : last); };
  }
  // gcc's optimisation for the driver and controller: "-O2", or "" for none (gcc's default).
  std::string Optimisation = "-O2";

  // h, method (0 Euler, 1 Runge-Kutta, 2 matrix exponential), FloatType (0, 1, 2). Fixed point:
  // SetFixedPoint.
  TEngineCompare(long double h, int method, int floatType) {
    Form.SearchPaths = {RuntimeDir()};
    blocks::test::SetRun(Form, h, Steps, method);
    Config.SetDefaults(Dir.Path.string());
    Config.Params.ReferenceFileName = "wo_was.ref";
    Config.Params.CFileName = Dir / "ctrl.c";
    Config.Params.ConstFileName = Dir / "ctrl.h";
    Config.Params.ParameterFileName = Dir / "ctrl.par";
    Config.Params.SignalBitSize = 33;
    Config.Params.FloatType = floatType;
    Config.Params.AsExample = 0;
    Config.Params.MainFctName = Config.NoneText();
    Config.Params.Modus = 0;
  }

  // Modus: 1 shift operations; 9 with the signal range check; 13, the settings' default, also
  // processes C signals.
  void SetFixedPoint(int integerPart, int fractionPart, int modus = 1) {
    Config.Params.IntegerPart = integerPart;
    Config.Params.FractionPart = fractionPart;
    Config.Params.SignalBitSize = integerPart + fractionPart;
    Config.Params.Modus = modus;
  }

  // A source outside the generated code: sample k is values(k).
  model::TBlock* Source(std::function<long double(int)> values) {
    const long double h = Form.StepSize;
    values = Held(std::move(values));
    auto* s = blocks::test::Add(Form, new blocks::test::TSignal(&Form, [values, h](long double t) {
      return values(static_cast<int>(std::lround(t / h)));
    }));
    sources_[s] = std::move(values);
    return s;
  }

  // A marked block with its inputs fed by `inputs` (one source per input; a null one stays
  // open) and every output recorded by a probe of its own.
  template <class T>
  T* Marked(T* block, const std::vector<model::TBlock*>& inputs) {
    blocks::test::Add(Form, block);
    for (size_t k = 0; k < inputs.size(); ++k)
      if (inputs[k] != nullptr) blocks::test::Wire(Form, inputs[k], 1, block, static_cast<int>(k) + 1);
    auto* probe = blocks::test::Add(Form, new blocks::test::TProbe(&Form, block->NumOutputs));
    for (int o = 1; o <= block->NumOutputs; ++o) blocks::test::Wire(Form, block, o, probe, o);
    probes_[block] = probe;
    block->SetGenerateCode(1);
    return block;
  }

  // Generates only: the error code; the C text in `text` on success. `keep` receives the
  // generator (its registry) when given.
  int Generate(std::string& text, std::unique_ptr<TCodeGenerator>* keep = nullptr) {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    if (!shell::ComputeEvalOrder(Form, ui, env)) return -1;
    auto g = std::make_unique<TCodeGenerator>(Form, Config, Form.EvalOrder, ProgramEmitters(), FixedStamp());
    const int error = g->Generate();
    text = error == 0 ? ReadAll(Dir / "ctrl.c") : g->ErrorText();
    if (keep) *keep = std::move(g);
    return error;
  }

  // An input left open (or fed by a block outside the controller) becomes an argument of the
  // controller: the driver passes `values` there (the value the caller gives; the engine's block
  // reads its own default, or what its source gives).
  void OpenInput(model::TBlock* block, int port, std::function<long double(int)> values) {
    openInputs_[{block, port}] = Held(std::move(values));
  }

  // Run under the address and undefined-behaviour sanitizers (leaks included).
  std::string RunSanitized() { return Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"}); }

  // Only generates: the C file's text (CR LF as LF), or an empty text with `error` set.
  std::string GeneratedText(std::string& error) {
    std::string text;
    if (const int e = Generate(text); e != 0) return error = e < 0 ? "no evaluation order" : "generation: " + text, "";
    std::erase(text, '\r');
    return text;
  }
  std::string StructOf(model::TBlock* b) const { return TCodeGenerator::StructName(*b, Form.BlockList.IndexOf(b)); }

  // Generates and runs the engine: fills `Engine` and `Names` (one per external output, in the
  // order of the controller's arguments), `InputValues` (what each external input is given, in
  // the order of the arguments) and `OutputBlocks` (each external output's block name as
  // entered). Returns an empty text on success, else what went wrong.
  std::string RunEngine() {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    if (!shell::ComputeEvalOrder(Form, ui, env)) return "no evaluation order";
    TCodeGenerator g(Form, Config, Form.EvalOrder, ProgramEmitters(), FixedStamp());
    if (const int e = g.Generate(); e != 0) return "generation: " + g.ErrorText();
    // Everything the run needs of the generated ports is looked up before the engine runs: the
    // run ends by freeing the blocks an expanded superblock brought in, and the list indices of
    // the generation then name other blocks.
    InputValues.clear();
    for (const TNumIO& e : g.ExternalInputs) {
      model::TBlock* b = Form.BlockList.Get(e.BlockIndex);
      const auto it = sources_.find(b->Inputs[e.Port].Source);
      const auto open = openInputs_.find({b, e.Port});
      // An input left open, or fed by a block the controller does not hold (a passive one):
      // the value the caller gives.
      if (open != openInputs_.end() && (b->Inputs[e.Port].Source == nullptr || it == sources_.end())) {
        InputValues.push_back(open->second);
        continue;
      }
      if (it == sources_.end()) return "external input without a test source: " + b->BlockName + ":" + std::to_string(e.Port);
      InputValues.push_back(it->second);
    }
    std::vector<std::pair<blocks::test::TProbe*, int>> taps;
    Names.clear();
    OutputBlocks.clear();
    for (const TNumIO& e : g.ExternalOutputs) {
      model::TBlock* b = Form.BlockList.Get(e.BlockIndex);
      const auto it = probes_.find(b);
      if (it == probes_.end()) return "external output without a probe: " + b->BlockName + ":" + std::to_string(e.Port);
      taps.emplace_back(it->second, e.Port);
      Names.push_back(b->TypeName + " " + b->BlockName + ":" + std::to_string(e.Port));
      OutputBlocks.push_back(b->BlockName);
    }
    // A refused run says why: the boxes the run showed (a block's own check, the run's).
    TScriptedUiServices runUi;
    if (!blocks::test::RunSystem(Form, runUi)) {
      std::string why = "engine run refused";
      for (const auto& box : runUi.Boxes()) why += "; " + box.Caption + ": " + box.Text;
      return why;
    }
    Engine.clear();
    for (const auto& [probe, port] : taps) Engine.push_back(probe->Values[port - 1]);
    return {};
  }

  // Whether every value the caller gives (the sources' and the open inputs') stays the same from
  // sample 0 to `Steps`: all a program that reads its inputs once can be given.
  bool InputsConstant() const {
    auto constant = [this](const std::function<long double(int)>& f) {
      for (int k = 1; k <= Steps; ++k)
        if (!(f(k) == f(0))) return false;
      return true;
    };
    for (const auto& [block, f] : sources_)
      if (!constant(f)) return false;
    for (const auto& [port, f] : openInputs_)
      if (!constant(f)) return false;
    return true;
  }

  // Generates, runs the engine, compiles and runs the driver. Fills `Engine` and `Compiled`
  // (one series per external output, in the order of the controller's arguments) and `Names`.
  // Returns an empty text on success, else what went wrong.
  std::string Run(const std::vector<std::string>& gccExtra = {}) {
    if (std::string error = RunEngine(); !error.empty()) return error;
    std::vector<std::string> inputs;
    for (const auto& values : InputValues) inputs.push_back(ValueTable(values));
    const size_t outputs = Names.size();
    const std::string driver = Dir / "driver.c";
    std::ofstream(driver) << DriverText(inputs, outputs);
    std::string log, out;
    const std::string exe = Dir / "driver";
    std::vector<std::string> extra = {"-I", Dir.Path.string()};
    if (!Optimisation.empty()) extra.push_back(Optimisation);
    extra.insert(extra.end(), gccExtra.begin(), gccExtra.end());
    if (!Compile(driver, exe, log, Dir.Path.string(), extra)) return "gcc: " + log;
    if (RunProgram({exe}, "", out, Dir.Path.string()) != 0) return "driver: " + out;
    if (Every > 1)
      for (auto& series : Engine) {
        std::vector<long double> printed;
        for (int k = 0; k <= Steps && k < static_cast<int>(series.size()); ++k)
          if (Printed(k)) printed.push_back(series[static_cast<size_t>(k)]);
        series = std::move(printed);
      }
    Compiled.assign(outputs, {});
    std::istringstream in(out);
    Comments.clear();
    Messages.clear();
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '#') {
        Comments.push_back(line);
        continue;
      }
      // The controller's own words on stderr: every sample line starts with its step number.
      if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) {
        Messages.push_back(line);
        continue;
      }
      std::istringstream row(line);
      int k = 0;
      row >> k;
      // Each value through strtold, which reads "nan" and "inf" as printf writes them: a stream
      // takes them for 0, so a NaN would pass for the engine's 0. A value missing or unreadable
      // is NaN, which no comparison takes.
      for (auto& series : Compiled) {
        std::string token;
        row >> token;
        char* end = nullptr;
        const long double v = std::strtold(token.c_str(), &end);
        series.push_back(!token.empty() && *end == '\0' ? v : std::numeric_limits<long double>::quiet_NaN());
      }
    }
    return {};
  }

  // Every sample of every output within `tolerance` of the engine's (absolute, relative to the
  // output's peak when `relativeToPeak`).
  void ExpectClose(long double tolerance, const std::string& what) const {
    ASSERT_EQ(Compiled.size(), Engine.size()) << what;
    for (size_t o = 0; o < Engine.size(); ++o) {
      ASSERT_EQ(Compiled[o].size(), Engine[o].size()) << what << " " << Names[o];
      long double peak = 0;
      for (long double v : Engine[o]) peak = std::max(peak, std::fabs(v));
      for (size_t k = 0; k < Engine[o].size(); ++k)
        EXPECT_NEAR(Compiled[o][k], Engine[o][k], tolerance * std::max(peak, 1e-300L))
            << what << " " << Names[o] << ", sample " << k;
    }
  }

  std::vector<std::vector<long double>> Engine, Compiled;
  std::vector<std::string> Names;
  std::vector<std::function<long double(int)>> InputValues;
  std::vector<std::string> OutputBlocks;
  // C text the driver runs before the call of sample k (the init call for k = 0); its output
  // lines that begin with "#" land in Comments.
  std::map<int, std::string> DriverHooks;
  // C text at file scope after the controller (functions the hooks use).
  std::string DriverPrelude;
  std::vector<std::string> Comments;
  // Lines the controller wrote on stderr (in the run's order with the sample lines, as the
  // output buffers let them through).
  std::vector<std::string> Messages;

 private:
  std::string ValueTable(const std::function<long double(int)>& values) const {
    std::string t = "{";
    char buffer[64];
    for (int k = 0; k < TableLength(); ++k) {
      const long double v = values(k);
      // Not a number and the infinities as the driver's <math.h> spells them.
      if (std::isnan(v)) std::snprintf(buffer, sizeof buffer, "%sNAN", k == 0 ? "" : ",");
      else if (std::isinf(v)) std::snprintf(buffer, sizeof buffer, "%s%sINFINITY", k == 0 ? "" : ",", v < 0 ? "-" : "");
      else std::snprintf(buffer, sizeof buffer, "%s%.21LgL", k == 0 ? "" : ",", v);
      t += buffer;
    }
    return t + "}";
  }

  int TableLength() const { return InputLength > 0 ? InputLength : Steps + 1; }

  std::string DriverText(const std::vector<std::string>& inputs, size_t outputs) const {
    std::ostringstream d;
    d << "#include <stdio.h>\n#include <math.h>\n#include \"ctrl.c\"\n" << DriverPrelude << "\n";
    // Fixed point: inputs scaled by 2^FracPart and rounded, outputs scaled back.
    d << "#ifdef FLOATINGPOINT\n#define KX_IN(x) ((SVartyp)(x))\n#define KX_OUT(x) ((long double)(x))\n"
         "#define KX_ONE 1\n#else\n#define KX_IN(x) ((SVartyp)nearbyintl((x)*(1<<FracPart)))\n"
         "#define KX_OUT(x) ((long double)(x)/(1<<FracPart))\n#define KX_ONE (1<<FracPart)\n#endif\n";
    for (size_t i = 0; i < inputs.size(); ++i)
      d << "static const long double In" << i << "[" << TableLength() << "]=" << inputs[i] << ";\n";
    // The driver's own main is not optimised: with hundreds of arguments per call, gcc's dead
    // store elimination on it takes most of a minute at -O2. The controller keeps the level.
    d << "__attribute__((optimize(\"O0\"))) int main(void)\n{\n  SVartyp o[" << std::max<size_t>(outputs, 1) << "];\n  int k, j;\n";
    // INVDELTAT as the frames write it: 1/h with ten digits in floating point, in fixed point
    // 1/h rounded to the nearest quantum (halves to even), an integer (cast: a 1/h beyond the
    // signals' C type, which the frames refuse, is the caller's own).
    char inv[64];
    std::snprintf(inv, sizeof inv, "%.10Lg", 1 / Form.StepSize);
    const long double fixedInv = std::nearbyint(std::ldexp(1 / Form.StepSize, Config.Params.FractionPart));
    d << "#ifdef FLOATINGPOINT\n  INVDELTAT=" << inv << ";\n#else\n  INVDELTAT=(SVartyp)" << static_cast<long long>(fixedInv)
      << "LL;\n#endif\n";
    d << "  for (k = 0; k <= " << Steps << "; ++k)\n  {\n";
    for (const auto& [k, text] : DriverHooks) d << "    if (k == " << k << ")\n    {\n" << text << "\n    }\n";
    for (int pass = 0; pass < 2; ++pass) {
      d << (pass == 0 ? "    if (k == 0) ctrlinitcontrol(" : "    else ctrlcontrol(");
      std::string args;
      const std::string at = InputLength > 0 ? "[k<" + std::to_string(InputLength) + "?k:" + std::to_string(InputLength - 1) + "]" : "[k]";
      for (size_t i = 0; i < inputs.size(); ++i) args += (args.empty() ? "" : ",") + ("KX_IN(In" + std::to_string(i) + at + ")");
      for (size_t o = 0; o < outputs; ++o) args += (args.empty() ? "" : ",") + ("&o[" + std::to_string(o) + "]");
      d << args << ");\n";
    }
    if (Every > 1)
      d << "    if (k >= " << InputLength << " && k % " << Every << " != 0 && k <= " << Steps - Tail << ") continue;\n";
    d << "    printf(\"%d\", k);\n    for (j = 0; j < " << outputs << "; ++j) printf(\" %.21Lg\", KX_OUT(o[j]));\n";
    d << "    printf(\"\\n\");\n  }\n  ctrlfreecontrol();\n  return 0;\n}\n";
    return d.str();
  }

  std::map<const model::TBlock*, std::function<long double(int)>> sources_;
  std::map<const model::TBlock*, blocks::test::TProbe*> probes_;
  std::map<std::pair<const model::TBlock*, int>, std::function<long double(int)>> openInputs_;
};

}  // namespace velix::codegen::test
