/*
 * Qt views for the operator child-control kinds: edit, spin edit, check box, combo, list, radio
 * group, trackbar and up-down. Each view creates its widget, connects the widget's signals to the
 * content's User calls, then calls Listen. Content changes come back through
 * ContentChanged(aspect), where aspect 0 covers every part. Writes back into the widget are
 * wrapped in Quietly, so the signals they raise are not reported as the operator's doing.
 * RegisterOperatorWidgets maps each kind key to a factory for its view.
 */
#include "animation/elements/operator/ui/OperatorWidgets.h"

#include "animation/elements/operator/ControlValues.h"
#include "animation/elements/operator/OperatorContents.h"
#include "animation/ui/ChildWidgets.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/rtl/Format.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace velix::anx {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A view that sets its widget from the content without reporting that as the operator's doing.
class TOperatorView : public TQtChildView {
 public:
  // Inside this constructor the virtual call reaches TOperatorView::ApplyColors, not a derived
  // override, so every kind is coloured here first; the views that keep the system look undo this
  // with KeepSystemLook.
  TOperatorView(TChildControl& control, QWidget* widget) : TQtChildView(control, widget) {
    // the base coloured every state of the box before this view's colouring could answer
    Widget()->setPalette(QPalette());
    ApplyColors();
  }

 protected:
  template <class F>
  void Quietly(F&& f) {
    // The flag is read by the signal handlers in the views below; while it is set, the signals
    // raised by programmatic setText, setValue or clear calls are not passed to the content.
    Quiet_ = true;
    f();
    Quiet_ = false;
  }
  bool Quiet() const { return Quiet_; }
  // The element's colours for the enabled box only: a box disabled during a run keeps the
  // style's greyed look, so the operator sees that it does not react.
  void ApplyColors() override {
    QPalette pal = Widget()->palette();
    const QColor back = ToQColor(Control().Color());
    const QColor text = ToQColor(Control().Font().Color);
    // The Active and Inactive groups get the background and text colours, but Disabled only gets
    // the background, so disabled text keeps the style's grey.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(g, QPalette::Base, back);
      pal.setColor(g, QPalette::Window, back);
      pal.setColor(g, QPalette::Text, text);
      pal.setColor(g, QPalette::WindowText, text);
    }
    pal.setColor(QPalette::Disabled, QPalette::Window, back);
    Widget()->setPalette(pal);
    // Without auto-fill, the Window colour would not be painted behind the widget.
    Widget()->setAutoFillBackground(true);
  }
  // For kinds that take no colours: undoes the base's first colouring (made before this view's
  // own ApplyColors could answer).
  void KeepSystemLook() {
    Widget()->setAutoFillBackground(false);
    Widget()->setPalette(QPalette());
  }

 private:
  bool Quiet_ = false;
};

class TEditView : public TOperatorView {
 public:
  TEditView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QLineEdit(parent)) {
    auto* edit = static_cast<QLineEdit*>(Widget());
    TEditContent& content = c.ContentAs<TEditContent>();
    // The textChanged signal also fires on programmatic setText, hence the Quiet check. The
    // returnPressed signal comes only from the keyboard.
    QObject::connect(edit, &QLineEdit::textChanged, this, [this, &content](const QString& t) {
      if (!Quiet()) content.UserText(t.toStdString());
    });
    QObject::connect(edit, &QLineEdit::returnPressed, this, [&content] { content.UserEnter(); });
    // The filter lets focus loss reach the content as UserExit.
    edit->installEventFilter(this);
    Listen();
  }

 protected:
  void ContentChanged(int) override {
    auto* edit = static_cast<QLineEdit*>(Widget());
    const QString text = Q(Control().ContentAs<TEditContent>().Text());
    // only a different text is set, so the caret stays where the operator left it
    if (edit->text() != text) Quietly([&] { edit->setText(text); });
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == Widget() && event->type() == QEvent::FocusOut)
      Control().ContentAs<TEditContent>().UserExit();
    return TOperatorView::eventFilter(watched, event);
  }
};

// The element's number box: its buttons format the stepped value as a real, so a Format that
// takes no real (an integer conversion) reports the format error and the box stays as it is,
// instead of showing the Format text in place of the number.
class TElementSpinBox : public ui::TRealSpinEdit {
 public:
  using ui::TRealSpinEdit::TRealSpinEdit;
  std::function<void()> OnFormatError;

