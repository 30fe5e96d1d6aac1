// The program as main() builds it: every hook, service and injected pointer that the model, the
// blocks and their dialogs read is set by the program's own start-up, with and without a
// display; then the features that read them, driven through the started program rather than
// through a form whose hooks a test fills itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <QCheckBox>
#include <QRadioButton>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/coupling/userdll/User1.h"
#include "blocks/coupling/userdll/ui/UserDLLDialog.h"
#include "foundation/StringLibrary.h"
#include "model/PaintWindow.h"
#include "model/TextBlock.h"
#include "model/ui/DialogServices.h"
#include "model/ui/TextBlockDialog.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/QtUiServices.h"
#include "shell/BlockFactory.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/DocumentDialog.h"
#include "studies/ui/OptProgressDialog.h"
#include "tests/frontend/ui/RuntimeFixture.h"

namespace velix::ui {
namespace {

using namespace velix::ui::test;

constexpr int kPT1 = 314;

class ProgramHooks : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The user's settings as main() reads them, from a folder of the test's own.
    const char* outer = std::getenv("XDG_CONFIG_HOME");
    if (outer != nullptr) outerConfig_ = outer;
    hadConfig_ = outer != nullptr;
    fs::create_directories(dir / "config");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    SetAppUiServices(&ui);
    // The program's texts lie beside RTVelix, which this test process is not.
    ASSERT_TRUE(LoadStringLibrary(std::string(VELIX_BINARY_DIR) + "/KXSTRING6.txt"));
  }
  void TearDown() override {
    program.reset();
    FreeStringLibrary();
    SetAppUiServices(nullptr);
    if (hadConfig_) setenv("XDG_CONFIG_HOME", outerConfig_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    RuntimeTest::TearDown();
  }
  // Starts the program with the options main() gives it: its own clock, priorities and settings,
  // the boxes through the application's services, the program folder the one RTVelix runs
  // from. Only the splash, which just waits, is left out.
  TMainWindow& StartAsMain(bool display, const std::vector<std::string>& args = {}) {
    TMainWindow::TOptions options;
    options.Unattended = !display;
    options.ShowSplash = false;
    options.ProgramDir = std::string(VELIX_BINARY_DIR) + "/";
    program = std::make_unique<TRuntimeProgram>();
    program->Start(options, args, "-");
    return *program->Main;
  }

  std::string outerConfig_;
  bool hadConfig_ = false;
};

// What the program must have set once it started; `display`: only where someone can answer.
struct THookRow {
  const char* Hook;
  bool DisplayOnly;
  std::function<bool(TMainWindow&)> Set;
};

std::vector<THookRow> HookRows() {
  auto symbols = [](const TBitmapLibrary* lib) { return lib != nullptr && !lib->Find("PT1_BITMAP").Empty(); };
  return {
      {"TMainForm::Ui", false, [](TMainWindow& w) { return w.Form().Ui == &w.Ui(); }},
      {"TMainForm::Canvas", false, [](TMainWindow& w) { return w.Form().Canvas != nullptr; }},
      {"TMainForm::PaintWindow", false, [](TMainWindow& w) { return w.Form().PaintWindow != nullptr; }},
      {"TMainForm::ScreenBitmapLib", false, [symbols](TMainWindow& w) { return symbols(w.Form().ScreenBitmapLib); }},
      {"TMainForm::PrintBitmapLib", false, [symbols](TMainWindow& w) { return symbols(w.Form().PrintBitmapLib); }},
      {"TMainForm::MessageText", false, [](TMainWindow& w) { return bool(w.Form().MessageText); }},
      {"TMainForm::OnPostCommand", false, [](TMainWindow& w) { return bool(w.Form().OnPostCommand); }},
      {"TMainForm::OnUpdateControls", false, [](TMainWindow& w) { return bool(w.Form().OnUpdateControls); }},
      {"TMainForm::OnHistoryChanged", false, [](TMainWindow& w) { return bool(w.Form().OnHistoryChanged); }},
      {"TMainForm::OnMessageLogFileNameRead", false, [](TMainWindow& w) { return bool(w.Form().OnMessageLogFileNameRead); }},
      {"TMainForm::ShowDuplicateBlockNames", true, [](TMainWindow& w) { return bool(w.Form().ShowDuplicateBlockNames); }},
      {"TMainForm::AskFilePassword", true, [](TMainWindow& w) { return bool(w.Form().AskFilePassword); }},
      {"TMainForm::EditProjectInfo", true, [](TMainWindow& w) { return bool(w.Form().EditProjectInfo); }},
      {"TMainForm::AskOpenFileName", true, [](TMainWindow& w) { return bool(w.Form().AskOpenFileName); }},
      {"TMainForm::AskSaveFileName", true, [](TMainWindow& w) { return bool(w.Form().AskSaveFileName); }},
      {"TMainForm::AskLockPassword", true, [](TMainWindow& w) { return bool(w.Form().AskLockPassword); }},
      {"message list's Ui", false, [](TMainWindow& w) { return display::MessagesOf(&w.Form()).Ui == &w.Ui(); }},
      {"display sink environment", false,
       [](TMainWindow& w) { return display::SinkEnvironment(&w.Form()).ScreenWidth > 0; }},
      {"BlockDialogServices().SystemFileName", false,
       [](TMainWindow& w) { return BlockDialogServices().SystemFileName && BlockDialogServices().SystemFileName() == w.Form().SystemFileName; }},
      {"BlockDialogServices().ProjectInfo", false, [](TMainWindow&) { return bool(BlockDialogServices().ProjectInfo); }},
      {"BlockDialogServices().ToolLibraryFolder", false,
       [](TMainWindow& w) { return BlockDialogServices().ToolLibraryFolder.toStdString() == w.Form().ProgramDir; }},
      {"TUser1::StandardDialog", true, [](TMainWindow&) { return bool(coupling::TUser1::StandardDialog()); }},
      {"TUser1::OwnerWindow", true, [](TMainWindow&) { return coupling::TUser1::OwnerWindow() != nullptr; }},
      {"TParOptProcDialog::OpenControlDialog", true, [](TMainWindow&) { return bool(TParOptProcDialog::OpenControlDialog); }},
      {"DialogEntryPoints()", true,
       [](TMainWindow&) {
         const TDialogEntryPoints& e = DialogEntryPoints();
         return e.AssignPID && e.BlockInfo && e.FrameDialog && e.SimParaDialog && e.CheckDuplicateBlockNames &&
                e.SelectIODescribeFileDlg && e.BindIOFunction && e.CallBatchDlg && e.ParamIdentDlg &&
                e.ParamIdentAssignReportDlg;
       }},
  };
}

TEST_F(ProgramHooks, EveryHookIsSetByTheStartedProgram) {
  for (const bool display : {true, false}) {
    SCOPED_TRACE(display ? "with a display" : "unattended");
    TMainWindow& w = StartAsMain(display);
    for (const THookRow& row : HookRows()) {
      if (row.DisplayOnly && !display) continue;
      EXPECT_TRUE(row.Set(w)) << row.Hook;
    }
    program.reset();
  }
  // The program takes back what it set when it ends: nothing points into a form that is gone.
  EXPECT_FALSE(BlockDialogServices().SystemFileName);
  EXPECT_FALSE(BlockDialogServices().ProjectInfo);
}

// ---- the hook list against the source ----------------------------------------------------------
//
// Every hook the model, the blocks and the dialogs read: each field of the hook structures (the
// display sinks' environment, the block dialogs' services) and every public std::function member
// or static of the program's headers. The program must set each one itself (an assignment in the
// program's own source, or a callable default in its declaration), or the hook stands in the short
// list below with what an unset hook does; a hook only a test sets (as the documentation's sinks
// option was) fails here by name. An entry of the list that the program does set, or that no longer
// exists, fails too, so the list stays short.

const std::map<std::string, const char*> kUnsetByDesign = {
    {"TSinkEnvironment::Messages", "null: the form's own message list (MessagesOf)"},
    {"TSinkEnvironment::Clock", "null: the steady clock the simulation delay waits on"},
    {"TSinkEnvironment::Joysticks", "null: the game controllers under /dev/input"},
    {"TBlockDialogServices::ShowHelpContext", "unset: the help page help/<number>.html of the program folder"},
    {"TBlockDialogServices::ShowHelpTopic", "unset: the help page help/<topic>.html of the program folder"},
    {"TFakeClock::OnSleep", "the standing clock's view of its waits; the program's own clock has none"},
    {"TBlockSearchHooks::StartSecondInstance", "unset: the search starts the program's own binary"},
    {"TSuperblockDialog::StartEditor", "unset: the dialog starts the program's own binary on the file"},
    {"TForm2::AskFileName", "unset: the picture designer's own file dialog"},
    {"TForm2::AskColor", "unset: the picture designer's colour dialog"},
    {"TForm2::AskFont", "unset: the picture designer's font dialog"},
};

const char* const kProgramFolders[] = {"platform", "foundation", "model", "shell", "blocks",
                                       "studies", "codegen", "plc", "animation"};

struct THook {
  std::string Name, Owner, File;
  bool CallableDefault = false;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The class or struct a declaration at `at` stands in: the last "class X" / "struct X" opened
// before it (the headers hold one hook owner per block of declarations).
std::string OwnerAt(const std::string& text, size_t at) {
  static const std::regex opening(R"((?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{)");
  std::string owner;
  for (auto it = std::sregex_iterator(text.begin(), text.begin() + static_cast<long>(at), opening);
       it != std::sregex_iterator(); ++it)
    owner = (*it)[1];
  return owner;
}

std::vector<THook> HooksOfTheSource(std::map<fs::path, std::string>& sources) {
  std::vector<THook> hooks;
  static const std::regex function(R"(^[ \t]*(?:static[ \t]+)?(?:inline[ \t]+)?std::function<[^\n]*>[ \t]+([A-Za-z]\w*[A-Za-z0-9])[ \t]*(=[^;]*)?;)",
                                   std::regex::multiline);
  for (auto& [path, text] : sources) {
    if (path.extension() != ".h" || text.find("std::function") == std::string::npos) continue;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), function); it != std::sregex_iterator(); ++it)
      hooks.push_back({(*it)[1], OwnerAt(text, static_cast<size_t>(it->position())), path.string(), (*it)[2].matched});
  }
  // Every field of the hook structures, whatever its type: a flag or a pointer only a test sets is
  // the same fault as a function.
  const std::pair<const char*, const char*> structures[] = {
      {"blocks/display/SinkEnvironment.h", "TSinkEnvironment"},
      {"model/ui/DialogServices.h", "TBlockDialogServices"},
  };
  static const std::regex field(R"(^[ \t]+[\w:<>,\(\)& \*]+?[ \*&]([A-Za-z]\w*)[ \t]*(?:=[^;]*)?;)", std::regex::multiline);
  for (const auto& structure : structures) {
    const char* const file = structure.first;
    const char* const owner = structure.second;
    const std::string& text = sources[fs::path(VELIX_SOURCE_DIR) / file];
    const size_t begin = text.find(std::string("struct ") + owner);
    EXPECT_NE(begin, std::string::npos) << owner;
    if (begin == std::string::npos) continue;
    const size_t end = text.find("\n};", begin);
    const std::string body = text.substr(begin, end - begin);
    for (auto it = std::sregex_iterator(body.begin(), body.end(), field); it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1];
      const bool known = std::any_of(hooks.begin(), hooks.end(), [&](const THook& h) { return h.Name == name && h.Owner == owner; });
      if (!known) hooks.push_back({name, owner, file, false});
    }
  }
  return hooks;
}

