// The CCODE block's dialog and the I/O description file dialog, offscreen: the rows offered
// (functions sharing an address with one in use are not), OK binding the block or, refused,
// leaving it as it was, and the file dialog working on a copy until OK. With
// VELIX_SCREENSHOT_DIR set the tests save pictures of both dialogs.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "codegen/GenerateCommand.h"
#include "codegen/ui/CCodeIODialogs.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "platform/UiServices.h"
#include "platform/ui/UserWait.h"
#include "shell/StudyCodeCommands.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/codegen/IODescriptionFixture.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/OpenDialogSeen.h"

namespace velix::codegen::test {
namespace {

void Shot(QWidget& w, const std::string& name) {
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR")) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }
}

struct TDialogForm {
  TMainForm Form;
  TScriptedUiServices Ui;
  TTempDir Dir;
  std::string File;
  TDialogForm() {
    velix::test::TestApp();
    UseNumberedCCodeTexts();
    Form.Ui = &Ui;
    Form.FileVersion = kCurrentFileVersion;
    Form.CCodeConfig = std::make_shared<TCCodeConfigObject>("#1512");
    ConnectCCodeConfigMessages(*Form.CCodeConfig, Form);
    File = WriteIODescription(Dir.Path.string());
    Form.CCodeConfig->LoadIODescription(File);
  }
  TCCodeIOBlock* Block(const std::string& section) {
    auto* b = blocks::test::Add(Form, new TCCodeIOBlock(&Form));
    b->IOFunctionName = section;
    b->BindIOFunction(true);
    return b;
  }
};

QStringList Column(QTreeWidget* list, int column) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
  return out;
}

TEST(CCodeIoFctDialog, OffersFreeFunctionsAndSelectsTheBlocksOwn) {
  struct Case {
    const char* InUseElsewhere;
    const char* Own;
    QStringList Sections;
  };
  const std::vector<Case> cases = {
      {"", "SETDAC", {"SETDAC", "READADC", "SCALEIO", "TICK", "#1512"}},
      // A function in use hides itself and SCALEIO, which shares ADC1 with it.
      {"READADC", "SETDAC", {"SETDAC", "TICK", "#1512"}},
      {"SCALEIO", "TICK", {"SETDAC", "TICK", "#1512"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.InUseElsewhere);
    TDialogForm f;
    if (*c.InUseElsewhere) f.Block(c.InUseElsewhere);
    auto* b = f.Block(c.Own);
    // What GetParameter does around the dialog: the block's own use is released.
    f.Form.CCodeConfig->IODescription[static_cast<size_t>(b->IOFunctionIndex)].ReleaseUse();
    ui::TCCodeIoFctDialog d(nullptr, *b);
    EXPECT_EQ(Column(d.FCTList, 1), c.Sections);
    EXPECT_EQ(d.FCTList->headerItem()->text(3), "In");
    EXPECT_EQ(d.SelectedEntry(), b->IOFunctionIndex);
    EXPECT_TRUE(d.HelpBtn->isHidden());
    if (std::string(c.InUseElsewhere) == "READADC") Shot(d, "ccode_function_dialog");
  }
}

TEST(CCodeIoFctDialog, OkBindsOrKeepsTheBlock) {
  struct Case {
    const char* Choose;
    bool WireInput3;
    std::string Name;
    int Inputs;
  };
  for (const Case& c : {Case{"SETDAC", false, "SETDAC", 2}, Case{"SETDAC", true, "SCALEIO", 3},
                        Case{"#1512", false, "typed", 3}}) {
    SCOPED_TRACE(c.Choose);
    TDialogForm f;
    auto* b = f.Block("SCALEIO");
    auto* src = blocks::test::Add(f.Form, new blocks::test::TSignal(&f.Form, [](long double) { return 0.0L; }));
    if (c.WireInput3) blocks::test::Wire(f.Form, src, 1, b, 3);
    ui::TCCodeIoFctDialog d(nullptr, *b);
    d.BlocknameEdit->setText("typed");
    for (int i = 0; i < d.FCTList->topLevelItemCount(); ++i)
      if (d.FCTList->topLevelItem(i)->text(1) == c.Choose) d.FCTList->setCurrentItem(d.FCTList->topLevelItem(i));
    d.OKBtn->click();
    EXPECT_EQ(b->BlockName, c.Name);
    EXPECT_EQ(b->NumInputs, c.Inputs);
    EXPECT_EQ(f.Ui.Boxes().size(), c.WireInput3 ? 1u : 0u);
  }
}

TEST(SelectIODescribeFileDlg, WorksOnACopyUntilOk) {
  TDialogForm f;
  const std::string other = WriteIODescription(f.Dir.Path.string(), "two.c",
                                               "/*ONLY*/\n/* #OUTPUTS: 1 */\nvoid Only(SVartyp a)\n{\n}\n/*END*/\n");
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    ui::TSelectIODescribeFileDlg d(nullptr, *f.Form.CCodeConfig);
    const size_t boxes = f.Ui.Boxes().size();
    EXPECT_EQ(d.FilenameEdit->text().toStdString(), f.File);
    EXPECT_EQ(Column(d.FctList, 1), QStringList({"SETDAC", "READADC", "SCALEIO", "TICK"}));
    EXPECT_EQ(Column(d.FctList, 0), QStringList({"output", "input", "in-/output", "???"}));
    if (ok) Shot(d, "io_description_dialog");
    d.LoadDescription(other);
    EXPECT_EQ(Column(d.FctList, 2), QStringList({"Only"}));
    d.LoadDescription(f.Dir / "missing.c");
    EXPECT_EQ(d.FctList->topLevelItemCount(), 0);
    ASSERT_EQ(f.Ui.Boxes().size(), boxes + 1);  // through the program's message services
    EXPECT_EQ(f.Ui.Boxes().back().Text, "#1241\r\n" + (f.Dir / "missing.c"));
    EXPECT_EQ(f.Ui.Boxes().back().Caption, "#1002");
    d.LoadDescription(other);
    EXPECT_EQ(f.Form.CCodeConfig->IOFileName, f.File);  // nothing changes before OK
    (ok ? d.OKBtn : d.CancelBtn)->click();
    EXPECT_EQ(f.Form.CCodeConfig->IOFileName, ok ? other : f.File);
    EXPECT_EQ(f.Form.CCodeConfig->IODescription.size(), ok ? 2u : 5u);
  }
}

// Leaving the edit loads the typed name (also the name already loaded, read again); Esc and the
// close box cancel without loading it.
TEST(SelectIODescribeFileDlg, LeavingTheEditLoadsCancellingDoesNot) {
  TDialogForm f;
  for (const int way : {0, 1, 2, 3}) {  // Esc, close box, focus to the search button, same name
    SCOPED_TRACE(way);
    ui::TSelectIODescribeFileDlg d(nullptr, *f.Form.CCodeConfig);
    d.show();
    d.activateWindow();
    d.FilenameEdit->setFocus();
    QApplication::processEvents();
    if (way != 3) d.FilenameEdit->setText(QString::fromStdString(f.Dir / "missing.c"));
    const size_t boxes = f.Ui.Boxes().size();
    if (way == 0) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(d.FilenameEdit, &esc);
    } else if (way == 1) {
      d.close();
    } else {
      if (way == 3) std::filesystem::remove(f.File);  // the name in the edit, read again, is missing now
      d.SearchBtn->setFocus();
    }
    QApplication::processEvents();
    EXPECT_EQ(f.Ui.Boxes().size(), boxes + (way >= 2 ? 1 : 0));
    if (way == 3) WriteIODescription(f.Dir.Path.string());
  }
}

