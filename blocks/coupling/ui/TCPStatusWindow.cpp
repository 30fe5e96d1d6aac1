#include "blocks/coupling/ui/TCPStatusWindow.h"

#include <QFont>

namespace velix::coupling::ui {

TTCPStatusWindow::TTCPStatusWindow(TTCPBlock& block) : TOutputBlockWindow(block), tcp_(block) {
  Panel1 = new QLabel(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont font("MS Sans Serif");
  font.setPointSize(8);
  Panel1->setFont(font);
  setCentralWidget(Panel1);
  // The status line fills the window, so a double click on it counts as one on the window and
  // opens the block's dialog: in the runtime program, where the diagram is never shown, this
  // window is the only way to that dialog.
  Invalidate();
}

void TTCPStatusWindow::SetTCPStatus(const std::string& text, TColor colour) {
  Panel1->setText(QString::fromStdString(text));
  const QColor c(GetRValue(colour), GetGValue(colour), GetBValue(colour));
  Panel1->setStyleSheet(QString("color: %1;").arg(c.name()));
}

void TTCPStatusWindow::Invalidate() {
  SetTCPStatus(tcp_.StatusText, tcp_.StatusColour);
  const std::string peers = tcp_.PeersText();
  setToolTip(peers.empty() ? QString() : QString::fromUtf8("Verbunden mit ") + QString::fromStdString(peers));
}

}  // namespace velix::coupling::ui
