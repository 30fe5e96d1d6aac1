#pragma once
// The small dialogs the elements and the designer show: the info text, the about box, the
// password prompt and the bitmap and text viewers.
#include <QDialog>
#include <QImage>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velix::ui {
class TKXSaveDialog;
}

namespace velix::anx {

// "Info": a memo of 365 x 269 and "OK" (the info-text element).
class TMemoDialog : public QDialog {
 public:
  explicit TMemoDialog(QWidget* parent = nullptr);
  QPlainTextEdit* Memo1;
};

// "Info": the plug-in's name, "Version:" and its version text, the maker's address.
class TANXInfoDialog : public QDialog {
 public:
  explicit TANXInfoDialog(QWidget* parent = nullptr);
  QLabel* VersionLabel;
};

// "Passwortschutz": "&Passwort:" with a masked edit, "OK" and "Abbrechen".
class TANXPasswordDialog : public QDialog {
 public:
  explicit TANXPasswordDialog(QWidget* parent = nullptr);
  QLineEdit* Edit1;
};

// "Dialog": a picture filling the client above "OK".
class TBMPShowDialog : public QDialog {
 public:
  static constexpr int kBottomPanelHeight = 41;
  static constexpr int kButtonWidth = 75;
  explicit TBMPShowDialog(QWidget* parent = nullptr);
  // Shows the bitmap 1:1: the client becomes the bitmap's size plus the bottom panel.
  void SetImage(const QImage& image);
  QLabel* Image1;
  QWidget* BottomPanel;
  QPushButton* OKButton;

 private:
  void FitClient(int width, int imageHeight);
};

// "Dialog": a text with both scroll bars and "OK".
class TTXTShowDialog : public QDialog {
 public:
  explicit TTXTShowDialog(QWidget* parent = nullptr);
  QPlainTextEdit* Memo1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The plain save dialog: the program's save dialog "Speichern unter", but with no question before
// an existing file is replaced and no extension added to a name typed without one. `filter` is
// "text|pattern|..."; true and the chosen name on OK. Without a display nothing can be chosen
// (false at once).
bool ExecutePlainSave(QWidget* owner, std::string& fileName, const std::string& filter);
// Sets the program's save dialog up as that plain save dialog, to be run by its Execute.
void PreparePlainSave(ui::TKXSaveDialog& dialog, const std::string& fileName, const std::string& filter);

// Opens a file with the program the desktop has for its type, as one argument and never
// through a shell; false, after an error box, on failure. The registered viewer takes the type
// from the name's first "." on, so a name whose folder holds a point fails.
bool OpenWithRegisteredViewer(QWidget* owner, const QString& fileName);
bool OpenHtmlFile(QWidget* owner, const QString& fileName);
// Open the viewer the desktop has for ".htm" and ".chm" files with the name, existing or not.
// The desktop starts a viewer with the file alone, so the topic number does not reach it.
bool OpenChmFile(QWidget* owner, const QString& fileName, int topic);

}  // namespace velix::anx
