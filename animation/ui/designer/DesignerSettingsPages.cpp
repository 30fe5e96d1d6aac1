// The designer's five settings tabs: building the controls, filling them from the tabs' values
// and reading them back, and the controls that write to the picture at once.
#include "animation/Picture.h"
#include "animation/ui/PictureWindow.h"
#include "animation/ui/designer/DesignerForm.h"
#include "foundation/ui/AccessKeys.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/ui/UserWait.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velix::anx {

namespace {

// Builds an integer spin edit held to lo..hi, with blanks refused and "%d" as the format when none
// is given. `typed` goes to SetEditorEnabled: the port counts, the input and output selectors and
// the client size pass false, while the input and output numbers of the refresh and visibility
// groups pass true. The width is fixed at 70 px.
ui::TIntegerSpinEdit* IntEdit(QWidget* parent, int lo, int hi, const char* format, bool typed) {
  auto* e = new ui::TIntegerSpinEdit(parent);
  e->SetMinValue(lo);
  e->SetMaxValue(hi);
  e->SetNoBlanks(true);
  e->SetFormat(format != nullptr ? format : "%d");
  e->SetEditorEnabled(typed);
  e->setFixedWidth(70);
  return e;
}

// Every real field on the tabs is built the same way: zero is allowed, blanks are not, and
// "%16.10g" shows up to ten significant digits in a 16-character field.
ui::TRealEdit* RealEdit(QWidget* parent) {
  auto* e = new ui::TRealEdit(parent);
  e->SetIsZeroAllowed(true);
  e->SetNoBlanks(true);
  e->SetFormat("%16.10g");
  return e;
}

// The text is read as UTF-8 because the German literals hold umlauts.
QLabel* Label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// A label row whose "&" letter moves the focus to the field.
void Row(QFormLayout* form, const char* text, QWidget* field) {
  // The label gets the field's parent so that it sits in the same group box as the field, so the
  // field must already be parented when Row is called.
  QLabel* label = Label(text, field->parentWidget());
  ::velix::ui::SetBuddy(label, field);
  form->addRow(label, field);
}

// Converts a std::string from the picture or the tab values into a QString; QString::fromStdString
// reads it as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The grid puts the port counts at the top left, the fixed special inputs at the top right, and
// the input and output groups below them. The stretch on row 2 keeps the groups at the top.
QWidget* TForm2::BuildPortsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  // Each count allows 0..50 ports, changed only with the arrows.
  IntegerEdit1 = IntEdit(page, 0, 50, "%3d", false);
  IntegerEdit4 = IntEdit(page, 0, 50, "%3d", false);
  IntegerEdit1->setObjectName(QStringLiteral("IntegerEdit1"));
  IntegerEdit4->setObjectName(QStringLiteral("IntegerEdit4"));
  auto* counts = new QFormLayout();
  Row(counts, "&Anzahl der Blockeingänge:", IntegerEdit1);
  Row(counts, "Anzahl der Blocka&usgänge:", IntegerEdit4);
  layout->addLayout(counts, 0, 0);

