/*
 * Builds the PID controller dialog on the shared parameter-dialog frame, with TakeValuesFirst set.
 * Build lays out a page for the three parts and a page for the limits, fills them from a
 * TPidFields set of references into the block, and Change enables each group by its switch. On OK,
 * TakeValues writes the controls through those references and lets SwitchPidParts accept or refuse
 * the part switches. Check then runs, and when it refuses, the dialog stays open with the values
 * already in the block. ImportText sets the switches and KR, TN, TV from clipboard lines and beeps
 * at the first bad line.
 */
#include "blocks/sources_dynamic/ui/PIDDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>
#include <string_view>
#include <vector>

#include "blocks/sources_dynamic/PID.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberEditRules.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/RefusedInput.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"

namespace velix::ui {
namespace {

// The references bind to the block's own members, so every write through f_ lands in the block at
// once.
TPidFields FieldsOf(blocks::TPID& b) {
  return {b.KR, b.TN, b.TV, b.TVz, b.Y0, b.YMin, b.YMax, b.POn, b.IOn, b.DOn, b.Limit, b.AWMode};
}

// Splits at CR, LF, CRLF or LFCR, a mixed pair counting as one break, so "1\r\n0\r\n" gives
// {"1","0"}. Two equal break characters in a row make an empty line between them. A last piece
// with no break after it is kept only when it is not empty.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Skips only the second character of a mixed pair; a repeat of the same character starts a
      // new break.
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Strips only spaces and tabs at both ends; other whitespace stays and makes ParseInt fail.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Succeeds only when the trimmed text is one whole decimal int, which from_chars allows to carry a
// minus sign but no plus sign: " 1 " gives 1, while "1x", "+1" and "" fail.
bool ParseInt(std::string_view s, int& v) {
  s = Trimmed(s);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

// Builds with the export box and sizes the dialog itself; the protected form below never calls
// FinishLayout, so the caller has to do it.
TPIDDialog::TPIDDialog(QWidget* owner, blocks::TPID& block, const QString& caption)
    : TParamDialog(owner, block, caption), f_(FieldsOf(block)) {
  Build(true);
  FinishLayout();
  NoteFilled();
}

TPIDDialog::TPIDDialog(QWidget* owner, model::TBlock& block, TPidFields fields, const QString& caption,
                       bool withExport)
    : TParamDialog(owner, block, caption), f_(fields) {
  Build(withExport);
  NoteFilled();
}

void TPIDDialog::Build(bool withExport) {
  // The values reach the block before the checks, which may keep the dialog open.
  TakeValuesFirst = true;
  PageControl = new QTabWidget(this);
  auto* pidPage = new QWidget(PageControl);
  auto* pidLayout = new QVBoxLayout(pidPage);
  QFormLayout* p;
  pidLayout->addWidget(Group(QStringLiteral("P-Anteil"), p));
  Row(p, QStringLiteral("&Verstärkung KR:"), KREdit = RealField());
  p->addRow(RBPOn = new QCheckBox(QStringLiteral("&ein"), p->parentWidget()));
  QFormLayout* i;
  pidLayout->addWidget(Group(QStringLiteral("I-Anteil"), i));
  // TN and TVz have a lower limit of 1e-20, so zero is refused; TV below may be zero.
  Row(i, QStringLiteral("Nac&hstellzeit TN:"), TNEdit = RealField(1e-20L, 1e30L));
  Row(i, QStringLiteral("&Anfangswert:"), y0Edit = RealField());
  i->addRow(RBIOn = new QCheckBox(QStringLiteral("e&in"), i->parentWidget()));
  QFormLayout* d;
  pidLayout->addWidget(Group(QStringLiteral("D-Anteil"), d));
  Row(d, QStringLiteral("V&orhaltezeit TV:"), TVEdit = RealField(0, 1e30L));
  Row(d, QString::fromUtf8("Ver&zögerungszeit TVz:"), TVZEdit = RealField(1e-20L, 1e30L));
  d->addRow(RBDOn = new QCheckBox(QStringLiteral("ei&n"), d->parentWidget()));
  auto* bottom = new QHBoxLayout;
  if (withExport) bottom->addWidget(ExportCB = new QCheckBox(QStringLiteral("e&xportieren"), pidPage));
  bottom->addStretch();
  bottom->addWidget(Button1 = new QPushButton(QStringLiteral("Aus Zwischenablage"), pidPage));
  pidLayout->addLayout(bottom);
  PageControl->addTab(pidPage, QStringLiteral("PID-Parameter"));

  auto* limitPage = new QWidget(PageControl);
  auto* limitLayout = new QVBoxLayout(limitPage);
  auto* mode = new QGroupBox(QStringLiteral("Betriebsart"), limitPage);
  auto* modeLayout = new QVBoxLayout(mode);
  modeLayout->addWidget(AW1 = new QRadioButton(QStringLiteral("&Anti-Windup-Halt"), mode));
  modeLayout->addWidget(AW2 = new QRadioButton(QStringLiteral("A&nti-Windup-Reset"), mode));
  modeLayout->addWidget(RBBegrOn = new QCheckBox(QStringLiteral("B&egrenzung aktiv"), mode));
  limitLayout->addWidget(mode);
  QFormLayout* limits;
  limitLayout->addWidget(Group(QStringLiteral("Grenzwerte"), limits));
  Row(limits, QStringLiteral("&ymin:"), yMinEdit = RealField());
  Row(limits, QStringLiteral("y&max:"), yMaxEdit = RealField());
  limitLayout->addStretch();
  PageControl->addTab(limitPage, QStringLiteral("Begrenzung"));
  BodyLayout->addWidget(PageControl);

  // These connections come before the filling below, so setChecked there already triggers Change;
  // the last Change call covers switches that kept their state.
  for (QCheckBox* b : {RBPOn, RBIOn, RBDOn, RBBegrOn}) connect(b, &QCheckBox::toggled, this, [this] { Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  KREdit->SetValue(f_.KR);
  TNEdit->SetValue(f_.TN);
  TVEdit->SetValue(f_.TV);
  TVZEdit->SetValue(f_.TVz);
  y0Edit->SetValue(f_.Y0);
  yMinEdit->SetValue(f_.YMin);
  yMaxEdit->SetValue(f_.YMax);
  RBPOn->setChecked(f_.POn);
  RBIOn->setChecked(f_.IOn);
  RBDOn->setChecked(f_.DOn);
  RBBegrOn->setChecked(f_.Limit);
  (f_.AWMode == 1 ? AW2 : AW1)->setChecked(true);
  // ExportCB stays null when the dialog is built without export.
  if (ExportCB) ExportCB->setChecked(Block.Exported);
  Change();
}

void TPIDDialog::Change() {
  // Each part's own fields follow its switch, while KR stays enabled; FieldsValid skips disabled
  // fields, so their text is not checked on OK.
  TNEdit->setEnabled(RBIOn->isChecked());
  y0Edit->setEnabled(RBIOn->isChecked());
  TVEdit->setEnabled(RBDOn->isChecked());
  TVZEdit->setEnabled(RBDOn->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{yMinEdit, yMaxEdit, AW1, AW2}) w->setEnabled(RBBegrOn->isChecked());
}

// Each check looks at the fields it is about only when the user changed one of them: a record
// that came with reversed limits or with every part off (a refused OK leaves both in the block)
// passes an untouched OK as it came; it runs so (a reversed clamp gives YMax, no part gives 0).
bool TPIDDialog::Check() {
  // TakeValues has already beeped for a refused switch, so no message is shown here.
  if (partsRefused_) return false;
  // Written as !(min <= max), so a NaN limit is refused as well. For example, ymin 5 and ymax 2
  // are refused only when one of these three controls changed.
  if (Untouched.Changed({yMinEdit, yMaxEdit, RBBegrOn}) && !(yMinEdit->Value() <= yMaxEdit->Value()))
    return RefuseInput(yMinEdit, 1108, 1100, MB_ICONSTOP);
  if (Untouched.Changed({RBPOn, RBIOn, RBDOn}) && !RBPOn->isChecked() && !RBIOn->isChecked() && !RBDOn->isChecked())
    return RefuseInput(RBPOn, 1100, 1100, MB_ICONSTOP);
  return true;
}

// The numbers are written outright. The part switches first go through Untouched into the locals
// p, i and d, so an unchanged box keeps the block's value. SwitchPidParts then gets the current
// parts and the requested ones and reports whether the switch was allowed.
void TPIDDialog::TakeValues() {
  f_.KR = KREdit->Value();
  f_.TN = TNEdit->Value();
  f_.TV = TVEdit->Value();
  f_.TVz = TVZEdit->Value();
  f_.Y0 = y0Edit->Value();
  f_.YMin = yMinEdit->Value();
  f_.YMax = yMaxEdit->Value();
  bool p = f_.POn, i = f_.IOn, d = f_.DOn;
  Untouched.Take(p, RBPOn->isChecked(), {RBPOn});
  Untouched.Take(i, RBIOn->isChecked(), {RBIOn});
  Untouched.Take(d, RBDOn->isChecked(), {RBDOn});
  // During a run a P or D part switched on where the integral controller breaks an algebraic
  // loop is refused (with a beep): the boxes show the parts as they stay, the dialog stays open.
  partsRefused_ = !blocks::SwitchPidParts(Block, f_.POn, f_.IOn, f_.DOn, p, i, d);
  // Only the P and D boxes are reset to the parts that stay, because those are the switches that
  // can be refused.
  if (partsRefused_) {
    RBPOn->setChecked(f_.POn);
    RBDOn->setChecked(f_.DOn);
  }
  Untouched.Take(f_.Limit, RBBegrOn->isChecked(), {RBBegrOn});
  // Only AW2 is tracked: the two radio buttons are exclusive, so a change of either one also
  // changes AW2.
  Untouched.Take(f_.AWMode, AW2->isChecked() ? 1 : 0, {AW2});
  if (ExportCB) Block.Exported = ExportCB->isChecked();
}

void TPIDDialog::Button1Click() { ImportText(QApplication::clipboard()->text().toStdString()); }

void TPIDDialog::ImportText(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  auto fail = [] { AppUiServices().Beep(); };
  QCheckBox* const switches[3] = {RBPOn, RBIOn, RBDOn};
  for (int k = 0; k < 3; ++k) {
    int on = 0;
    // Switches set before a failing line stay set, and the value lines are not read at all.
    if (static_cast<int>(lines.size()) <= k || !ParseInt(lines[k], on)) return fail();
    switches[k]->setChecked(on == 1);
  }
  TRealEdit* const edits[3] = {KREdit, TNEdit, TVEdit};
  for (int k = 0; k < 3; ++k) {
    if (!switches[k]->isChecked()) continue;
    long double v = 0;
    if (static_cast<int>(lines.size()) <= 3 + k ||
        !ParseFieldText(TNumberField::RealEdit, Trimmed(lines[3 + k]), v))
      return fail();
    edits[k]->SetValue(v);
  }
}

}  // namespace velix::ui
