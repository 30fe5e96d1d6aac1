#include "blocks/sources_dynamic/ui/DialogRegistry.h"

#include <QPointer>
#include <QWidget>

#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/ui/AdaPIDDialog.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/PT1Dialog.h"
#include "blocks/sources_dynamic/ui/PT1T2Dialog.h"
#include "blocks/sources_dynamic/ui/PT2Dialog.h"
#include "blocks/sources_dynamic/ui/PTNDialog.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"

namespace velix::ui {
namespace {

// Dialog class D edits blocks of class B, whose type id it is registered under.
template <class D, class B>
void Register(QWidget* owner) {
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(B::kTypeId, [guard](model::TBlock& block) {
    auto* b = dynamic_cast<B*>(&block);
    if (!b) return false;
    D dialog(guard.data(), *b);
    return dialog.exec() == QDialog::Accepted;
  });
}

}  // namespace

void RegisterSourcesDynamicDialogs(QWidget* owner) {
  Register<TPT1Dialog, blocks::TPT1>(owner);
  Register<TPT2Dialog, blocks::TPT2>(owner);
  Register<TPT1T2Dialog, blocks::TPT1T2>(owner);
  Register<TPTNDialog, blocks::TPTN>(owner);
  Register<TTransFctDialog, blocks::TTransFct>(owner);
  Register<TZTransFctDialog, blocks::TZTransFct>(owner);
  Register<TGeneratorDialog, blocks::TGenerator>(owner);
  Register<TPIDDialog, blocks::TPID>(owner);
  Register<TAdaPIDDialog, blocks::TAdaPID>(owner);
  Register<TInduPIDDialog, blocks::TInduPID>(owner);
}

}  // namespace velix::ui
