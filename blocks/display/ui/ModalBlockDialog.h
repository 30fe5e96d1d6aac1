#pragma once
// The display blocks' parameter dialogs shown modally through the program's one wait, each for its
// own block class; the first of a list that takes the block shows it and says how it closed.
#include <initializer_list>
#include <optional>

#include "platform/ui/UserWait.h"

#include <QDialog>

class QWidget;

namespace velix::model {
class TBlock;
}

namespace velix::display::ui {

// True when the dialog closed with OK, false for Cancel, Esc or the close box; nothing when the
// block is no TBlockClass.
template <class TDialog, class TBlockClass>
std::optional<bool> ShowModalOn(model::TBlock& block, QWidget* owner) {
  auto* b = dynamic_cast<TBlockClass*>(&block);
  if (b == nullptr) return std::nullopt;
  TDialog dialog(owner, *b);
  return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
}

using TShowModalFn = std::optional<bool> (*)(model::TBlock&, QWidget*);

// The first dialog of `shows` that takes the block, shown; nothing when none does.
inline std::optional<bool> ShowFirstOf(std::initializer_list<TShowModalFn> shows, model::TBlock& block,
                                       QWidget* owner) {
  for (const TShowModalFn show : shows)
    if (const std::optional<bool> closed = show(block, owner)) return closed;
  return std::nullopt;
}

}  // namespace velix::display::ui
