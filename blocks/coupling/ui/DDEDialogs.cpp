/*
 * Builds the DDE input and output parameter dialogs. The input dialog lays out the service, topic
 * and item edits and polls the clipboard once a second, so its paste button follows whether a
 * copied link is there; pasting decodes the link into the three edits. The output dialog reuses
 * that layout and appends groups for the decimal separator, the trigger and the number format. On
 * OK each dialog first lets its base dialog take its share, then copies its own controls into the
 * block.
 */
#include "blocks/coupling/ui/DDEDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QMimeData>
#include <QVBoxLayout>

#include "platform/Dde.h"
#include "shell/MainForm.h"

namespace velix::coupling::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Returns empty when the clipboard holds no data or none of the link type, so callers need only
// test for emptiness.
QByteArray LinkData() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(dde::kLinkMimeType)) return {};
  return data->data(dde::kLinkMimeType);
}

}  // namespace

TDDEInDialog::TDDEInDialog(QWidget* owner, TDDEBlock& block, const char* caption)
    : TVeBlockDialog(owner, block), dde_(block) {
  setWindowTitle(U(caption));
  // The output dialog runs this constructor too; the taller window and body leave room for the
  // groups it adds afterwards.
  const bool out = dynamic_cast<TDDEOut*>(&block) != nullptr;
  SetClientSize(380, out ? 600 : 230);
  auto* body = new QWidget(this);
  body->setGeometry(8, 48, 364, out ? 510 : 140);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(U("Server-Spezifikation"));
  layout->addWidget(group);
  auto* form = new QFormLayout(group);
  NameEdit = new QLineEdit(Q(block.Service));
  TopicEdit = new QLineEdit(Q(block.Topic));
  ItemEdit = new QLineEdit(Q(block.Item));
  form->addRow(U("&Name:"), NameEdit);
  form->addRow(U("&Thema:"), TopicEdit);
  form->addRow(U("&Item:"), ItemEdit);
  Button1 = new QPushButton(U("&Verknüpfung einfügen"));
  form->addRow(Button1);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // A block without an owning form counts as not running; while a run is on, the three edits are
  // disabled.
  const bool running = block.Owner() != nullptr && block.Owner()->Running;
  for (QLineEdit* e : {NameEdit, TopicEdit, ItemEdit}) e->setEnabled(!running);
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
  // The timer's first tick is a second away, so the button state is set once right now.
  Timer1Timer();
  NoteFilled();
}

void TDDEInDialog::Timer1Timer() { Button1->setEnabled(!LinkData().isEmpty()); }

void TDDEInDialog::Button1Click() {
  const QByteArray bytes = LinkData();
  std::string service, topic, item;
  // A link that fails to decode clears all three edits instead of leaving some fields half filled.
  if (!dde::DecodeLink(bytes.toStdString(), service, topic, item)) service = topic = item = "";
  NameEdit->setText(Q(service));
  TopicEdit->setText(Q(topic));
  ItemEdit->setText(Q(item));
}

void TDDEInDialog::OKBtnClick() {
  TVeBlockDialog::OKBtnClick();
  dde_.Service = NameEdit->text().toStdString();
  dde_.Topic = TopicEdit->text().toStdString();
  dde_.Item = ItemEdit->text().toStdString();
}

TDDEOutDialog::TDDEOutDialog(QWidget* owner, TDDEOut& block)
    : TDDEInDialog(owner, block, "DDE-Ausgang"), out_(block) {
  // Climbs from the name edit past its group box to the body widget built by the base constructor;
  // that body's vertical layout takes the new groups below the server spec.
  auto* layout = static_cast<QVBoxLayout*>(NameEdit->parentWidget()->parentWidget()->layout());
  auto group = [&](const char* caption) {
    auto* box = new QGroupBox(U(caption));
    layout->addWidget(box);
    return new QFormLayout(box);
  };
  auto* separator = group("Dezimaltrennzeichen");
  B1 = new QRadioButton(U("&Punkt"));
  B2 = new QRadioButton(U("&Komma"));
  separator->addRow(B1);
  separator->addRow(B2);
  auto* trigger = group("Triggerung (nur bei angeschlossenem Takteingang):");
  B3 = new QRadioButton(U("St&atischer High-Pegel"));
  B4 = new QRadioButton(U("P&ositive Flanke"));
  trigger->addRow(B3);
  trigger->addRow(B4);
  auto* format = group("Zahlenformat");
  RadioButton1 = new QRadioButton(U("&auto"));
  RadioButton2 = new QRadioButton(U("Fest&kommaformat"));
  UpDown1 = new QSpinBox;
  UpDown1->setRange(1, 10);
  UpDown2 = new QSpinBox;
  UpDown2->setRange(0, 10);
  format->addRow(RadioButton1);
  format->addRow(RadioButton2);
  format->addRow(U("&Gesamtstellenzahl:"), UpDown1);
  format->addRow(U("&Nachkommastellen:"), UpDown2);
  for (QRadioButton* rb : {RadioButton1, RadioButton2})
    connect(rb, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
  (block.DecimalPoint == 1 ? B1 : B2)->setChecked(true);
  (block.StaticTrigger == 1 ? B3 : B4)->setChecked(true);
  (block.AutoFormat == 1 ? RadioButton1 : RadioButton2)->setChecked(true);
  UpDown1->setValue(block.TotalDigits);
  UpDown2->setValue(block.Decimals);
  // Total digits and decimals are enabled only for the fixed-point format, matching the loaded
  // setting.
  RadioButtonClick();
  NoteFilled();
}

void TDDEOutDialog::RadioButtonClick() {
  const bool fixed = RadioButton2->isChecked();
  UpDown1->setEnabled(fixed);
  UpDown2->setEnabled(fixed);
}

void TDDEOutDialog::OKBtnClick() {
  TDDEInDialog::OKBtnClick();
  // The first button of each pair maps back to 1, the second to 0.
  Untouched.Take(out_.DecimalPoint, B1->isChecked() ? 1 : 0, {B1});
  Untouched.Take(out_.StaticTrigger, B3->isChecked() ? 1 : 0, {B3});
  Untouched.Take(out_.AutoFormat, RadioButton1->isChecked() ? 1 : 0, {RadioButton1});
  Untouched.Take(out_.TotalDigits, UpDown1->value(), {UpDown1});
  Untouched.Take(out_.Decimals, UpDown2->value(), {UpDown2});
}

}  // namespace velix::coupling::ui