// Whether the program's own source assigns the hook: "name =" where nothing or the object or class
// it is reached through stands before it (also a static's definition with its default, a
// designated initialisation "{.name = ..."), or a member initialiser ": name(...)"; a declaration
// "type name = default;" sets nothing. A field of a hook structure counts only where the file
// reaches that structure (its name without the T), so that another field of the same name does
// not stand in for it.
bool SetByTheProgram(const THook& hook, const std::map<fs::path, std::string>& sources, bool structureField) {
  const std::string structure = hook.Owner.substr(1);
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (const auto& [path, text] : sources) {
    if (structureField && text.find(structure) == std::string::npos) continue;
    for (size_t at = text.find(hook.Name); at != std::string::npos; at = text.find(hook.Name, at + 1)) {
      const size_t end = at + hook.Name.size();
      if ((at > 0 && word(text[at - 1])) || (end < text.size() && word(text[end]))) continue;
      size_t next = text.find_first_not_of(" \t", end);
      const size_t before = at == 0 ? std::string::npos : text.find_last_not_of(" \t", at - 1);
      const bool assigned = next != std::string::npos && next + 1 < text.size() && text[next] == '=' && text[next + 1] != '=';
      const bool initialised = before != std::string::npos && (text[before] == ',' || text[before] == ':') &&
                               next != std::string::npos && next + 1 < text.size() && text[next] == '(' &&
                               text[next + 1] != ')';
      if (initialised) return true;
      if (!assigned) continue;
      // What stands before the name on its line: nothing, or an object or class it is reached
      // through, for an assignment; a type for a declaration with its default (this field's, or
      // another of the same name), which sets nothing.
      const size_t lineBegin = text.rfind('\n', at) + 1;
      std::string prefix = text.substr(lineBegin, at - lineBegin);
      prefix.erase(0, prefix.find_first_not_of(" \t"));
      const auto endsWith = [&prefix](const char* tail) {
        const std::string t(tail);
        return prefix.size() >= t.size() && prefix.compare(prefix.size() - t.size(), t.size(), t) == 0;
      };
      if (prefix.empty() || endsWith("::") || endsWith(".") || endsWith("->") || endsWith(",") || endsWith("{"))
        return true;
    }
  }
  return false;
}

