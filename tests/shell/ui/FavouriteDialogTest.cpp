// The palette configuration dialog: favourites dragged in (the same block twice), block groups
// unchecked, the grid of user-defined palettes; and its OK applied to the main window's palette.
// With VELIX_SCREENSHOT_DIR set the dialog is also saved as a PNG file there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/UiServices.h"
#include "platform/ui/ResourceLibrary.h"
#include "shell/MainForm.h"
#include "shell/ui/BlockPalette.h"
#include "shell/ui/FavouriteDialog.h"
#include "shell/ui/MainWindow.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui::test {
namespace {

// Makes current the last list row whose Qt::UserRole data equals tag. With no such row the current
// row stays as it was, so a wrong tag shows up later as a wrong favourite.
void SelectBlock(TFavouriteDlg& d, int tag) {
  for (int i = 0; i < d.ListView1->count(); ++i)
    if (d.ListView1->item(i)->data(Qt::UserRole).toInt() == tag) d.ListView1->setCurrentRow(i);
}

// Returns an empty string for a cell without an item, so never-filled cells and cleared cells
// compare alike.
std::string Cell(const TFavouriteDlg& d, int row, int column) {
  const QTableWidgetItem* item = d.StringGrid1->item(row, column);
  return item ? item->text().toStdString() : std::string();
}

// Each test gets the test application, the tool library and a fresh form. The "Gruppe <id>" texts
// let the group list be read back as text, the two "caption|path" favourites become the grid's two
// rows, and every palette page starts visible.
struct DialogFixture {
  DialogFixture() {
    // TestApp comes first so a QApplication exists before any widget is built.
    velix::test::TestApp();
    tools.Load("KXTOOL6.DLL", QString::fromUtf8(VELIX_BINARY_DIR));
    form.MessageText = [](int id) { return "Gruppe " + std::to_string(id); };
    form.FavouriteBlocks = {"Regler|/daten/regler", "Strecken|/daten/strecken"};
    visible.fill(true);
  }
  TMainForm form;
  TResourceLibrary tools;
  std::array<bool, shell::kPalettePages> visible{};
};

TEST(FavouriteDialog, FavouritesGroupsAndPaletteRowsMakeTheChoice) {
  DialogFixture f;
  // The dialog starts with favourite 315, which is why the bar holds exactly one button.
  TFavouriteDlg d(nullptr, f.form, f.tools, {315}, f.visible);
  // 424 - 301 + 1 = 124 blocks are expected in the list.
  EXPECT_EQ(d.ListView1->count(), 424 - 301 + 1);
  ASSERT_EQ(d.ToolBar1->count(), 1);
  SelectBlock(d, 321);
  d.ToolBar1->AddSelectedBlock();
  // Adding twice keeps both copies, so the choice expects the initial 315 followed by 321 twice.
  d.ToolBar1->AddSelectedBlock();  // the same block twice
  // Unchecking every group is what makes the count of visible pages in the choice zero.
  for (int k = 0; k < d.ListView2->count(); ++k) d.ListView2->item(k)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(d.ListView2->item(0)->text(), "Gruppe 1558");
  EXPECT_EQ(Cell(d, 1, 1), "/daten/strecken");
  // With the path of row 1 cleared, both that row and the row added after it are left out of the
  // saved favourites, which leaves only Regler.
  d.StringGrid1->item(1, 1)->setText("");  // a row without path ends the list
  // The grid may hold only the fixture's two rows, so a third row is made before row 2 is filled.
  d.StringGrid1->setRowCount(std::max(3, d.StringGrid1->rowCount()));
  d.StringGrid1->setItem(2, 0, new QTableWidgetItem("Später"));
  d.StringGrid1->setItem(2, 1, new QTableWidgetItem("/später"));
  // RB2 is the radio button that turns ShowAll on in the choice.
  d.RB2->setChecked(true);

  const shell::TFavouriteChoice c = d.Choice();
  EXPECT_EQ(c.Favourites, (std::vector<int32_t>{315, 321, 321}));
  EXPECT_EQ(std::count(c.Visible.begin(), c.Visible.end(), true), 0);
  EXPECT_TRUE(c.ShowAll);
  EXPECT_EQ(shell::FavouriteBlocksOf(c.Rows), std::vector<std::string>{"Regler|/daten/regler"});
}

// The block list reads in German alphabetical order: umlauts beside their vowel, lower-case
// names among the others.
TEST(FavouriteDialog, BlockListIsInGermanAlphabeticalOrder) {
  DialogFixture f;
  TFavouriteDlg d(nullptr, f.form, f.tools, {}, f.visible);
  const auto Row = [&](const char* caption) {
    for (int i = 0; i < d.ListView1->count(); ++i)
      if (d.ListView1->item(i)->text() == QString::fromUtf8(caption)) return i;
    ADD_FAILURE() << caption << " is not in the list";
    return -1;
  };
  // In each pair the first caption must sit above the second. Row records a failure for any
  // caption it cannot find, so a missing caption cannot let a pair pass silently.
  const std::pair<const char*, const char*> before[] = {
      {"Zähler", "Zeitverlauf"},
      {"Zähler", "Zweipunktglied"},
      {"Rücksetzbarer Integrierer", "Schiebepotentiometer"},
      {"Fuzzy-Controller", "fuzzyTECH-Block"},
      {"fuzzyTECH-Block", "Hysterese"},
      {"y-t-Schreiber", "Zähler"},
  };
  for (const auto& [first, second] : before) EXPECT_LT(Row(first), Row(second)) << first << " / " << second;
}

TEST(FavouriteDialog, InsertTakesTheChosenFolderIntoThePathColumnAndDeleteMovesRowsUp) {
  DialogFixture f;
  // The temp directory is a folder that exists, so SelectFolder has a real folder to take.
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  TFavouriteDlg d(nullptr, f.form, f.tools, {}, f.visible);
  EXPECT_EQ(d.StringGrid1->rowCount(), 2);  // the two entries of the form
  d.StringGrid1->setCurrentCell(0, 0);
  // Insert is enabled only while the current cell is in column 1, the path column.
  EXPECT_FALSE(d.InsertButton->isEnabled());
  d.StringGrid1->setCurrentCell(0, 1);
  EXPECT_TRUE(d.InsertButton->isEnabled());
  d.SelectFolder(QString::fromStdString(folder.string()));
  d.InsertButtonClick();
  // The cell and the folder are compared as paths, element by element, not as raw text.
  EXPECT_EQ(std::filesystem::path(Cell(d, 0, 1)), folder);
  // Deleting row 0 moves Strecken up and leaves row 1 empty, while the row count stays at two.
  d.DelButtonClick();
  EXPECT_EQ(Cell(d, 0, 0), "Strecken");
  EXPECT_EQ(Cell(d, 1, 0), "");
  EXPECT_EQ(d.StringGrid1->rowCount(), 2);  // the two entries of the form

  // This part runs only when the variable is set. processEvents lets the shown dialog lay out and
  // paint before each grab: once on tab 1 with two favourites added, and once on tab 3, the
  // palette grid.
  if (const char* dir = std::getenv("VELIX_SCREENSHOT_DIR")) {
    d.findChild<QTabWidget*>()->setCurrentIndex(1);
    SelectBlock(d, 321);
    d.ToolBar1->AddSelectedBlock();
    SelectBlock(d, 315);
    d.ToolBar1->AddSelectedBlock();
    d.show();
    QApplication::processEvents();
    d.grab().save(QString::fromLocal8Bit(dir) + "/favourite_dialog.png");
    d.findChild<QTabWidget*>()->setCurrentIndex(3);
    QApplication::processEvents();
    d.grab().save(QString::fromLocal8Bit(dir) + "/favourite_dialog_palettes.png");
  }
}

TEST(FavouriteDialog, OkRebuildsTheFavouritesPageAndHidesUncheckedGroupsOfTheMainPalette) {
  velix::test::TestApp();
  TScriptedUiServices ui;
  TMainWindow::TOptions options;
  options.ShowSplash = false;
  options.Ui = &ui;
  options.ReadSettings = false;
  // The window is built without a splash screen, with the scripted UI services, and without
  // reading saved settings.
  TMainWindow window(options);
  auto* palette = window.findChild<TVePageControl*>();
  ASSERT_NE(palette, nullptr);
  // The favourites page gets one button beforehand, so the dialog's bar must start with it.
  palette->AddBlockButton(301, shell::kFavouritesPage);
  // Acts once the dialog is up (a real display may show it a little later).
  auto* poll = new QTimer(&window);
  // RunCommand below blocks in the dialog's modal loop, so this 5 ms timer acts as the user from
  // inside that loop. It stops as soon as it finds the dialog, so it acts only once.
  QObject::connect(poll, &QTimer::timeout, [poll] {
    auto* d = dynamic_cast<TFavouriteDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    poll->stop();
    EXPECT_EQ(d->ToolBar1->count(), 1) << "the favourites page is what the bar starts with";
    SelectBlock(*d, 315);
    d->ToolBar1->AddSelectedBlock();
    d->ToolBar1->AddSelectedBlock();
    // Unchecking group item 2 is expected to hide tab 2 of the main palette while tab 1 stays
    // visible.
    d->ListView2->item(2)->setCheckState(Qt::Unchecked);
    // Button1 is the dialog's OK. RunCommand returns after it is clicked.
    d->Button1->click();
  });
  poll->start(5);
  ASSERT_TRUE(window.RunCommand("&Systemblocktoolbar konfigurieren..."));
  std::vector<int> tags;
  // Only direct children are read, so buttons nested in other widgets are not counted. The
  // expected tags are the earlier 301 followed by 315 twice.
  for (const TPaletteButton* b :
       palette->PageToolbar(shell::kFavouritesPage)->findChildren<TPaletteButton*>(Qt::FindDirectChildrenOnly))
    tags.push_back(b->Tag());
  EXPECT_EQ(tags, (std::vector<int>{301, 315, 315}));
  EXPECT_FALSE(palette->isTabVisible(2));
  EXPECT_TRUE(palette->isTabVisible(1));
}

}  // namespace
}  // namespace velix::ui::test
