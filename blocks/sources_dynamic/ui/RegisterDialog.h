#pragma once
// Registers dialog class D for the blocks of class B (under B's type id) with the dialog hook of
// the core; the id is noted in `registered` so that the group can be removed again.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "blocks/sources_dynamic/ParameterDialog.h"

namespace velix::ui {

template <class D, class B>
void RegisterDialog(QWidget* owner, std::vector<int32_t>& registered) {
  registered.push_back(B::kTypeId);
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(B::kTypeId, [guard](model::TBlock& block) {
    auto* b = dynamic_cast<B*>(&block);
    if (!b) return false;
    D dialog(guard.data(), *b);
    return dialog.exec() == QDialog::Accepted;
  });
}

}  // namespace velix::ui