  auto* inputs = new QGroupBox(QStringLiteral("Namen und Skalierungen der Blockeingänge"), page);
  auto* in = new QFormLayout(inputs);
  // Picks which input (1..50) the group shows. Only its arrows change it, and each arrow click
  // reloads the fields through ShowInput.
  IntegerEdit2 = IntEdit(inputs, 1, 50, nullptr, false);
  InNameEdit = new QLineEdit(inputs);
  FactorEdit = RealEdit(inputs);
  OffsetEdit = RealEdit(inputs);
  MinEdit = RealEdit(inputs);
  MaxEdit = RealEdit(inputs);
  Row(in, "&Eingang Nr:", IntegerEdit2);
  Row(in, "&Name:", InNameEdit);
  Row(in, "&Faktor:", FactorEdit);
  Row(in, "&Offset:", OffsetEdit);
  Row(in, "M&inimalwert:", MinEdit);
  Row(in, "Ma&ximalwert:", MaxEdit);
  layout->addWidget(inputs, 1, 0);
  // Any edit in any of the five fields writes the whole scaling of the selected input to the
  // picture at once, not at OK. The Filling_ check stops ShowInput and FillControls from writing
  // back the values they are loading. For example, switching to input 3 sets FactorEdit's text,
  // which raises textChanged, and this handler then returns without writing.
  auto inputChanged = [this] {
    if (Filling_) return;
    SetInputScaling(Picture, IntegerEdit2->Value(),
                    {FactorEdit->Value(), OffsetEdit->Value(), MinEdit->Value(), MaxEdit->Value(),
                     InNameEdit->text().toStdString()});
  };
  // The real edits are QLineEdits, so a single textChanged hook covers them together with the name
  // field.
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{InNameEdit, FactorEdit, OffsetEdit, MinEdit, MaxEdit})
    connect(e, &QLineEdit::textChanged, this, inputChanged);
  IntegerEdit2->OnSpinClick = [this](QObject*) { ShowInput(IntegerEdit2->Value()); };

  auto* outputs = new QGroupBox(QStringLiteral("Namen der Blockausgänge"), page);
  auto* out = new QFormLayout(outputs);
  IntegerEdit5 = IntEdit(outputs, 1, 50, nullptr, false);
  OutNameEdit = new QLineEdit(outputs);
  Row(out, "Aus&gang Nr:", IntegerEdit5);
  Row(out, "Na&me:", OutNameEdit);
  layout->addWidget(outputs, 1, 1);
  // Output n is OutNames[n - 1]; for example, Ausgang Nr 3 shows OutNames[2]. The QSignalBlocker
  // stops the name loaded here from going straight back out through SetOutputName.
  IntegerEdit5->OnSpinClick = [this](QObject*) {
    const QSignalBlocker block(OutNameEdit);
    OutNameEdit->setText(Q(Picture.Settings.OutNames[static_cast<std::size_t>(IntegerEdit5->Value() - 1)]));
  };
  // Typing renames the output that is currently selected, in the picture, at once.
  connect(OutNameEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!Filling_) SetOutputName(Picture, IntegerEdit5->Value(), t.toStdString());
  });

  // These rows are labels only. They show the fixed input numbers that carry the three counters
  // and the time.
  auto* special = new QGroupBox(QStringLiteral("Sondereingänge"), page);
  auto* sp = new QFormLayout(special);
  sp->addRow(Label("Zähler 1:", special), Label("I51", special));
  sp->addRow(Label("Zähler 2:", special), Label("I52", special));
  sp->addRow(Label("Zähler 3:", special), Label("I53", special));
  sp->addRow(Label("Zeit t:", special), Label("I54", special));
  layout->addWidget(special, 0, 1);
  layout->setRowStretch(2, 1);
  return page;
}

