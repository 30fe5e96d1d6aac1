#pragma once
// The tests every dialog case runs: OK takes the edited values; a refused value shows exactly
// its message, keeps the dialog open and the block as it was (or, in the dialogs that take the
// values before their checks, with the values typed), and so does Cancel afterwards; Cancel
// after editing changes nothing; a dialog with pages shows every page title whole. Include this header in one source file of each test
// executable that instantiates DialogTable.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/sources_dynamic/ui/DialogCases.h"
#include "tests/support/ui/PageTitles.h"

namespace velix::ui::test {

TEST_P(DialogTable, OkTakesTheEditedValues) {
  const DialogCase& c = GetParam();
  std::unique_ptr<model::TBlock> block(c.Make(&form_));
  std::unique_ptr<TParamDialog> dialog(c.Open(*block));
  dialog->show();
  dialog->BlocknameEdit->setText(QStringLiteral("Renamed"));
  c.Edit(*dialog);
  dialog->OKBtn->click();
  EXPECT_FALSE(dialog->isVisible()) << LastBox();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(block->BlockName, "Renamed");
  c.Expect(*block);
  EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
}

TEST_P(DialogTable, RefusedValueShowsItsMessageAndCancelKeepsTheBlock) {
  const DialogCase& c = GetParam();
  if (!c.Refuse) GTEST_SKIP() << "the dialog has no check";
  std::unique_ptr<model::TBlock> block(c.Make(&form_));
  const std::string before = blocks::test::RecordOf(*block);
  std::unique_ptr<TParamDialog> dialog(c.Open(*block));
  dialog->show();
  dialog->BlocknameEdit->setText(QStringLiteral("Renamed"));
  c.Refuse(*dialog);
  dialog->OKBtn->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, c.RefusalText(*block));
  EXPECT_TRUE(dialog->isVisible());
  auto expectLeft = [&] {
    if (c.TakenBeforeRefusal) c.TakenBeforeRefusal(*block);
    else EXPECT_EQ(blocks::test::RecordOf(*block), before);
  };
  expectLeft();
  dialog->CancelBtn->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  expectLeft();
}

TEST_P(DialogTable, CancelAfterEditingKeepsTheBlock) {
  const DialogCase& c = GetParam();
  std::unique_ptr<model::TBlock> block(c.Make(&form_));
  const std::string before = blocks::test::RecordOf(*block);
  std::unique_ptr<TParamDialog> dialog(c.Open(*block));
  dialog->show();
  c.Edit(*dialog);
  dialog->CancelBtn->click();
  EXPECT_EQ(blocks::test::RecordOf(*block), before);
}

TEST_P(DialogTable, PageTitlesFitTheDialog) {
  const DialogCase& c = GetParam();
  std::unique_ptr<model::TBlock> block(c.Make(&form_));
  std::unique_ptr<TParamDialog> dialog(c.Open(*block));
  dialog->show();
  if (dialog->findChildren<QTabWidget*>().empty()) GTEST_SKIP() << "the dialog has no pages";
  EXPECT_EQ(velix::test::PageTitlesCut(*dialog), std::vector<std::string>{});
}

}  // namespace velix::ui::test
