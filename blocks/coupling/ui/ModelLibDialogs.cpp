/*
 * Builds the parameter dialogs of the model-library blocks. A shared base holds the model file
 * edit, a search button and the input and output names read from the loaded model; subclasses add
 * the Alaska integrator settings and the neural-model switch. Choosing a file loads it at once and
 * renames the block after the file. OK refuses a file not found on the search paths; otherwise it
 * reloads the file and lets the subclass take its own controls. Cancel or closing reloads the file
 * the dialog opened with.
 */
#include "blocks/coupling/ui/ModelLibDialogs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "blocks/coupling/CouplingState.h"
#include "blocks/coupling/ui/ChooseFile.h"
#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextCase.h"
#include "shell/MainForm.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::coupling::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Strips everything up to the last forward slash or backslash; a path without either comes back
// whole.
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TModelLibDialog::TModelLibDialog(QWidget* owner, TModelLibraryBlock& block, const char* caption,
                                 const char* fileGroup)
    : TVeBlockDialog(owner, block), lib_(block) {
  setWindowTitle(U(caption));
  // Alaska adds an integrator group and two switches below the lists, so its window and body are
  // taller.
  const bool alaska = block.TypeId == TAlaska::kTypeId;
  SetClientSize(420, alaska ? 520 : 330);
  body_ = new QWidget(this);
  body_->setGeometry(8, 48, 404, alaska ? 430 : 240);
  auto* layout = new QVBoxLayout(body_);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(U(fileGroup));
  auto* g1l = new QGridLayout(GroupBox1);
  FilenameEdit = new QLineEdit(Q(block.ModelFile()));
  Button1 = new QPushButton(U("&Suchen..."));
  g1l->addWidget(FilenameEdit, 0, 0);
  g1l->addWidget(Button1, 0, 1);
  layout->addWidget(GroupBox1);
  auto* g2 = new QGroupBox(U("Eingelesene Daten"));
  auto* g2l = new QGridLayout(g2);
  g2l->addWidget(new QLabel(U("Eingangsvariable(n):")), 0, 0);
  g2l->addWidget(new QLabel(U("Ausgangsvariable(n):")), 0, 1);
  Inputs = new QListWidget;
  Outputs = new QListWidget;
  g2l->addWidget(Inputs, 1, 0);
  g2l->addWidget(Outputs, 1, 1);
  layout->addWidget(g2);
  // openingName_ is what Cancel restores; lastLoaded_ is passed to LoadModel and put back into the
  // edit when a reported load fails.
  openingName_ = lastLoaded_ = block.ModelFile();
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  display::ui::CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  FillLists();
  NoteFilled();
}

void TModelLibDialog::FillLists() {
  Inputs->clear();
  Outputs->clear();
  const TPlugInPortRecord& p = lib_.Port;
  // Names are fixed-size arrays that need not end in a zero, so strnlen bounds each one; counts
  // beyond VELIX_MAX_PINS are cut. Input 3 named x shows as " 3: x".
  for (int k = 0; k < p.InputCount && k < VELIX_MAX_PINS; ++k)
    Inputs->addItem(Q(rtl::Format("%2d", {k + 1}) + ": " + std::string(p.InputName[k], strnlen(p.InputName[k], VELIX_NAME_SIZE))));
  for (int k = 0; k < p.OutputCount && k < VELIX_MAX_PINS; ++k)
    Outputs->addItem(Q(rtl::Format("%2d", {k + 1}) + ": " + std::string(p.OutputName[k], strnlen(p.OutputName[k], VELIX_NAME_SIZE))));
}

bool TModelLibDialog::Load(bool report) {
  // Without a library nothing is loaded and the edit keeps what it shows.
  if (!lib_.Bound()) return false;
  // Without reporting, a failed load leaves the edit as typed.
  const bool loaded = lib_.LoadModel(FilenameEdit->text().toStdString(), report, lastLoaded_);
  if (!loaded && report) FilenameEdit->setText(Q(lastLoaded_));
  return loaded;
}

