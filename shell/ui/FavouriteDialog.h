#pragma once
// "Systemblock-Toolbars konfigurieren": which palette pages show, the blocks of the favourites
// page (dragged between the list of all blocks and the favourites bar), which user blocks the
// palette lists, and the user-defined palettes. Everything applies on OK.
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeView>

#include <array>
#include <vector>

#include "shell/FavouritePalette.h"

class QFileSystemModel;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TResourceLibrary;

// The favourites bar: takes blocks dragged from the list of all blocks.
class TFavouriteBar : public QListWidget {
 public:
  explicit TFavouriteBar(QWidget* parent);
  QListWidget* Source = nullptr;  // the list of all blocks
  // A drop from the list: a button for the list's selected block.
  void AddSelectedBlock();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The list of all blocks: a favourites button dropped on it is removed from the bar.
class TBlockListView : public QListWidget {
 public:
  explicit TBlockListView(QWidget* parent);
  TFavouriteBar* Bar = nullptr;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TFavouriteDlg : public QDialog {
 public:
  // `favourites` are the tags of the favourites page, `visible` the shown pages.
  TFavouriteDlg(QWidget* owner, TMainForm& form, const TResourceLibrary& tools, const std::vector<int32_t>& favourites,
                const std::array<bool, shell::kPalettePages>& visible);

  QListWidget* ListView2 = nullptr;  // the block groups, checkable
  TBlockListView* ListView1 = nullptr;
  TFavouriteBar* ToolBar1 = nullptr;
  QRadioButton* RB1 = nullptr;
  QRadioButton* RB2 = nullptr;
  QComboBox* DriveComboBox1 = nullptr;
  QTreeView* DirBox = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QPushButton* InsertButton = nullptr;
  QPushButton* DelButton = nullptr;
  QPushButton* Button1 = nullptr;  // OK

  // What the dialog holds now.
  shell::TFavouriteChoice Choice() const;
  void InsertButtonClick();
  void DelButtonClick();
  void SelectFolder(const QString& folder);

 private:
  QWidget* GroupsPage(TMainForm& form, const std::array<bool, shell::kPalettePages>& visible);
  QWidget* FavouritesPage(const TResourceLibrary& tools, const std::vector<int32_t>& favourites);
  QWidget* UserBlocksPage(const TMainForm& form);
  QWidget* PalettesPage(const TMainForm& form);
  void SetRows(const std::vector<shell::TPaletteRow>& rows);
  std::vector<shell::TPaletteRow> Rows() const;

  QFileSystemModel* folders_ = nullptr;
};

}  // namespace velix::ui
