// The paged transfer-function dialog: degree lowering (taken without a second check), the pages
// when the degrees change or the rows scroll, the clipboard and file exchange, and the sample
// time of the z-transfer function.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <limits>

#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/ui/RowPage.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"
#include "foundation/DataFileDialogs.h"
#include "model/MatOp.h"
#include "model/ui/DialogControls.h"
#include "platform/ui/Clipboard.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

void Put(TRealEdit* field, const char* text) { field->setText(QString::fromLatin1(text)); }

std::vector<std::string> Texts(const TRowPage& page) {
  std::vector<std::string> out;
  for (TRealEdit* f : page.Fields) out.push_back(f->text().toStdString());
  return out;
}

// File dialogs that answer with a fixed name and count the project-information edits.
class TFixedDialogs : public TDataFileDialogs {
 public:
  std::string Name;
  bool ExecuteSave(std::string& fileName, const std::string&) override {
    fileName = Name;
    return true;
  }
  bool ExecuteOpen(std::string& fileName, const std::string&) override {
    fileName = Name;
    return true;
  }
  bool EditProjectInfo(TProjectInfo& info) override {
    info.SetLine(6, "Projekt Kessel");
    return true;
  }
};

class TransFctDialogTest : public DialogTest {
 protected:
  void TearDown() override {
    TTransFctDialog::FileDialogs = nullptr;
    TTransFctDialog::PutClipboard = PutClipboardText;
    DialogTest::TearDown();
  }
  blocks::TTransFct block_{&form_};
};

TEST_F(TransFctDialogTest, TrailingZeroCoefficientsLowerTheDegrees) {
  TTransFctDialog d(nullptr, block_);
  d.UpDown1->SetPosition(2);
  d.UpDown2->SetPosition(3);
  Put(d.NumPage->Fields[0], "1");
  Put(d.DenomPage->Fields[2], "4");
  d.OKBtn->click();
  ASSERT_EQ(d.result(), QDialog::Accepted) << LastBox();
  EXPECT_EQ(block_.NumDegree, 0);
  EXPECT_EQ(block_.Order, 2);
  EXPECT_EQ(block_.A[2], 4.0L);
  EXPECT_EQ(block_.A[3], 0.0L);
}