// The title spans both columns. Below it are style on the left and refresh on the right, then help
// on the left and the input-controlled hiding on the right, and the key group spans the bottom
// row. The stretch on row 4 keeps everything at the top.
QWidget* TForm2::BuildWindowPage() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  auto* title = new QGroupBox(QStringLiteral("Fenstertitel"), page);
  auto* t = new QFormLayout(title);
  TitleEdit = new QLineEdit(title);
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
  Row(t, "Fenstert&itel:", TitleEdit);
  layout->addWidget(title, 0, 0, 1, 2);

  auto* style = new QGroupBox(QStringLiteral("Fensterstil"), page);
  auto* s = new QVBoxLayout(style);
  // All three radio buttons share one parent group box, so Qt keeps them mutually exclusive. RB2
  // is listed first even though RB1 is declared first.
  RB2 = new QRadioButton(QStringLiteral("&Variable Größe"), style);
  RB1 = new QRadioButton(QStringLiteral("Fe&ste Größe (mit Titel/Rahmen)"), style);
  RB3 = new QRadioButton(QStringLiteral("Feste Größe (ohne Titel/Rahmen)"), style);
  for (QWidget* w : std::initializer_list<QWidget*>{RB2, RB1, RB3}) s->addWidget(w);
  CenterWindowCB = new QCheckBox(QStringLiteral("Fenster auf Bildschirm zentrieren"), style);
  AlwaysMaxWindowCB = new QCheckBox(QStringLiteral("Fenster immer als Vollbild öffnen"), style);
  OnTopCB = new QCheckBox(QStringLiteral("Fenster immer oben"), style);
  ANXManCB = new QCheckBox(QStringLiteral("In ANX-Fenstermanager übernehmen"), style);
  ANXManCB->setObjectName(QStringLiteral("ANXManCB"));
  for (QWidget* w : std::initializer_list<QWidget*>{CenterWindowCB, AlwaysMaxWindowCB, OnTopCB, ANXManCB}) s->addWidget(w);
  auto* size = new QHBoxLayout();
  // The client width and height range from 10 to 2000 and are changed only with the arrows.
  IntegerEdit7 = IntEdit(style, 10, 2000, "%4d", false);
  IntegerEdit8 = IntEdit(style, 10, 2000, "%4d", false);
  size->addWidget(Label("Client-Größe:", style));
  size->addWidget(IntegerEdit7);
  size->addWidget(Label("x", style));
  size->addWidget(IntegerEdit8);
  s->addLayout(size);
  // Without a picture window, the picture keeps the client size as it was entered. With one, the
  // window is resized to that client size and its outer size replaces the stored values. For
  // example, arrows set to 400 x 300 store the window's larger height once a menu bar is shown.
  auto clientSize = [this](QObject*) {
    // The arrows give the client; the picture keeps the window's size, which holds the menu bar
    // above the client while "Hilfe" is shown.
    Picture.Settings.Width = IntegerEdit7->Value();
    Picture.Settings.Height = IntegerEdit8->Value();
    if (Window == nullptr) return;
    Window->ResizeClient(IntegerEdit7->Value(), IntegerEdit8->Value());
    Picture.Settings.Width = Window->width();
    Picture.Settings.Height = Window->height();
  };
  IntegerEdit7->OnSpinClick = clientSize;
  IntegerEdit8->OnSpinClick = clientSize;
  auto* colour = new QPushButton(QStringLiteral("&Farbe..."), style);
  // In a QDialog, push buttons default to autoDefault, and turning it off keeps Enter from opening
  // the colour dialog.
  colour->setAutoDefault(false);
  connect(colour, &QPushButton::clicked, this, [this] {
    // BackColor holds red in bits 0-7, green in 8-15 and blue in 16-23; for example, 0x00FF8040
    // opens the dialog on red 0x40, green 0x80, blue 0xFF. An invalid colour means the dialog was
    // cancelled and nothing changes. Otherwise the window reapplies the picture settings and the
    // core previews the change.
    const int32_t c = Picture.Settings.BackColor;
    const QColor chosen = ::velix::ui::ChooseColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), this);
    if (!chosen.isValid()) return;
    Picture.Settings.BackColor = static_cast<int32_t>(RGB(chosen.red(), chosen.green(), chosen.blue()));
    if (Window != nullptr) Window->ApplyPictureFileSettings(false);
    Core.Preview();
  });
  PFComboBox = new QComboBox(style);
  // The item index is the value stored in PixelFormatIndex, with 0 standing for "auto".
  PFComboBox->addItems({"auto", "1 Bit", "4 Bit", "8 Bit", "15 Bit", "16 Bit", "24 Bit", "32 Bit"});
  auto* depth = new QHBoxLayout();
  depth->addWidget(colour);
  depth->addWidget(Label("Farbtiefe:", style));
  depth->addWidget(PFComboBox);
  s->addLayout(depth);
  layout->addWidget(style, 1, 0);

  auto* help = new QGroupBox(QStringLiteral("Online-Hilfe"), page);
  auto* h = new QGridLayout(help);
  HelpMenuCB = new QCheckBox(QStringLiteral("Hilfe-Menüpunkt einfügen"), help);
  HelpFileEdit = new QLineEdit(help);
  auto* browse = new QPushButton(QStringLiteral("..."), help);
  browse->setAutoDefault(false);
  browse->setFixedWidth(24);
  connect(browse, &QPushButton::clicked, this, [this] {
    // The name is preset to "*.html", and filter entry 2 (1-based) selects the HTML filter. An
    // empty result means the dialog was cancelled, and the field keeps its text.
    const QString file = ChooseOpenFile(QStringLiteral("*.html"),
                                        QStringLiteral("Windows-Hilfe-Dateien (*.hlp)|*.hlp|HTML-Dateien (*.htm; *.html)|*.htm;*.html|"
                                                       "Compilierte HTML-Datei (*.chm)|*.chm|Texte-Dateien (*.txt)|*.txt"),
                                        2);
    if (!file.isEmpty()) HelpFileEdit->setText(file);
  });
  h->addWidget(HelpMenuCB, 0, 0, 1, 3);
  h->addWidget(Label("Hilfe-Datei:", help), 1, 0);
  h->addWidget(HelpFileEdit, 1, 1);
  h->addWidget(browse, 1, 2);
  layout->addWidget(help, 2, 0);

  auto* refresh = new QGroupBox(QStringLiteral("Aktualisieren des Fensterinhalts"), page);
  auto* r = new QGridLayout(refresh);
  StaticCB = new QCheckBox(QStringLiteral("Fensterinhalt ist statisch"), refresh);
  RefreshCtrlCB = new QCheckBox(QStringLiteral("Fenster nur auffrischen, wenn"), refresh);
  // IntegerEdit10 is the input number (1..50) that gates refreshing, and IntegerEdit6 is the step
  // interval (1..32000); both can be typed in.
  IntegerEdit10 = IntEdit(refresh, 1, 50, nullptr, true);
  IntegerEdit6 = IntEdit(refresh, 1, 32000, "%3d", true);
  r->addWidget(StaticCB, 0, 0, 1, 4);
  r->addWidget(RefreshCtrlCB, 1, 0);
  r->addWidget(Label("Eingang Nr.", refresh), 1, 1);
  r->addWidget(IntegerEdit10, 1, 2);
  r->addWidget(Label("> 0", refresh), 1, 3);
  // A grid layout has no Row helper, so the buddy is set directly to give the "&r" key its field.
  QLabel* every = Label("Auff&rischen bei jedem", refresh);
  every->setBuddy(IntegerEdit6);
  r->addWidget(every, 2, 0);
  r->addWidget(IntegerEdit6, 2, 2);
  r->addWidget(Label("-ten Schritt", refresh), 2, 3);
  layout->addWidget(refresh, 1, 1);

  auto* hide = new QGroupBox(QStringLiteral("Eingangsgesteuertes Verbergen/Aktivieren"), page);
  auto* v = new QGridLayout(hide);
  VisCtrlCB = new QCheckBox(QStringLiteral("Fenster nur sichtbar, wenn"), hide);
  // IntegerEdit9 and IntegerEdit11 are input numbers for visibility and activation, while
  // IntegerEdit12 is the output number that carries the active signal.
  IntegerEdit9 = IntEdit(hide, 1, 50, nullptr, true);
  PreSimVisCB = new QCheckBox(QStringLiteral("Vor Simulationsbeginn sichtbar"), hide);
  PostSimVisCB = new QCheckBox(QStringLiteral("Nach Simulationsende sichtbar"), hide);
  ActCtrlCB = new QCheckBox(QStringLiteral("Fenster aktivieren, wenn"), hide);
  IntegerEdit11 = IntEdit(hide, 1, 50, nullptr, true);
  FormActivateCB = new QCheckBox(QStringLiteral("'Fenster aktiv'-Signal legen auf"), hide);
  IntegerEdit12 = IntEdit(hide, 1, 50, nullptr, true);
  v->addWidget(VisCtrlCB, 0, 0);
  v->addWidget(Label("Eingang Nr.", hide), 0, 1);
  v->addWidget(IntegerEdit9, 0, 2);
  v->addWidget(Label("> 0", hide), 0, 3);
  v->addWidget(PreSimVisCB, 1, 0, 1, 4);
  v->addWidget(PostSimVisCB, 2, 0, 1, 4);
  v->addWidget(ActCtrlCB, 3, 0);
  v->addWidget(Label("Eingang Nr.", hide), 3, 1);
  v->addWidget(IntegerEdit11, 3, 2);
  v->addWidget(Label("> 0", hide), 3, 3);
  v->addWidget(FormActivateCB, 4, 0);
  v->addWidget(Label("Ausgang Nr.", hide), 4, 1);
  v->addWidget(IntegerEdit12, 4, 2);
  layout->addWidget(hide, 2, 1);

  auto* keys = new QGroupBox(QStringLiteral("Tastaturbotschaften (KEY-Element)"), page);
  auto* k = new QVBoxLayout(keys);
  KeyActivateCB = new QCheckBox(QStringLiteral("Fenster bei Tastaturbotschaft aktivieren"), keys);
  k->addWidget(KeyActivateCB);
  layout->addWidget(keys, 3, 0, 1, 2);
  layout->setRowStretch(4, 1);
  return page;
}

