// Host steps per second of a soft-PLC block: once as a RELVO block (RELVO.so beside the
// program) through the exports and the host's plug-in block in the real run (RunToEnd), once as
// the PLC machine alone in a hand-written loop (ReadInputs, RunToProgramEnd, WriteOutputs), for
// programs of 10, 100 and 1,000 instructions. Prints steps per second of each and the ratio
// "block / machine" of the times per step.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "blocks/coupling/userdll/User1.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "plc/compiler/Compile.h"
#include "plc/engine/RelvoClass.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

constexpr int kSteps = 20000;
constexpr long double kH = 0.01L;

class TConstant : public model::TBlock {
 public:
  explicit TConstant(TMainForm* f) : TBlock(f, "CONST", 9001, 0, 1, 0, 0, 72, 52, false, -1) {}
  void Simulate(long double, long double) override { Outputs[1] = 7; }
};

// LD A, then ADD 1 and SUB 1 in turn, ST Y: `count` instructions.
std::string ProgramText(int count) {
  std::string text = "PROGRAM P\nVAR_INPUT\n    A : INT;\nEND_VAR\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n         LD    A\n";
  for (int i = 0; i < count - 2; ++i) text += i % 2 ? "         SUB   1\n" : "         ADD   1\n";
  return text + "         ST    Y\n";
}

double BlockSeconds(const std::string& programDir, const std::string& programFile, long double& y) {
  TMainForm form;
  form.StepSize = kH;
  form.EndTime = kH * kSteps;
  form.ProgramDir = programDir;
  form.SearchPaths = {programDir};
  auto* src = new TConstant(&form);
  form.BlockList.Add(src);
  auto* u = new coupling::TUser1(&form);
  form.BlockList.Add(u);
  u->BlockName = "PLC1";
  u->DllFileName = "RELVO.DLL";
  u->BindPlugInExports();
  if (!u->Bound()) {
    std::cerr << "RELVO.so not found in " << programDir << "\n";
    std::exit(1);
  }
  u->PlaceOnDiagram(false);
  auto load = reinterpret_cast<int32_t (*)(TPlugInParams*, const char*)>(u->Dll.Library.GetProcAddress("LoadAWLFile"));
  if (!load || !load(&u->Params, programFile.c_str())) {
    std::cerr << "the program did not compile\n";
    std::exit(1);
  }
  u->Dll.Exports.GetNumberOfInputsOutputs2(&u->Port, u->Params.ParameterFile, u->Params.UserData, u->Params.Reserved);
  u->TakePortCounts();
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = u;
  c->DestInput = 1;
  u->Inputs[1] = {src, 1};
  form.ConnList.Add(c);
  TUnattendedUiServices ui(std::cerr);
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  const auto t0 = std::chrono::steady_clock::now();
  run.RunToEnd();
  const auto t1 = std::chrono::steady_clock::now();
  y = u->Outputs[1];
  form.ClearModel();
  return std::chrono::duration<double>(t1 - t0).count();
}

double MachineSeconds(const std::string& text, long double& y) {
  plc::TRelvo_Class machine(20, 20, 20);
  if (!plc::CompileEditorText(machine, text).compiled) std::exit(1);
  machine.InitSimulation(static_cast<double>(kH));
  const long double in[1] = {7};
  long double out[1] = {0};
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k <= kSteps; ++k) {
    machine.ReadInputs(in);
    machine.StartCycle();
    machine.RunToProgramEnd(k * kH, static_cast<double>(kH));
    machine.EndCycle();
    machine.WriteOutputs(out);
  }
  const auto t1 = std::chrono::steady_clock::now();
  y = out[0];
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The program folder: the argument, else the folder of this program's build tree.
  std::string dir = argc > 1 ? argv[1] : std::string(argv[0]);
  if (argc <= 1) dir = dir.substr(0, dir.find_last_of('/') + 1) + "../";
  const std::string work = (std::filesystem::temp_directory_path() / "velix_bench_plc_block").string();
  std::filesystem::create_directories(work);
  for (int count : {10, 100, 1000}) {
    const std::string text = ProgramText(count);
    const std::string file = work + "/bench" + std::to_string(count) + ".awl";
    std::string crlf;
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::ofstream(file, std::ios::binary) << "[AWL]\r\n" << crlf << "[<<<END-OF-AWL>>>]\r\n";
    long double yBlock = 0, yMachine = 0;
    const double block = BlockSeconds(dir, file, yBlock);
    const double machine = MachineSeconds(text, yMachine);
    std::printf("%5d instructions: block %9.0f steps/s, machine %9.0f steps/s, outputs %Lg / %Lg, ratio: %.3f\n",
                count, kSteps / block, kSteps / machine, yBlock, yMachine, block / machine);
  }
  std::filesystem::remove_all(work);
  return 0;
}