  // Before a real step, the current value is run through the box's Format. A FormatError reports
  // through OnFormatError and skips the step, so the text stays as it is. The check is skipped
  // when no step would happen: zero steps, read-only box, zero increment or invalid text.
  void stepBy(int steps) override {
    if (steps != 0 && !isReadOnly() && Increment() != 0 && CheckValueText() == NE_VALID) {
      try {
        rtl::Format(Format(), {GetValue()});
      } catch (const rtl::FormatError&) {
        if (OnFormatError) OnFormatError();
        return;
      }
    }
    ui::TRealSpinEdit::stepBy(steps);
  }
};

class TSpinView : public TOperatorView {
 public:
  TSpinView(TChildControl& c, QWidget* parent) : TOperatorView(c, new TElementSpinBox(parent)) {
    auto* spin = static_cast<TElementSpinBox*>(Widget());
    // This is the spin box's inner line edit; when none is found, typed text is not forwarded, and
    // ContentChanged sets no text.
    Line_ = spin->findChild<QLineEdit*>();
    TSpinEditContent& content = c.ContentAs<TSpinEditContent>();
    // The content's hook is looked up when the error happens, so a hook set after this view was
    // built is still called.
    spin->OnFormatError = [&content] {
      if (content.OnFormatError) content.OnFormatError();
    };
    if (Line_ != nullptr)
      QObject::connect(Line_, &QLineEdit::textChanged, this, [this, &content](const QString& t) {
        if (!Quiet()) content.UserText(t.toStdString());
      });
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    auto* spin = static_cast<ui::TRealSpinEdit*>(Widget());
    const TSpinEditContent& s = Control().ContentAs<TSpinEditContent>();
    // On aspect 0 the settings are applied first, and the text is then compared and set.
    if (aspect == 0 || aspect == TSpinEditContent::aSettings) {
      spin->SetIncrement(s.Increment());
      spin->SetMinValue(s.Limits().MinValue);
      spin->SetMaxValue(s.Limits().MaxValue);
      spin->SetFormat(s.Format());
      spin->SetNoBlanks(s.NoBlanks());
    }
    if ((aspect == 0 || aspect == TSpinEditContent::aText) && Line_ != nullptr &&
        Line_->text() != Q(s.Text()))
      Quietly([&] { Line_->setText(Q(s.Text())); });
  }

 private:
  QLineEdit* Line_ = nullptr;
};

class TCheckView : public TOperatorView {
 public:
  TCheckView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QCheckBox(parent)) {
    auto* box = static_cast<QCheckBox*>(Widget());
    TCheckContent& content = c.ContentAs<TCheckContent>();
    // Qt emits clicked only for user interaction, not for setChecked, so this handler needs no
    // Quiet check.
    QObject::connect(box, &QCheckBox::clicked, this, [&content](bool on) { content.UserClick(on); });
    Listen();
  }

 protected:
  void ContentChanged(int) override {
    auto* box = static_cast<QCheckBox*>(Widget());
    const TCheckContent& c = Control().ContentAs<TCheckContent>();
    box->setText(Q(c.Caption()));
    // The caption is set on every change; the check state is set only when it differs.
    if (box->isChecked() != c.Checked()) Quietly([&] { box->setChecked(c.Checked()); });
  }
};

class TComboView : public TOperatorView {
 public:
  TComboView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QComboBox(parent)) {
    auto* box = static_cast<QComboBox*>(Widget());
    box->setEditable(false);  // select only
    TChoiceContent& content = c.ContentAs<TChoiceContent>();
    // The activated signal comes only from the operator's choice; clear, addItem and
    // setCurrentIndex below do not raise it.
    QObject::connect(box, &QComboBox::activated, this, [&content](int i) { content.UserSelect(i); });
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    auto* box = static_cast<QComboBox*>(Widget());
    const TChoiceContent& c = Control().ContentAs<TChoiceContent>();
    Quietly([&] {
      if (aspect == 0 || aspect == TChoiceContent::aItems) {
        box->clear();
        for (const std::string& item : c.Items()) box->addItem(Q(item));
      }
      if (aspect == 0 || aspect == TChoiceContent::aIndex) box->setCurrentIndex(c.Index());
    });
  }
};

