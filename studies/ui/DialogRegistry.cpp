#include "studies/ui/DialogRegistry.h"

#include <QPointer>
#include <QWidget>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "studies/ui/SuperblockDialog.h"

namespace velix::ui {

void RegisterStudiesDialogs(QWidget* owner) {
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(studies::kSuperblockTypeId, [guard](model::TBlock& block) {
    auto* s = dynamic_cast<studies::TSuperblock*>(&block);
    if (s == nullptr) return false;
    TSuperblockDialog dialog(guard.data(), *s);
    return dialog.exec() == QDialog::Accepted;
  });
}

void UnregisterStudiesDialogs() { blocks::RegisterParameterDialog(studies::kSuperblockTypeId, nullptr); }

}  // namespace velix::ui
