/*
 * Installs three hooks for the plug-in block: a block-dialog factory under TUser1's type id, the
 * standard parameter dialog that TUser1 calls when a plug-in has no dialog of its own, and the
 * owner window. Unregistering sets all three back to null.
 */
#include "blocks/coupling/userdll/ui/DialogRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "blocks/coupling/userdll/User1.h"
#include "blocks/coupling/userdll/ui/UserDLLDialog.h"
#include "blocks/coupling/userdll/ui/UserDLLParDialog.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

void RegisterUserDLLDialogs(QWidget* owner) {
  // QPointer yields null once the owner is destroyed, so later dialogs get no parent rather than a
  // dangling one.
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(coupling::TUser1::kTypeId, [guard](model::TBlock& block) {
    auto* u = dynamic_cast<coupling::TUser1*>(&block);
    // A block of another class under this type id gets no dialog and the answer false.
    if (u == nullptr) return false;
    TUserDLLDialog dialog(guard.data(), *u);
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
  coupling::TUser1::StandardDialog() = [guard](coupling::TUser1& block) {
    // Owned by the dialog in front (the block dialog when it is open), else the main window.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : guard.data();
    TUserDLLParDialog dialog(parent, block);
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  };
  coupling::TUser1::OwnerWindow() = owner;
}

void UnregisterUserDLLDialogs() {
  blocks::RegisterParameterDialog(coupling::TUser1::kTypeId, nullptr);
  coupling::TUser1::StandardDialog() = nullptr;
  coupling::TUser1::OwnerWindow() = nullptr;
}

}  // namespace velix::ui
