#pragma once
// "Offene Ein- und Ausgänge": how many inputs and outputs are unwired, and where.
#include <QDialog>
#include <QLabel>
#include <QTreeWidget>

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TOpenIODlg : public QDialog {
 public:
  TOpenIODlg(QWidget* owner, const TMainForm& form);
  QLabel* InLabel = nullptr;
  QLabel* OutLabel = nullptr;
  QTreeWidget* InListView = nullptr;   // Name, Typ, Anzahl
  QTreeWidget* OutListView = nullptr;
};

}  // namespace velix::ui
