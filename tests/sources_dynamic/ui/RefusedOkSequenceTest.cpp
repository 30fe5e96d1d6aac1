// Dialogs that write their block before a check that may keep them open (or from a preview
// button): a switch or count changed for the refused attempt and then set back to the state
// it showed when the dialog opened is taken again by the OK that closes the dialog, so the block
// ends as the dialog shows it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>

#include "blocks/display/Meters.h"
#include "blocks/display/ui/MeterDialogs.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/ui/DglSysDialog.h"
#include "blocks/sources_dynamic/ui/FileInputDialog.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/UnitDelayDialog.h"
#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "blocks/static_logic/ui/FunctionDialogs.h"
#include "model/ui/DialogControls.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

// A data file the file input can open, in a folder of its own.
std::string OpenableFile() {
  // The lambda runs only on the first call, so the folder and file are made once per process and
  // later calls return the same path.
  static const std::string path = [] {
    const QString dir = QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/refused_ok_test_data");
    // mkpath also makes missing parent folders and does nothing if the folder already exists.
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/messung.SIM"));
    // WriteOnly truncates a file left by an earlier run, so each run starts with the same two
    // CRLF-ended rows; the QFile closes when the lambda returns, before the path is handed out.
    f.open(QIODevice::WriteOnly);
    f.write("0 0\r\n1 10\r\n");
    return (dir + QStringLiteral("/messung.SIM")).toStdString();
  }();
  return path;
}

// The radio button of the pair that is not checked.
QRadioButton* Other(QRadioButton* a, QRadioButton* b) { return a->isChecked() ? b : a; }

// What a sequence saw: whether its first OK (or the preview) kept the dialog open, whether the
// last OK closed it, and the block's field as it came and as it ended.
struct TOutcome {
  // The cases set HeldOpen from the first refused OK or the preview, and some fold later checks
  // into it with &&, so one failure anywhere in that stretch makes it false.
  bool HeldOpen = false, Closed = false;
  // Switches and counts are compared as ints; some cases pack several fields into one int so a
  // single comparison covers them all.
  int Came = 0, Ended = 0;
};

// This means "not accepted". A dialog that was never accepted still has its initial result, so
// this says nothing about whether it is visible.
bool Open(const QDialog& d) { return d.result() != QDialog::Accepted; }
bool Closed(const QDialog& d) { return d.result() == QDialog::Accepted; }

