// The search, list, colour, size, driver and password dialogs with a scripted user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPrinter>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "blocks/sources_dynamic/FileInput.h"
#include "foundation/ui/NumberEdits.h"
#include "model/Connection.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "shell/SuperblockExpansion.h"
#include "shell/ui/BlockSizeForm.h"
#include "shell/ui/ColourPanel.h"
#include "shell/ui/FileAccessDialog.h"
#include "shell/ui/FileRefDialog.h"
#include "shell/ui/GetFilePwdDialog.h"
#include "shell/ui/GetPwdDialog.h"
#include "shell/ui/HardwareDriverForm.h"
#include "shell/ui/OpenIODialog.h"
#include "shell/ui/SearchBlockDialog.h"
#include "shell/ui/SetPwdDialog.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/sources_dynamic/ui/Screenshot.h"

namespace velix::ui::test {
namespace {

// Runs `act` on the next modal dialog of type T once it shows.
template <class T>
void OnModal(std::function<void(T&)> act) {
  // singleShot(0) fires once control reaches an event loop. For a blocking exec() that loop is the
  // dialog's own modal loop, so OnModal must be called before the call that opens the dialog. A
  // failed ASSERT here only leaves the lambda.
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

// The form is wired to scripted UI services, so message boxes and beeps are recorded instead of
// shown. The "M<id>" texts let tests match a message by its number, and the superblocks test data
// is on the search path.
struct ListForm {
  ListForm() {
    velix::test::TestApp();
    form.Ui = &ui;
    form.MessageText = [](int id) { return "M" + std::to_string(id); };
    form.SearchPaths = {std::string(VELIX_TEST_DATA) + "/superblocks"};
    form.MsgOnlineSave = false;
  }
  // Searches linearly for the first block with that name and returns nullptr if there is none.
  // Tests that dereference the result rely on the name existing.
  model::TBlock* Find(const std::string& name) const {
    for (int32_t i = 0; i < form.BlockList.Count(); ++i)
      if (form.BlockList.Get(i)->BlockName == name) return form.BlockList.Get(i);
    return nullptr;
  }
  model::TBlock* Add(int32_t type, const std::string& name) {
    // Creates a block of the given type through the form. The name is set afterwards so that Find
    // can reach the block.
    model::TBlock* b = form.CreateBlock(type, false, false, false, -1, false);
    b->BlockName = name;
    return b;
  }
  // Connects output 1 of src to input 1 of dst in blue. The link is recorded on both the
  // connection and dst's Inputs[1] before the connection is added to the form's list.
  void Wire(model::TBlock* src, model::TBlock* dst) {
    auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
    c->DestBlock = dst;
    c->DestInput = 1;
    dst->Inputs[1] = {src, 1};
    form.ConnList.Add(c);
  }
  TMainForm form;
  TScriptedUiServices ui;
};

// Searches only the direct children of parent, by column 0 text, and returns nullptr when none
// matches.
QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
  for (int c = 0; c < parent->childCount(); ++c)
    if (parent->child(c)->text(0) == text) return parent->child(c);
  return nullptr;
}

TEST(SearchBlockDialog, NestedSuperblocksShownByLevelFoundByName) {
  ListForm f;
  // nested.bsy is opened and its superblocks expanded, which gives the tree its nesting.
  // RemoveExpandedBlocks at the end undoes the expansion.
  ASSERT_TRUE(f.form.OpenSystemFile(std::string(VELIX_TEST_DATA) + "/superblocks/nested.bsy", false, true));
  ASSERT_TRUE(shell::ExpandSuperblocks(f.form));
  // Set before the dialog is built, so that its tree items can get palette icons.
  BlockDialogServices().ToolLibraryFolder = VELIX_BINARY_DIR;  // the palette pictures beside the program
  {
    TVeSearchBlockDlg d(nullptr, f.form);
    QTreeWidgetItem* root = d.TreeView1->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_FALSE(root->isExpanded()) << "the tree starts collapsed";
    // Levels run from 0 to 2. As the checks below show, 0 opens only the root, 1 also opens
    // Regelstrecke, and 2 also opens Kern.
    EXPECT_EQ(d.IntegerEdit1->maximum(), 2);
    QTreeWidgetItem* outer = Child(root, "Regelstrecke");
    ASSERT_NE(outer, nullptr);
    QTreeWidgetItem* inner = Child(outer, "Kern");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(Child(inner, "Glied"), nullptr);
    // While the dialog lives, each block holds a pointer to its own tree node.
    EXPECT_EQ(f.Find("Glied")->SearchNode, Child(inner, "Glied"));

    d.IntegerEdit1->setValue(1);  // down to the outer superblock's contents
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(outer->isExpanded());
    EXPECT_FALSE(inner->isExpanded());
    d.IntegerEdit1->setValue(0);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(outer->isExpanded());

    EXPECT_FALSE(outer->icon(0).isNull()) << "the superblock's palette picture";
    EXPECT_FALSE(Child(inner, "Glied")->icon(0).isNull());
    // CB1 turns the icons off and then back on.
    d.CB1->setChecked(false);
    EXPECT_TRUE(outer->icon(0).isNull());
    d.CB1->setChecked(true);

    // Emitting sectionClicked(2) sorts the list by column 2, the index. Sollwert then comes first,
    // and row 7 carries the path of a block inside Kern.
    d.ListView1->header()->sectionClicked(2);  // by index
    EXPECT_EQ(d.SortColumn(), 2);
    EXPECT_EQ(d.ListView1->topLevelItem(0)->text(0), "Sollwert");
    EXPECT_EQ(d.ListView1->topLevelItem(7)->text(3), "MAIN.Regelstrecke.Kern");

    d.IntegerEdit1->setValue(2);
    d.TreeView1->setCurrentItem(Child(inner, "Glied"));
    // TreeClick makes the block of the current tree node current in the list.
    d.TreeClick();
    const QImage shot = Shot(d, "search_nested_superblocks");
    EXPECT_EQ(d.ListView1->currentItem()->text(0), "Glied");
    EXPECT_TRUE(d.TreeView1->visualItemRect(Child(inner, "Glied")).isValid()) << "shown down to level 2";
    EXPECT_GT(shot.width(), 300);

    // "HALB" finds Halbe although the case differs, and the find enables Button5.
    d.Edit1->setText("HALB");
    d.Button4->click();
    EXPECT_TRUE(d.Button5->isEnabled());
    EXPECT_EQ(d.TreeView1->currentItem(), Child(inner, "Halbe"));
    // Button5 on a block inside a superblock only gives message 1575.
    d.Button5->click();  // a block inside a superblock is not edited here
    EXPECT_EQ(f.ui.Boxes().back().Text, "M1575");
    // A name that is not found costs one beep.
    d.Edit1->setText("nirgends");
    d.Button4->click();
    EXPECT_EQ(f.ui.Beeps(), 1);
    // Button1 selects the found block alone and records its index in FoundIndex.
    d.Button1->click();
    EXPECT_EQ(d.FoundIndex, f.Find("Halbe")->GetIndex());
    EXPECT_TRUE(f.Find("Halbe")->Selected);
    EXPECT_FALSE(f.Find("Sollwert")->Selected);
  }
  // Leaving the scope destroys the dialog, and no block may keep a pointer to its deleted nodes.
  EXPECT_EQ(f.Find("Glied")->SearchNode, nullptr) << "no block keeps a node of a closed dialog";
  shell::RemoveExpandedBlocks(f.form);
}

TEST(FileAccessDialog, ModeShownChecksOnOkAndCancelKeepsTheMode) {
  ListForm f;
  // Mode 101 is shown as RB1 with CB1 checked. At the end, RB2 with CB1 cleared is stored as mode
  // 2.
  f.form.FileAccessMode = 101;
  f.form.FilePassword = "alt";
  {
    TFileAccessDialog d(nullptr, f.form);
    EXPECT_TRUE(d.RB1->isChecked());
    EXPECT_TRUE(d.CB1->isChecked());
    EXPECT_EQ(d.Edit1->text(), "alt");
    EXPECT_EQ(d.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d.Edit1->isEnabled());
    // RB0 disables both password fields.
    d.RB0->setChecked(true);
    EXPECT_FALSE(d.Edit1->isEnabled());
    EXPECT_FALSE(d.Edit2->isEnabled());
    d.RB2->setChecked(true);
    d.Edit1->setText("neu");
    d.Edit2->setText("anders");
    // Password and confirmation differ, so a "Fehler" box appears. The dialog stays open with
    // Edit2's text selected for retyping, and after the cancel the form keeps its old values.
    d.Button1->click();  // refused: the dialog stays, nothing changes
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(f.ui.Boxes().back().Text, "Bestätigung fehlerhaft");
    EXPECT_EQ(f.ui.Boxes().back().Caption, "Fehler");
    EXPECT_EQ(d.Edit2->selectedText(), "anders");
    d.reject();
  }
  EXPECT_EQ(f.form.FileAccessMode, 101);
  EXPECT_EQ(f.form.FilePassword, "alt");

  // Matching entries are accepted and stored in the form.
  TFileAccessDialog d(nullptr, f.form);
  Shot(d, "file_access_dialog");
  d.RB2->setChecked(true);
  d.CB1->setChecked(false);
  d.Edit1->setText("neu");
  d.Edit2->setText("neu");
  d.Button1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(f.form.FileAccessMode, 2);
  EXPECT_EQ(f.form.FilePassword, "neu");
}

TEST(FilePasswordDialog, StaysOpenUntilTheRightPasswordOrCancel) {
  ListForm f;
  // Hooks this dialog into the form's AskFilePassword, which blocks inside it. That is why OnModal
  // is queued first in each round.
  InstallFilePasswordDialog(nullptr, f.form);
  const struct {
    int Mode;
    bool ReadOnlyText;
  } modes[] = {{1, true}, {101, true}, {2, false}};
  for (const auto& m : modes) {
    OnModal<TGetFilePwdDialog>([&](TGetFilePwdDialog& d) {
      EXPECT_EQ(d.FilenameLabel->text(), "anlage.bsy");
      EXPECT_EQ(d.ReadOnlyLabel->isVisibleTo(&d), m.ReadOnlyText);
      EXPECT_EQ(d.LockedLabel->isVisibleTo(&d), !m.ReadOnlyText);
      // The check is case-sensitive. "Geheim" gets the error box and leaves the dialog open;
      // "geheim" closes it and is handed back in entered.
      d.Edit1->setText("Geheim");
      d.OKBtn->click();
      EXPECT_TRUE(d.isVisible()) << "a wrong password keeps the dialog open";
      d.Edit1->setText("geheim");
      d.OKBtn->click();
    });
    std::string entered;
    EXPECT_TRUE(f.form.AskFilePassword("anlage.bsy", m.Mode, "geheim", entered));
    EXPECT_EQ(entered, "geheim");
    EXPECT_EQ(f.ui.Boxes().back().Text, "Paßwort fehlerhaft!");
  }
  // Cancelling makes AskFilePassword return false.
  OnModal<TGetFilePwdDialog>([](TGetFilePwdDialog& d) { d.reject(); });
  std::string entered;
  EXPECT_FALSE(f.form.AskFilePassword("anlage.bsy", 2, "geheim", entered));
}

TEST(LockPasswordDialogs, SetNeedsTheConfirmationGetNeedsTheLockPassword) {
  ListForm f;
  // A confirmation that differs from the password is refused. Two empty fields are accepted and
  // leave the lock password empty.
  TSetPwdDialog set(nullptr, f.form);
  set.Edit1->setText("x");
  set.Edit2->setText("y");
  set.OKBtn->click();
  EXPECT_EQ(set.result(), QDialog::Rejected);
  EXPECT_EQ(f.ui.Boxes().back().Text, "Bestätigung fehlerhaft");
  set.Edit1->setText("");
  set.Edit2->setText("");
  set.OKBtn->click();
  EXPECT_EQ(set.result(), QDialog::Accepted) << "an empty lock password is accepted";
  EXPECT_EQ(f.form.LockPassword, "");

  f.form.LockPassword = "Tür";
  // The lock password check is case-sensitive, so "tür" is refused for "Tür".
  TGetPwdDialog get(nullptr, f.form);
  get.Edit1->setText("tür");
  get.OKBtn->click();
  EXPECT_EQ(get.result(), QDialog::Rejected);
  EXPECT_EQ(f.ui.Boxes().back().Text, "Paßwort fehlerhaft!");
  get.Edit1->setText("Tür");
  get.OKBtn->click();
  EXPECT_EQ(get.result(), QDialog::Accepted);
}

// Sends a press and a release at (4,4), in w's own coordinates, straight to w. The release carries
// no held buttons, as after a real click.
void Click(QWidget* w, Qt::MouseButton button) {
  const QPointF at(4, 4), global = w->mapToGlobal(QPoint(4, 4));
  QMouseEvent press(QEvent::MouseButtonPress, at, at, global, button, button, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

// Right and left clicks on colour button 3 with two blocks selected: A -> B -> C, A and B
// selected; the right click colours their outputs, the left their inputs.
TEST(ColourPanel, RightClickColoursOutputsLeftClickInputs) {
  ListForm f;
  // Chaining A -> B -> C gives connection 0 (A->B) and connection 1 (B->C).
  model::TBlock* a = f.Add(313, "A");
  model::TBlock* b = f.Add(313, "B");
  model::TBlock* c = f.Add(313, "C");
  f.Wire(a, b);
  f.Wire(b, c);
  TColourPanel panel(f.form, nullptr);
  panel.show();
  // With no block selected, a click sets only the colour of new connections: left on button 1
  // gives blue, right on button 5 gives RGB(239,57,0).
  Click(panel.Button(1), Qt::LeftButton);
  EXPECT_EQ(f.form.NewConnectionColour, RGB(0, 0, 255)) << "nothing selected: the colour of new connections";
  Click(panel.Button(5), Qt::RightButton);
  EXPECT_EQ(f.form.NewConnectionColour, RGB(239, 57, 0));
  a->Selected = b->Selected = true;
  // With A and B selected, a right click on button 3 colours their outputs, so both A->B and B->C
  // turn red.
  Click(panel.Button(3), Qt::RightButton);
  EXPECT_EQ(f.form.ConnList.Get(0)->Colour, RGB(255, 0, 0));
  EXPECT_EQ(f.form.ConnList.Get(1)->Colour, RGB(255, 0, 0));
  // A left click on button 2 colours the inputs of selected blocks. A->B ends at B and turns
  // green, while B->C ends at the unselected C and stays red.
  Click(panel.Button(2), Qt::LeftButton);
  EXPECT_EQ(f.form.ConnList.Get(0)->Colour, RGB(0, 148, 74));
  EXPECT_EQ(f.form.ConnList.Get(1)->Colour, RGB(255, 0, 0));
}

TEST(ListWindows, OpenPinsSizesAndFileReferences) {
  ListForm f;
  model::TBlock* a = f.Add(313, "A");
  model::TBlock* b = f.Add(313, "B");
  f.Wire(a, b);
  {
    // The dialog is expected to count one open input, listed under A, and one open output, listed
    // under B.
    TOpenIODlg d(nullptr, f.form);
    EXPECT_EQ(d.InLabel->text(), "1");
    EXPECT_EQ(d.OutLabel->text(), "1");
    ASSERT_EQ(d.InListView->topLevelItemCount(), 1);
    EXPECT_EQ(d.InListView->topLevelItem(0)->text(0), "A");
    EXPECT_EQ(d.OutListView->topLevelItem(0)->text(0), "B");
  }

  TBlockSizeForm size(nullptr, f.form);
  // Set stays disabled until a block is selected and the window is updated.
  EXPECT_FALSE(size.SetButton->isEnabled());
  a->Selected = b->Selected = true;
  b->SizePercent = 80;
  size.UpdateBlockSizeWindow();
  EXPECT_TRUE(size.SetButton->isEnabled());
  // With A at 100 and B at 80, the field shows A's 100 because A is the first selected block. Set
  // then applies 60 to both blocks and marks the form modified.
  EXPECT_EQ(size.RelSizeEdit->Value(), 100) << "the first selected block";
  size.RelSizeEdit->SetValue(60);
  size.SetButton->click();
  EXPECT_EQ(a->SizePercent, 60);
  EXPECT_EQ(b->SizePercent, 60);
  EXPECT_TRUE(f.form.Modified);

  // The process id in the file name keeps concurrent test runs apart.
  const auto pdf = std::filesystem::temp_directory_path() / ("velix_filerefs_" + std::to_string(::getpid()) + ".pdf");
  TFileRefDialog refs(nullptr, {{"B.SIM", "Zwei", "SIM"}, {"A.SIM", "Eins", "SIM"}}, "anlage.bsy");
  // Clicking header 0 sorts by file name, so A.SIM moves above B.SIM.
  refs.ListView1->header()->sectionClicked(0);
  EXPECT_EQ(refs.ListView1->topLevelItem(0)->text(0), "A.SIM");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(refs.PrintTo(printer));
  ASSERT_GT(std::filesystem::file_size(pdf), 0u);
  // The text check runs only where pdftotext is installed; the PDF's size is checked in any case.
  if (std::system("command -v pdftotext > /dev/null 2>&1") == 0) {
    const std::string txt = pdf.string() + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The text extraction widens gaps: blanks are compared as one.
    text.erase(std::unique(text.begin(), text.end(), [](char x, char y) { return x == ' ' && y == ' '; }), text.end());
    const size_t first = text.find("A.SIM benötigt von Block Eins [SIM]");
    EXPECT_NE(text.find("Dateiverknüpfungen in Datei anlage.bsy:"), std::string::npos) << text;
    EXPECT_NE(first, std::string::npos) << text;
    const size_t second = text.find("B.SIM benötigt von Block Zwei [SIM]");
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_GT(second, first) << "in the order shown";
    std::filesystem::remove(txt);
  }
  std::filesystem::remove(pdf);
  // The default PDF name is the system file's base name followed by "-Dateiverknuepfungen.pdf".
  EXPECT_TRUE(refs.PdfFileName().endsWith("/anlage-Dateiverknuepfungen.pdf"));
}

// A block's size comes from its record as it was written (120 % and 30 % open as they are), so
// the window shows the block's own size, and "&Zuweisen" on the untouched field never changes
// it: a size outside 50..100 is refused with the field's own message instead.
TEST(ListWindows, BlockSizeWindowShowsTheSizeOfTheBlock) {
  struct Case {
    int32_t Size;
    bool InRange;
  };
  // Sizes 120, 30, 49 and 101 lie outside 50..100 and are expected to bring exactly one message.
  // 50, 80 and 100 pass without one. In every case the block's size stays as it was.
  for (const Case c : {Case{120, false}, Case{30, false}, Case{49, false}, Case{101, false}, Case{50, true},
                       Case{80, true}, Case{100, true}}) {
    SCOPED_TRACE(c.Size);
    ListForm f;
    // The field reports its range through the app-wide UI services. They point at f.ui while the
    // dialog lives and are reset once it is gone.
    SetAppUiServices(&f.ui);
    model::TBlock* a = f.Add(313, "A");
    // B exists but is not selected, so A is the only selected block and thus the first.
    f.Add(313, "B")->Selected = false;
    a->Selected = true;
    a->SizePercent = c.Size;
    // The width is saved to show that a refused size does not resize the block.
    const int32_t width = a->Width;
    {
      TBlockSizeForm size(nullptr, f.form);
      size.UpdateBlockSizeWindow();
      // The field text may carry a percent sign and blanks, which are removed before the number is
      // read.
      QString shown = size.RelSizeEdit->text();
      shown.remove('%');
      EXPECT_EQ(shown.trimmed().toInt(), c.Size) << "the first selected block's own size";
      size.SetButton->click();
    }
    SetAppUiServices(nullptr);
    EXPECT_EQ(a->SizePercent, c.Size) << "the untouched field leaves the block's size";
    if (!c.InRange) {
      EXPECT_EQ(a->Width, width);
      ASSERT_EQ(f.ui.Boxes().size(), 1u) << "the field's range message";
    } else {
      EXPECT_TRUE(f.ui.Boxes().empty());
    }
  }
}

TEST(FileRefDialog, PrintingWithoutAPrinterSaysWhereThePdfWentOrThatItFailed) {
  // The offscreen platform has no printer: the list goes to a PDF beside the system file.
  velix::test::TestApp();
  // The process id keeps this folder apart from other runs, and the whole folder is removed at the
  // end.
  const auto dir = std::filesystem::temp_directory_path() / ("velix_filerefs_print_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::filesystem::path system;
    bool printed;
    const char* caption;
    uint32_t icon;
  };
  // The second system file lies in a folder that is never created, so writing its PDF fails.
  const Case cases[] = {
      {dir / "anlage.bsy", true, "RT-VELIX", MB_ICONINFORMATION},
      {dir / "fehlt" / "anlage.bsy", false, "Fehler", MB_ICONERROR},  // no such folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system.string());
    TScriptedUiServices ui;
    SetAppUiServices(&ui);
    TFileRefDialog refs(nullptr, {{"A.SIM", "Eins", "SIM"}}, c.system.string());
    // The PDF is expected beside the system file, under the default name.
    const std::string pdf = (c.system.parent_path() / "anlage-Dateiverknuepfungen.pdf").string();
    // Button2Click returns whether the PDF was written. Either way exactly one box names the PDF
    // path: an information box captioned RT-VELIX on success, or an error box captioned Fehler on
    // failure.
    EXPECT_EQ(refs.Button2Click(), c.printed);
    EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].Text.find(pdf), std::string::npos) << ui.Boxes()[0].Text;
    EXPECT_EQ(ui.Boxes()[0].Caption, c.caption);
    // Masking with MB_ICONMASK compares only the icon bits of the flags.
    EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, c.icon);
    SetAppUiServices(nullptr);
  }
  std::filesystem::remove_all(dir);
}

TEST(FileRefDialog, ASecondPrintWithoutAPrinterKeepsTheFirstPdf) {
  velix::test::TestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    // A PDF under the default name already exists, with known content.
    QFile earlier(dir.filePath("anlage-Dateiverknuepfungen.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  TScriptedUiServices ui;
  SetAppUiServices(&ui);
  TFileRefDialog refs(nullptr, {{"A.SIM", "Eins", "SIM"}}, dir.filePath("anlage.bsy").toStdString());
  EXPECT_TRUE(refs.Button2Click());
  SetAppUiServices(nullptr);
  QFile earlier(dir.filePath("anlage-Dateiverknuepfungen.pdf"));
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
  // The earlier file keeps its content, and the new PDF takes the name with " (2)".
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("anlage-Dateiverknuepfungen (2).pdf")));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].Text.find("anlage-Dateiverknuepfungen (2).pdf"), std::string::npos) << ui.Boxes()[0].Text;
}

