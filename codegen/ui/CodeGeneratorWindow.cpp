/*
 * Shows one run of a TCodeGenerator in a modal window. The constructor builds the labels and hands
 * the generator callbacks that write status, counts and level into them, so the generator drives
 * the display. The first showEvent queues RunOnce on a zero-delay timer, so the run starts only
 * after the window is visible. Generate runs synchronously, and the ProcessMessages callback
 * serves pending events so that "Abbrechen", Esc and the close box still reach the window.
 * running_ decides whether those cancel the run or close the window, and activated_ keeps the run
 * to a single one.
 */
#include "codegen/ui/CodeGeneratorWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "codegen/CodeGenerator.h"
#include "shell/BoxText.h"
#include "foundation/StringLibrary.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"

namespace velix::codegen::ui {

namespace {

QGroupBox* Group(const QString& title, QWidget* content) {
  auto* box = new QGroupBox(title);
  auto* l = new QVBoxLayout(box);
  l->addWidget(content);
  return box;
}

}  // namespace

TCodeGeneratorWindow::TCodeGeneratorWindow(TCodeGenerator& generator, QWidget* parent)
    : QDialog(parent), generator_(generator) {
  setWindowTitle("AutoCode-Generator");
  setObjectName("TCodeGenerator");
  auto* info = new QWidget;
  auto* grid = new QGridLayout(info);
  nE_ = new QLabel("0"), nA_ = new QLabel("0"), nL_ = new QLabel("0");
  nE_->setObjectName("nE"), nA_->setObjectName("nA"), nL_->setObjectName("nL");
  grid->addWidget(new QLabel("Anzahl Eingänge:"), 0, 0), grid->addWidget(nE_, 0, 1);
  grid->addWidget(new QLabel("Anzahl Ausgänge:"), 1, 0), grid->addWidget(nA_, 1, 1);
  grid->addWidget(new QLabel("Erzeugte Zeilen:"), 2, 0), grid->addWidget(nL_, 2, 1);
  fileLevel_ = new QLabel("MAIN");
  fileLevel_->setObjectName("FileLevel");
  action_ = new QLabel;
  action_->setObjectName("Action");
  action_->setWordWrap(true);
  // 340 wide; a text of one or two lines stands in the middle of the status group's height.
  action_->setFixedWidth(340);
  action_->setMinimumHeight(48);
  action_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fName_ = new QLabel(QString::fromStdString(generator.Settings.CFileName));
  fName_->setObjectName("FName");
  okBtn_ = new QPushButton("OK");
  okBtn_->setObjectName("OkBtn");
  cancelBtn_ = new QPushButton("Abbrechen");
  cancelBtn_->setObjectName("Cancelbtn");
  connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
  // The button never closes the window: it only asks a running generator to stop. After the run it
  // is disabled.
  connect(cancelBtn_, &QPushButton::clicked, this, [this] {
    if (running_) generator_.Cancel();
  });

  auto* top = new QHBoxLayout;
  top->addWidget(Group("Code-Informationen:", info));
  top->addWidget(Group("Ebene:", fileLevel_));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(Group("Status des AutoCode-Generators:", action_));
  main->addWidget(Group("Dateiname der zu erzeugenden Datei:", fName_));
  main->addLayout(buttons);

  TGeneratorCallbacks cb;
  cb.Status = [this](const std::string& s) { ShowStatus(QString::fromStdString(s)); };
  cb.Progress = [this](int i, int o, int l, const std::string& level) {
    ShowProgress(i, o, l, QString::fromStdString(level));
  };
  // Keeps the window responsive during the synchronous Generate call; without it a cancel click
  // would only be handled once the run is over.
  cb.ProcessMessages = [] { ::velix::ui::ServePendingEvents(); };
  cb.Message = [](const std::string& text) {
    ShowBox(::velix::ui::AppUiServices(), text, NumberedText(1010), MB_OK | MB_ICONINFORMATION);
  };
  generator_.SetCallbacks(std::move(cb));
}

void TCodeGeneratorWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero-delay timer lets the show finish before the long run begins. Later shows start no
  // second run.
  if (!activated_) QTimer::singleShot(0, this, [this] { RunOnce(); });
}

void TCodeGeneratorWindow::reject() {
  if (running_) {
    generator_.Cancel();
    return;
  }
  QDialog::reject();
}

void TCodeGeneratorWindow::ShowStatus(const QString& text, bool error) {
  action_->setText(text);
  // An empty style sheet puts a later normal status back to the default colour after an error.
  action_->setStyleSheet(error ? "color: red;" : "");
}

void TCodeGeneratorWindow::ShowProgress(int inputs, int outputs, int lines, const QString& level) {
  nE_->setText(QString::number(inputs));
  nA_->setText(QString::number(outputs));
  // A line count of zero or less keeps the previous count on screen.
  if (lines > 0) nL_->setText(QString::number(lines));
  fileLevel_->setText(level);
}

void TCodeGeneratorWindow::RunOnce() {
  if (activated_) return;
  // Both flags are set before Generate, so a call that arrives through the served events during
  // the run returns at once, and cancel requests go to the generator.
  activated_ = running_ = true;
  // OK is disabled during the run so the window cannot be accepted mid-generation.
  okBtn_->setEnabled(false);
  int result = 0;
  // The window must stay closable however the run ends: a fault that leaves the run (a status
  // callback's, say) ends it as an error too, and no command runs after it.
  auto fault = [&](const std::string& text) {
    generator_.ErrorDetail = text;
    // Sets the local result as well, so the check below shows the generator's error text in red.
    generator_.ErrorCode = result = 29;
  };
  try {
    result = generator_.Generate();
  } catch (const std::exception& e) {
    fault(e.what());
  } catch (...) {
    fault("Unbekannter Fehler");
  }
  running_ = false;
  cancelBtn_->setEnabled(false);
  okBtn_->setEnabled(true);
  // On success the last status text from the generator stays as it is.
  if (result != 0) ShowStatus(QString::fromStdString(generator_.ErrorText()), true);
}

}  // namespace velix::codegen::ui
