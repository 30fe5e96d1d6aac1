#pragma once
// The editor's modal dialogs: "Haltepunkte", "Eigenschaften", "Suchverzeichnisse" and "Info".
#include <QDialog>
#include <QIcon>

#include <functional>
#include <string>
#include <vector>

#include "plc/editor/DialogRules.h"

class QTreeWidget;
class QListWidget;
class QTreeView;
class QFileSystemModel;
class QCheckBox;
class QRadioButton;
class QLineEdit;
class QComboBox;
class QToolButton;
class QLabel;

namespace velix::plc {
class TRelvo_Class;
}
namespace velix::ui {
class TRealEdit;
}

namespace velix::plc::editor {

class AwlEdit;

class BreakPointDlg : public QDialog {
  Q_OBJECT
 public:
  BreakPointDlg(QWidget* owner, AwlEdit& edit, TRelvo_Class& plc);
  ~BreakPointDlg() override;
  QTreeWidget& List() { return *Rows; }
  void SelectRow(int row);   // the caret goes to the row's line, centred
  void DeleteRow(int row);   // "&Löschen"
  void DeleteAll();          // "&Alle löschen"

 private:
  void Fill();
  static QIcon StateImage(bool valid);
  AwlEdit& Edit;
  TRelvo_Class& Plc;
  QTreeWidget* Rows;
  int CaretLine = 0, CaretIndex = 0, TopLine = 0;
};

class PropertiesDlg : public QDialog {
  Q_OBJECT
 public:
  PropertiesDlg(QWidget* owner, TRelvo_Class& plc);
  QCheckBox* EnableBox;
  QRadioButton* EqualDTBox;
  QRadioButton* EqualGivenTBox;
  ui::TRealEdit* CycleTimeEdit;
  QCheckBox* OverflowBox;
  QCheckBox* PTBox;
  QRadioButton* ExDebugBox;
  QRadioButton* ExRETBox;
  QRadioButton* ExJmpBox;
  QComboBox* JmpLabelBox;
  // "OK": takes the settings over, or reports why not and stays open.
  void OkClicked();
  std::function<void(const QString& caption, const QString& text)> Report;

 private:
  void UpdateEnables();
  TRelvo_Class& Plc;
  PropertiesSettings Settings;
  QLabel* SecLabel;
};

class SearchPathDlg : public QDialog {
  Q_OBJECT
 public:
  SearchPathDlg(QWidget* owner, const std::vector<std::string>& folders);
  std::vector<std::string> Folders() const { return List; }
  QListWidget& Rows() { return *LV; }
  QTreeView& Tree() { return *ShellTree; }
  void AddFolder(const QString& path);  // as "add" with that folder chosen in the tree
  void AddClicked();
  void DeleteClicked();
  void MoveClicked(int direction);
  QToolButton *AddBtn, *DelBtn, *UpBtn, *DownBtn;

 private:
  void Refill(int selected);
  void UpdateButtons();
  std::vector<std::string> List;
  QTreeView* ShellTree;
  QFileSystemModel* FileSystem;
  QListWidget* LV;
};

class SPSInfoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SPSInfoDialog(QWidget* owner);
  QString VersionText() const;
  QLabel* IconImage;  // the module's icon beside the texts

 private:
  QLabel* VersionLabel;
};

// The plug-in's version as the build states it.
QString RelvoVersionText();

}  // namespace velix::plc::editor
