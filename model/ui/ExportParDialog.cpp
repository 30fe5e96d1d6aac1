#include "model/ui/ExportParDialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "foundation/FloatText.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"
#include "platform/LostLetters.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/QtUiServices.h"
#include "shell/MainForm.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {
namespace {

constexpr int kValueColumn = 4;

QString Cfg(long double v) { return QString::fromStdString(FloatToStrCfg(v)); }

bool ParseInt32(const std::string& text, int32_t& out) {
  long long v = 0;
  if (!rtl::ParseInteger(text, v)) return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// A value file that cannot be read or written ("gelesen", "geschrieben") is said so.
void ShowFileError(const QString& path, const char* done) {
  AppUiServices().MessageBox("Die Datei " + path.toStdString() + " kann nicht " + done + " werden.", "Fehler",
                             MB_OK | MB_ICONERROR);
}

}  // namespace

bool StoreExportParValue(model::TExportPar& par, const std::string& text) {
  switch (par.Kind) {
    case 'B': {
      int32_t v = 0;
      if (!ParseInt32(text, v)) return false;
      par.SwitchValue = static_cast<uint8_t>(v);  // its low byte, whatever the value
      return true;
    }
    case 'F': {
      long double v = 0;
      if (!rtl::ParseReal(text, v) || !(v >= par.FloatMin && v <= par.FloatMax)) return false;
      par.FloatValue = v;
      return true;
    }
    case 'I': {
      int32_t v = 0;
      if (!ParseInt32(text, v) || v < par.IntMin || v > par.IntMax) return false;
      par.IntValue = v;
      return true;
    }
    default: return true;  // other kinds carry no value
  }
}

TExportParDialog::TExportParDialog(QWidget* owner, TExportParList& list, TMainForm* mainForm)
    : QDialog(owner), target_(list), mainForm_(mainForm), work_(std::make_unique<TExportParList>()) {
  setWindowTitle(QStringLiteral("Export-Parameter bearbeiten"));
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* copy = new model::TExportPar;
    copy->Assign(*list.Get(i));
    work_->Add(copy);
  }
  ParStringGrid = new QTableWidget(14, 5, this);  // 15 rows with the header
  ParStringGrid->setWordWrap(false);  // grid cells hold one line, cut at their edge
  ParStringGrid->setHorizontalHeaderLabels(
      {"Blockname", "Parameter", "Typ", QString::fromUtf8("Zulässiger Wertebereich"), "Aktueller Wert"});
  ParStringGrid->verticalHeader()->hide();
  ParStringGrid->verticalHeader()->setDefaultSectionSize(18);
  const int widths[] = {100, 75, 25, 150, 100};
  for (int c = 0; c < 5; ++c) ParStringGrid->setColumnWidth(c, widths[c]);
  ParStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ParStringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Only value cells can be selected, and they always show maroon on white; the current one is
  // told by its focus frame. Headers and other cells are cut at their border, as grids draw them.
  QPalette colours = ParStringGrid->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Highlight, Qt::white);
    colours.setColor(group, QPalette::HighlightedText, QColor(128, 0, 0));
  }
  ParStringGrid->setPalette(colours);
  ParStringGrid->horizontalHeader()->setHighlightSections(false);
  ParStringGrid->setTextElideMode(Qt::ElideNone);

  Button4 = new QPushButton(QStringLiteral("&Laden..."), this);
  Button5 = new QPushButton(QStringLiteral("&Speichern..."), this);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
  Button3 = new QPushButton(QStringLiteral("&Hilfe"), this);
  Button1->setDefault(true);
  auto* panel = new QWidget(this);
  panel->setFixedHeight(41);
  auto* row = new QHBoxLayout(panel);
  for (QPushButton* b : {Button4, Button5, Button1, Button2, Button3}) row->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ParStringGrid);
  layout->addWidget(panel);
  resize(475, 269);
  CentreOnScreen(this);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] {
    TKXOpenDialog dlg(this, 0);
    dlg.FileName = "*.*";
    dlg.Filter = QString::fromStdString(LoadResString(1526)) + " (*.*)|*.*|";
    if (dlg.Execute()) LoadValues(dlg.FileName);
  });
  connect(Button5, &QPushButton::clicked, this, [this] {
    TKXSaveDialog dlg(this);
    dlg.FileName = "*.*";
    dlg.Filter = QString::fromStdString(LoadResString(1526)) + " (*.*)|*.*|";
    if (dlg.Execute()) SaveValues(dlg.FileName);
  });
  Fill();
}

TExportParDialog::~TExportParDialog() = default;

