#include "blocks/coupling/ui/HWBlockDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "blocks/display/ui/DialogHelpers.h"
#include "shell/MainForm.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::coupling::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

THWBlockDialog::THWBlockDialog(QWidget* owner, THWBlock& block) : TVeBlockDialog(owner, block), hw_(block) {
  setWindowTitle(U("Hardware"));
  SetClientSize(360, 200);
  auto* group = new QGroupBox(U("Parameter"), this);
  group->setGeometry(8, 48, 344, 110);
  auto* form = new QFormLayout(group);
  ComboBox1 = new QComboBox;
  form->addRow(U("Hardware&auswahl:"), ComboBox1);
  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton(U("&Konfigurieren..."));
  Button2 = new QPushButton(U("&Block E/A..."));
  Button3 = new QPushButton(U("HW &testen..."));
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  form->addRow(buttons);
  const auto& ld = block.Owner()->HWLoaderFunctions;
  char name[256];
  for (int32_t i = 0; ld.LD_GetHWName != nullptr && ld.LD_GetHWName(i, name, 255) != 0 && i < 1000; ++i) {
    name[255] = '\0';
    ComboBox1->addItem(QString::fromUtf8(name));
  }
  ComboBox1->setCurrentIndex(block.DriverIndex);
  instance_ = block.DriverInstance;
  table_ = block.DriverTable;
  filledInstance_ = instance_;
  THWBlock::DriverPorts(instance_, table_, hw_, filledPorts_);
  EnableButtons();
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (table_.DrvConfigure) table_.DrvConfigure(instance_);
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (table_.DrvEditBlockIO) table_.DrvEditBlockIO(instance_, &hw_);
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    if (table_.DrvTestHardware) table_.DrvTestHardware(instance_, &hw_);
  });
  display::ui::CheckedOk(*this, [this] { return OKBtnClickChecked(); });
  NoteFilled();
}

THWBlockDialog::~THWBlockDialog() { DropOwnInstance(); }

void THWBlockDialog::DropOwnInstance() {
  // An instance reserved by a selection that was not kept goes back to its driver.
  if (instance_ != nullptr && instance_ != hw_.DriverInstance && table_.DrvDispose != nullptr)
    table_.DrvDispose(instance_, &hw_);
  instance_ = nullptr;
}

void THWBlockDialog::EnableButtons() {
  Button1->setEnabled(table_.DrvConfigure != nullptr);
  Button2->setEnabled(table_.DrvEditBlockIO != nullptr);
  Button3->setEnabled(table_.DrvTestHardware != nullptr);
}

void THWBlockDialog::ComboBox1Change() {
  const int i = ComboBox1->currentIndex();
  if (i < 0) return;
  const auto& ld = hw_.Owner()->HWLoaderFunctions;
  DropOwnInstance();
  // The list reports a pick of the entry already shown too: the block's own driver, picked
  // again (also after another one), is its instance with the settings it holds, not a fresh one.
  if (i == hw_.DriverIndex && hw_.DriverInstance != nullptr) {
    instance_ = hw_.DriverInstance;
    table_ = hw_.DriverTable;
    EnableButtons();
    return;
  }
  table_ = {};
  if (ld.LD_GetHWPtr) ld.LD_GetHWPtr(i, &instance_);
  if (ld.LD_GetDRFunctions) ld.LD_GetDRFunctions(i, &table_);
  EnableButtons();
}

bool THWBlockDialog::SelectionChanged() {
  if (Untouched.Changed({ComboBox1}) || instance_ != filledInstance_) return true;
  TPlugInPortRecord port{};
  THWBlock::DriverPorts(instance_, table_, hw_, port);
  return port.InputCount != filledPorts_.InputCount || port.OutputCount != filledPorts_.OutputCount;
}

bool THWBlockDialog::OKBtnClickChecked() {
  // Without a change of the driver the block keeps its driver, the driver's lines and its pin
  // counts as they came, also where the pin line and the driver's lines name different counts.
  // A new block has no pins yet: its first OK asks the driver for them.
  if (hw_.PinsGiven && !SelectionChanged()) {
    TVeBlockDialog::OKBtnClick();
    return true;
  }
  // The refusals come first: a refused OK takes nothing, not even a changed block name.
  TPlugInPortRecord port{};
  if (!hw_.DriverSelectionUsable(ComboBox1->currentIndex(), instance_, table_, port))
    return velix::ui::RefuseInput(ComboBox1, nullptr);  // the block has shown why
  TVeBlockDialog::OKBtnClick();
  hw_.TakeDriverSelection(ComboBox1->currentIndex(), instance_, table_, port);
  return true;
}

}  // namespace velix::coupling::ui
