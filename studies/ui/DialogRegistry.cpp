/*
 * Binds the superblock and goal-index block type ids to callables that open their modal dialogs
 * and return true only when the user accepts. UnregisterStudiesDialogs binds the same two ids to
 * nullptr.
 */
#include "studies/ui/DialogRegistry.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "model/ui/DialogServices.h"
#include "studies/Quality.h"
#include "studies/ui/SuperblockDialog.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

void RegisterStudiesDialogs(QWidget* owner) {
  // The callables outlive this call, so a QPointer hands them a null parent once the owner is
  // destroyed, instead of a dangling pointer.
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(studies::kSuperblockTypeId, [guard](model::TBlock& block) {
    auto* s = dynamic_cast<studies::TSuperblock*>(&block);
    // A block under this id that is not a superblock opens nothing and counts as not accepted.
    if (s == nullptr) return false;
    TSuperblockDialog dialog(guard.data(), *s);
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
  blocks::RegisterParameterDialog(studies::TQuality::kTypeId, [guard](model::TBlock& block) {
    TVeBlockDialog dialog(guard.data(), block);
    dialog.setWindowTitle("Güteindex");
    // The goal-index block has its own help topic instead of the block type's context.
    QObject::disconnect(dialog.HelpBtn, nullptr, nullptr, nullptr);
    QObject::connect(dialog.HelpBtn, &QPushButton::clicked, [] { ShowHelpTopic("Guetekriterium"); });
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
}

void UnregisterStudiesDialogs() {
  blocks::RegisterParameterDialog(studies::kSuperblockTypeId, nullptr);
  blocks::RegisterParameterDialog(studies::TQuality::kTypeId, nullptr);
}

}  // namespace velix::ui
