#pragma once
// The parameter dialogs of the four TCP blocks: three pages (settings, protocol, pins); OK
// closes only when the pin count keeps every connection (messages 1105 / 1420).
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "model/ui/BlockDialog.h"

namespace velix::coupling::ui {

class TTCPDialog : public velix::ui::TVeBlockDialog {
 public:
  TTCPDialog(QWidget* owner, TTCPBlock& block, const char* caption);

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* Edit1 = nullptr;     // server name (clients)
  QSpinBox* UpDown1 = nullptr;    // port
  QSpinBox* UpDown2 = nullptr;    // time-out (clients)
  QLineEdit* RequestEdit = nullptr;
  QLineEdit* ReadyEdit = nullptr;  // confirmation (output client, input server)
  QSpinBox* UpDown3 = nullptr;    // value pins

  // The OK handler: false (the dialog stays open, nothing taken) when the pins do not fit.
  bool OKBtnClickChecked();

 private:
  TTCPBlock& tcp_;
};

// The dialog of a TCP block, by its class; nullptr for other blocks.
std::unique_ptr<TTCPDialog> MakeTCPDialog(QWidget* owner, model::TBlock& block);

}  // namespace velix::coupling::ui