TEST_F(TransFctDialogTest, LoweredDegreesAreTakenWithoutASecondCheck) {
  // The degrees are checked as typed; lowering them afterwards may leave the denominator below
  // the numerator, or empty: OK still takes them and closes (the run check refuses such a block).
  struct Case {
    const char* name;
    int m, n;
    std::vector<const char*> b, a;  // typed into the rows 0.. of each page
    int storedM, storedN;
  };
  const Case cases[] = {
      {"a2 = 0 lowers n below m", 2, 2, {"1", "0", "5"}, {"1", "1", "0"}, 2, 1},
      {"denominator all zeros", 1, 1, {"1", "1"}, {"0", "0"}, 1, 0},
      {"numerator lowered, denominator kept", 2, 2, {"1", "0", "0"}, {"1", "1", "3"}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    blocks::TTransFct block(&form_);
    const size_t boxes = ui_.Boxes().size();
    TTransFctDialog d(nullptr, block);
    d.show();
    d.UpDown1->SetPosition(c.m);
    d.UpDown2->SetPosition(c.n);
    for (size_t i = 0; i < c.b.size(); ++i) Put(d.NumPage->Fields[i], c.b[i]);
    for (size_t i = 0; i < c.a.size(); ++i) Put(d.DenomPage->Fields[i], c.a[i]);
    d.OKBtn->click();
    EXPECT_EQ(ui_.Boxes().size(), boxes) << LastBox();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(block.NumDegree, c.storedM);
    EXPECT_EQ(block.Order, c.storedN);
    for (int i = 0; i <= 8; ++i) {
      EXPECT_EQ(block.B[i], i <= c.storedM ? std::stold(c.b[static_cast<size_t>(i)]) : 0.0L) << "b" << i;
      EXPECT_EQ(block.A[i], i <= c.storedN ? std::stold(c.a[static_cast<size_t>(i)]) : 0.0L) << "a" << i;
    }
  }
}

TEST_F(TransFctDialogTest, RaisedDegreeStoresTheZeroItShows) {
  block_.NumDegree = 2;
  block_.Order = 2;
  block_.B[2] = 7;
  block_.A[2] = 1;
  TTransFctDialog d(nullptr, block_);
  d.UpDown1->SetPosition(1);
  EXPECT_FALSE(d.NumPage->Fields[2]->isEnabled());
  d.UpDown1->SetPosition(2);
  EXPECT_TRUE(d.NumPage->Fields[2]->isEnabled());
  EXPECT_EQ(d.NumPage->Fields[2]->text().toStdString(), "0");
  Put(d.NumPage->Fields[1], "3");
  d.UpDown2->SetPosition(3);
  Put(d.DenomPage->Fields[3], "1");
  d.OKBtn->click();
  ASSERT_EQ(d.result(), QDialog::Accepted) << LastBox();
  EXPECT_EQ(block_.NumDegree, 1);  // b2 = 0 lowered it
  EXPECT_EQ(block_.B[1], 3.0L);
}

TEST_F(TransFctDialogTest, ScrolledInitialValuesComeBackAfterADegreeChange) {
  block_.Order = 8;
  for (int i = 0; i <= 8; ++i) block_.A[i] = 1;
  for (int j = 1; j <= 8; ++j) model::At(block_.X0, j) = j * 1.5L;
  TTransFctDialog d(nullptr, block_);
  EXPECT_TRUE(d.x0Page->ScrollBar->isEnabled());
  d.x0Page->ScrollBar->setValue(4);  // rows x4 .. x8
  EXPECT_EQ(Texts(*d.x0Page), (std::vector<std::string>{"6", "7.5", "9", "10.5", "12"}));
  Put(d.x0Page->Fields[4], "99");  // x8
  d.UpDown2->SetPosition(7);
  EXPECT_EQ(d.x0Page->First, 1);
  EXPECT_EQ(Texts(*d.x0Page), (std::vector<std::string>{"1.5", "3", "4.5", "6", "7.5"}));
  d.UpDown2->SetPosition(8);
  d.OKBtn->click();
  ASSERT_EQ(d.result(), QDialog::Accepted) << LastBox();
  EXPECT_EQ(model::At(block_.X0, 7), 10.5L);
  // The rows are stored under the new degree 7, so x8 typed before lowering it is not taken.
  EXPECT_EQ(model::At(block_.X0, 8), 12.0L);
}

// A row the field shows in ten significant digits is stored with every digit it came with while
// its text is untouched (an OK changes only what the user changed), and a typed row with every
// digit typed.
TEST_F(TransFctDialogTest, StoredRowsKeepTheirDigits) {
  block_.B[0] = 1.0L / 3.0L;
  {
    TTransFctDialog d(nullptr, block_);
    EXPECT_EQ(d.NumPage->Fields[0]->text().trimmed().toStdString(), "0.3333333333");
    d.OKBtn->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(block_.B[0], 1.0L / 3.0L);
  TTransFctDialog d(nullptr, block_);
  Put(d.NumPage->Fields[0], "0.142857142857143");
  d.OKBtn->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(block_.B[0], 0.142857142857143L);
}

TEST_F(TransFctDialogTest, ClipboardCarriesTheFunctionToAnotherDialog) {
  TTransFctDialog from(nullptr, block_);
  from.UpDown1->SetPosition(1);
  Put(from.NumPage->Fields[1], "2.5");
  from.UpDown2->SetPosition(2);
  Put(from.DenomPage->Fields[2], "0.125");
  from.Button4->click();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("KONTRIX-UFK")));

  blocks::TTransFct other(&form_);
  TTransFctDialog to(nullptr, other);
  to.Button3->click();
  EXPECT_EQ(to.UpDown1->Position(), 1);
  EXPECT_EQ(to.UpDown2->Position(), 2);
  EXPECT_EQ(to.NumPage->Fields[1]->text().toStdString(), "2.5");
  to.OKBtn->click();
  EXPECT_EQ(other.B[1], 2.5L);
  EXPECT_EQ(other.A[2], 0.125L);

  QApplication::clipboard()->setText(QStringLiteral("kein Text einer Funktion"));
  blocks::TTransFct third(&form_);
  TTransFctDialog refused(nullptr, third);
  refused.Button3->click();
  ASSERT_FALSE(ui_.Boxes().empty());
  EXPECT_EQ(LastBox(), LoadResString(1190));
  EXPECT_EQ(refused.UpDown2->Position(), 1);
}