void TExportParDialog::Fill() {
  shown_.clear();
  for (int32_t k = 1; k <= work_->Count(); ++k) {
    const model::TExportPar& p = *work_->Get(k - 1);
    if (ParStringGrid->rowCount() < k) ParStringGrid->setRowCount(k);
    QString range, value;
    switch (p.Kind) {
      case 'B':
        range = "[0, 1]";
        value = QString::number(p.SwitchValue);
        break;
      case 'F':
        range = "[" + Cfg(p.FloatMin) + " ... " + Cfg(p.FloatMax) + "]";
        value = Cfg(p.FloatValue);
        break;
      case 'I':
        range = "[" + QString::number(p.IntMin) + " ... " + QString::number(p.IntMax) + "]";
        value = QString::number(p.IntValue);
        break;
      default: break;
    }
    shown_.push_back(value);
    const QString cells[] = {QString::fromStdString(p.BlockName), QString::fromStdString(p.ParamName),
                             QString(QChar(p.Kind)), range, value};
    for (int c = 0; c < 5; ++c) ParStringGrid->setItem(k - 1, c, new QTableWidgetItem(cells[c]));
  }
  // Only the value cells of rows with a block name can be selected and edited; they show maroon
  // on white.
  for (int r = 0; r < ParStringGrid->rowCount(); ++r) {
    for (int c = 0; c < 5; ++c)
      if (!ParStringGrid->item(r, c)) ParStringGrid->setItem(r, c, new QTableWidgetItem);
    const bool named = !ParStringGrid->item(r, 0)->text().isEmpty();
    for (int c = 0; c < 5; ++c) {
      QTableWidgetItem* it = ParStringGrid->item(r, c);
      const bool editable = named && c == kValueColumn;
      it->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
      if (c == kValueColumn) {
        it->setBackground(Qt::white);
        it->setForeground(QColor(128, 0, 0));
      }
    }
  }
  ParStringGrid->setCurrentCell(1, kValueColumn);  // the grid's row 2 below its header row
}

QString TExportParDialog::ValueCell(int k) const {
  const QTableWidgetItem* it = ParStringGrid->item(k - 1, kValueColumn);
  return it ? it->text() : QString();
}

void TExportParDialog::SetValueCell(int k, const QString& text) {
  if (QTableWidgetItem* it = ParStringGrid->item(k - 1, kValueColumn)) it->setText(text);
}

bool TExportParDialog::Button1Click() {
  // The values are checked on copies: a refused OK leaves the working values as the table showed
  // them, so a cell the user types back to its shown text stands again for the value behind it,
  // and a value taken before the refusal is not kept behind a cell that no longer shows it.
  std::vector<model::TExportPar> checked(static_cast<size_t>(work_->Count()));
  for (int32_t k = 1; k <= work_->Count(); ++k) {
    model::TExportPar& par = checked[static_cast<size_t>(k - 1)];
    par.Assign(*work_->Get(k - 1));
    const QString text = ValueCell(k);
    // A real is shown in the settings' short form, which may round it: a cell nobody changed
    // stands for the exact value, which is only checked against its bounds. Integers and
    // switches show exactly.
    const bool untouched = par.Kind == 'F' && static_cast<size_t>(k - 1) < shown_.size() && text == shown_[k - 1];
    const bool valid = untouched ? par.FloatValue >= par.FloatMin && par.FloatValue <= par.FloatMax
                                 : StoreExportParValue(par, text.toStdString());
    if (!valid) {
      ParStringGrid->setCurrentCell(k - 1, kValueColumn);
      return RefuseInput(ParStringGrid, 1100, 1002, MB_ICONSTOP);
    }
  }
  if (mainForm_) mainForm_->Modified = true;
  target_.Clear();
  for (int32_t i = 0; i < work_->Count(); ++i) {
    work_->Get(i)->Assign(checked[static_cast<size_t>(i)]);
    auto* copy = new model::TExportPar;
    copy->Assign(checked[static_cast<size_t>(i)]);
    target_.Add(copy);
  }
  accept();
  return true;
}

void TExportParDialog::Button3Click() { ShowHelpTopic("Exportparameter"); }

bool TExportParDialog::LoadValues(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowFileError(path, "gelesen");
    return false;
  }
  // Lines end at CR LF, LF or a lone CR, as in every text file the program reads.
  const QByteArray bytes = file.readAll();
  QList<QByteArray> lines;
  QByteArray line;
  for (qsizetype k = 0; k < bytes.size(); ++k) {
    const char c = bytes[k];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ++k;
    lines.append(line);
    line.clear();
  }
  if (!line.isEmpty()) lines.append(line);  // a last line without a line end
  if (lines.size() != work_->Count()) {
    AppUiServices().MessageBox("Anzahl der Parameter in Datei stimmt nicht mit tatsächlicher Anzahl überein!",
                               "Fehler", MB_OK | MB_ICONERROR);
    return false;
  }
  for (int k = 0; k < lines.size(); ++k)
    SetValueCell(k + 1, QString::fromStdString(rtl::Cp1252ToUtf8(lines[k].toStdString())));
  return true;
}

bool TExportParDialog::SaveValues(const QString& path) const {
  std::vector<std::string> values;
  for (int32_t k = 1; k <= work_->Count(); ++k) values.push_back(ValueCell(k).toStdString());
  std::string lacking;
  if (!model::WriteExportParValues(path.toStdString(), values, lacking)) {
    ShowFileError(path, "geschrieben");
    return false;
  }
  ReportLostLetters(&AppUiServices(), path.toStdString(), lacking);
  return true;
}

}  // namespace velix::ui
