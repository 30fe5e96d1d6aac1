#pragma once
// Five rows of label and real field beside a vertical scroll bar: a window onto a longer list
// of coefficients or initial states. Row t (0 .. 4) shows entry First + t; entries above the
// last valid index show 0 and are disabled. Values pass through the fields' text, so a stored
// row keeps the digits the field's format shows.
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QScrollBar;

namespace velix::ui {

class TRealEdit;

class TRowPage : public QWidget {
 public:
  static constexpr int kRows = 5;
  // label(j) is the text of the row showing entry j; the scroll bar runs minFirst .. maxFirst.
  TRowPage(QWidget* parent, std::function<QString(int)> label, int minFirst, int maxFirst);

  std::array<QLabel*, kRows> Labels{};
  std::array<TRealEdit*, kRows> Fields{};
  QScrollBar* ScrollBar = nullptr;
  int First = 0;
  // Called after the user moved the scroll bar (the caller stores, takes First, shows).
  std::function<void()> OnScroll;

  // entry(j) gives entry j of the list.
  using TEntry = std::function<long double&(int)>;
  void Show(const TEntry& entry, int last);
  void Store(const TEntry& entry, int last);
  // Sets the first index and the scroll bar together.
  void SetFirst(int first);

 private:
  std::function<QString(int)> label_;
};

}  // namespace velix::ui
