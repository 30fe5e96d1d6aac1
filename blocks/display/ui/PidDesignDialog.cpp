/*
 * Builds the PID design dialog in three tabs: plant parameters, design criteria with controller
 * type, and controller parameters with a transfer target. The plant fields start from the main
 * form's PlantParameters. Button1Click writes them back, so the next opening of the dialog starts
 * from them. AnalyzeSystem passes the chosen curve's samples to AnalyzeStepResponse, together with
 * the AskPlantType callback, and fills the plant fields from the result. EvaluateParameters turns
 * the plant fields and the radio choices into KR, TN and TV. WriteIntoPID hands those values to
 * the PID block chosen in the list, looking the blocks up again by list row.
 */
#include "blocks/display/ui/PidDesignDialog.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/ui/WindowPlacement.h"
#include "model/ui/DialogServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::display::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QGroupBox* Box(const char* caption, QWidget* parent) { return new QGroupBox(U(caption), parent); }

// Collects the PID controllers in block-list order. Both the controller list box and WriteIntoPID
// build their lists from this, so a list row maps to the same block only while the block list
// keeps its order and count.
std::vector<model::TBlock*> PidBlocks(TMainForm& form) {
  std::vector<model::TBlock*> list;
  for (int i = 0; i < form.BlockList.Count(); ++i)
    if (IsPidController(*form.BlockList.Get(i))) list.push_back(form.BlockList.Get(i));
  return list;
}

}  // namespace

// ---- plant type question ------------------------------------------------------------------------

TVeSelPlantTypeDialog::TVeSelPlantTypeDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Unbekannter Streckentyp");
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(U("Der Streckentyp konnte nicht eindeutig bestimmt werden. Sie können die Simulation mit "
                            "einer größeren oder kleineren Schrittweite wiederholen oder den Streckentyp untenstehend "
                            "manuell auswählen:"));
  text->setWordWrap(true);
  layout->addWidget(text);
  RB1 = new QRadioButton(U("Strecke &mit Ausgleich"));
  RB2 = new QRadioButton(U("Strecke &ohne Ausgleich"));
  RB3 = new QRadioButton(U("&Sonstiger Streckentyp (kein Reglerentwurf möglich)"));
  // Checked by default, so accepting without picking another button gives Undecided, the same as
  // choosing this button.
  RB3->setChecked(true);
  for (auto* rb : {RB1, RB2, RB3}) layout->addWidget(rb);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // 400 x 159, grown to the question's lines as this platform's font wraps them.
  const int need = layout->hasHeightForWidth() ? layout->totalHeightForWidth(400) : layout->totalSizeHint().height();
  resize(400, std::max(159, need));
}

TPlantType TVeSelPlantTypeDialog::Answer() const {
  // Cancel, Esc or the close box give Undecided, the same answer as the third button, so the
  // caller cannot tell a closed question from that choice.
  if (result() != QDialog::Accepted) return TPlantType::Undecided;
  if (RB1->isChecked()) return TPlantType::SelfRegulating;
  if (RB2->isChecked()) return TPlantType::Integrating;
  return TPlantType::Undecided;
}

// ---- design dialog ------------------------------------------------------------------------------