// "&Suchen..." opens the program's own open dialog (German labels, the pattern in both letter
// cases) on C sources; cancelled, the dialog keeps its file and list.
TEST(SelectIODescribeFileDlg, SearchOpensTheProgramsOwnOpenDialog) {
  TDialogForm f;
  ui::TSelectIODescribeFileDlg d(nullptr, *f.Form.CCodeConfig);
  const velix::test::TOpenDialogSeen seen = velix::test::SeeOpenDialog([&] { d.SearchBtn->click(); });
  ASSERT_TRUE(seen.Shown);
  EXPECT_TRUE(seen.Own);
  EXPECT_FALSE(seen.AnyFile);
  EXPECT_EQ(seen.FileName, "*.c");
  EXPECT_EQ(seen.Filter, "C-Quelltextdatei (*.c)|*.c");
  EXPECT_EQ(d.FilenameEdit->text().toStdString(), f.File);
  EXPECT_EQ(d.FctList->topLevelItemCount(), 4);
}

// Return in the file dialog's edit reads the typed description and closes the dialog with OK;
// then every CCODE block binds again. Whether the functions stand at other places now or the
// same file was read again, each block keeps its one use, and the writer's dialog offers no
// function on the addresses of the others.
TEST(SelectIODescribeFileDlg, ReturnInTheEditKeepsTheUsesOfTheBoundBlocks) {
  const std::string reordered =
      "/*READADC*/\n/* #INPUTS: 2 */\n/* #USEDADDRESSES: ADC0, ADC1; */\nvoid ReadAdc(SVartyp *x, SVartyp *y)\n{\n}\n"
      "/*END*/\n/*SETDAC*/\n/* #OUTPUTS: 2 */\n/* #USEDADDRESSES: DAC0, DAC1; */\nvoid SetDac(SVartyp a, SVartyp b)\n"
      "{\n}\n/*END*/\n/*SCALEIO*/\n/* #OUTPUTS: 3 */\n/* #INPUTS: 2 */\n/* #USEDADDRESSES: ADC1; */\n"
      "void ScaleIo(SVartyp a, SVartyp b, SVartyp c, SVartyp *s, SVartyp *p)\n{\n}\n/*END*/\n"
      "/*TICK*/\n/* #OUTPUTS: 0 */\n/* #INPUTS: 0 */\nvoid Tick()\n{\n}\n/*END*/\n";
  struct Case {
    bool Again;   // the same file read again, else the reordered one
    int Writers;  // blocks on SETDAC
    QStringList Offered;
  };
  for (const Case& k : {Case{false, 1, {"SETDAC", "TICK", "#1512"}}, Case{true, 2, {"TICK", "#1512"}}}) {
    SCOPED_TRACE(k.Again ? "the same file read again" : "the functions reordered");
    TDialogForm f;
    const std::string file = k.Again ? f.File : WriteIODescription(f.Dir.Path.string(), "reordered_io.c", reordered);
    f.Block("READADC");
    TCCodeIOBlock* writer = f.Block("SETDAC");
    for (int w = 1; w < k.Writers; ++w) f.Block("SETDAC");
    bool accepted = false;
    shell::TStudyCodeDialogs d;
    d.SelectIODescribeFile = [&] {
      ui::TSelectIODescribeFileDlg dialog(nullptr, *f.Form.CCodeConfig);
      QTimer::singleShot(0, &dialog, [&] {
        dialog.FilenameEdit->setFocus();
        dialog.FilenameEdit->setText(QString::fromStdString(file));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog.FilenameEdit, &press);
      });
      accepted = ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
    };
    d.BindIOFunction = [](model::TBlock& b) { dynamic_cast<TCCodeIOBlock&>(b).BindIOFunction(true); };
    shell::IOBeschreibungsdateiwhlen1Click(f.Form, d);
    ASSERT_TRUE(accepted);
    TCCodeConfigObject& c = *f.Form.CCodeConfig;
    ASSERT_EQ(c.IOFileName, file);
    const auto uses = [&c](const char* s) { return c.IODescription[static_cast<size_t>(c.FindIOFunction(s))].UseCount; };
    EXPECT_EQ(uses("READADC"), 1);
    EXPECT_EQ(uses("SETDAC"), k.Writers);
    // The writer's dialog, opened as the diagram opens it.
    QStringList offered;
    int32_t selected = -2;
    blocks::RegisterParameterDialog(TCCodeIOBlock::kTypeId, [&](model::TBlock& b) {
      ui::TCCodeIoFctDialog dialog(nullptr, dynamic_cast<TCCodeIOBlock&>(b));
      offered = Column(dialog.FCTList, 1);
      selected = dialog.SelectedEntry();
      Shot(dialog, k.Again ? "ccode_function_dialog_reread" : "ccode_function_dialog_reordered");
      return false;
    });
    writer->GetParameter();
    blocks::RegisterParameterDialog(TCCodeIOBlock::kTypeId, nullptr);
    // Its own function is offered and selected unless another writer uses it too.
    EXPECT_EQ(offered, k.Offered);
    EXPECT_EQ(selected, k.Writers == 1 ? c.FindIOFunction("SETDAC") : -1);
    EXPECT_EQ(uses("SETDAC"), k.Writers);
  }
}

}  // namespace
}  // namespace velix::codegen::test