TEST(ProgramHookList, EveryHookTheProgramReadsIsSetByTheProgramItself) {
  std::map<fs::path, std::string> sources;
  for (const char* folder : kProgramFolders)
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VELIX_SOURCE_DIR) / folder))
      if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
        sources[e.path()] = ReadText(e.path());
  const std::vector<THook> hooks = HooksOfTheSource(sources);
  std::set<std::string> seen;
  std::ostringstream unset;
  int checked = 0;
  for (const THook& h : hooks) {
    const std::string name = h.Owner + "::" + h.Name;
    seen.insert(name);
    const bool structureField = h.Owner == "TSinkEnvironment" || h.Owner == "TBlockDialogServices";
    const bool set = h.CallableDefault || SetByTheProgram(h, sources, structureField);
    const bool allowed = kUnsetByDesign.count(name) > 0;
    ++checked;
    if (!set && !allowed) unset << name << " (" << h.File << ")\n";
    if (set && allowed && !h.CallableDefault) ADD_FAILURE() << name << " is set by the program: take it off the list";
  }
  for (const auto& [name, reason] : kUnsetByDesign)
    EXPECT_TRUE(seen.count(name)) << name << " is no hook any longer (" << reason << ")";
  EXPECT_TRUE(unset.str().empty()) << "hooks the program never sets (only tests do):\n" << unset.str();
  // The scan reached the hooks it must see.
  EXPECT_TRUE(seen.count("TSinkEnvironment::DocSinks"));
  EXPECT_TRUE(seen.count("TMainForm::OnPostCommand"));
  EXPECT_GT(checked, 100);
}