class TListView : public TOperatorView {
 public:
  TListView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QListWidget(parent)) {
    auto* list = static_cast<QListWidget*>(Widget());
    TChoiceContent& content = c.ContentAs<TChoiceContent>();
    // The currentRowChanged signal also fires on clear, addItem and setCurrentRow, which is why
    // the rebuild below runs quietly.
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this, &content](int row) {
      if (!Quiet()) content.UserSelect(row);
    });
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    auto* list = static_cast<QListWidget*>(Widget());
    const TChoiceContent& c = Control().ContentAs<TChoiceContent>();
    Quietly([&] {
      if (aspect == 0 || aspect == TChoiceContent::aItems) {
        list->clear();
        for (const std::string& item : c.Items()) list->addItem(Q(item));
      }
      if (aspect == 0 || aspect == TChoiceContent::aIndex) list->setCurrentRow(c.Index());
    });
  }
};

class TRadioView : public TOperatorView {
 public:
  TRadioView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QGroupBox(parent)) {
    Group_ = new QButtonGroup(Widget());
    // Built with the group box as parent, this grid becomes the box's layout, which Rebuild later
    // reads back.
    new QGridLayout(Widget());
    TChoiceContent& content = c.ContentAs<TChoiceContent>();
    // Each button's id is its item index given in Rebuild, so the id passes straight to
    // UserSelect.
    QObject::connect(Group_, &QButtonGroup::idClicked, this, [&content](int id) { content.UserSelect(id); });
    Listen();
  }

 protected:
  void ContentChanged(int aspect) override {
    auto* box = static_cast<QGroupBox*>(Widget());
    const TChoiceContent& c = Control().ContentAs<TChoiceContent>();
    box->setTitle(Q(c.Caption()));
    // Every aspect except aIndex rebuilds the buttons, including aspect 0.
    if (aspect != TChoiceContent::aIndex) Rebuild(c);
    Quietly([&] {
      if (QAbstractButton* b = Group_->button(c.Index())) {
        b->setChecked(true);
      } else if (QAbstractButton* checked = Group_->checkedButton()) {
        // An exclusive group will not uncheck its checked button, so exclusivity is lifted
        // briefly; this runs when Index has no button, for example -1.
        Group_->setExclusive(false);  // no button chosen
        checked->setChecked(false);
        Group_->setExclusive(true);
      }
    });
  }

 private:
  // Buttons fill the columns from the top, as many rows as the item count needs.
  void Rebuild(const TChoiceContent& c) {
    auto* grid = static_cast<QGridLayout*>(Widget()->layout());
    for (QAbstractButton* b : Group_->buttons()) {
      Group_->removeButton(b);
      delete b;
    }
    const int n = static_cast<int>(c.Items().size());
    // An item at index i goes to row i % rows and column i / rows. With 3 rows, items 0, 1 and 2
    // fill column 0, and items 3 and 4 fill column 1.
    const int rows = RadioGroupRows(n, c.Columns());
    for (int i = 0; i < n; ++i) {
      auto* b = new QRadioButton(Q(c.Items()[static_cast<std::size_t>(i)]), Widget());
      b->installEventFilter(this);
      Group_->addButton(b, i);
      grid->addWidget(b, i % rows, i / rows);
      b->show();  // the group may be on the screen already
    }
  }
  QButtonGroup* Group_ = nullptr;
};

