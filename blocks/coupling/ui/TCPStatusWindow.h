#pragma once
// The one-line status window of a TCP block: the connection state in colour on a lowered
// panel; its tool-tip names the connected peers. Closing only minimises it.
#include <QLabel>

#include "blocks/coupling/tcp/TCPBlocks.h"
#include "blocks/display/ui/OutputBlockWindow.h"

namespace velix::coupling::ui {

class TTCPStatusWindow : public display::ui::TOutputBlockWindow {
 public:
  explicit TTCPStatusWindow(TTCPBlock& block);

  // The panel's text and colour from the block.
  void SetTCPStatus(const std::string& text, TColor colour);
  void Invalidate() override;
  void RepaintNow() override { Invalidate(); }

  QLabel* Panel1 = nullptr;

 private:
  TTCPBlock& tcp_;
};

}  // namespace velix::coupling::ui