// The documentation's "Sen&ken" box, through the program's own command: ticked, every display and
// output block writes its row and parameter texts into the document; not ticked, none does. The
// option follows the box each time (ticked after unticked and back).
TEST_F(ProgramHooks, DocumentationSinksFollowTheBox) {
  TMainWindow& w = StartAsMain(true);
  TMainForm& f = w.Form();
  model::TBlock* display = f.CreateBlock(368, false, false, true, -1, false);
  model::TBlock* recorder = f.CreateBlock(365, false, false, true, -1, false);
  model::TBlock* file = f.CreateBlock(373, false, false, true, -1, false);
  ASSERT_TRUE(display && recorder && file);
  display->BlockName = "Anzeige Süd";
  recorder->BlockName = "Schreiber Nord";
  file->BlockName = "Datei West";
  for (const bool sinks : {true, false, true}) {
    SCOPED_TRACE(sinks ? "Sen&ken ticked" : "Sen&ken not ticked");
    const fs::path doc = dir / (std::string("doku_") + (sinks ? "1" : "0") + ".rtf");
    fs::remove(doc);
    bool answered = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* d = dynamic_cast<TCreateDocDlg*>(QApplication::activeModalWidget());
      if (d == nullptr || answered) return;
      answered = true;
      d->RB5->setChecked(true);  // "&nicht laden"
      d->RTFEdit->setText(QString::fromStdString(doc.string()));
      d->CBOutputs->setChecked(sinks);
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text().remove('&') == QStringLiteral("Generieren")) b->click();
      if (d->isVisible()) d->reject();
    });
    timer.start(1);
    w.UpdateControls();
    ASSERT_TRUE(w.RunHandler("Dokumentdatei &generieren..."));
    timer.stop();
    ASSERT_TRUE(answered);
    const std::string text = ReadText(doc);
    ASSERT_FALSE(text.empty());
    for (const char* written : {"Skalenfaktor", "Zeitablenkung", "Anzeige S", "Schreiber Nord", "Datei West"})
      EXPECT_EQ(text.find(written) != std::string::npos, sinks) << written;
    EXPECT_EQ(f.DocOptions.WriteSinks, sinks);
  }
}

