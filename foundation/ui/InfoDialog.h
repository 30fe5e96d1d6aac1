#pragma once
// The about box "Info": the module named by the caller, the maker's lines, the program's
// version and icon, and a small picture.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace velix::ui {

// The one-line description the main program passes as the module caption.
inline constexpr const char* kProductDescription = "Blockorientierte Simulation von Regelkreisen";

class TKXInfoDialog : public QDialog {
 public:
  // version: the program file's version text (GetProgramFileVersion when empty).
  TKXInfoDialog(QWidget* owner, const QString& moduleCaption, const QString& version = QString());

  QLabel* ModuleLabel = nullptr;
  QLabel* VersionLabel = nullptr;
  QLabel* IconImage = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace velix::ui
