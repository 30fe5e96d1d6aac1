#pragma once
// Registers a modal dialog class D as the parameter dialog of block class B (under B's type id)
// and notes the id in `registered`, so that a family of dialogs can be removed again together.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

template <class D, class B>
void RegisterModalDialog(QWidget* owner, std::vector<int32_t>& registered) {
  registered.push_back(B::kTypeId);
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(B::kTypeId, [guard](model::TBlock& block) {
    auto* b = dynamic_cast<B*>(&block);
    if (!b) return false;
    D dialog(guard.data(), *b);
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
}

// Removes every registration noted in `registered`.
inline void UnregisterDialogs(std::vector<int32_t>& registered) {
  for (int32_t id : registered) blocks::RegisterParameterDialog(id, nullptr);
  registered.clear();
}

}  // namespace velix::ui
