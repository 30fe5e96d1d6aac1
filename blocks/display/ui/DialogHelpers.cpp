#include "blocks/display/ui/DialogHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/RefusedInput.h"

namespace velix::display::ui {

velix::ui::TRealEdit* RealField(QWidget* parent, long double lo, long double hi, bool zeroAllowed,
                                const std::string& format, long double value) {
  auto* e = new velix::ui::TRealEdit(parent);
  e->SetMinValue(lo);
  e->SetMaxValue(hi);
  e->SetIsZeroAllowed(zeroAllowed);
  e->SetFormat(format);
  e->SetValue(value);
  return e;
}

velix::ui::TIntegerEdit* IntegerField(QWidget* parent, int lo, int hi, const std::string& format, int value) {
  auto* e = new velix::ui::TIntegerEdit(parent);
  e->SetMinValue(lo);
  e->SetMaxValue(hi);
  e->SetFormat(format);
  e->SetValue(value);
  return e;
}

QWidget* WithUpDown(velix::ui::TIntegerEdit* edit, int min, int max, const char* unit, velix::ui::TUpDown** upDown) {
  auto* cell = new QWidget(edit->parentWidget());
  auto* h = new QHBoxLayout(cell);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  edit->setParent(cell);
  edit->setMaximumWidth(40);
  h->addWidget(edit);
  auto* control = new velix::ui::TUpDown(edit, min, max, cell);
  h->addWidget(control);
  if (*unit != '\0') {
    h->addSpacing(4);
    h->addWidget(new QLabel(QString::fromUtf8(unit), cell));
  }
  h->addStretch(1);
  cell->setFocusProxy(edit);
  if (upDown != nullptr) *upDown = control;
  return cell;
}

void CheckedOk(velix::ui::TVeBlockDialog& dialog, std::function<bool()> ok) {
  QObject::disconnect(dialog.OKBtn, &QPushButton::clicked, nullptr, nullptr);
  QObject::connect(dialog.OKBtn, &QPushButton::clicked, &dialog, [&dialog, ok = std::move(ok)] {
    if (!velix::ui::NumberFieldsAccept(dialog)) return;
    // What `ok` writes stays in the block when its check keeps the dialog open; the next OK
    // compares the controls with that.
    bool passed = false;
    dialog.Untouched.Taking([&passed, &ok] { passed = ok(); });
    if (passed) dialog.accept();
  });
}

bool FieldsValid(std::initializer_list<velix::ui::TNumberEdit*> fields) {
  for (velix::ui::TNumberEdit* f : fields) {
    // A field that still shows what the record gave it hands that back, also a value outside its
    // range that came from a file or from the block's creation: only a typed text is checked.
    if (f->RefusalPending()) return false;  // its box follows
    if (!f->isEnabled() || f->ShowsStoredValue()) continue;
    const int code = f->CheckValueText();
    if (code > 0) return velix::ui::RefuseInput(f, [f, code] { f->ShowNumberError(code); });
  }
  return true;
}

void FitBody(QVBoxLayout* body, const std::function<void(int)>& setHeight) {
  QWidget* w = body->parentWidget();
  const int need = body->sizeHint().height();
  if (need <= w->height()) return;
  setHeight(need + 90);
  w->resize(w->width(), need);
}

}  // namespace velix::display::ui