class TTrackbarView : public TOperatorView {
 public:
  TTrackbarView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QSlider(parent)) {
    auto* slider = static_cast<QSlider*>(Widget());
    // Undoes the base constructor's colouring, since this kind keeps the system look.
    KeepSystemLook();
    // The range is fixed at 0 to 100 and is set before the connect below, so it raises no content
    // call.
    slider->setRange(0, 100);
    slider->setTickInterval(10);
    slider->setPageStep(10);
    TTrackbarContent& content = c.ContentAs<TTrackbarContent>();
    QObject::connect(slider, &QSlider::valueChanged, this, [this, &content](int v) {
      if (!Quiet()) content.UserPosition(v);
    });
    Listen();
  }

 protected:
  void ContentChanged(int) override {
    auto* slider = static_cast<QSlider*>(Widget());
    const TTrackbarContent& t = Control().ContentAs<TTrackbarContent>();
    slider->setOrientation(t.Upright() ? Qt::Vertical : Qt::Horizontal);
    // position 0 lies at the top of an upright slider; its arrow keys, page keys and wheel then
    // move the handle the way they point (Up and wheel forward towards the top)
    slider->setInvertedAppearance(t.Upright());
    slider->setInvertedControls(t.Upright());
    // Tick mode 1 draws ticks above, 2 on both sides, and any other value below.
    slider->setTickPosition(t.TickMode() == 1   ? QSlider::TicksAbove
                            : t.TickMode() == 2 ? QSlider::TicksBothSides
                                                : QSlider::TicksBelow);
    if (slider->value() != t.Position()) Quietly([&] { slider->setValue(t.Position()); });
  }
  void ApplyColors() override {}  // the slider keeps the system's look
};

class TUpDownView : public TOperatorView {
 public:
  TUpDownView(TChildControl& c, QWidget* parent) : TOperatorView(c, new QWidget(parent)) {
    KeepSystemLook();
    Up_ = new QToolButton(Widget());
    Down_ = new QToolButton(Widget());
    for (QToolButton* b : {Up_, Down_}) {
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      // With auto-repeat, a held button repeats clicked, and each repeat reaches UserClick.
      b->setAutoRepeat(true);
      b->installEventFilter(this);
      b->show();  // made inside a control that may already have been shown
    }
    TUpDownContent& content = c.ContentAs<TUpDownContent>();
    QObject::connect(Up_, &QToolButton::clicked, this, [&content] { content.UserClick(true); });
    QObject::connect(Down_, &QToolButton::clicked, this, [&content] { content.UserClick(false); });
    Listen();
  }

 protected:
  void ContentChanged(int) override {
    const TUpDownContent& u = Control().ContentAs<TUpDownContent>();
    // A widget holds only one layout, so the old one is deleted first; the buttons stay children
    // of the widget and survive this.
    delete Widget()->layout();
    QBoxLayout* box = u.Horizontal() ? static_cast<QBoxLayout*>(new QHBoxLayout(Widget()))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(Widget()));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // up (or right) raises the position
    if (u.Horizontal()) {
      // Horizontally, Down sits on the left and Up on the right, so right raises the position.
      box->addWidget(Down_);
      box->addWidget(Up_);
    } else {
      box->addWidget(Up_);
      box->addWidget(Down_);
    }
    Up_->setArrowType(u.Horizontal() ? Qt::RightArrow : Qt::UpArrow);
    Down_->setArrowType(u.Horizontal() ? Qt::LeftArrow : Qt::DownArrow);
    // Activating applies the new geometry at once, instead of waiting for the next layout pass.
    box->activate();
    // The tooltip is cleared when ShowHint is off.
    Widget()->setToolTip(u.ShowHint() ? Q(u.Hint()) : QString());
  }
  void ApplyColors() override {}  // the arrows keep the system's look

 private:
  QToolButton* Up_ = nullptr;
  QToolButton* Down_ = nullptr;
};

template <class TView>
TChildWidgetFactory Factory() {
  return [](TChildControl& c, QWidget* parent) -> std::unique_ptr<TQtChildView> {
    return std::make_unique<TView>(c, parent);
  };
}

}  // namespace

// The combo, list and radio kinds share TChoiceContent, with a separate kind key for each view.
void RegisterOperatorWidgets() {
  RegisterChildWidgetKind(TEditContent::kKind, Factory<TEditView>());
  RegisterChildWidgetKind(TSpinEditContent::kKind, Factory<TSpinView>());
  RegisterChildWidgetKind(TCheckContent::kKind, Factory<TCheckView>());
  RegisterChildWidgetKind(TChoiceContent::kCombo, Factory<TComboView>());
  RegisterChildWidgetKind(TChoiceContent::kList, Factory<TListView>());
  RegisterChildWidgetKind(TChoiceContent::kRadio, Factory<TRadioView>());
  RegisterChildWidgetKind(TTrackbarContent::kKind, Factory<TTrackbarView>());
  RegisterChildWidgetKind(TUpDownContent::kKind, Factory<TUpDownView>());
}

}  // namespace velix::anx