// A clipboard that does not take the text is reported with message 1104, as a text that cannot
// be built is; the system clipboard takes it here and shows no box.
TEST_F(TransFctDialogTest, CopyReportsAClipboardThatDoesNotTakeTheText) {
  const struct {
    bool (*put)(const QString&);
    bool box;
  } cases[] = {{PutClipboardText, false}, {[](const QString&) { return false; }, true}};
  for (const auto& c : cases) {
    ui_ = TScriptedUiServices();
    TTransFctDialog::PutClipboard = c.put;
    TTransFctDialog d(nullptr, block_);
    d.Button4->click();
    ASSERT_EQ(ui_.Boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(LastBox(), LoadResString(1104));
    }
  }
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("KONTRIX-UFK")));
}

TEST_F(TransFctDialogTest, UnreadableClipboardOrFileShowsItsErrorAndKeepsTheRecord) {
  TFixedDialogs files;
  files.Name = "/nirgends/kessel.ufk";
  TTransFctDialog::FileDialogs = &files;
  TTransFctDialog d(nullptr, block_);
  QApplication::clipboard()->setText(QStringLiteral("KONTRIX-UFK\n\r0\n\r1\n\reins\n\r1\n\r1\n\r0\n\r"));
  d.Button3->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Caption, "RT-VELIX");
  d.Button1->click();  // the file does not exist
  ASSERT_EQ(ui_.Boxes().size(), 2u);
  EXPECT_NE(ui_.Boxes()[1].Text.find("/nirgends/kessel.ufk"), std::string::npos);
  EXPECT_EQ(d.UpDown2->Position(), 1);
  EXPECT_EQ(d.NumPage->Fields[0]->text().toStdString(), "1");
}

// A pasted or loaded degree below 0 lies below the degree fields' range: OK, copy and save
// refuse it with the field's message, before the relation of the degrees is looked at, and leave
// the block, the clipboard and the file system as they were; a degree set right passes.
TEST_F(TransFctDialogTest, NegativeDegreeIsRefusedByTheDegreeCheck) {
  QTemporaryDir dir;
  const std::string ufk = dir.filePath(QStringLiteral("negativ.ufk")).toStdString();
  {
    std::ofstream out(ufk, std::ios::binary);
    out << "! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n-1\r\n-1\r\n0\r\n";
  }
  const struct {
    const char* name;
    const char* clipboard;  // nullptr: the file is opened
    bool numerator;         // the field refused
  } cases[] = {
      {"pasted numerator -1", "KONTRIX-UFK\n\r-1\n\r1\n\r1\n\r1\n\r0\n\r", true},
      {"pasted denominator -2", "KONTRIX-UFK\n\r0\n\r-2\n\r3\n\r0\n\r", false},
      {"opened degrees -1", nullptr, true},
  };
  TFixedDialogs files;
  files.Name = ufk;
  TTransFctDialog::FileDialogs = &files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    blocks::TTransFct block(&form_);
    TTransFctDialog d(nullptr, block);
    d.show();
    if (c.clipboard) {
      QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
      d.Button3->click();
    } else {
      d.Button1->click();
    }
    const QString clipboard = QApplication::clipboard()->text();
    files.Name = dir.filePath(QStringLiteral("gespeichert.ufk")).toStdString();
    ui_ = TScriptedUiServices();
    for (QPushButton* button : {d.OKBtn, d.Button4, d.Button2}) {
      button->click();
      ASSERT_EQ(ui_.Boxes().size(), 1u) << button->text().toStdString();
      EXPECT_EQ(ui_.Boxes()[0].Text, LoadResString(1555));
      EXPECT_EQ(ui_.Boxes()[0].Caption, LoadResString(1002));
      EXPECT_EQ(d.focusWidget(), c.numerator ? static_cast<QWidget*>(d.mEdit) : d.nEdit);
      ui_ = TScriptedUiServices();
    }
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::clipboard()->text(), clipboard);
    EXPECT_FALSE(std::filesystem::exists(files.Name));
    EXPECT_EQ(block.NumDegree, 0);
    EXPECT_EQ(block.Order, 1);
    // Degrees within the fields' range pass.
    d.UpDown1->SetPosition(0);
    d.UpDown2->SetPosition(1);
    Put(d.NumPage->Fields[0], "2");
    Put(d.DenomPage->Fields[0], "1");
    Put(d.DenomPage->Fields[1], "4");
    d.OKBtn->click();
    EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(block.NumDegree, 0);
    EXPECT_EQ(block.Order, 1);
    EXPECT_EQ(block.A[1], 4.0L);
    files.Name = ufk;
  }
  // The block's own negative numerator degree (a record may hold one) stays as it came.
  blocks::TTransFct stored(&form_);
  stored.NumDegree = -1;
  TTransFctDialog d(nullptr, stored);
  d.OKBtn->click();
  EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(stored.NumDegree, -1);
}