// Answers the annotation dialog the program shows, once, with `act`.
class TAnnotationDialogAnswer {
 public:
  explicit TAnnotationDialogAnswer(std::function<void(TTextBlockDialog&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* d = dynamic_cast<TTextBlockDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || answered_) return;
      answered_ = true;
      act_(*d);
    });
    timer_.start(1);
  }
  bool Answered() const { return answered_; }

 private:
  std::function<void(TTextBlockDialog&)> act_;
  QTimer timer_;
  bool answered_ = false;
};

model::TTextBlock* InsertAnnotation(TMainWindow& w, int x, int y) {
  TMainForm& f = w.Form();
  const int before = f.BlockList.Count();
  w.UpdateControls();
  // "&Text einfügen", then a click on the diagram where the text goes.
  if (!w.RunCommand("&Text einfügen") || f.PaintWindow == nullptr) return nullptr;
  f.PaintWindow->MouseDown(model::mbLeft, 0, x, y);
  f.PaintWindow->MouseUp(model::mbLeft, 0, x, y);
  if (f.BlockList.Count() != before + 1) return nullptr;
  return dynamic_cast<model::TTextBlock*>(f.BlockList.Get(before));
}

// "Block &bearbeiten" on the annotation, the dialog answered by `act`.
bool EditAnnotation(TMainWindow& w, model::TTextBlock& text, std::function<void(TTextBlockDialog&)> act) {
  for (int b = 0; b < w.Form().BlockList.Count(); ++b) w.Form().BlockList.Get(b)->Selected = false;
  text.Selected = true;
  w.UpdateControls();
  TAnnotationDialogAnswer answer(std::move(act));
  // What "Block &bearbeiten" and a double click call.
  text.GetParameter();
  return answer.Answered();
}

