#pragma once
// The "Verarbeitungsstapel" tool window: one row per bracket level of the accumulator machine
// (row 0 the base level) with the level's type, value and the operation its closing bracket
// applies.
#include "plc/editor/ui/DockForm.h"

class QTreeWidget;

namespace velix::plc {
class TSPS_ALU;
}

namespace velix::plc::editor {

class KlammerStackForm : public DockForm {
  Q_OBJECT
 public:
  KlammerStackForm(QWidget* editor, TSPS_ALU& alu);
  ~KlammerStackForm() override;

  QTreeWidget& List() { return *Rows; }
  int Radix() const { return ShownRadix; }
  void SetRadix(int radix);
  void Rebuild();
  void Detach();

 private:
  TSPS_ALU& Alu;
  QTreeWidget* Rows;
  int ShownRadix = 10;
  bool Detached = false;
};

}  // namespace velix::plc::editor