// A coefficient that is no finite number (a record may hold one) could not be pasted or opened
// again: the copy reports message 1104 and leaves the clipboard, the save names the coefficient
// before it asks for a name and writes nothing.
TEST_F(TransFctDialogTest, CoefficientThatIsNoNumberIsNeitherCopiedNorSaved) {
  QTemporaryDir dir;
  TFixedDialogs files;
  files.Name = dir.filePath(QStringLiteral("nan.ufk")).toStdString();
  TTransFctDialog::FileDialogs = &files;
  block_.A[1] = std::numeric_limits<long double>::quiet_NaN();
  QApplication::clipboard()->setText(QStringLiteral("vorher"));
  TTransFctDialog d(nullptr, block_);
  d.Button4->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, LoadResString(1104));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
  d.Button2->click();
  ASSERT_EQ(ui_.Boxes().size(), 2u);
  EXPECT_EQ(ui_.Boxes()[1].Text, "E/A-Fehler: a(1) der Übertragungsfunktion ist keine endliche Zahl");
  EXPECT_FALSE(std::filesystem::exists(files.Name));
}

TEST_F(TransFctDialogTest, SavedFileOpensWithItsProjectInformation) {
  QTemporaryDir dir;
  TFixedDialogs files;
  files.Name = dir.filePath(QStringLiteral("kessel.ufk")).toStdString();
  TTransFctDialog::FileDialogs = &files;
  TTransFctDialog save(nullptr, block_);
  save.Button5->click();  // project information
  save.UpDown2->SetPosition(2);
  Put(save.DenomPage->Fields[2], "3");
  save.Button2->click();

  blocks::TTransFct other(&form_);
  TTransFctDialog open(nullptr, other);
  open.Button1->click();
  EXPECT_EQ(open.UpDown2->Position(), 2);
  EXPECT_EQ(open.DenomPage->Fields[2]->text().toStdString(), "3");
  EXPECT_EQ(open.ProjectInfo().Line(6), "Projekt Kessel");
}

TEST_F(TransFctDialogTest, SampleTimeGoesToEveryTimeDiscreteBlock) {
  auto* z1 = blocks::test::Add(form_, new blocks::TZTransFct(&form_));
  auto* z2 = blocks::test::Add(form_, new blocks::TZTransFct(&form_));
  auto* delay = blocks::test::Add(form_, new blocks::TUnitDelay(&form_));
  TZTransFctDialog d(nullptr, *z1);
  Put(d.TEdit, "0.2");
  d.ToAllCB->setChecked(true);
  d.OKBtn->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(z1->T, 0.2L);
  EXPECT_TRUE(z1->ToAll);
  EXPECT_EQ(z2->T, 0.2L);
  EXPECT_EQ(delay->T, 0.2L);
}

TEST_F(TransFctDialogTest, DegreeErrorStillTakesAndHandsOnTheSampleTime) {
  auto* z = blocks::test::Add(form_, new blocks::TZTransFct(&form_));
  auto* delay = blocks::test::Add(form_, new blocks::TUnitDelay(&form_));
  TZTransFctDialog d(nullptr, *z);
  d.show();
  d.UpDown1->SetPosition(2);  // numerator above the denominator: message 1102
  Put(d.NumPage->Fields[2], "4");
  Put(d.TEdit, "0.5");
  d.ToAllCB->setChecked(true);
  d.OKBtn->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(LastBox(), LoadResString(1102));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(z->NumDegree, 0);
  EXPECT_EQ(z->T, 0.5L);
  EXPECT_TRUE(z->ToAll);
  EXPECT_EQ(delay->T, 0.5L);
}

}  // namespace
}  // namespace velix::ui::test
