/*
 * Wires the coupling blocks into the display and dialog machinery. The view factory is wrapped so
 * that TCP blocks get a status window while every other block goes to the factory installed
 * before. Each coupling type id gets a parameter dialog callback that casts the block and runs its
 * dialog modally.
 */
#include "blocks/coupling/ui/CouplingViews.h"

#include <QPointer>
#include <QWidget>

#include "blocks/coupling/ui/DDEDialogs.h"
#include "blocks/coupling/ui/HWBlockDialog.h"
#include "blocks/coupling/ui/ModelLibDialogs.h"
#include "blocks/coupling/ui/SocketEventPump.h"
#include "blocks/coupling/ui/TCPDialogs.h"
#include "blocks/coupling/ui/TCPStatusWindow.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "platform/ui/UserWait.h"

namespace velix::coupling::ui {

namespace {

// Registers a dialog for one type id. The callback returns false without opening anything when the
// block is not a TBlockClass, and true only when the dialog is accepted.
template <class TDialog, class TBlockClass>
void Register(int32_t typeId, QPointer<QWidget> owner) {
  blocks::RegisterParameterDialog(typeId, [owner](model::TBlock& block) {
    auto* b = dynamic_cast<TBlockClass*>(&block);
    if (b == nullptr) return false;
    TDialog dialog(owner.data(), *b);
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
}

}  // namespace

void InstallSocketEventPump(TMainForm& form, QObject* owner, bool betweenSteps) {
  // No pointer is kept here; per the header's contract, the pump belongs to owner.
  new TSocketEventPump(form, owner, betweenSteps);
}

void InstallCouplingViews(display::TSinkEnvironment& env, QWidget* owner) {
  // The earlier factory is chained rather than replaced, so it still serves every block that is
  // not a TCP block.
  auto previous = env.CreateView;
  env.CreateView = [previous](display::TOutputBlock& block) {
    if (auto* tcp = dynamic_cast<TTCPBlock*>(&block))
      block.SetView(std::make_unique<TTCPStatusWindow>(*tcp));
    else if (previous)
      previous(block);
  };
  // The QPointer becomes null once owner is destroyed, so a dialog opened later gets a null parent
  // instead of a dangling one.
  QPointer<QWidget> guard(owner);
  Register<TDDEInDialog, TDDEIn>(TDDEIn::kTypeId, guard);
  Register<TDDEOutDialog, TDDEOut>(TDDEOut::kTypeId, guard);
  for (int32_t id : {TTCPOutServer::kTypeId, TTCPOutClient::kTypeId, TTCPInServer::kTypeId, TTCPInClient::kTypeId})
    blocks::RegisterParameterDialog(id, [guard](model::TBlock& block) {
      auto dialog = MakeTCPDialog(guard.data(), block);
      return dialog != nullptr && ::velix::ui::ExecModal(*dialog) == QDialog::Accepted;
    });
  Register<THWBlockDialog, THWBlock>(THWBlock::kTypeId, guard);
  Register<TAlaskaDialog, TAlaska>(TAlaska::kTypeId, guard);
  Register<TNeuroModelDialog, TNeuroModel>(TNeuroModel::kTypeId, guard);
  Register<TFuzzyTECHDialog, TFuzzyTECH>(TFuzzyTECH::kTypeId, guard);
}

}  // namespace velix::coupling::ui
