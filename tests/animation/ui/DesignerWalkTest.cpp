// The configuration designer walked as a user walks it, offscreen on a live picture window, by
// mouse clicks and typed keys through the designer itself: every tab by a click on its tab,
// untouched OK, Abbrechen and Esc, text typed into every text field (an umlaut, and the same
// text in another case) and taken by an OK clicked at once, the palette's buttons.
//
// window / part                   | commands walked                                    | rows
// ---------------------------------+----------------------------------------------------+-----
// designer tabs                    | a click on each of the six tabs                    |   6
// OK / Abbrechen / Esc             | untouched OK, Abbrechen, Esc (stays open),         |   4
//                                  |   Abbrechen after typing                           |
// "Blockein-/ausgänge" names       | input name, output name typed                      |   4
// "Visualisierungsfenster" texts   | window title, help file typed                      |   4
// "Konstanten" comments            | comment of C1 typed                                |   2
// elements tab search              | search text typed                                  |   2
// element palette                  | a click on a palette button (and Abbrechen)        |   1
// Rows skipped (3): the "..." buttons' file, colour and font dialogs (walked with their answers in
// DesignerForm.CellButtonsEnterWhatTheirDialogsChose), the counters' increments (expressions:
// typed texts are refused or taken by the expression rules, DesignerForm.OkAppliesTheTabs...),
// the grids' cell editing (the designer grid tests).
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/designer/DesignerForm.h"
#include "animation/ui/designer/ElementPalette.h"
#include "platform/SettingsStore.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace velix::anx {
namespace {

namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_animation_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() != nullptr
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// Types `text` key by key into `w`, umlauts too (each with its own key and text).
void TypeText(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    const Qt::KeyboardModifiers shift = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, w, key, QString(ch), shift);
    QTest::sendKeyEvent(QTest::Release, w, key, QString(ch), shift);
  }
}

class DesignerWalk : public ::testing::Test {
 protected:
  DesignerWalk()
      : Folder(fs::temp_directory_path() / ("anx-walk-" + std::to_string(::getpid()))),
        Store((fs::create_directories(Folder), Folder.string())) {
    App();
    for (const char* keyword : {"RECT", "LABEL", "NUMBER"}) Picture.Elements.push_back(CreateElement(Picture, keyword));
    Picture.Settings.Caption = "Anlage";
    Picture.Settings.InCount = 2;
    Picture.Settings.OutCount = 2;
    Window = std::make_unique<TPictureWindow>(Picture);
    Window->resize(300, 220);
    Window->show();
    Picture.DesignMode = true;
  }
  ~DesignerWalk() override { fs::remove_all(Folder); }
  std::unique_ptr<TForm2> Open() {
    auto form = std::make_unique<TForm2>(Picture, Window.get(), Ui, Store);
    Picture.Designer = &form->Core;
    form->show();
    QApplication::processEvents();
    return form;
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  static QPushButton* Named(TForm2& f, const char* name) { return f.findChild<QPushButton*>(QString::fromLatin1(name)); }
  static void ClickTab(TForm2& f, int page) {
    QTabBar* bar = f.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  }
  fs::path Folder;
  TSettingsStore Store;
  TPicture Picture;
  TScriptedUiServices Ui;
  std::unique_ptr<TPictureWindow> Window;
};

TEST_F(DesignerWalk, EveryTabByAClickOnIt) {
  auto form = Open();
  const char* const titles[] = {"Blockein-/ausgänge", "Visualisierungsfenster", "Grafik- und Bedienelemente",
                                "Zähler",             "Konstanten",             "Externe I/Os"};
  for (int page : {0, 1, 3, 4, 5, 2}) {
    ClickTab(*form, page);
    EXPECT_EQ(form->PageControl1->currentIndex(), page);
    EXPECT_EQ(form->PageControl1->tabText(page), QString::fromUtf8(titles[page]));
    EXPECT_TRUE(form->PageControl1->currentWidget()->isVisible()) << page;
  }
  Click(Named(*form, "Button7"));
}

// Untouched OK and Abbrechen change nothing of the picture; Esc does not close the designer
// (only OK and Abbrechen do); Abbrechen after typing brings everything back.
TEST_F(DesignerWalk, UntouchedOkAbbrechenAndEscChangeNothing) {
  const std::string before = WriteHostRecord(Picture);
  struct TRow {
    const char* Command;
    std::function<void(TForm2&)> Act;
    bool Open;  // the designer still open afterwards
    int Result;
  } rows[] = {
      {"untouched OK", [](TForm2& f) { Click(Named(f, "Button1")); }, false, QDialog::Accepted},
      {"Abbrechen", [](TForm2& f) { Click(Named(f, "Button7")); }, false, QDialog::Rejected},
      {"Esc", [](TForm2& f) { QTest::keyClick(&f, Qt::Key_Escape); }, true, -1},
      {"Abbrechen after typing",
       [](TForm2& f) {
         ClickTab(f, 1);
         f.TitleEdit->selectAll();
         TypeText(f.TitleEdit, QStringLiteral("Größe Ä"));
         ClickTab(f, 4);
         TypeText(f.CommentEdits[0], QStringLiteral("Kühlung"));
         Click(Named(f, "Button7"));
       },
       false, QDialog::Rejected},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Command);
    auto form = Open();
    r.Act(*form);
    QApplication::processEvents();
    EXPECT_EQ(form->isVisible(), r.Open);
    if (!r.Open) {
      EXPECT_EQ(form->result(), r.Result);
    }
    EXPECT_EQ(WriteHostRecord(Picture), before);
    EXPECT_EQ(Window->windowTitle(), "Anlage");
    if (r.Open) Click(Named(*form, "Button7"));
  }
}