// An annotation sizes itself to its text when it is made, after OK of its dialog and when it is
// read from a file; a face of the constructor's 40 x 20 clips every longer text in the diagram
// and shrinks it to a few points in prints and exports.
TEST_F(ProgramHooks, AnnotationSizesItselfToItsText) {
  TMainWindow& w = StartAsMain(true);
  TMainForm& f = w.Form();
  model::TTextBlock* text = InsertAnnotation(w, 100, 100);
  ASSERT_NE(text, nullptr);
  // "Text" in 10 pt is narrower and lower than the constructor's face.
  const int shortWidth = text->Width, shortHeight = text->Height;
  EXPECT_LT(shortWidth, 40);
  EXPECT_GT(shortWidth, 10);
  EXPECT_LT(shortHeight, 20);
  EXPECT_GT(shortHeight, 8);

  const std::string line = "Regelkreis mit Störgrößenaufschaltung, Kosten: 12 € je Stück";
  ASSERT_TRUE(EditAnnotation(w, *text, [&](TTextBlockDialog& d) {
    d.Memo1->setPlainText(QString::fromStdString(line + "\n" + line));
    d.Button1->click();
  }));
  EXPECT_EQ(text->Text, line + "\r\n" + line);
  // Two lines of some sixty letters: several times the width of "Text", twice its height.
  EXPECT_GT(text->Width, 8 * shortWidth);
  EXPECT_GE(text->Height, 2 * shortHeight - 2);
  EXPECT_LE(text->Height, 2 * shortHeight + 6);
  const int width = text->Width, height = text->Height;

  // Saved and read back: the size is measured again, not taken from the record, so a record
  // whose face does not fit its text (a file from elsewhere) shows the whole text.
  text->Width = 40;
  text->Height = 20;
  const std::string file = (dir / "Anmerkung_ä.BSY").string();
  ASSERT_TRUE(f.SaveAs(file));
  ASSERT_TRUE(f.OpenSystemFile(file, false, true));
  ASSERT_EQ(f.BlockList.Count(), 1);
  const model::TBlock* read = f.BlockList.Get(0);
  EXPECT_EQ(read->Width, width);
  EXPECT_EQ(read->Height, height);

}

// The annotation dialog's "&Dateiname/-pfad" puts the open system's file name into the text and
// "&Projekt-Info" its project information, each line labelled: the services the started program
// gave the dialog answer, so neither button empties the user's text.
TEST_F(ProgramHooks, AnnotationButtonsInsertTheFileNameAndTheProjectInfo) {
  TMainWindow& w = StartAsMain(true);
  TMainForm& f = w.Form();
  model::TTextBlock* text = InsertAnnotation(w, 100, 100);
  ASSERT_NE(text, nullptr);
  const std::string file = (dir / "Füllstand Anlage.BSY").string();
  ASSERT_TRUE(f.SaveAs(file));
  ASSERT_EQ(f.SystemFileName, file);
  f.ProjectInfo.SetLine(6, "Behälterregelung");
  f.ProjectInfo.SetLine(7, "J. Müller");
  f.ProjectInfo.SetLine(8, "Versuchsfeld Süd");

  std::string named, informed;
  ASSERT_TRUE(EditAnnotation(w, *text, [&](TTextBlockDialog& d) {
    d.Button4->click();
    named = d.Memo1->toPlainText().toStdString();
    d.Button7->click();
    informed = d.Memo1->toPlainText().toStdString();
    d.Button1->click();
  }));
  EXPECT_EQ(named, file);
  const std::vector<std::pair<std::string, std::string>> lines = {{"Systemdatei:", file},
                                                                  {"Projekt:", "Behälterregelung"},
                                                                  {"Bearbeiter:", "J. Müller"},
                                                                  {"Abteilung:", "Versuchsfeld Süd"}};
  for (const auto& [label, value] : lines) {
    const size_t at = informed.find(label);
    ASSERT_NE(at, std::string::npos) << label << " in " << informed;
    const size_t tab = informed.find('\t', at);
    ASSERT_NE(tab, std::string::npos) << label;
    // The labels padded to one column, then a tab and the value.
    EXPECT_EQ(informed.substr(at + label.size(), tab - at - label.size()).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(informed.compare(tab + 1, value.size(), value), 0) << label;
  }
  // Four lines, which OK took over as the annotation's text (its lines end in CR LF).
  std::string expected = informed;
  for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, "\r");
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3);
  EXPECT_EQ(text->Text, expected);
}