// Drops the directory and only the last extension, so "c:/m/plant.v2.mdl" gives "plant.v2".
std::string TModelLibDialog::NameOfFile(const std::string& path) const {
  std::string name = FileName(path);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

void TModelLibDialog::FileChosen(const std::string& path) {
  // The path is lower-cased before loading; the block name then follows the file name without its
  // extension.
  FilenameEdit->setText(Q(rtl::AnsiLowerCase(path)));
  Load(true);
  AfterLoad();
  BlocknameEdit->setText(Q(NameOfFile(path)));
}

void TModelLibDialog::Button1Click() {
  std::string name, filter;
  switch (lib_.TypeId) {
    case TNeuroModel::kTypeId:
      name = "*.NET";
      filter = LoadResString(1543) + " (*.net)|*.NET";
      break;
    case TFuzzyTECH::kTypeId: {
      const std::string ftr = LoadResString(1544) + " (*.ftr)|*.FTR", ftl = LoadResString(1545) + " (*.ftl)|*.FTL";
      // The fuzzy filter lists the kind chosen last first (1 means FTL), so the dialog opens on
      // that kind.
      const bool kindFtl = CouplingState(lib_.Owner()).LastFuzzyFileKind == 1;
      name = kindFtl ? "*.FTL" : "*.FTR";
      filter = kindFtl ? ftl + "|" + ftr : ftr + "|" + ftl;
      break;
    }
    default:
      name = "*.MDL";
      filter = LoadResString(1593) + " (*.mdl)|*.MDL|";
  }
  if (ChooseFile(this, name, filter)) FileChosen(name);
}

bool TModelLibDialog::OKBtnClickChecked() {
  TVeBlockDialog::OKBtnClick();
  std::string name = FilenameEdit->text().toStdString();
  // A file not found on the search paths is refused, with the owner's error box passed to
  // RefuseInput; a found one is loaded with reporting, and the type's own controls are taken.
  if (!lib_.Owner()->FindFileInSearchPaths(name)) {
    return velix::ui::RefuseInput(FilenameEdit, [this] { lib_.Owner()->MsgBox(1241, 1002, MB_ICONERROR); });
  }
  Load(true);
  TakeControls();
  return true;
}

void TModelLibDialog::CancelBtnClick() {
  // Restores the opening file and reloads it silently, dropping any model loaded through the
  // search button.
  FilenameEdit->setText(Q(openingName_));
  Load(false);
}

// Escape and the close button go through reject, so they also restore the opening file.
void TModelLibDialog::reject() {
  CancelBtnClick();
  TVeBlockDialog::reject();
}

// ---- ALASKA ----------------------------------------------------------------------------------------

TAlaskaDialog::TAlaskaDialog(QWidget* owner, TAlaska& block)
    : TModelLibDialog(owner, block, "Alaska-Modell", "Alaska-Modelldatei") {
  auto* layout = static_cast<QVBoxLayout*>(body_->layout());
  auto* g3 = new QGroupBox;
  auto* form = new QFormLayout(g3);
  IntegratorCtrlCB = new QCheckBox(U("&Folgende Integrationsparameter benutzen"));
  form->addRow(IntegratorCtrlCB);
  IntegratorTypeCB = new QComboBox;
  // The list order fixes the stored index: 0 to 2 are the adaptive methods and 3 to 5 the
  // fixed-step ones, as Change reads them.
  for (const char* m : {"Shampine", "LSODE Non Stiff", "LSODE Stiff", "Euler", "Runge-Kutta-Heun",
                        "Runge-Kutta 4. Ordnung"})
    IntegratorTypeCB->addItem(U(m));
  Label4 = new QLabel(U("&Integrationsverfahren:"));
  Label5 = new QLabel(U("Schritt&weite:"));
  Label6 = new QLabel(U("&Relative Genauigkeit:"));
  Label7 = new QLabel(U("&Absolute Genauigkeit:"));
  StepSizeEdit = display::ui::RealField(this, 1e-20L, 1e20L, true, "%9.4e", block.Params.FloatValue[0]);
  RelPrecEdit = display::ui::RealField(this, 1e-20L, 1e20L, true, "%9.4e", block.Params.FloatValue[1]);
  AbsPrecEdit = display::ui::RealField(this, 1e-20L, 1e20L, true, "%9.4e", block.Params.FloatValue[2]);
  // 0 is allowed below the minimum: the model's own setting where it is set to 0.
  for (velix::ui::TRealEdit* e : {StepSizeEdit, RelPrecEdit, AbsPrecEdit}) e->SetZeroBelowMinimum(true);
  Label4->setBuddy(IntegratorTypeCB);
  Label5->setBuddy(StepSizeEdit);
  Label6->setBuddy(RelPrecEdit);
  Label7->setBuddy(AbsPrecEdit);
  form->addRow(Label4, IntegratorTypeCB);
  form->addRow(Label5, StepSizeEdit);
  form->addRow(Label6, RelPrecEdit);
  form->addRow(Label7, AbsPrecEdit);
  layout->addWidget(g3);
  StateFileCB = new QCheckBox(U("&Zustandsfile schreiben"));
  HasDelayCB = new QCheckBox(U("&Modell mit Verzögerung"));
  layout->addWidget(StateFileCB);
  layout->addWidget(HasDelayCB);
  StateFileCB->setChecked(block.Params.SwitchValue[0] == 1);
  IntegratorCtrlCB->setChecked(block.Params.SwitchValue[1] == 1);
  HasDelayCB->setChecked(block.Params.SwitchValue[2] == 1);
  // A stored method outside 0..5 is clamped, so 7 shows as the fourth-order Runge-Kutta method.
  IntegratorTypeCB->setCurrentIndex(std::clamp<int>(block.Params.IntValue[0], 0, 5));
  connect(IntegratorCtrlCB, &QCheckBox::toggled, this, [this] { Change(); });
  connect(IntegratorTypeCB, &QComboBox::currentIndexChanged, this, [this] { Change(); });
  // Called explicitly because the checkboxes and combo box were set before their signals were
  // connected.
  Change();
  NoteFilled();
}

void TAlaskaDialog::Change() {
  FillLists();
  // Without the own-integrator box nothing is editable. With it, methods 3 to 5 enable only the
  // step size and methods 0 to 2 only the two precisions; index 1, for example, enables the
  // precisions.
  const bool own = IntegratorCtrlCB->isChecked();
  const int method = IntegratorTypeCB->currentIndex();
  IntegratorTypeCB->setEnabled(own);
  Label4->setEnabled(own);
  const bool fixed = own && method >= 3 && method <= 5;
  const bool adaptive = own && method >= 0 && method <= 2;
  StepSizeEdit->setEnabled(fixed);
  Label5->setEnabled(fixed);
  for (QWidget* w : std::initializer_list<QWidget*>{RelPrecEdit, Label6, AbsPrecEdit, Label7}) w->setEnabled(adaptive);
}

void TAlaskaDialog::TakeControls() {
  TModelLibraryParams& p = lib_.Params;
  Untouched.Take(p.SwitchValue[0], StateFileCB->isChecked() ? 1 : 0, {StateFileCB});
  Untouched.Take(p.SwitchValue[1], IntegratorCtrlCB->isChecked() ? 1 : 0, {IntegratorCtrlCB});
  Untouched.Take(p.SwitchValue[2], HasDelayCB->isChecked() ? 1 : 0, {HasDelayCB});
  Untouched.Take(p.IntValue[0], IntegratorTypeCB->currentIndex(), {IntegratorTypeCB});
  // The three real fields are written back every time, unlike the switches and the method, which
  // go through Untouched.
  p.FloatValue[0] = static_cast<double>(StepSizeEdit->Value());
  p.FloatValue[1] = static_cast<double>(RelPrecEdit->Value());
  p.FloatValue[2] = static_cast<double>(AbsPrecEdit->Value());
}

// ---- neural model and fuzzyTECH -------------------------------------------------------------------

TNeuroModelDialog::TNeuroModelDialog(QWidget* owner, TNeuroModel& block)
    : TModelLibDialog(owner, block, "NeuroModel-Block", "NeuroModel-Net-File") {
  // The switch belongs to the net file: it sits in the file group, below the name.
  CB1 = new QCheckBox(U("V&ardex®-Block"));
  // Row 1, spanning both columns, puts the switch under the file name and the search button.
  static_cast<QGridLayout*>(GroupBox1->layout())->addWidget(CB1, 1, 0, 1, 2);
  CB1->setChecked(block.Params.SwitchValue[0] == 1);
  NoteFilled();
}

// Only the switch is taken here; the net file itself is loaded by the base OK.
void TNeuroModelDialog::TakeControls() {
  Untouched.Take(lib_.Params.SwitchValue[0], CB1->isChecked() ? 1 : 0, {CB1});
}

TFuzzyTECHDialog::TFuzzyTECHDialog(QWidget* owner, TFuzzyTECH& block)
    : TModelLibDialog(owner, block, "fuzzyTECH-Block", "fuzzyTECH-System") {}

// Cuts at the first dot, so "tank.ctrl.ftr" gives "tank" where the base gives "tank.ctrl".
std::string TFuzzyTECHDialog::NameOfFile(const std::string& path) const {
  std::string name = FileName(path);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace velix::coupling::ui
