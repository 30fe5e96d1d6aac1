/*
 * Shows the ALU's bracket stack as a three-column list, rebuilt from BracketStackRows. The
 * constructor installs three handlers on the stack, and the list rebuilds whenever the stack
 * changes, resumes or reports a variable change. A context menu chooses the radix in which values
 * are shown. Detach clears those handlers once, and the destructor calls it, so the stack is not
 * left holding handlers that point into a destroyed form.
 */
#include "plc/editor/ui/KlammerStackForm.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "plc/editor/DialogRules.h"
#include "plc/engine/Alu.h"
#include "plc/engine/BraceStack.h"

namespace velix::plc::editor {

KlammerStackForm::KlammerStackForm(QWidget* editor, TSPS_ALU& alu)
    : DockForm(editor, QStringLiteral("Verarbeitungsstapel")), Alu(alu), Rows(new QTreeWidget) {
  resize(244, 244);
  Rows->setColumnCount(3);
  Rows->setHeaderLabels({QStringLiteral("Typ"), QStringLiteral("Wert"), QStringLiteral("Operator")});
  Rows->setColumnWidth(0, 60);
  Rows->setColumnWidth(1, 150);
  Rows->setColumnWidth(2, 80);
  Rows->setRootIsDecorated(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Rows);
  Rows->setContextMenuPolicy(Qt::ActionsContextMenu);
  const std::pair<const char*, int> radixes[] = {{"&Binär", 2}, {"&Octal", 8}, {"&Dezimal", 10}, {"He&xadezimal", 16}};
  for (const auto& [caption, radix] : radixes) {
    auto* a = new QAction(QString::fromUtf8(caption), Rows);
    connect(a, &QAction::triggered, this, [this, r = radix] { SetRadix(r); });
    Rows->addAction(a);
  }
  TSPS_BraceStack& stack = Alu.Stack();
  // Each of the three stack handlers rebuilds the whole list.
  stack.OnChange = [this](TSPS_BraceStack&) { Rebuild(); };
  stack.OnResume = [this](TSPS_BraceStack&) { Rebuild(); };
  stack.SetVarChangeHandler([this](TSPSVar&) { Rebuild(); });
  Rebuild();
}

KlammerStackForm::~KlammerStackForm() { Detach(); }

void KlammerStackForm::Detach() {
  // A second call, such as the destructor's after an explicit Detach, returns at once.
  if (Detached) return;
  Detached = true;
  TSPS_BraceStack& stack = Alu.Stack();
  stack.OnChange = nullptr;
  stack.OnResume = nullptr;
  stack.SetVarChangeHandler(nullptr);
}

void KlammerStackForm::SetRadix(int radix) {
  ShownRadix = radix;
  Rebuild();
}

void KlammerStackForm::Rebuild() {
  const std::vector<StackRow> rows = BracketStackRows(Alu, ShownRadix);
  while (Rows->topLevelItemCount() > static_cast<int>(rows.size())) delete Rows->takeTopLevelItem(Rows->topLevelItemCount() - 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    QTreeWidgetItem* item = Rows->topLevelItem(static_cast<int>(i));
    if (item == nullptr) item = new QTreeWidgetItem(Rows);
    item->setText(0, QString::fromStdString(rows[i].type));
    item->setText(1, QString::fromStdString(rows[i].value));
    item->setText(2, QString::fromStdString(rows[i].operation));
    // The value's tooltip comes from the stack element of the same index, in the shown radix.
    item->setToolTip(1, QString::fromStdString(RadixInfoTip(*Alu.Stack().GetElement(static_cast<int>(i)).Value, ShownRadix)));
  }
}

}  // namespace velix::plc::editor
