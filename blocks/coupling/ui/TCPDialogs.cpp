/*
 * Builds one parameter dialog for the four TCP block types and writes its controls back into the
 * block on OK. The constructor chooses which rows appear from the block's class (client or server)
 * and its type id (direction, and whether a confirmation command exists). OKBtnClickChecked
 * refuses a pin count that does not fit before it takes anything. MakeTCPDialog picks the caption
 * by type id.
 */
#include "blocks/coupling/ui/TCPDialogs.h"

#include <QFormLayout>
#include <QPushButton>

#include "blocks/display/ui/DialogHelpers.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::coupling::ui {

namespace {

// The captions hold umlauts, so they are decoded as UTF-8.
QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The range is set before the value, so QSpinBox clamps a stored value outside it. For example, a
// stored port of 40000 shows as 32000.
QSpinBox* Spin(int lo, int hi, int value) {
  auto* s = new QSpinBox;
  s->setRange(lo, hi);
  s->setValue(value);
  return s;
}

// The page widget is owned by the tab widget and the layout by the page; rows for that page go
// into the returned layout.
QFormLayout* Page(QTabWidget* tabs, const char* caption) {
  auto* page = new QWidget;
  tabs->addTab(page, U(caption));
  return new QFormLayout(page);
}

}  // namespace

TTCPDialog::TTCPDialog(QWidget* owner, TTCPBlock& block, const char* caption)
    : TVeBlockDialog(owner, block), tcp_(block) {
  setWindowTitle(U(caption));
  SetClientSize(340, 270);
  PageControl1 = new QTabWidget(this);
  PageControl1->setGeometry(8, 48, 324, 180);
  // Output blocks take their values in at input pins, so the pin page and its row are labelled
  // with inputs for them.
  const bool outputBlock = block.TypeId == TTCPOutServer::kTypeId || block.TypeId == TTCPOutClient::kTypeId;
  auto* settings = Page(PageControl1, "Einstellungen");
  auto* protocol = Page(PageControl1, "Protokoll");
  auto* pins = Page(PageControl1, outputBlock ? "Eingänge" : "Ausgänge");
  // Only clients get Edit1 and UpDown2; the OK handler uses the same cast, so it never reaches
  // those controls for a server.
  if (auto* c = dynamic_cast<TTCPClientBlock*>(&block)) {
    Edit1 = new QLineEdit(Q(c->ServerName));
    settings->addRow(U("&Server-Name oder IP-Adresse:"), Edit1);
  }
  UpDown1 = Spin(0, 32000, block.Port);
  settings->addRow(U("&Port:"), UpDown1);
  if (auto* c = dynamic_cast<TTCPClientBlock*>(&block)) {
    UpDown2 = Spin(0, 32000, c->TimeOut);
    settings->addRow(U("&Time Out-Grenze [ms]:"), UpDown2);
  }
  RequestEdit = new QLineEdit(Q(block.RequestCommand));
  // Only the output client and the input server have a ConfirmCommand, so only they get ReadyEdit.
  // The static_cast is chosen by the same type ids.
  const bool delivers = block.TypeId == TTCPOutClient::kTypeId || block.TypeId == TTCPInServer::kTypeId;
  protocol->addRow(delivers ? U("Kommando für &Datenabgabewunsch:") : U("&Kommando für Datenanforderung:"), RequestEdit);
  if (delivers) {
    const std::string confirm = block.TypeId == TTCPOutClient::kTypeId
                                    ? static_cast<TTCPOutClient&>(block).ConfirmCommand
                                    : static_cast<TTCPInServer&>(block).ConfirmCommand;
    ReadyEdit = new QLineEdit(Q(confirm));
    protocol->addRow(U("Kommando für &Serverbestätigung:"), ReadyEdit);
  }
  // The lower bound is 1, so a stored count of 0 shows as 1.
  UpDown3 = Spin(1, model::kMaxPins, block.ValuePins());
  pins->addRow(outputBlock ? U("&Eingänge:") : U("&Ausgänge:"), UpDown3);
  // CheckedOk routes OK through OKBtnClickChecked, so a false return keeps the dialog open.
  display::ui::CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

bool TTCPDialog::OKBtnClickChecked() {
  // The pin check comes first: a refusal takes nothing, not even a changed block name. A stored
  // count the spin box cannot show (0, beyond 50) stays until the user sets one.
  const bool pinsChanged = Untouched.Changed({UpDown3});
  if (pinsChanged && !tcp_.ValuePinsFit(UpDown3->value()))
    return velix::ui::RefuseInput(UpDown3, nullptr);  // the block has shown why
  // The base handler runs only after the pin check has passed, so a refused count leaves the block
  // name unchanged too.
  TVeBlockDialog::OKBtnClick();
  Untouched.Take(tcp_.Port, UpDown1->value(), {UpDown1});
  tcp_.RequestCommand = RequestEdit->text().toStdString();
  if (auto* c = dynamic_cast<TTCPClientBlock*>(&tcp_)) {
    c->ServerName = Edit1->text().toStdString();
    Untouched.Take(c->TimeOut, UpDown2->value(), {UpDown2});
  }
  // ReadyEdit exists only for these two types, matching the rows the constructor built.
  if (auto* o = dynamic_cast<TTCPOutClient*>(&tcp_)) o->ConfirmCommand = ReadyEdit->text().toStdString();
  if (auto* s = dynamic_cast<TTCPInServer*>(&tcp_)) s->ConfirmCommand = ReadyEdit->text().toStdString();
  // The pin count is set last, after every other field, and only when the user changed it.
  if (pinsChanged) tcp_.SetValuePins(UpDown3->value());
  return true;
}

// The cast decides whether the block is a TCP block at all; a TCP block whose type id is not one
// of the four cases also gives nullptr.
std::unique_ptr<TTCPDialog> MakeTCPDialog(QWidget* owner, model::TBlock& block) {
  auto* tcp = dynamic_cast<TTCPBlock*>(&block);
  if (tcp == nullptr) return nullptr;
  switch (block.TypeId) {
    case TTCPOutServer::kTypeId: return std::make_unique<TTCPDialog>(owner, *tcp, "TCP-Server (Ausgang)");
    case TTCPOutClient::kTypeId: return std::make_unique<TTCPDialog>(owner, *tcp, "TCP-Client (Ausgang)");
    case TTCPInServer::kTypeId: return std::make_unique<TTCPDialog>(owner, *tcp, "TCP-Server (Eingang)");
    case TTCPInClient::kTypeId: return std::make_unique<TTCPDialog>(owner, *tcp, "TCP-Client (Eingang)");
    default: return nullptr;
  }
}

}  // namespace velix::coupling::ui
