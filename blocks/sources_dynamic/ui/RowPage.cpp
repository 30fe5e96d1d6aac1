/*
 * Shows a window of kRows label-and-field rows over numbered entries, with a scroll bar whose
 * value is the number of the top entry. Show fills the rows from an entry accessor and greys out
 * rows past the last valid number. Store writes the visible valid rows back through the same
 * accessor. SetFirst moves the window without calling OnScroll.
 */
#include "blocks/sources_dynamic/ui/RowPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TRowPage::TRowPage(QWidget* parent, std::function<QString(int)> label, int minFirst, int maxFirst)
    : QWidget(parent), First(minFirst), label_(std::move(label)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  for (int t = 0; t < kRows; ++t) {
    Labels[t] = new QLabel(this);
    Fields[t] = new TRealEdit(this);
    Fields[t]->SetFormat("%16.10g");
    Fields[t]->SetNoBlanks(true);
    Fields[t]->SetIsZeroAllowed(true);
    Fields[t]->setMinimumWidth(110);
    Fields[t]->setMaximumWidth(170);
    Labels[t]->setBuddy(Fields[t]);
    grid->addWidget(Labels[t], t, 0);
    grid->addWidget(Fields[t], t, 1);
  }
  ScrollBar = new QScrollBar(Qt::Vertical, this);
  // The range is counted in entry numbers with a page step of 1, so each click moves the window by
  // one row.
  ScrollBar->setRange(minFirst, maxFirst);
  ScrollBar->setPageStep(1);
  // The bar stays disabled until the owner enables it.
  ScrollBar->setEnabled(false);
  grid->addWidget(ScrollBar, 0, 2, kRows, 1);
  grid->setColumnStretch(3, 1);
  connect(ScrollBar, &QScrollBar::valueChanged, this, [this] {
    if (OnScroll) OnScroll();
  });
}

void TRowPage::Show(const TEntry& entry, int last) {
  for (int t = 0; t < kRows; ++t) {
    const int j = First + t;
    const bool valid = j <= last;
    // Rows past last show zero and are disabled, but their labels still name the entry; for
    // example, with First 1 and last 3, rows 4 and 5 are greyed out.
    Fields[t]->SetValue(valid ? entry(j) : 0.0L);
    Fields[t]->setEnabled(valid);
    Labels[t]->setEnabled(valid);
    Labels[t]->setText(label_(j));
  }
}

void TRowPage::Store(const TEntry& entry, int last) {
  // Only visible valid rows are written back: with First 3 and last 6, rows 0 to 3 fill entries 3
  // to 6.
  for (int j = First; j <= std::min(First + kRows - 1, last); ++j) entry(j) = Fields[j - First]->Value();
}

void TRowPage::SetFirst(int first) {
  First = first;
  // Blocks valueChanged so that a move made by the program does not call OnScroll, which would
  // store the rows again.
  const QSignalBlocker quiet(ScrollBar);
  ScrollBar->setValue(first);
}

}  // namespace velix::ui
