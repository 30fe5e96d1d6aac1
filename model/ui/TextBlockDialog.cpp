/*
 * Builds the text-annotation dialog, fills it from a TTextBlock, writes the edited values back on
 * OK and registers the dialog as the one the model opens for annotations. The annotation stores CR
 * LF line ends while the memo uses LF, so ToMemo and FromMemo convert the text on the way in and
 * out. Two buttons replace the memo's text: one with the system file name, the other with a
 * four-line project block built by ProjectInfoText. Both take their data from BlockDialogServices.
 * Button1Click writes the text and the font name only when they differ from what was filled, and
 * passes the other values through Untouched.Take.
 */
#include "model/ui/TextBlockDialog.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/TextBlock.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {
namespace {

// Memo text (lines ended by LF) <-> annotation text (CR LF).
QString ToMemo(const std::string& text) {
  QString s = QString::fromStdString(text);
  // Only CR LF pairs become LF; a lone CR stays in the memo text as it is.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

std::string FromMemo(const QString& memo) {
  // Every line end becomes CR LF in three steps: pairs first so they are not doubled, then lone
  // CR, then each LF. For example a CR b CR LF c LF becomes a LF b LF c LF, then a CR LF b CR LF c
  // CR LF.
  QString s = memo;
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return s.toStdString();
}

}  // namespace

std::string ProjectInfoText(const std::string (&labels)[4], const std::string (&values)[4]) {
  std::size_t longest = 0;
  // Lengths are counted in QString characters, not UTF-8 bytes, so a label with an umlaut pads the
  // same as one without.
  for (const std::string& l : labels) longest = std::max<std::size_t>(longest, QString::fromStdString(l).size());
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const std::size_t len = QString::fromStdString(labels[i]).size();
    if (i > 0) out += "\r\n";
    // With labels of 4 and 7 characters, the shorter gets 2 * (7 - 4) = 6 blanks after its colon
    // and the longest none, before the TAB and the value.
    out += labels[i] + ":" + std::string(2 * (longest - len), ' ') + "\t" + values[i];
  }
  return out;
}

TTextBlockDialog::TTextBlockDialog(QWidget* owner, model::TTextBlock& block) : TRecordDialog(owner), block_(block) {
  setWindowTitle(QStringLiteral("Kommentartext"));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setMinimumSize(320, 120);

  IntegerEdit1 = new TIntegerEdit(this);
  IntegerEdit1->setFixedWidth(40);
  // Every size a stored annotation may hold, so that OK keeps a size the user did not touch.
  UpDown1 = new TUpDown(IntegerEdit1, -model::kMaxTextFontSize, model::kMaxTextFontSize, this);
  auto* sizeLabel = new QLabel(QString::fromUtf8("T&extgröße:"), this);
  sizeLabel->setBuddy(IntegerEdit1);

  auto* align = new QGroupBox(QStringLiteral("Ausrichtung"), this);
  auto* alignLayout = new QVBoxLayout(align);
  RadioButton1 = new QRadioButton(QStringLiteral("&links"), align);
  RadioButton2 = new QRadioButton(QStringLiteral("re&chts"), align);
  RadioButton3 = new QRadioButton(QStringLiteral("&zentriert"), align);
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) alignLayout->addWidget(r);

  auto* display = new QGroupBox(QStringLiteral("Anzeige"), this);
  auto* displayLayout = new QVBoxLayout(display);
  RBDisp1 = new QRadioButton(QStringLiteral("Te&xt"), display);
  RBDisp2 = new QRadioButton(QStringLiteral("H&inweis auf Text"), display);
  displayLayout->addWidget(RBDisp1);
  displayLayout->addWidget(RBDisp2);

  ColorPanel = new TColorPanel(this);
  BackColorPanel = new TColorPanel(this);
  for (TColorPanel* p : {ColorPanel, BackColorPanel}) p->setFixedSize(40, 21);
  auto* button5 = new QPushButton(QStringLiteral("Text&farbe..."), this);
  auto* button6 = new QPushButton(QStringLiteral("Hinter&grund..."), this);
  connect(button5, &QPushButton::clicked, ColorPanel, [this] { ColorPanel->Choose(); });
  connect(button6, &QPushButton::clicked, BackColorPanel, [this] { BackColorPanel->Choose(); });
  FontPanel = new QLabel(this);
  FontPanel->setFrameShape(QFrame::Panel);
  FontPanel->setFrameShadow(QFrame::Sunken);
  auto* button8 = new QPushButton(QStringLiteral("&Schriftart..."), this);
  connect(button8, &QPushButton::clicked, this, [this] {
    bool ok = false;
    // The chooser starts from the family shown in the panel. On cancel neither the panel nor the
    // memo font changes, and only the chosen family is kept, not its size or style.
    const QFont chosen = ::velix::ui::ChooseFont(&ok, QFont(FontPanel->text()), this);
    if (!ok) return;
    FontPanel->setText(chosen.family());
    Memo1->setFont(QFont(chosen.family()));
  });
  FrameCB = new QCheckBox(QStringLiteral("Rahmen um &Text"), this);

  Button4 = new QPushButton(QStringLiteral("&Dateiname/-pfad"), this);
  Button7 = new QPushButton(QStringLiteral("&Projekt-Info"), this);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
  Button3 = new QPushButton(QStringLiteral("&Hilfe"), this);
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] {
    // A typed size beyond the field's bounds is refused: its box, the focus back, nothing taken.
    if (!NumberFieldsAccept(*this)) return;
    Button1Click();
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("Textbloecke"); });

  auto* side = new QGridLayout;
  side->addWidget(sizeLabel, 0, 0);
  auto* sizeBox = new QHBoxLayout;
  sizeBox->setSpacing(0);
  sizeBox->addWidget(IntegerEdit1);
  sizeBox->addWidget(UpDown1);
  sizeBox->addStretch();
  side->addLayout(sizeBox, 0, 1);
  side->addWidget(ColorPanel, 1, 0);
  side->addWidget(button5, 1, 1);
  side->addWidget(BackColorPanel, 2, 0);
  side->addWidget(button6, 2, 1);
  side->addWidget(FontPanel, 3, 0);
  side->addWidget(button8, 3, 1);
  side->addWidget(FrameCB, 4, 0, 1, 2);
  auto* top = new QHBoxLayout;
  top->addWidget(Memo1, 1);
  top->addLayout(side);
  auto* middle = new QHBoxLayout;
  middle->addWidget(align);
  middle->addWidget(display);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button4);
  buttons->addWidget(Button7);
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  Button1->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addLayout(buttons);

  // Filled from the annotation.
  Memo1->setPlainText(ToMemo(block.Text));
  // The whole text starts selected, so typing replaces it.
  Memo1->selectAll();
  Memo1->setFont(QFont(QString::fromStdString(block.FontName)));
  UpDown1->SetPosition(block.FontSize);
  ColorPanel->SetColor(block.TextColour);
  BackColorPanel->SetColor(block.BackColour);
  (block.Alignment == 1 ? RadioButton2 : block.Alignment == 2 ? RadioButton3 : RadioButton1)->setChecked(true);
  (block.DisplayMode == 0 ? RBDisp1 : RBDisp2)->setChecked(true);
  FontPanel->setText(QString::fromStdString(block.FontName));
  FrameCB->setChecked(block.Framed);
  NoteFilled();
}