// Every block type the factory makes shows its parameter dialog in the started program, from
// either door the blocks use: the dialog registered for its type or the display blocks' dialog
// hook. A type whose dialog neither of them knows would show nothing at "Block &bearbeiten".
TEST_F(ProgramHooks, EveryBlockTypeShowsItsParameterDialog) {
  TMainWindow& w = StartAsMain(true);
  TMainForm& f = w.Form();
  int swept = 0;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create) continue;
    SCOPED_TRACE(std::to_string(info.TypeId) + " " + info.TypeName);
    model::TBlock* block = f.CreateBlock(info.TypeId, false, false, true, -1, false);
    ASSERT_NE(block, nullptr);
    std::string shown;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&shown] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || !shown.empty()) return;
      shown = d->metaObject()->className();
      d->reject();
    });
    cancel.start(1);
    block->GetParameter();
    cancel.stop();
    EXPECT_FALSE(shown.empty()) << "GetParameter showed no dialog";
    ++swept;
  }
  EXPECT_GT(swept, 100);
}

// ---- the animation plug-in ------------------------------------------------------------------
// ANX.so carries its own copies of the libraries the program is built from: its messages, its
// run commands and its designer reach the program only through what the program hands it (the
// message services it publishes, the host record of the block, the plug-in's start). Each row
// drives a plug-in feature in the program started as main() starts it and looks for its effect
// in the program.

// The buttons example beside the program, changed by `edit` (a text of Windows-1252 bytes), in
// the test's folder; its path.
std::string AnimationSystem(const fs::path& dir, const std::function<void(std::string&)>& edit) {
  std::ifstream in(std::string(VELIX_SOURCE_DIR) + "/examples/ANX_BUTTONS.BSY", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  edit(text);
  const fs::path file = dir / "Tasten_ä.BSY";
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The animation block of the opened system (the buttons example holds one), or null.
model::TBlock* AnimationBlock(TMainForm& f) {
  for (int k = 0; k < f.BlockList.Count(); ++k)
    if (f.BlockList.Get(k)->TypeId == coupling::TUser1::kTypeId) return f.BlockList.Get(k);
  return nullptr;
}

// The plug-in's picture window or designer (a top-level window whose class name ends so).
QWidget* PlugInWindow(const std::string& classEnd) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && std::string(w->metaObject()->className()).ends_with(classEnd)) return w;
  return nullptr;
}

// A message of the plug-in goes through the program's message services, with a display and in
// an unattended run (where nobody could answer a box of the plug-in's own): the picture read
// from the system file has an element line whose line type is no number, which the plug-in leaves out and reports.
TEST_F(ProgramHooks, AnimationPlugInMessagesGoThroughTheProgramsMessageServices) {
  const std::string file = AnimationSystem(dir, [](std::string& text) {
    Replace(text, "BUTTON\t0\t-2147483633\t1\t-1\t0\t0\t\tHalt", "BUTTON\t0\t-2147483633\teins\t-1\t0\t0\t\tHalt");
  });
  const std::string message = "Fehler beim Lesen der Bilddaten: 1 Element-Zeile(n) übersprungen.";
  for (const bool display : {true, false}) {
    SCOPED_TRACE(display ? "with a display" : "unattended");
    const size_t before = ui.Boxes().size();
    TMainWindow& w = StartAsMain(display, {file});
    ASSERT_NE(AnimationBlock(w.Form()), nullptr);
    size_t shown = 0;
    for (size_t k = before; k < ui.Boxes().size(); ++k)
      if (ui.Boxes()[k].Text == message) ++shown;
    EXPECT_EQ(shown, 1u);
    program.reset();
  }
}

