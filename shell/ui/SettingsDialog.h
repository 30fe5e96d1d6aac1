#pragma once
// "Anpassen": the user settings on ten pages, of which "Suchverzeichnisse" and "Startverzeichnis"
// are shown; the other eight are filled and written back all the same, so OK leaves them as they
// were. The search folders are dragged from a folder tree into the list. Settings change only in
// memory; shortcuts are assigned at once, whatever the dialog's end.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

#include "platform/Canvas.h"
#include "shell/SettingsValues.h"

class QFileSystemModel;
class QMenuBar;
class QMenu;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TIntegerSpinEdit;
class TRealEdit;

// The search-folder list: takes drops from the folder tree only; a drop appends the tree's
// selected folder.
class TFolderListBox : public QListWidget {
 public:
  TFolderListBox(QWidget* parent, QTreeView* source);
  std::function<void()> OnDropFolder;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QTreeView* source_;
};

class TSettingsDialog : public QDialog {
 public:
  // `menu`: the main menu whose shortcuts the shortcut page edits (none: the page stays empty).
  TSettingsDialog(QWidget* owner, TMainForm& form, QMenuBar* menu);

  QTabWidget* PageControl = nullptr;
  // "Suchverzeichnisse"
  QComboBox* DriveComboBox1 = nullptr;
  QTreeView* DirBox = nullptr;
  QFileSystemModel* DirModel = nullptr;
  TFolderListBox* ListBox1 = nullptr;
  QPushButton *DelItemButton = nullptr, *DelAllButton = nullptr;
  // "Startverzeichnis"
  QRadioButton *RBStartDir1 = nullptr, *RBStartDir2 = nullptr;
  QLineEdit* DefStartDirEdit = nullptr;
  // "Anzeige"
  QRadioButton* RB[6] = {};
  QCheckBox *CBGrayConn = nullptr, *CBShowKnots = nullptr, *CBShowBlockIndex = nullptr;
  QPushButton *Button4 = nullptr, *Button5 = nullptr;
  TIntegerSpinEdit *IntegerEdit1 = nullptr, *IntegerEdit2 = nullptr;
  // "Raster"
  QCheckBox *GridOnCB = nullptr, *GridActiveCB = nullptr;
  TIntegerSpinEdit *IntegerEdit3 = nullptr, *IntegerEdit4 = nullptr;
  // "Mittlere Maustaste"
  QRadioButton* RBM[5] = {};
  // "Bildlauf"
  QSlider* TrackBar1 = nullptr;
  // "Tastenkürzel"
  QListWidget *ListBox2 = nullptr, *ListBox3 = nullptr;
  QKeySequenceEdit* HotKey1 = nullptr;
  QPushButton* Zuweisen = nullptr;
  // "Schriftarten"
  QLabel* BlockFontLabel = nullptr;
  QPushButton* Button6 = nullptr;
  // "Einfügen von Blöcken"
  QRadioButton* NewBlockRB[3] = {};
  // "Einheiten"
  QTreeWidget* UnitListView = nullptr;
  QLineEdit* UnitNameEdit = nullptr;
  TRealEdit* UnitFactorEdit = nullptr;
  QPushButton *Button7 = nullptr, *Button8 = nullptr;
  // OK, Cancel, help
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

  // The folder tree's selected folder appended to the list (what a drop does).
  void DropSelectedFolder();
  void DelItemButtonClick();
  void DelAllButtonClick();
  // Shows the folder tree from the root of the volume chosen in the drive box.
  void DriveChanged();
  // Shortcut page: top-level item chosen, sub-item chosen, "&Zuweisen".
  void ListBox2Click(int row);
  void ListBox3Click(int row);
  void ZuweisenClick();
  // Unit page: "&Hinzufügen", "&Löschen".
  void Button7Click();
  void Button8Click();
  // OK: every field checked first; a bad one is reported with the focus on it and nothing is
  // written. Otherwise every setting is written back and the dialog closes.
  void Button1Click();

 private:
  void CreateFolderPages();
  void CreateDisplayPages();
  void CreateShortcutAndFontPages();
  void CreateUnitPage();
  void FormCreate();
  void Change();
  void FillShortcutList();
  QList<QAction*> SubItems() const;
  shell::TSettingsValues Values() const;
  bool CheckNumberFields();
  void ShowPageOf(QWidget* control);

  TMainForm& form_;
  QMenuBar* menu_;
  shell::TSettingsValues loaded_;
  TColor newConnectionColour_ = 0, backgroundColour_ = 0;
  QMenu* currentMenu_ = nullptr;
  QAction* currentItem_ = nullptr;
};

// The settings command: the dialog on "Suchverzeichnisse"; after OK the canvas and the blocks
// are redrawn and the scroll steps follow the grid.
void Anzeige1Click(QWidget* owner, TMainForm& form, QMenuBar* menu, const std::function<void()>& afterOk);

}  // namespace velix::ui
