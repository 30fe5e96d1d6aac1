#pragma once
// "Dokumentdatei generieren": the documentation settings, the generation of the RTF file and
// loading it into the built-in viewer or another program.
#include <QDialog>
#include <QFont>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velix {
class TMainForm;
class TUiServices;
}

namespace velix::ui {

class TCreateDocDlg : public QDialog {
  Q_OBJECT

 public:
  TCreateDocDlg(TMainForm& form, TUiServices& ui, QWidget* parent = nullptr);

  void Change();
  void ChangeViewer();
  void GetSettings();
  // "&Generieren": writes the file and loads it; true when the dialog closed.
  bool Button1Click();
  // "Sch&ließen": keeps the settings and closes.
  void Button5Click();

  // Shows the built-in viewer with the file (viewer mode 0).
  std::function<void(const QString&)> ShowViewer;
  // The font dialog (FontButton); replaced by tests.
  std::function<bool(QFont&)> ChooseFont;

  QRadioButton *RB1, *RB2, *RB3, *RB4, *RB5;
  QLineEdit *AppEdit, *RTFEdit;
  QPushButton *SearchButton, *Button4, *FontButton;
  QCheckBox *CBRTFExt, *CBOutputs, *CBConn, *CBSimPar, *CBLevel, *CBFileRef, *CBOptPar;
  QFont Font;  // the font dialog's font

 private:
  TMainForm& form_;
  TUiServices& ui_;
};

}  // namespace velix::ui
