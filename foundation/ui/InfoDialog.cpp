/*
 * Builds a fixed-size about dialog. A framed panel laid out on a grid holds the caller's module
 * caption, the application icon, the version text and the maker's lines. It also holds a drawn
 * step-response picture, with an OK button below that accepts the dialog. When no version is
 * given, the version shown is the program file version. The caption, version, icon and button
 * widgets are kept in public members. The dialog sizes itself to its hint and then centres on its
 * screen.
 */
#include "foundation/ui/InfoDialog.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/Utilities.h"

namespace velix::ui {
namespace {

// The picture of the inner panel: the step response of a second-order lag over its set point.
QPixmap StepPicture(QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // There is a 5-pixel margin on each side. y0 is the bottom edge, since painter y grows
  // downwards, and the dashed set-point line sits at three quarters of the height.
  const double w = size.width() - 10, h = size.height() - 10, y0 = 5 + h;
  p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
  p.drawLine(QPointF(5, y0 - h * 0.75), QPointF(5 + w, y0 - h * 0.75));
  QPainterPath path(QPointF(5, y0));
  for (int i = 0; i <= 100; ++i) {
    // A damping ratio of 0.3 and a natural frequency of 1.2, over t from 0 to 10, give an
    // underdamped response that rises past the set point and then settles. wd is the damped
    // frequency.
    const double t = i / 10.0, d = 0.3, wn = 1.2, wd = wn * std::sqrt(1 - d * d);
    const double y = 1 - std::exp(-d * wn * t) * (std::cos(wd * t) + d / std::sqrt(1 - d * d) * std::sin(wd * t));
    // i / 100 spreads the 101 samples across the width, and y is scaled so that y = 1 lands on the
    // dashed set-point line.
    path.lineTo(5 + w * i / 100.0, y0 - h * 0.75 * y);
  }
  p.setPen(QPen(QColor(128, 0, 0), 2));
  p.drawPath(path);
  return pm;
}

}  // namespace

TKXInfoDialog::TKXInfoDialog(QWidget* owner, const QString& moduleCaption, const QString& version)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Info"));
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);

  ModuleLabel = new QLabel(moduleCaption, panel);
  QFont bold = ModuleLabel->font();
  bold.setBold(true);
  ModuleLabel->setFont(bold);
  ModuleLabel->setAlignment(Qt::AlignCenter);
  ModuleLabel->setWordWrap(true);
  grid->addWidget(ModuleLabel, 0, 0, 1, 3);

  IconImage = new QLabel(panel);
  IconImage->setFixedSize(32, 32);
  IconImage->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  grid->addWidget(IconImage, 1, 0, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("RTVelix – Tessor Engineering"), panel), 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Version:"), panel), 2, 1);
  VersionLabel = new QLabel(version.isEmpty() ? QString::fromStdString(GetProgramFileVersion()) : version, panel);
  grid->addWidget(VersionLabel, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Tessor Engineering, Am Regelkreis 7"), panel), 3, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("D-10115 Musterstadt"), panel), 4, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("info@tessor-engineering.example"), panel), 5, 0, 1, 3);

  auto* inner = new QFrame(panel);
  inner->setFrameShape(QFrame::Panel);
  inner->setFrameShadow(QFrame::Sunken);
  auto* innerLayout = new QHBoxLayout(inner);
  innerLayout->setContentsMargins(1, 1, 1, 1);
  auto* picture = new QLabel(inner);
  picture->setPixmap(StepPicture(QSize(240, 70)));
  innerLayout->addWidget(picture);
  grid->addWidget(inner, 6, 0, 1, 3);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  // Fixing the size only after every widget is added makes the dialog non-resizable at its
  // laid-out size. That size is the one the centring below uses.
  setFixedSize(sizeHint());
  // Centred on the screen, not over the owner window as a parented dialog would be.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

}  // namespace velix::ui
