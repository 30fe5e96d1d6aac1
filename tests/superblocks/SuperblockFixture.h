#pragma once
// A main form (the factory makes the real constant, P, PT1 and named-link blocks), texts shown
// by number ("M1224"), a scripted user, the fixture folder as search folder and a private
// temporary folder; runs go through the run command and record the outputs of the top-level
// blocks after every step.
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "studies/Superblock.h"

namespace velix::superblocks::test {

// Every top-level block's outputs after each step, by block name.
class TRecordingEnvironment : public shell::TRunEnvironment {
 public:
  std::map<std::string, std::vector<long double>> Series;
  void RefreshAfterStep(model::TBlock& block) override {
    Series[block.BlockName].push_back(block.Outputs[1]);
  }
};

class SuperblockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Ui = &ui;
    form.MessageText = [](int id) { return "M" + std::to_string(id); };
    form.SearchPaths = {Data("")};
    form.MsgOnlineSave = false;
    dir = velix::test::TestFolder("velix_superblocks");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
  }

  static std::string Data(const std::string& name) {
    return std::string(VELIX_TEST_DATA) + "/superblocks/" + name;
  }
  std::string Temp(const std::string& name) const { return (dir / name).string(); }

  bool Open(const std::string& path) { return form.OpenSystemFile(path, false, true); }

  // A whole run; the outputs of the top-level blocks by name, step by step.
  bool Run(TRecordingEnvironment& env) {
    TFakeClock clock;
    shell::TSimulationRun run(form, ui, clock, env);
    return run.RunToEnd();
  }

  model::TBlock* Find(const std::string& name) const {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (form.BlockList.Get(i)->BlockName == name) return form.BlockList.Get(i);
    return nullptr;
  }

  template <class T>
  T* Add(T* block, const std::string& name, int x, int y) {
    block->BlockName = name;
    block->xPos = x;
    block->yPos = y;
    form.BlockList.Add(block);
    return block;
  }

  model::TConnection* Wire(model::TBlock* src, int k, model::TBlock* dst, int i) {
    auto* c = new model::TConnection(&form, src, k, RGB(0, 0, 255));
    c->DestBlock = dst;
    c->DestInput = i;
    dst->Inputs[i] = {src, k};
    form.ConnList.Add(c);
    return c;
  }

  // The message boxes shown so far, text only.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : ui.Boxes()) texts.push_back(box.Text);
    return texts;
  }

  TMainForm form;
  TScriptedUiServices ui;
  std::filesystem::path dir;
};

}  // namespace velix::superblocks::test
