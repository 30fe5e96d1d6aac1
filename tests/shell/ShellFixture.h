#pragma once
// A main form wired to a scripted user, texts shown by number ("M1588"), a private temporary
// folder, and a gain block class with a real and an integer export parameter that tests may
// put in place of the "P" block.
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/ExportPar.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"

namespace velix::shell::test {

class TTestGainBlock : public model::TBlock {
 public:
  TTestGainBlock(TMainForm* owner, int32_t parent, bool passive)
      : TBlock(owner, "P", 313, 1, 1, owner->GridPitchX, owner->GridPitchY, 72, 52, passive,
               parent) {}
  long double K = 1;
  void WriteToFile(rtl::TTextWriter& file) override {
    TBlock::WriteToFile(file);
    file.WriteLn(K);
  }
  void ReadFromFile(rtl::TTextReader& file) override {
    TBlock::ReadFromFile(file);
    file.ReadLn(K);
  }
  int32_t GetExportParCount() override { return 2; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override {
    auto par = std::make_unique<model::TExportPar>();
    par->BlockName = BlockName;
    par->TypeId = TypeId;
    par->ParamIndex = i;
    if (i == 1) {
      par->ParamName = "K";
      par->Kind = 'F';
      par->FloatMin = -1e6L, par->FloatMax = 1e6L, par->FloatValue = K;
    } else {  // an integer parameter never gets an optimisation or batch row
      par->ParamName = "N";
      par->Kind = 'I';
      par->IntMin = 0, par->IntMax = 9, par->IntValue = 3;
    }
    return par;
  }
  void SetExportPar(int i, const model::TExportPar& par) override {
    if (i == 1) K = par.FloatValue;
  }
  static model::TBlock* Create(TMainForm* owner, int32_t parent, bool passive) {
    return new TTestGainBlock(owner, parent, passive);
  }
};

// A gain block whose first parameter has no descriptor, as a plug-in without the descriptor
// export counts parameters it cannot describe.
class TUndescribedGainBlock : public TTestGainBlock {
 public:
  using TTestGainBlock::TTestGainBlock;
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override {
    return i == 1 ? nullptr : TTestGainBlock::GetExportPar(i);
  }
  static model::TBlock* Create(TMainForm* owner, int32_t parent, bool passive) {
    return new TUndescribedGainBlock(owner, parent, passive);
  }
};

// A type made classless while a test runs, so that its blocks come in as placeholders (the golden
// file keeps such a block of the CCODE type, whose record lines are not a CCODE record).
struct TWithoutCreator {
  int32_t Id;
  TBlockCreator Saved;
  explicit TWithoutCreator(int32_t id) : Id(id), Saved(FindBlockClass(id)->Create) { SetBlockCreator(id, nullptr); }
  ~TWithoutCreator() { SetBlockCreator(Id, Saved); }
  TWithoutCreator(const TWithoutCreator&) = delete;
  TWithoutCreator& operator=(const TWithoutCreator&) = delete;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Ui = &ui;
    form.MessageText = [](int id) { return "M" + std::to_string(id); };
    form.OnPostCommand = [this](const std::string& c) { posted.push_back(c); };
    dir = velix::test::TestFolder("velix_shell");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (gainReplaced) SetBlockCreator(313, previousCreator);
    std::filesystem::remove_all(dir);
  }

  // Type 313 creates the test gain block until the test ends.
  void UseTestGainBlock() {
    previousCreator = FindBlockClass(313)->Create;
    SetBlockCreator(313, &TTestGainBlock::Create);
    gainReplaced = true;
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  void WriteBytes(const std::string& path, const std::string& bytes) const {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
  }
  // Text numbers of the boxes shown so far ("M1588" -> 1588 is left as text).
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui.Boxes()) texts.push_back(b.Text);
    return texts;
  }

  TBlockCreator previousCreator = nullptr;
  bool gainReplaced = false;
  TScriptedUiServices ui;
  TMainForm form;
  std::vector<std::string> posted;
  std::filesystem::path dir;
};

inline std::string GoldenPath() { return (std::string(VELIX_TEST_DATA) + "/shell/golden.bsy"); }

}  // namespace velix::shell::test