// Text typed into each text field stands as typed, umlauts and case alike (nothing completes or
// rewrites it), and an OK clicked at once (no other key, no focus change) takes it.
TEST_F(DesignerWalk, TypedTextsStandAsTypedAndOkTakesThem) {
  struct TField {
    const char* Name;
    int Page;
    std::function<QLineEdit*(TForm2&)> Edit;
    std::function<std::string(TPicture&)> Stored;  // empty: the field is not stored
  };
  const TField fields[] = {
      {"input name", 0, [](TForm2& f) { return f.InNameEdit; }, [](TPicture& p) { return p.Settings.InNames[0]; }},
      {"output name", 0, [](TForm2& f) { return f.OutNameEdit; }, [](TPicture& p) { return p.Settings.OutNames[0]; }},
      {"window title", 1, [](TForm2& f) { return f.TitleEdit; }, [](TPicture& p) { return p.Settings.Caption; }},
      {"help file", 1, [](TForm2& f) { return f.HelpFileEdit; }, [](TPicture& p) { return p.Settings.HelpFile; }},
      {"comment of C1", 4, [](TForm2& f) { return f.CommentEdits[0]; }, [](TPicture& p) { return p.Settings.ConstComments[0]; }},
      {"search", 2, [](TForm2& f) { return f.SearchEdit; }, nullptr},
  };
  for (const TField& field : fields) {
    for (const char* typed : {"Größe Ä ü", "GRÖSSE ä Ü"}) {
      SCOPED_TRACE(std::string(field.Name) + ": " + typed);
      auto form = Open();
      ClickTab(*form, field.Page);
      QLineEdit* edit = field.Edit(*form);
      Click(edit);
      edit->selectAll();
      TypeText(edit, QString::fromUtf8(typed));
      EXPECT_EQ(edit->text().toStdString(), typed);
      Click(Named(*form, "Button1"));
      EXPECT_EQ(form->result(), QDialog::Accepted);
      if (field.Stored) {
        EXPECT_EQ(field.Stored(Picture), typed);
      }
    }
  }
  EXPECT_EQ(Window->windowTitle(), "GRÖSSE ä Ü");
}

// A click on a palette button appends its element and shows the elements tab.
TEST_F(DesignerWalk, APaletteButtonAppendsItsElement) {
  auto form = Open();
  ClickTab(*form, 0);
  const std::size_t count = Picture.Elements.size();
  Click(form->ElementForm->Button(37));
  EXPECT_EQ(Picture.Elements.size(), count + 1);
  EXPECT_EQ(form->PageControl1->currentIndex(), 2);
  Click(Named(*form, "Button7"));
  EXPECT_EQ(Picture.Elements.size(), count) << "Abbrechen takes it back";
}

}  // namespace
}  // namespace velix::anx
