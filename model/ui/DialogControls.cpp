#include "model/ui/DialogControls.h"

#include <QGuiApplication>
#include <QScreen>

#include <QColorDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ui/NumberEdits.h"
#include "platform/ui/TextMeasures.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

TUpDown::TUpDown(TIntegerEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), associate_(associate), min_(min), max_(max) {
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) b->setFixedSize(16, 10);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
  connect(up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
  SetRange(min, max);
}

void TUpDown::SetRange(int min, int max) {
  min_ = min, max_ = max;
  associate_->SetMinValue(min);
  associate_->SetMaxValue(max);
}

int TUpDown::Position() const { return associate_->Value(); }

void TUpDown::SetPosition(int v) { associate_->SetValue(std::clamp(v, min_, max_)); }

void TUpDown::Step(int delta) { SetPosition(Position() + delta); }

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setAutoFillBackground(true);
  SetColor(clBlack);
}

void TColorPanel::SetColor(TColor c) {
  // The whole value is kept (a system colour, -1, any high byte): an untouched panel hands back
  // what it was given; it shows the low three bytes as the canvases draw it.
  color_ = c;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  setPalette(pal);
}

void TColorPanel::Choose() {
  const QColor chosen = ::velix::ui::ChooseColor(QColor(GetRValue(color_), GetGValue(color_), GetBValue(color_)), this);
  if (!chosen.isValid()) return;
  const TColor rgb = RGB(chosen.red(), chosen.green(), chosen.blue());
  // Confirming the colour shown is no choice of another: the panel keeps its full value.
  if (rgb != (color_ & 0xFFFFFF)) SetColor(rgb);
}

void LimitTyping(QLineEdit* edit, int maxLength) {
  // The bound follows the text: an edit may not make a text longer than maxLength, unless it
  // stays no longer than it was (a longer text is kept, and shortened by the user as they like).
  auto hold = [edit, maxLength] { edit->setMaxLength(std::max(maxLength, static_cast<int>(edit->text().size()))); };
  hold();
  QObject::connect(edit, &QLineEdit::textChanged, edit, hold);
}

void UseBlockDialogFont(QWidget* dialog) {
  static bool substituted = false;
  if (!substituted) {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {"Liberation Sans", "Arial", "DejaVu Sans"});
    // Fonts the canvases keep were found without the substitution.
    TTextMeasures::Forget();
    substituted = true;
  }
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  dialog->setFont(font);
}

void CentreOnScreen(QWidget* window) {
  const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  QScreen* screen = owner ? owner->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  QRect frame = window->frameGeometry();
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

}  // namespace velix::ui