// Each case drives a refused OK, sets the field back to its starting state, and expects the
// closing OK to leave the block as it came.
TEST_F(DialogTest, SwitchSetBackAfterARefusedOkIsTakenByTheClosingOk) {
  struct TCase {
    const char* Name;
    // Run builds the block and dialog on its own stack, so each case starts fresh and both are
    // destroyed when it returns.
    std::function<TOutcome(TMainForm&)> Run;
  };
  const TCase cases[] = {
      {"PID: D off with ymin above ymax refused, D on again with the limits mended",
       [](TMainForm& f) {
         blocks::TPID b(&f);
         // Came is read before the dialog exists, so it is the block's state as the dialog found
         // it.
         TOutcome o{.Came = b.DOn};
         TPIDDialog d(nullptr, b, QStringLiteral("PID-Regler"));
         d.RBDOn->click();
         d.RBBegrOn->click();
         // ymin 5 above ymax 1 is the pair the checks refuse.
         Type(d.yMinEdit, "5");
         Type(d.yMaxEdit, "1");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         // The checks still see what the user changed since the dialog opened: OK again as it
         // stands is refused again, although the limits are in the block by now.
         d.OKBtn->click();
         // The second OK must be refused too, because the checks still compare against the state
         // the dialog opened with.
         o.HeldOpen = o.HeldOpen && Open(d);
         // ymin 0 puts ymin below ymax 1; the click toggles D back to how it opened.
         Type(d.yMinEdit, "0");
         d.RBDOn->click();
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.DOn;
         return o;
       }},
      {"PID: every part off refused, every part on again",
       [](TMainForm& f) {
         blocks::TPID b(&f);
         const auto parts = [&b] { return b.POn * 4 + b.IOn * 2 + b.DOn; };
         TOutcome o{.Came = parts()};
         TPIDDialog d(nullptr, b, QStringLiteral("PID-Regler"));
         // Each click toggles one switch, so every part ends opposite to how it came.
         for (QCheckBox* part : {d.RBPOn, d.RBIOn, d.RBDOn}) part->click();
         Type(d.KREdit, "5");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         // Clicking the same three again undoes the first toggles.
         for (QCheckBox* part : {d.RBPOn, d.RBIOn, d.RBDOn}) part->click();
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = parts();
         return o;
       }},
      {"unit delay: sample time by step with a count below the wiring refused, own sample time again",
       [](TMainForm& f) {
         blocks::TUnitDelay b(&f);
         b.NumInputs = b.NumOutputs = 3;
         // Input 3 is wired to the block's own output 1, so a count of 2 would drop a connection
         // in use.
         b.Inputs[3] = {&b, 1};
         TOutcome o{.Came = b.SampleIsStep};
         TUnitDelayDialog d(nullptr, b);
         // This remembers whichever button was checked on opening, so the setback does not depend
         // on the block's default.
         QRadioButton* first = d.RB1->isChecked() ? d.RB1 : d.RB2;
         Other(d.RB1, d.RB2)->click();
         d.UpDown1->SetPosition(2);
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         first->click();
         // 3 matches the wired input again, so this OK passes.
         d.UpDown1->SetPosition(3);
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.SampleIsStep;
         return o;
       }},
      {"file input: interpolation changed with a file that cannot be opened refused, set back",
       [](TMainForm& f) {
         blocks::TFileInput b(&f, 0, 0, false, -1);
         TOutcome o{.Came = b.Interpolation};
         TFileInputDialog d(nullptr, b);
         QRadioButton* first = d.RadioButton1->isChecked() ? d.RadioButton1 : d.RadioButton2;
         Other(d.RadioButton1, d.RadioButton2)->click();
         // The folder does not exist, so the file cannot be opened and OK is refused.
         Type(d.Edit1, "/nirgends/messung.sim");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         first->click();
         // OpenableFile supplies a file that opens, so only the interpolation setback is under
         // test here.
         Type(d.Edit1, OpenableFile());
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.Interpolation;
         return o;
       }},
      {"limiter: export box changed with ymin above ymax refused, set back",
       [](TMainForm& f) {
         blocks::TLimiter b(&f);
         TOutcome o{.Came = b.Exported};
         TLimiterDialog d(nullptr, b);
         d.ExportCB->click();
         Type(d.yMinEdit, "5");
         Type(d.yMaxEdit, "1");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         d.ExportCB->click();
         // -5 lies below ymax 1, which clears the refusal.
         Type(d.yMinEdit, "-5");
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.Exported;
         return o;
       }},
      {"generator: jump box ticked with a formula that does not compile refused, unticked",
       [](TMainForm& f) {
         blocks::TGenerator b(&f, 0, 0, false, -1);
         TOutcome o{.Came = b.JumpAtZero};
         TGeneratorDialog d(nullptr, b);
         d.ZeroStartCheckbox->click();
         d.RadioButton4->click();
         // As the case name states, the formula in x does not compile, while 2*t at the next
         // attempt does.
         Type(d.FunctionNameEdit, "2*x");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         d.ZeroStartCheckbox->click();
         Type(d.FunctionNameEdit, "2*t");
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.JumpAtZero;
         return o;
       }},
      {"generator: jump box ticked for a preview, unticked",
       [](TMainForm& f) {
         // These settings stay on the shared form_ for every case that runs after this one.
         f.StepSize = 0.5L;
         f.EndTime = 2;
         blocks::TGenerator b(&f, 0, 0, false, -1);
         TOutcome o{.Came = b.JumpAtZero};
         TGeneratorDialog d(nullptr, b);
         d.ZeroStartCheckbox->click();
         d.TestButton->click();
         // The case counts as held open only if a preview was drawn and the dialog was not
         // accepted.
         o.HeldOpen = Open(d) && d.PaintBox1->HasPreview;
         d.ZeroStartCheckbox->click();
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.JumpAtZero;
         return o;
       }},
      {"ODE system: order raised and states as outputs with an equation that does not compile refused, set back",
       [](TMainForm& f) {
         blocks::TDglSys b(&f);
         // Decimal digits: order 2, states as outputs on and 3 outputs gives 213. This holds only
         // while NumOutputs stays below 10.
         const auto shape = [&b] { return b.Order * 100 + b.StatesAsOutputs * 10 + b.NumOutputs; };
         TOutcome o{.Came = shape()};
         TDglSysDialog d(nullptr, b);
         // The order is saved before any change; Equations[order] is the row that raising the
         // order by one adds.
         const int order = b.Order;
         d.UpDown2->SetPosition(order + 1);
         d.CheckBox1->click();
         // The incomplete expression does not compile, so OK is refused.
         d.Equations[order]->setText(QStringLiteral("x1+"));
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         d.UpDown2->SetPosition(order);
         d.CheckBox1->click();
         // Clearing the row leaves no text beyond the restored order.
         d.Equations[order]->clear();
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = shape();
         return o;
       }},
      {"z-transfer function: sample time for all switched with a refused degree, set back",
       [](TMainForm& f) {
         blocks::TZTransFct b(&f);
         TOutcome o{.Came = b.ToAll};
         TZTransFctDialog d(nullptr, b);
         d.ToAllCB->click();
         // A numerator degree above the order is refused.
         d.UpDown1->SetPosition(b.Order + 1);
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         d.ToAllCB->click();
         // This returns the degree to the value the block holds.
         d.UpDown1->SetPosition(b.NumDegree);
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.ToAll;
         return o;
       }},
      {"analog display: green band switched with ymin above ymax refused, set back",
       [](TMainForm& f) {
         display::TAnalogDisplay b(&f);
         TOutcome o{.Came = b.GreenRange};
         display::ui::TAnalogDisplayDialog d(nullptr, b);
         d.CBGreen->click();
         // ymin 5 above ymax is refused; -1 at the setback clears the refusal.
         Type(d.yMinEdit, "5");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         d.CBGreen->click();
         Type(d.yMinEdit, "-1");
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.GreenRange;
         return o;
       }},
      {"function of several inputs: count raised with a formula that does not compile refused, set back",
       [](TMainForm& f) {
         blocks::TFctn b(&f);
         TOutcome o{.Came = b.NumInputs};
         TFctNDialog d(nullptr, b);
         d.UpDown1->SetPosition(b.NumInputs + 1);
         Type(d.FctEdit, "x1*");
         d.OKBtn->click();
         o.HeldOpen = Open(d);
         // The count is restored from Came, the value the block had before the dialog opened.
         d.UpDown1->SetPosition(o.Came);
         Type(d.FctEdit, "x1");
         d.OKBtn->click();
         o.Closed = Closed(d);
         o.Ended = b.NumInputs;
         return o;
       }},
  };
  // All cases share form_, so a setting one case makes, such as the preview's step size, is still
  // in place for the cases after it.
  for (const TCase& c : cases) {
    const TOutcome o = c.Run(form_);
    EXPECT_TRUE(o.HeldOpen) << c.Name;
    // LastBox adds the last message shown, so a refused closing OK reports its reason.
    EXPECT_TRUE(o.Closed) << c.Name << ": " << LastBox();
    EXPECT_EQ(o.Ended, o.Came) << c.Name;
  }
}

}  // namespace
}  // namespace velix::ui::test