TEST(HardwareDriverForm, ListsTheDriversOrShowsTheFolderOfNone) {
  // ListForm here only starts the test application. Each folder gets its own form, whose
  // ProgramDir decides where drivers are looked up.
  ListForm f;
  for (const char* folder : {VELIX_SHELL_HW_DIR, VELIX_SHELL_HW_EMPTY_DIR}) {
    TMainForm form;
    form.ProgramDir = folder;
    // The loader is bound before the dialog is built, since the dialog lists the drivers as soon
    // as it is built.
    form.BindHardwareLoader();
    THW_DRForm d(nullptr, form);
    // The label shows the folder with "drv" appended directly.
    EXPECT_EQ(d.DirectoryLbl->text(), QString(folder) + "drv");
    const bool withDriver = std::string(folder) == VELIX_SHELL_HW_DIR;
    ASSERT_EQ(d.ListBox1->count(), withDriver ? 1 : 0);
    if (withDriver) {
      EXPECT_EQ(d.ListBox1->item(0)->text(), "Simulierte E/A-Karte");
    }
    // Searching again finds the same count: one driver in the driver folder, none in the empty
    // one.
    d.SearchBtn->click();
    EXPECT_EQ(d.ListBox1->count(), withDriver ? 1 : 0);
  }
}

}  // namespace
}  // namespace velix::ui::test
