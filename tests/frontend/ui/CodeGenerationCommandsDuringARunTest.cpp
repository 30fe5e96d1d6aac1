// The commands of the code-generation menu that stay enabled while a run of the same program
// goes on, given in the middle of such a run, stepping freely or held in pause mode, on a
// diagram with a superblock, a code block and a file output. The generation, the identifier
// check and the choice of the I/O description prepare the diagram or re-bind its blocks: they
// are refused with the program's "not while running" box and leave the run its blocks and its
// order. Loading a configuration only reads the generator's settings: it goes on. Either way
// the run ends as it ends alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/display/FileOutput.h"
#include "codegen/CCodeConfig.h"
#include "codegen/CCodeIOBlock.h"
#include "codegen/GenerateCommand.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "shell/CommandTable.h"
#include "shell/ui/MainWindow.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ui/RuntimeFixture.h"

namespace velix::ui::test {
namespace {

using shell::kCmdPause;
using shell::kCmdStart;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers every modal window that comes up while it lives: the program's open dialog with
// `File` (when one is set), any other window cancelled. Notes the class of each.
class TModalAnswers {
 public:
  TModalAnswers() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == last_) return;
      last_ = modal;
      Shown.emplace_back(modal->metaObject()->className());
      if (auto* open = dynamic_cast<TKXOpenDialog*>(modal); open != nullptr && !File.empty()) {
        open->selectFile(QString::fromStdString(File));
        open->accept();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    timer_.start(1);
  }
  std::string File;
  std::vector<std::string> Shown;

 private:
  QPointer<QWidget> last_;
  QTimer timer_;
};

enum class TWhen { Running, Paused };

struct TCommandCase {
  const char* Caption;
  bool Refused;  // the "not while running" box; otherwise the command goes on with its dialog
};

const TCommandCase kCommands[] = {
    {"Code &generieren...", true},
    {"Parameter-Identifier-&Zuordnung prüfen", true},
    {"I/O-&Beschreibungsdatei wählen...", true},
    {"Konfiguration &laden...", false},
};

// The first line in which `text` differs from `expected`, with its number; empty when equal.
std::string FirstDifference(const std::string& text, const std::string& expected) {
  std::istringstream a(text), b(expected);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(a, x)), others = static_cast<bool>(std::getline(b, y));
    if (!more && !others) return {};
    if (more != others || x != y)
      return "line " + std::to_string(line) + ": \"" + (more ? x : "<end>") + "\", alone \"" + (others ? y : "<end>") + "\"";
  }
}

std::vector<model::TBlock*> Blocks(const TMainForm& f) {
  std::vector<model::TBlock*> blocks;
  for (int32_t i = 0; i < f.BlockList.Count(); ++i) blocks.push_back(f.BlockList.Get(i));
  return blocks;
}

class CodeGenerationCommandsDuringARun : public RuntimeTest {
 protected:
  // The superblock example with a file output behind its last block and an unwired code block,
  // run free over its 200 steps.
  void OpenDiagram() {
    TMainWindow& w = Start(&clock, "-", {});
    TMainForm& f = w.Form();
    f.MessageText = [](int id) { return "M" + std::to_string(id); };  // boxes by number
    // The generator's settings as the program makes them at start-up, from no file.
    f.CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>();
    codegen::ConnectCCodeConfigMessages(*f.CCodeConfig, f);
    f.CCodeConfig->SetDefaults(dir.string());
    // Target files named: the generation is offered.
    f.CCodeConfig->Params.CFileName = (dir / "regler.c").string();
    f.CCodeConfig->Params.ConstFileName = (dir / "regler.h").string();
    const std::string data = std::string(VELIX_TEST_DATA) + "/superblocks/";
    for (const char* name : {"nested.bsy", "outer.sbl", "inner.sbl"}) fs::copy_file(data + name, dir / name);
    f.SearchPaths.insert(f.SearchPaths.begin(), dir.string());
    ASSERT_TRUE(f.OpenSystemFile((dir / "nested.bsy").string(), false, true));
    ASSERT_EQ(f.BlockList.Count(), 3);
    model::TBlock* last = f.BlockList.Get(2);
    ASSERT_EQ(last->BlockName, "Messglied");
    auto* out = frontend::test::AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei", 400);
    out->FileName = (dir / "AUS.SIM").string();
    frontend::test::Wire(f, last, out);
    ASSERT_NE(f.CreateBlock(codegen::TCCodeIOBlock::kTypeId, false, true, true, -1, false), nullptr);
    f.RealTime = false;
    w.UpdateControls();
    window = &w;
  }

  TFakeClock clock;
  TMainWindow* window = nullptr;
};