// Each counter row uses a different access letter for its cycle (Z, y, k) and its increment (I, n,
// r), so Alt plus a letter reaches one specific row. The increment is a plain line edit because
// its value is stored as text.
QWidget* TForm2::BuildCountersPage() {
  auto* page = new QWidget(this);
  auto* outer = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral("Zähler-Einstellungen"), page);
  auto* g = new QGridLayout(group);
  const char* names[3] = {"Zähler 1 (I51):", "Zähler 2 (I52):", "Zähler 3 (I53):"};
  const char* cycles[3] = {"&Zyklus:", "Z&yklus:", "Zy&klus:"};
  const char* increments[3] = {"&Inkrement:", "I&nkrement:", "Ink&rement:"};
  for (int k = 0; k < 3; ++k) {
    CycleEdits[static_cast<std::size_t>(k)] = RealEdit(group);
    IncrementEdits[static_cast<std::size_t>(k)] = new QLineEdit(group);
    g->addWidget(Label(names[k], group), k, 0);
    QLabel* cycle = Label(cycles[k], group);
    cycle->setBuddy(CycleEdits[static_cast<std::size_t>(k)]);
    QLabel* increment = Label(increments[k], group);
    increment->setBuddy(IncrementEdits[static_cast<std::size_t>(k)]);
    g->addWidget(cycle, k, 1);
    g->addWidget(CycleEdits[static_cast<std::size_t>(k)], k, 2);
    g->addWidget(increment, k, 3);
    g->addWidget(IncrementEdits[static_cast<std::size_t>(k)], k, 4);
  }
  outer->addWidget(group);
  outer->addStretch(1);
  return page;
}