// "Block &bearbeiten" on the animation block, then "D&ialog..." in the block's dialog: the
// plug-in's picture designer comes up (the designer the plug-in installs when the program binds
// it), and the block's dialog is there again once it is closed.
TEST_F(ProgramHooks, AnimationPlugInOpensItsDesignerForTheBlock) {
  const std::string file = AnimationSystem(dir, [](std::string&) {});
  TMainWindow& w = StartAsMain(true, {file});
  model::TBlock* animation = AnimationBlock(w.Form());
  ASSERT_NE(animation, nullptr);
  bool asked = false, designer = false, back = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(PlugInWindow("TForm2"))) {
      designer = true;
      d->reject();
      return;
    }
    auto* block = dynamic_cast<TUserDLLDialog*>(QApplication::activeModalWidget());
    if (block == nullptr) return;
    if (!asked) {
      asked = true;
      // The designer runs in a loop of its own: from a timer of its own, not inside this one.
      QTimer::singleShot(0, block->DialogButton, &QPushButton::click);
    } else if (designer) {
      back = true;
      block->reject();
    }
  });
  user.start(1);
  animation->GetParameter();
  user.stop();
  EXPECT_TRUE(designer);
  EXPECT_TRUE(back);
}

// A run command of the picture (a button that starts the run) reaches the program through the
// block's host record: the program runs the diagram.
TEST_F(ProgramHooks, AnimationPlugInStartsTheProgramsRun) {
  // "Halt" becomes a start button (action -1): its face 110, 45, 80 x 25 in the picture.
  const std::string file = AnimationSystem(dir, [](std::string& text) {
    Replace(text, "Halt\t110\t45\t80\t25\t0\t-3", "Start\t110\t45\t80\t25\t0\t-1");
  });
  TMainWindow& w = StartAsMain(true, {file});
  TMainForm& f = w.Form();
  ASSERT_NE(AnimationBlock(f), nullptr);
  f.RealTime = false;
  f.EndTime = 0.5L;
  f.StepSize = 0.05L;
  w.UpdateControls();
  ASSERT_FALSE(f.Running);
  QWidget* picture = PlugInWindow("TPictureWindow");
  ASSERT_NE(picture, nullptr);
  const int64_t steps = f.StepCount;
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const QPointF at(150, 57 - 25);  // the window shows the picture's row 25 at its top
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, at, picture->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }
  EXPECT_TRUE(SpinUntil([&] { return !f.Running && f.StepCount > steps && f.StepCount >= 10; }));
}

// The block faces show their symbols from the program's symbol libraries, on the screen and
// in print.
TEST_F(ProgramHooks, BlockFacesShowTheirSymbols) {
  TMainWindow& w = StartAsMain(true);
  TMainForm& f = w.Form();
  model::TBlock* block = f.CreateBlock(kPT1, false, false, true, -1, false);
  ASSERT_NE(block, nullptr);
  auto paint = [&](bool print) {
    QImage image(block->Width + 20, block->Height + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas canvas(image);
    if (print) block->PaintTo(canvas, 1, 1.0L, 1, 10 - block->xPos, 10 - block->yPos, true);
    else block->Paint(canvas, false);
    return image;
  };
  for (const bool print : {false, true}) {
    SCOPED_TRACE(print ? "print" : "screen");
    const QImage withSymbols = paint(print);
    const TBitmapLibrary* screen = f.ScreenBitmapLib;
    const TBitmapLibrary* printed = f.PrintBitmapLib;
    f.ScreenBitmapLib = f.PrintBitmapLib = nullptr;
    const QImage without = paint(print);
    f.ScreenBitmapLib = screen;
    f.PrintBitmapLib = printed;
    EXPECT_NE(withSymbols, without);
  }
}

}  // namespace
}  // namespace velix::ui