TEST_F(CodeGenerationCommandsDuringARun, PreparingCommandsAreRefusedAndTheRunEndsAsAlone) {
  ASSERT_NO_FATAL_FAILURE(OpenDiagram());
  TMainWindow& w = *window;
  TMainForm& f = w.Form();
  const fs::path out = dir / "AUS.SIM";
  const std::vector<model::TBlock*> diagram = Blocks(f);

  // The settings file the configuration load is given: the generator's settings, changed.
  ASSERT_TRUE(f.CCodeConfig);
  const codegen::TCCodeConfigObject before = *f.CCodeConfig;
  codegen::TCCodeConfigObject changed = before;
  changed.Params.IntegerPart += 2;
  const std::string settings = (dir / "LAUF.CCG").string();
  bool written = false;
  changed.WriteSettings(settings, &written);
  ASSERT_TRUE(written);

  // The run alone.
  ASSERT_TRUE(w.RunCommand(kCmdStart));
  ASSERT_EQ(w.CompletedRuns(), 1);
  const std::string alone = ReadAll(out);
  const int status = w.ExitStatus();
  ASSERT_EQ(status, 0);
  ASSERT_GT(std::count(alone.begin(), alone.end(), '\n'), 100) << alone.substr(0, 400);
  ASSERT_TRUE(ui.Boxes().empty()) << ui.Boxes().front().Text;

  // One run for each state, the commands given one after the other while it waits at its first
  // step (paused), or right after it was released from there (running, whatever the machine's
  // speed): each command must leave the run its blocks and its order, and the run its output.
  TModalAnswers answers;
  for (const TWhen when : {TWhen::Running, TWhen::Paused}) {
    const char* state = when == TWhen::Paused ? "paused" : "running";
    SCOPED_TRACE(state);
    fs::remove(out);
    const int runs = w.CompletedRuns();
    ASSERT_TRUE(w.RunCommand(kCmdPause));  // pause mode: the first step runs, then the run waits
    ASSERT_TRUE(f.Paused);
    size_t given = 0;
    // One command in the middle of the run; a fatal failure ends only this command's check.
    auto give = [&](const TCommandCase& c) {
      SCOPED_TRACE(std::string(c.Caption) + ", " + state);
      ++given;
      const std::vector<model::TBlock*> blocks = Blocks(f);
      const std::vector<int32_t> order = f.EvalOrder;
      EXPECT_GT(blocks.size(), diagram.size()) << "the run has its superblock expanded";
      ASSERT_EQ(f.Paused, when == TWhen::Paused);
      const size_t boxes = ui.Boxes().size(), dialogs = answers.Shown.size();
      answers.File = c.Refused ? std::string() : settings;
      EXPECT_TRUE(w.Action(c.Caption)->isEnabled()) << "the menu offers it during a run";
      w.RunHandler(c.Caption);
      EXPECT_TRUE(f.Running);
      EXPECT_EQ(Blocks(f), blocks) << "the run's blocks, none freed, none added";
      EXPECT_EQ(f.EvalOrder, order) << "the run's order";
      std::vector<std::string> said, shown(answers.Shown.begin() + static_cast<std::ptrdiff_t>(dialogs), answers.Shown.end());
      for (size_t i = boxes; i < ui.Boxes().size(); ++i) said.push_back(ui.Boxes()[i].Text);
      if (c.Refused) {
        EXPECT_EQ(said, std::vector<std::string>{"M1125"});
        if (said.size() == 1) {
          EXPECT_EQ(ui.Boxes().back().Caption, "RT-VELIX");
          EXPECT_EQ(ui.Boxes().back().Flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
        }
        EXPECT_TRUE(shown.empty()) << "no dialog of the command: " << shown.front();
      } else {
        EXPECT_TRUE(said.empty()) << said.front();
        EXPECT_EQ(shown.size(), 1u) << "its file dialog";
        EXPECT_EQ(f.CCodeConfig->SettingsFileName, settings) << "the settings were read";
        EXPECT_EQ(f.CCodeConfig->Params.IntegerPart, changed.Params.IntegerPart);
      }
    };
    TScript script({{[&] { return f.Running && f.Paused && f.StepCount == 1 && !w.InStep(); }, [&] {
                       if (when == TWhen::Running) {
                         EXPECT_TRUE(w.RunCommand(kCmdPause));
                       }
                       for (const TCommandCase& c : kCommands) give(c);
                       if (when == TWhen::Paused) {
                         EXPECT_EQ(f.StepCount, 1) << "the held run stays held";
                         EXPECT_TRUE(w.RunCommand(kCmdPause));  // on to the end
                       }
                     }}});
    w.PostCommand(kCmdStart);
    ASSERT_TRUE(SpinUntil([&] { return script.Done() && !f.Running && w.CompletedRuns() == runs + 1; }))
        << "stage " << script.Stage() << ", step " << f.StepCount;
    EXPECT_EQ(given, std::size(kCommands));
    EXPECT_EQ(w.ExitStatus(), status);
    EXPECT_EQ(FirstDifference(ReadAll(out), alone), "") << "the output file of the run alone";
    EXPECT_EQ(Blocks(f), diagram) << "the diagram after the run";
    // The settings as before the load, so that the next state's load shows again.
    f.CCodeConfig->SettingsFileName = before.SettingsFileName;
    f.CCodeConfig->Params = before.Params;
  }
}

}  // namespace
}  // namespace velix::ui::test