// Constants fill two halves of ten rows each, with the label in column half*3, the value in +1 and
// the comment in +2. Constant k goes to row (k-1)%10+1 and column (k-1)/10*3; for example, C13
// lands in row 3, column 3, in the second half. Row 0 holds the headings, and the stretch on row
// 11 sits below the ten rows.
QWidget* TForm2::BuildConstantsPage() {
  auto* page = new QWidget(this);
  auto* g = new QGridLayout(page);
  for (int half = 0; half < 2; ++half) {
    g->addWidget(Label("Wert", page), 0, half * 3 + 1);
    g->addWidget(Label("Kommentar", page), 0, half * 3 + 2);
  }
  for (int k = 1; k <= kConstantCount; ++k) {
    const int row = (k - 1) % 10 + 1, col = (k - 1) / 10 * 3;
    ui::TRealEdit* value = RealEdit(page);
    value->SetTag(k);
    value->setObjectName(QStringLiteral("Const%1Edit").arg(k));
    auto* comment = new QLineEdit(page);
    ConstEdits[static_cast<std::size_t>(k - 1)] = value;
    CommentEdits[static_cast<std::size_t>(k - 1)] = comment;
    g->addWidget(new QLabel(QStringLiteral("C%1:").arg(k), page), row, col);
    g->addWidget(value, row, col + 1);
    g->addWidget(comment, row, col + 2);
    // Values and comments go to the picture as they are typed, guarded by Filling_ like the input
    // fields. k is captured by value, so each handler keeps its own constant number.
    connect(value, &QLineEdit::textChanged, this, [this, value, k] {
      if (!Filling_) SetConstant(Picture, k, value->Value());
    });
    connect(comment, &QLineEdit::textChanged, this, [this, k](const QString& t) {
      if (!Filling_) SetConstantComment(Picture, k, t.toStdString());
    });
  }
  g->setRowStretch(11, 1);
  return page;
}

