// Dialogs over records that hold more than their fields can show: one initial value for several
// channels, a file name the dialog would give its usual extension, a formula the dialog would
// compile or cut. An untouched OK leaves each as it came; what the user edits is taken as the
// dialog says.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>

#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/ui/FileInputDialog.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/UnitDelayDialog.h"
#include "foundation/ui/NumberEdits.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"
#include "tests/support/BlockRecords.h"

namespace velix::ui::test {
namespace {

using velix::test::RecordOf;

// A data file the file input can open, under `name` in a folder of this test.
std::string DataFile(const std::string& name) {
  const QString dir = QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/unshowable_record_test_data");
  QDir().mkpath(dir);
  const QString path = dir + u'/' + QString::fromStdString(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("0 0\r\n1 10\r\n");
  return path.toStdString();
}

// What a row opens the dialog on, what it does in it, and what the block must hold afterwards.
struct TRow {
  const char* Name;
  std::function<model::TBlock*(TMainForm&)> Block;
  std::function<bool(model::TBlock&)> OkOn;  // opens the dialog, acts, presses OK; true when it closed
  // Null: the record must be the record before the dialog, byte for byte.
  std::function<void(model::TBlock&)> Expect;
};

template <class TDialog, class TBlock>
std::function<bool(model::TBlock&)> Ok(std::function<void(TDialog&)> act = {}) {
  return [act](model::TBlock& b) {
    TDialog d(nullptr, static_cast<TBlock&>(b));
    if (act) act(d);
    d.OKBtn->click();
    return d.result() == QDialog::Accepted;
  };
}

blocks::TUnitDelay* Delay(TMainForm& f, std::initializer_list<long double> y0) {
  auto* b = new blocks::TUnitDelay(&f);
  b->NumInputs = b->NumOutputs = static_cast<uint8_t>(y0.size());
  int i = 1;
  for (long double v : y0) b->Y0[i++] = v;
  return b;
}

blocks::TFileInput* FileInput(TMainForm& f, const std::string& name) {
  auto* b = new blocks::TFileInput(&f, 0, 0, false, -1);
  b->FileName = name;
  return b;
}

blocks::TGenerator* Formula(TMainForm& f, const std::string& formula) {
  auto* b = new blocks::TGenerator(&f, 0, 0, false, -1);
  b->SignalType = blocks::TGenerator::kFormula;
  b->Formula = formula;
  return b;
}

using TDelayOk = TUnitDelayDialog;

TEST_F(DialogTest, UntouchedOkKeepsRecordValuesTheDialogCannotShowAndTakesEditedOnes) {
  const std::string dat = DataFile("messung.dat"), lower = DataFile("messung.sim"), bare = DataFile("messung");
  const std::string longFormula(300, '1');
  const TRow rows[] = {
      // The initial values a run's end took from the outputs, one per channel.
      {"unit delay: three channels with their own initial values",
       [](TMainForm& f) { return Delay(f, {1.5L, -2, 1.23456789012345678L}); }, Ok<TDelayOk, blocks::TUnitDelay>(),
       nullptr},
      {"unit delay: a typed initial value goes to every channel",
       [](TMainForm& f) { return Delay(f, {1.5L, -2, 3}); },
       Ok<TDelayOk, blocks::TUnitDelay>([](TDelayOk& d) { Type(d.y0Edit, "4"); }),
       [](model::TBlock& b) {
         auto& u = static_cast<blocks::TUnitDelay&>(b);
         EXPECT_EQ(u.Y0[1], 4.0L);
         EXPECT_EQ(u.Y0[2], 4.0L);
         EXPECT_EQ(u.Y0[3], 4.0L);
       }},
      {"unit delay: channels a larger count adds start with the value shown, the others keep theirs",
       [](TMainForm& f) { return Delay(f, {1.5L, -2}); },
       Ok<TDelayOk, blocks::TUnitDelay>([](TDelayOk& d) { Type(d.InOutEdit, "4"); }),
       [](model::TBlock& b) {
         auto& u = static_cast<blocks::TUnitDelay&>(b);
         ASSERT_EQ(u.Channels(), 4);
         EXPECT_EQ(u.Y0[1], 1.5L);
         EXPECT_EQ(u.Y0[2], -2.0L);
         EXPECT_EQ(u.Y0[3], 1.5L);
         EXPECT_EQ(u.Y0[4], 1.5L);
       }},
      {"file input: a stored name with another extension",
       [&](TMainForm& f) { return FileInput(f, dat); }, Ok<TFileInputDialog, blocks::TFileInput>(), nullptr},
      {"file input: a stored name with the extension in lower case",
       [&](TMainForm& f) { return FileInput(f, lower); }, Ok<TFileInputDialog, blocks::TFileInput>(), nullptr},
      {"file input: a stored name without an extension",
       [&](TMainForm& f) { return FileInput(f, bare); }, Ok<TFileInputDialog, blocks::TFileInput>(), nullptr},
      {"file input: a typed name takes the data files' extension",
       [&](TMainForm& f) { return FileInput(f, dat); },
       Ok<TFileInputDialog, blocks::TFileInput>([](TFileInputDialog& d) {
         const std::string sim = DataFile("neu.SIM");
         d.Edit1->setText(QString::fromStdString(sim.substr(0, sim.size() - 4) + ".txt"));
       }),
       [](model::TBlock& b) {
         EXPECT_EQ(static_cast<blocks::TFileInput&>(b).FileName, DataFile("neu.SIM"));
       }},
      // A formula from another program's file: the run reports it when it compiles it.
      {"generator: a stored formula that does not compile",
       [](TMainForm& f) { return Formula(f, "SIN(X)"); }, Ok<TGeneratorDialog, blocks::TGenerator>(), nullptr},
      {"generator: a stored formula longer than the field's 255 letters",
       [&](TMainForm& f) { return Formula(f, longFormula); }, Ok<TGeneratorDialog, blocks::TGenerator>(),
       nullptr},
      {"generator: a typed formula that does not compile keeps the dialog open",
       [](TMainForm& f) { return Formula(f, "2*t"); },
       [](model::TBlock& b) {
         TGeneratorDialog d(nullptr, static_cast<blocks::TGenerator&>(b));
         Type(d.FunctionNameEdit, "2*x");
         d.OKBtn->click();
         EXPECT_NE(d.result(), QDialog::Accepted);
         return true;
       },
       [](model::TBlock& b) { EXPECT_EQ(static_cast<blocks::TGenerator&>(b).Formula, "2*x"); }},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name);
    std::unique_ptr<model::TBlock> block(r.Block(form_));
    const std::string before = RecordOf(*block);
    EXPECT_TRUE(r.OkOn(*block)) << "the OK closes the dialog";
    if (r.Expect)
      r.Expect(*block);
    else
      EXPECT_EQ(RecordOf(*block), before);
  }
}

}  // namespace
}  // namespace velix::ui::test
