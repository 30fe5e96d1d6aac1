#pragma once
// Diagrams for the generator tests: test emitters for the proportional element and the unit
// delay over a fixture library, a generation helper with a fixed stamp, and gcc to compile and
// run what was generated.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "codegen/CodeGenerator.h"
#include "shell/RunChecks.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::codegen::test {

namespace fs = std::filesystem;
using blocks::test::Add;
using blocks::test::Wire;

// The test emitters: registration, structure, library block, parameters, first evaluation,
// step. They stand in for the block families' own emitters.
inline int32_t EmitP(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& p = static_cast<blocks::TP&>(b);
  std::vector<std::string> in, out;
  const std::string s = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 0: g.RegisterName(b, i, "P"); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR PStruct " + s + ";"); break;
    case 4: g.InsertBlock("/*P-Element*/"); break;
    case 5: g.EmitParameter(2, &b, TCValue(p.KR), "K", "K", i); break;
    case 6:
    case 7:
      g.GetInputExpressions(b, i, in, 1, false);
      g.GetOutputExpressions(b, i, out, 1, false);
      if (!out.empty()) g.CBody().AddLine(out[0] + "=P_fct(&" + s + "," + (in.empty() ? "0" : in[0]) + ");");
      break;
    default: break;
  }
  return 0;
}

inline int32_t EmitUnitDelay(TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  auto& d = static_cast<blocks::TUnitDelay&>(b);
  std::vector<std::string> in, out;
  const std::string s = TCodeGenerator::StructName(b, i);
  switch (pass) {
    case 0: g.RegisterName(b, i, "UD"); break;
    case 2: g.CBody().AddLine("MEM_ATTRIBUTE_VAR UDStruct " + s + ";"); break;
    case 4: g.InsertBlock("/*Unit-Delay*/"); break;
    case 5: g.EmitParameter(2, &b, TCValue(d.Y0[1]), "Y0", "Y0", i); break;
    case 6:
    case 7:
      g.GetInputExpressions(b, i, in, 1, false);
      g.GetOutputExpressions(b, i, out, 1, false);
      if (!out.empty())
        g.CBody().AddLine(out[0] + "=" + (pass == 6 ? s + ".Y0" : (in.empty() ? std::string("0") : in[0])) + ";");
      break;
    default: break;
  }
  return 0;
}

inline TEmitterTable TestEmitters() {
  TEmitterTable t;
  t.Register(blocks::TP::kTypeId, EmitP);
  t.Register(blocks::TUnitDelay::kTypeId, EmitUnitDelay);
  return t;
}

inline TGeneratorStamp FixedStamp() {
  TGeneratorStamp s;
  s.UserName = "tester";
  s.HostName = "testhost";
  s.Version = "6.0.0.1";
  s.Timestamp = "01.02.2026 03:04:05";
  return s;
}