QWidget* TForm2::BuildExternPage() {
  auto* page = new QWidget(this);
  auto* l = new QVBoxLayout(page);
  ExternIOCB = new QCheckBox(QStringLiteral("Externe I/Os abspeichern"), page);
  l->addWidget(ExternIOCB);
  l->addStretch(1);
  return page;
}

// Loads input n's scaling and name without writing them back. Filling_ is restored rather than
// cleared because FillControls calls this while Filling_ is already true, and clearing it here
// would let the loads that follow in FillControls write to the picture. selectAll lets typing
// replace the shown name.
void TForm2::ShowInput(int n) {
  const TInputEdits e = InputEdits(Picture, n);
  const bool old = Filling_;
  Filling_ = true;
  FactorEdit->SetValue(e.Factor);
  OffsetEdit->SetValue(e.Offset);
  MinEdit->SetValue(e.Min);
  MaxEdit->SetValue(e.Max);
  InNameEdit->setText(Q(e.Name));
  InNameEdit->selectAll();
  Filling_ = old;
}

// Loads every control from Session.Tabs, but the output name comes from the picture. Both
// selectors start again at input 1 and output 1. Filling_ stays true until every control is set,
// so the write-through handlers stay silent for the whole load.
void TForm2::FillControls() {
  const TTabValues& t = Session.Tabs;
  Filling_ = true;
  IntegerEdit1->SetValue(t.InCount);
  IntegerEdit4->SetValue(t.OutCount);
  IntegerEdit2->SetValue(1);
  IntegerEdit5->SetValue(1);
  ShowInput(1);
  OutNameEdit->setText(Q(Picture.Settings.OutNames[0]));
  TitleEdit->setText(Q(t.Title));
  // Exactly one button is checked for each of the three border choices.
  RB1->setChecked(t.Border == TBorderChoice::Single);
  RB2->setChecked(t.Border == TBorderChoice::Sizeable);
  RB3->setChecked(t.Border == TBorderChoice::None);
  CenterWindowCB->setChecked(t.CenterWindow);
  AlwaysMaxWindowCB->setChecked(t.AlwaysMaximized);
  OnTopCB->setChecked(t.OnTop);
  ANXManCB->setChecked(t.InWindowManager);
  IntegerEdit7->SetValue(t.ClientWidth);
  IntegerEdit8->SetValue(t.ClientHeight);
  PFComboBox->setCurrentIndex(t.PixelFormatIndex);
  HelpMenuCB->setChecked(t.HelpMenu);
  HelpFileEdit->setText(Q(t.HelpFile));
  StaticCB->setChecked(t.StaticContent);
  RefreshCtrlCB->setChecked(t.RefreshCtrl);
  IntegerEdit10->SetValue(t.RefreshCtrlVar);
  IntegerEdit6->SetValue(t.RepaintEvery);
  VisCtrlCB->setChecked(t.VisCtrl);
  IntegerEdit9->SetValue(t.VisCtrlVar);
  PreSimVisCB->setChecked(t.PreSimVisible);
  PostSimVisCB->setChecked(t.PostSimVisible);
  ActCtrlCB->setChecked(t.ActCtrl);
  IntegerEdit11->SetValue(t.ActCtrlVar);
  FormActivateCB->setChecked(t.ActiveSignal);
  IntegerEdit12->SetValue(t.ActiveSignalOutput);
  KeyActivateCB->setChecked(t.KeyActivate);
  for (std::size_t k = 0; k < 3; ++k) {
    CycleEdits[k]->SetValue(t.CounterCycle[k]);
    IncrementEdits[k]->setText(Q(t.CounterIncrement[k]));
  }
  for (std::size_t k = 0; k < kConstantCount; ++k) {
    ConstEdits[k]->SetValue(t.Constants[k]);
    CommentEdits[k]->setText(Q(t.ConstComments[k]));
  }
  ExternIOCB->setChecked(t.SaveExternIO);
  Filling_ = false;
}

