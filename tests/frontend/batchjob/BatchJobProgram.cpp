// The program of the jobs sweep's batch rows. A batch run is started from its window only, so no
// command line starts one: this is the program as its main builds it (same arguments), with a
// user who opens the batch window and clicks "Starten" once. When the sweep is over (the click
// returns), "BATCH.END" beside the system file holds the number of the batch window's log lines;
// the program stays, as with a user, until it is ended. It lies beside RTVelix, where the
// program finds its resource libraries.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/ui/MainWindow.h"
#include "shell/ui/ProgramMain.h"
#include "shell/ui/RuntimeProgram.h"
#include "studies/ui/BatchRunDialog.h"

namespace {

// Clicks "Starten" of the batch window once it is open and can start; true once clicked.
bool ClickStart(const std::string& endMark) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* batch = dynamic_cast<velix::ui::TBatchRunDialog*>(w);
    if (batch == nullptr || !batch->isVisible() || !batch->StartButton->isEnabled()) continue;
    batch->StartButton->click();  // returns when the sweep has ended
    std::ofstream(endMark) << batch->Batch().Log.size() << "\n";
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string system = argc > 1 ? argv[1] : "";
  const std::string endMark = (std::filesystem::absolute(system).parent_path() / "BATCH.END").string();
  return velix::ui::RunProgram(argc, argv, [&endMark](velix::ui::TRuntimeProgram& program) {
    velix::ui::TMainWindow* window = program.Main.get();
    QTimer::singleShot(0, window, [window] {
      if (QAction* batch = window->Action("&Batch-Lauf starten...")) batch->trigger();
    });
    auto* user = new QTimer(window);
    QObject::connect(user, &QTimer::timeout, window, [user, &endMark] {
      if (!user->isActive()) return;
      user->stop();
      if (!ClickStart(endMark)) user->start();
    });
    user->start(5);
  });
}