// A fresh folder under the temporary folder, removed by the destructor.
struct TTempDir {
  fs::path Path;
  TTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "codegenXXXXXX").string();
    Path = ::mkdtemp(tmpl.data());
  }
  ~TTempDir() {
    if (std::getenv("VELIX_KEEP_CODEGEN") != nullptr) return;  // to look at what was generated
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  std::string operator/(const std::string& name) const { return (Path / name).string(); }
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program with arguments (no shell), stdin from `input`; returns the exit status and
// fills `output` with what it wrote to stdout and stderr.
inline int RunProgram(const std::vector<std::string>& args, const std::string& input, std::string& output,
                      const std::string& dir) {
  const std::string in = dir + "/stdin.txt", out = dir + "/stdout.txt";
  std::ofstream(in, std::ios::binary) << input;
  // What the test wrote and its buffers still hold would be written by the child as well.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(in.c_str(), "r", stdin) || !std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
    ::dup2(::fileno(stdout), 2);
    // Libraries preloaded into the test runner (a moved calendar, say) are not the program's: a
    // 32-bit program cannot load them, and the loader's notice would land in the compared output.
    ::unsetenv("LD_PRELOAD");
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  output = ReadAll(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

inline std::string RuntimeDir() { return std::string(VELIX_SOURCE_DIR) + "/codegen/runtime"; }
inline std::string FixtureDir() { return std::string(VELIX_TEST_DATA) + "/codegen"; }

// Compiles the generated C file into `exe`; the compiler's text goes into `log`.
inline bool Compile(const std::string& cFile, const std::string& exe, std::string& log, const std::string& dir,
                    const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"gcc", "-std=c99", "-Wall", "-Werror", "-I", RuntimeDir()};
  args.insert(args.end(), extra.begin(), extra.end());
  for (const std::string& a : {cFile, std::string("-o"), exe, std::string("-lm")}) args.push_back(a);
  return RunProgram(args, "", log, dir) == 0;
}

// Whether gcc links a C program with these options (e.g. "-m32", which needs gcc-multilib, and
// the sanitizers' 32-bit libraries); asked once per option set.
inline bool CanLinkWith(const std::vector<std::string>& options) {
  static std::map<std::vector<std::string>, bool> known;
  if (const auto it = known.find(options); it != known.end()) return it->second;
  TTempDir dir;
  std::ofstream(dir / "t.c") << "int main(void){return 0;}\n";
  std::vector<std::string> args = {"gcc"};
  args.insert(args.end(), options.begin(), options.end());
  for (const std::string& a : {std::string("-o"), dir / "t", dir / "t.c"}) args.push_back(a);
  std::string log;
  return known[options] = RunProgram(args, "", log, dir.Path.string()) == 0 && RunProgram({dir / "t"}, "", log, dir.Path.string()) == 0;
}

// The P -> unit delay chain: a source outside the generated code feeds P (gain), P feeds the
// unit delay and a probe outside, the unit delay feeds a probe outside.
struct TChain {
  TMainForm Form;
  blocks::TP* P = nullptr;
  blocks::TUnitDelay* Delay = nullptr;
  blocks::test::TProbe* ProbeP = nullptr;
  blocks::test::TProbe* ProbeDelay = nullptr;
  TCCodeConfigObject Config;
  TTempDir Dir;

  explicit TChain(long double input, long double gain = 2.5L, long double y0 = 0.25L)
      : TChain([input](long double) { return input; }, gain, y0) {}

  // The source outside the generated code follows `source` (time -> value).
  TChain(std::function<long double(long double)> source, long double gain, long double y0) {
    Form.SearchPaths = {FixtureDir(), RuntimeDir()};
    auto* src = Add(Form, new blocks::test::TSignal(&Form, std::move(source)));
    P = Add(Form, new blocks::TP(&Form));
    P->BlockName = "Verstärker 1";
    P->KR = gain;
    Delay = Add(Form, new blocks::TUnitDelay(&Form));
    Delay->BlockName = "Speicher";
    Delay->SampleIsStep = true;
    Delay->Y0[1] = y0;
    ProbeP = Add(Form, new blocks::test::TProbe(&Form));
    ProbeDelay = Add(Form, new blocks::test::TProbe(&Form));
    Wire(Form, src, 1, P, 1);
    Wire(Form, P, 1, Delay, 1);
    Wire(Form, P, 1, ProbeP, 1);
    Wire(Form, Delay, 1, ProbeDelay, 1);
    P->SetGenerateCode(1);
    Delay->SetGenerateCode(1);
    blocks::test::SetRun(Form, 0.1L, 5, 0);
    Config.SetDefaults(Dir.Path.string());
    Config.Params.ReferenceFileName = "fixture.ref";
    Config.Params.CFileName = Dir / "ctrl.c";
    Config.Params.ConstFileName = Dir / "ctrl.h";
    Config.Params.ParameterFileName = Dir / "ctrl.par";
    Config.Params.SignalBitSize = 33;
    Config.Params.Modus = 4;
  }

  std::vector<int32_t> Order() {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    EXPECT_TRUE(shell::ComputeEvalOrder(Form, ui, env));
    return Form.EvalOrder;
  }

  TGeneratorStamp Stamp = FixedStamp();

  int Generate(TCodeGenerator** keep = nullptr) {
    const std::vector<int32_t> order = Order();
    static const TEmitterTable table = TestEmitters();
    auto* g = new TCodeGenerator(Form, Config, order, table, Stamp);
    const int r = g->Generate();
    if (keep) *keep = g;
    else delete g;
    return r;
  }
};

}  // namespace velix::codegen::test