void TTextBlockDialog::Button4Click() {
  // An unset SystemFileName service gives an empty memo rather than a failure; either way the
  // memo's earlier text is replaced.
  const auto& name = BlockDialogServices().SystemFileName;
  Memo1->setPlainText(QString::fromStdString(name ? name() : std::string()));
}

void TTextBlockDialog::Button7Click() {
  const std::string labels[4] = {LoadResString(1581), LoadResString(1582), LoadResString(1583),
                                 LoadResString(1584)};
  const auto& name = BlockDialogServices().SystemFileName;
  const auto& info = BlockDialogServices().ProjectInfo;
  // Without a ProjectInfo service, the three project values come from a default-built
  // TProjectInfo.
  const TProjectInfo lines = info ? info() : TProjectInfo();
  const std::string values[4] = {name ? name() : std::string(), lines.Line(6), lines.Line(7), lines.Line(8)};
  // The joined text has CR LF line ends, so ToMemo turns them into LF for the memo; the memo's
  // earlier text is replaced.
  Memo1->setPlainText(ToMemo(ProjectInfoText(labels, values)));
}

void TTextBlockDialog::Button1Click() {
  // An untouched memo leaves the text as it came: its line ends, no-break spaces and bytes.
  if (Untouched.Changed({Memo1})) block_.Text = FromMemo(MemoText(*Memo1));
  Untouched.Take(block_.FontSize, IntegerEdit1->Value(), {IntegerEdit1});
  block_.TextColour = ColorPanel->Color();
  block_.BackColour = BackColorPanel->Color();
  Untouched.Take(block_.Alignment, RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0,
                 {RadioButton2, RadioButton3});
  // DisplayMode is written as 0 for Text and 1 otherwise, while the filling treats every value but
  // 0 as Hinweis; RBDisp1 is the only control passed for it.
  Untouched.Take(block_.DisplayMode, RBDisp1->isChecked() ? 0 : 1, {RBDisp1});
  // The name is written only when the panel text differs, so an untouched panel keeps the stored
  // bytes, which a round trip through QString could alter.
  if (FontPanel->text() != QString::fromStdString(block_.FontName)) block_.FontName = FontPanel->text().toStdString();
  Untouched.Take(block_.Framed, FrameCB->isChecked(), {FrameCB});
}

void RegisterTextBlockDialog(QWidget* owner) {
  // The QPointer lets the callback see that owner has been destroyed; in that case data() is null
  // and the dialog opens without an owner.
  model::SetTextBlockDialog([guard = QPointer<QWidget>(owner)](model::TTextBlock& block) {
    TTextBlockDialog dialog(guard.data(), block);
    // Each call builds a fresh dialog on the stack and returns true only when the user closed it
    // with OK.
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
}

}  // namespace velix::ui