// Copies the controls back into Session.Tabs. Input scalings and output names are not part of the
// tab values, because their handlers already wrote them to the picture. When neither RB1 nor RB2
// is checked, the border becomes None.
void TForm2::ReadControls() {
  TTabValues& t = Session.Tabs;
  t.InCount = IntegerEdit1->Value();
  t.OutCount = IntegerEdit4->Value();
  t.Title = TitleEdit->text().toStdString();
  t.Border = RB1->isChecked() ? TBorderChoice::Single : RB2->isChecked() ? TBorderChoice::Sizeable : TBorderChoice::None;
  t.CenterWindow = CenterWindowCB->isChecked();
  t.AlwaysMaximized = AlwaysMaxWindowCB->isChecked();
  t.OnTop = OnTopCB->isChecked();
  t.InWindowManager = ANXManCB->isChecked();
  t.ClientWidth = IntegerEdit7->Value();
  t.ClientHeight = IntegerEdit8->Value();
  // A stored choice the list does not hold shows no entry and stays until one is chosen.
  if (PFComboBox->currentIndex() >= 0) t.PixelFormatIndex = PFComboBox->currentIndex();
  t.HelpMenu = HelpMenuCB->isChecked();
  t.HelpFile = HelpFileEdit->text().toStdString();
  t.StaticContent = StaticCB->isChecked();
  t.RefreshCtrl = RefreshCtrlCB->isChecked();
  t.RefreshCtrlVar = IntegerEdit10->Value();
  t.RepaintEvery = IntegerEdit6->Value();
  t.VisCtrl = VisCtrlCB->isChecked();
  t.VisCtrlVar = IntegerEdit9->Value();
  t.PreSimVisible = PreSimVisCB->isChecked();
  t.PostSimVisible = PostSimVisCB->isChecked();
  t.ActCtrl = ActCtrlCB->isChecked();
  t.ActCtrlVar = IntegerEdit11->Value();
  t.ActiveSignal = FormActivateCB->isChecked();
  t.ActiveSignalOutput = IntegerEdit12->Value();
  t.KeyActivate = KeyActivateCB->isChecked();
  for (std::size_t k = 0; k < 3; ++k) {
    t.CounterCycle[k] = CycleEdits[k]->Value();
    t.CounterIncrement[k] = IncrementEdits[k]->text().toStdString();
  }
  for (std::size_t k = 0; k < kConstantCount; ++k) {
    t.Constants[k] = ConstEdits[k]->Value();
    t.ConstComments[k] = CommentEdits[k]->text().toStdString();
  }
  t.SaveExternIO = ExternIOCB->isChecked();
}

}  // namespace velix::anx