TVePIDDesignDlg::TVePIDDesignDlg(QWidget* owner, TZeitverlauf& plot) : QDialog(owner), plot_(plot) {
  setWindowTitle("PID-Entwurf");
  resize(489, 293);
  // The owner form holds the plant parameters shared between openings of this dialog. The
  // controller blocks are also taken from its block list.
  TMainForm& form = *plot.Owner();
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget;
  layout->addWidget(pages);

  auto* page1 = new QWidget;
  auto* l1 = new QHBoxLayout(page1);
  auto* input = Box("Gewählte Eingangsgröße", page1);
  auto* il = new QVBoxLayout(input);
  auto* curveLabel = new QLabel(U("Streckenparameter für &Kurve Nr."));
  il->addWidget(curveLabel);
  LBCurve = new QListWidget;
  curveLabel->setBuddy(LBCurve);  // the access key selects the list
  // Only connected inputs among curves 1 to 3 are listed, and each item's text is the curve number
  // that AnalyzeSystem parses back. For example, with inputs 1 and 3 connected the items are "1"
  // and "3", and row 1 selects curve 3.
  for (int i = 1; i <= 3; ++i)
    if (plot.InputConnected(i)) LBCurve->addItem(QString::number(i));
  if (LBCurve->count() > 0) LBCurve->setCurrentRow(0);
  il->addWidget(LBCurve);
  l1->addWidget(input);
  auto* plant = Box("Streckentyp und -parameter", page1);
  auto* pl = new QFormLayout(plant);
  RBWithComp = new QRadioButton(U("&mit Ausgleich"));
  RBWithoutComp = new QRadioButton(U("&ohne Ausgleich"));
  RBWithComp->setChecked(true);
  pl->addRow(RBWithComp, RBWithoutComp);
  KSEdit = RealField(nullptr, 1e-20L, 1e30L, true, "%16.10g", form.PlantParameters[0]);
  TUEdit = RealField(nullptr, 1e-20L, 1e30L, true, "%16.10g", form.PlantParameters[1]);
  TGEdit = RealField(nullptr, 1e-20L, 1e30L, true, "%16.10g", form.PlantParameters[2]);
  // 0 is admitted below the range (the system starts with 0): the computation clamps K and Tu.
  for (velix::ui::TRealEdit* e : {KSEdit, TUEdit, TGEdit}) e->SetZeroBelowMinimum(true);
  pl->addRow(U("Verstärkung KS bzw. KIS:"), KSEdit);
  pl->addRow(U("V&erzugszeit Tu:"), TUEdit);
  pl->addRow(U("&Ausgleichszeit Tg:"), TGEdit);
  AnalyzeButton = new QPushButton(U("A&utomatisch bestimmen"));
  pl->addRow(AnalyzeButton);
  l1->addWidget(plant);
  pages->addTab(page1, U("Streckenparameter"));

  auto* page2 = new QWidget;
  auto* l2 = new QHBoxLayout(page2);
  auto* swing = Box("Gewünschtes Schwingverhalten", page2);
  auto* sl = new QVBoxLayout(swing);
  RBWithOvershoot = new QRadioButton(U("mit Ü&berschwingen"));
  RBWithoutOvershoot = new QRadioButton(U("ohne Übe&rschwingen"));
  RBWithoutOvershoot->setChecked(true);
  sl->addWidget(RBWithOvershoot);
  sl->addWidget(RBWithoutOvershoot);
  l2->addWidget(swing);
  auto* type = Box("Reglertyp", page2);
  auto* tl = new QVBoxLayout(type);
  RBP = new QRadioButton(U("&P"));
  RBPI = new QRadioButton(U("P&I"));
  RBPID = new QRadioButton(U("PI&D"));
  RBPID->setChecked(true);
  for (auto* rb : {RBP, RBPI, RBPID}) tl->addWidget(rb);
  l2->addWidget(type);
  auto* behaviour = Box("Führung/Störung", page2);
  auto* bl = new QVBoxLayout(behaviour);
  RBDist = new QRadioButton(U("gutes &Störverhalten"));
  RBDesire = new QRadioButton(U("gutes &Führungsverhalten"));
  RBDesire->setChecked(true);
  bl->addWidget(RBDist);
  bl->addWidget(RBDesire);
  l2->addWidget(behaviour);
  pages->addTab(page2, U("Optimierungskriterien und Reglertyp"));

  auto* page3 = new QWidget;
  auto* l3 = new QHBoxLayout(page3);
  auto* params = Box("Reglerparameter", page3);
  auto* rl = new QFormLayout(params);
  // KR, TN and TV start at 1. TV's range begins at 0, so a controller without a derivative part
  // can have TV 0.
  KREdit = RealField(nullptr, 1e-20L, 1e30L, true, "%16.10g", 1);
  TNEdit = RealField(nullptr, 1e-20L, 1e30L, true, "%16.10g", 1);
  TVEdit = RealField(nullptr, 0, 1e30L, true, "%16.10g", 1);
  // KR 0 is admitted below the range, as the controller's own dialog admits it; TN stays above 0,
  // for the controller divides by it.
  KREdit->SetZeroBelowMinimum(true);
  rl->addRow(U("&KR ="), KREdit);
  rl->addRow(U("&TN ="), TNEdit);
  rl->addRow(U("&TV ="), TVEdit);
  EvaluateButton = new QPushButton(U("Reglerparameter bere&chnen"));
  rl->addRow(EvaluateButton);
  l3->addWidget(params);
  auto* transfer = Box("Parameterübernahme", page3);
  auto* xl = new QVBoxLayout(transfer);
  auto* controllerLabel = new QLabel(U("in Re&glerblock"));
  xl->addWidget(controllerLabel);
  LBController = new QListWidget;
  controllerLabel->setBuddy(LBController);
  for (model::TBlock* b : PidBlocks(form)) LBController->addItem(QString::fromStdString(b->BlockName));
  if (LBController->count() > 0) LBController->setCurrentRow(0);
  WriteButton = new QPushButton(U("Parameter &übernehmen"));
  // With no PID block in the model, the list and the transfer button are disabled, so parameters
  // can only be computed, not written.
  LBController->setEnabled(LBController->count() > 0);
  WriteButton->setEnabled(LBController->count() > 0);
  xl->addWidget(LBController);
  xl->addWidget(WriteButton);
  l3->addWidget(transfer);
  pages->addTab(page3, U("Reglerparameter"));

  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton("OK");
  Button1->setDefault(true);
  auto* help = new QPushButton(U("&Hilfe"));
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  connect(AnalyzeButton, &QPushButton::clicked, this, [this] { AnalyzeSystem(); });
  connect(EvaluateButton, &QPushButton::clicked, this, [this] { EvaluateParameters(); });
  connect(WriteButton, &QPushButton::clicked, this, [this] { WriteIntoPID(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(help, &QPushButton::clicked, this, [] { velix::ui::ShowHelpTopic("PIDEntwurf"); });
  // Handed to AnalyzeStepResponse as the way to ask the user for the plant type. It shows the
  // question modally and returns its answer, Undecided when it was cancelled.
  AskPlantType = [this] {
    TVeSelPlantTypeDialog question(this);
    ::velix::ui::ExecModal(question);
    return question.Answer();
  };
}

void TVePIDDesignDlg::AnalyzeSystem() {
  // An empty curve list, with no input connected, leaves nothing to analyse.
  if (LBCurve->currentItem() == nullptr) return;
  // The item text is the curve number, used directly as the index into SignalValues.
  const int curve = LBCurve->currentItem()->text().toInt();
  const TSingleList& tl = plot_.Plot.TimeValues;
  const TSingleList& yl = plot_.Plot.SignalValues[curve];
  std::vector<long double> t, y;
  // Samples are paired only up to the shorter of the two lists. For example, 500 time values and
  // 498 signal values give 498 pairs.
  for (int k = 0; k < tl.Count() && k < yl.Count(); ++k) t.push_back(tl.GetValue(k)), y.push_back(yl.GetValue(k));
  const TPlantAnalysis a = AnalyzeStepResponse(t, y, AskPlantType);
  // A nonzero MessageId is an analysis error. It is shown from the numbered texts, and the fields
  // stay as they were.
  if (a.MessageId != 0) {
    plot_.Owner()->MessageBox(NumberedText(a.MessageId), NumberedText(1002), MB_ICONERROR);
    return;
  }
  // A result that is neither an error nor done leaves the fields untouched.
  if (!a.Done) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only a self-regulating plant counts as having compensation. For an integrating plant, KS takes
  // the integrating gain, and Tg keeps its old value but is disabled.
  const bool with = a.Type == TPlantType::SelfRegulating;
  KSEdit->SetValue(a.K);
  TUEdit->SetValue(a.Tu);
  if (with) TGEdit->SetValue(a.Tg);
  TGEdit->setEnabled(with);
  (with ? RBWithComp : RBWithoutComp)->setChecked(true);
  QApplication::restoreOverrideCursor();
}

void TVePIDDesignDlg::showEvent(QShowEvent* event) {
  // Centred before the base class shows the dialog, so it appears in its final place.
  velix::ui::CentreOnScreen(*this);
  QDialog::showEvent(event);
}

TControllerKind TVePIDDesignDlg::Kind() const {
  return RBP->isChecked() ? TControllerKind::P : RBPI->isChecked() ? TControllerKind::PI : TControllerKind::PID;
}

void TVePIDDesignDlg::EvaluateParameters() {
  // The plant values are taken as they stand, also the negative ones the analysis of a falling
  // curve writes: the computation clamps K and Tu.
  const TTuningChoice choice{RBWithComp->isChecked(), RBWithOvershoot->isChecked(), RBDist->isChecked(), Kind()};
  const TTuning t = display::EvaluateParameters(choice, KSEdit->Value(), TUEdit->Value(), TGEdit->Value());
  KREdit->SetValue(t.KR);
  // A kind without TN or TV leaves that field's old value in place and disables it. For a P
  // controller only KR is written, and TN and TV are greyed out.
  if (t.HasTN) TNEdit->SetValue(t.TN);
  if (t.HasTV) TVEdit->SetValue(t.TV);
  TNEdit->setEnabled(t.HasTN);
  TVEdit->setEnabled(t.HasTV);
}

void TVePIDDesignDlg::WriteIntoPID() {
  const auto blocks = PidBlocks(*plot_.Owner());
  const int index = LBController->currentRow();
  // The row is checked against a fresh lookup, so a row beyond the current number of PID blocks,
  // or no selection (-1), writes nothing.
  if (index < 0 || index >= static_cast<int>(blocks.size())) return;
  // All three fields are checked, including ones disabled for a P or PI controller, so a stale
  // invalid value there also blocks the transfer.
  if (!FieldsValid({KREdit, TNEdit, TVEdit})) return;
  TTuning values;
  values.KR = KREdit->Value(), values.TN = TNEdit->Value(), values.TV = TVEdit->Value();
  display::WriteIntoPID(*blocks[index], values, Kind());
}

void TVePIDDesignDlg::Button1Click() {
  // OK stores only the plant values. Controller parameters reach a block only through the transfer
  // button.
  plot_.Owner()->PlantParameters = {KSEdit->Value(), TUEdit->Value(), TGEdit->Value()};
  accept();
}

// The dialog's result is not needed here, since OK has already stored its values before accepting.
void OpenPidDesign(QWidget* owner, TZeitverlauf& plot) {
  TVePIDDesignDlg dialog(owner, plot);
  ::velix::ui::ExecModal(dialog);
}

}  // namespace velix::display::ui
