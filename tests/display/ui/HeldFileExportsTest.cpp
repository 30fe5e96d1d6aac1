// Every export of a picture (the diagram's metafile and bitmaps, the time plot's metafile), the
// documentation and the message list's save, aimed at a file another run holds now (its lock, as
// a run of this or another program holds its files): refused, the file kept, and the message says
// why in the file writer's own words, not in the C library's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>

#include "blocks/display/MultiPlot.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/MessageForm.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "foundation/ui/ToolBar.h"
#include "platform/ui/QtUiServices.h"
#include "shell/DocumentExport.h"
#include "shell/ui/PictureExportDialogs.h"
#include "tests/display/DisplayFixture.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::display::test {
namespace {

// The file writer's reason for a file another run writes now.
constexpr const char* kHeldReason = "die Datei wird gerade von einem anderen Lauf geschrieben";

TEST(HeldFileExports, EveryExportAndTheMessageListSaveSayTheFileIsHeldByAnotherRun) {
  velix::test::TestApp();
  if (!velix::ui::ToolResources().Loaded()) velix::ui::ToolResources().Load(VELIX_BINARY_DIR);
  TDisplayForm f;
  ui::InstallDisplayViews(f.Env);
  auto* block = new model::TBlock(&f.Form, "PT1", 314, 1, 1, 60, 40, 72, 52, false, -1);
  block->BlockName = "Strecke";
  f.Form.BlockList.Add(block);
  auto* plot = Add(f.Form, new TZeitverlauf(&f.Form));
  auto* curves = Add(f.Form, new TMultiPlot(&f.Form));
  for (TOutputBlock* b : std::initializer_list<TOutputBlock*>{plot, curves}) {
    b->PlaceOnDiagram(false);
    b->ShowDisplayWindow();
  }
  auto* plotWindow = dynamic_cast<ui::TZeitverlaufWindow*>(plot->View());
  auto* curvesWindow = dynamic_cast<ui::TPlotWindow*>(curves->View());
  ASSERT_NE(plotWindow, nullptr);
  ASSERT_NE(curvesWindow, nullptr);
  MessagesOf(&f.Form).Add({"Kessel", 1, "T = 0.5", "Alarm"}, false, "");
  ui::TMessageForm messages(MessagesOf(&f.Form));
  f.Form.BMPExportOptions = {1, 1, 1, 120, 90, true};

  // The boxes of the program's message service and of the services handed to the diagram's
  // exports alike.
  TScriptedUiServices boxes;
  velix::ui::SetAppUiServices(&boxes);
  struct TExport {
    const char* Kind;
    const char* File;
    std::function<bool(const std::string&, std::string& said)> Run;  // false: refused
  };
  const auto lastBox = [&boxes](std::string& said) {
    if (!boxes.Boxes().empty()) said = boxes.Boxes().back().Text;
  };
  const TExport exports[] = {
      {"diagram, metafile", "ANLAGE.WMF",
       [&](const std::string& file, std::string& said) {
         const bool ok = ::velix::ui::ExportMetafileFile(f.Form, boxes, file);
         lastBox(said);
         return ok;
       }},
      {"diagram, monochrome bitmap", "ANLAGE.BMP",
       [&](const std::string& file, std::string& said) {
         const bool ok = ::velix::ui::ExportBitmap(f.Form, boxes, file, false);
         lastBox(said);
         return ok;
       }},
      {"diagram, coloured bitmap", "FARBE.BMP",
       [&](const std::string& file, std::string& said) {
         f.Form.Overview.CalcSystemExtent(true);
         const bool ok = ::velix::ui::ExportBitmapSlow(f.Form, boxes, file, f.Form.Overview.Extent.Right,
                                                       f.Form.Overview.Extent.Bottom, false);
         lastBox(said);
         return ok;
       }},
      {"time plot, metafile", "VERLAUF.WMF",
       [&](const std::string& file, std::string& said) {
         const bool ok = plotWindow->ExportWMFTo(file);
         lastBox(said);
         return ok;
       }},
      {"message list, save", "LISTE.MSG",
       [&](const std::string& file, std::string& said) {
         const bool ok = messages.SaveTo(QString::fromStdString(file));
         lastBox(said);
         return ok;
       }},
      {"documentation", "ANLAGE.RTF",
       [&](const std::string& file, std::string& said) { return shell::GenerateDocFile(f.Form, file, said); }},
  };
  for (const TExport& e : exports) {
    SCOPED_TRACE(e.Kind);
    const std::string file = f.File(e.File);
    std::ofstream(file, std::ios::binary) << "FREMD";
    const size_t boxesBefore = boxes.Boxes().size();
    std::string said;
    {
      // Held as a run holds its files (another program's run, or a run of this one).
      const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(held, 0);
      ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
      EXPECT_FALSE(e.Run(file, said)) << "written over a file another run holds";
      ::close(held);
    }
    EXPECT_EQ(ReadBytes(file), "FREMD");
    if (std::string(e.Kind) != "documentation") {
      EXPECT_EQ(boxes.Boxes().size(), boxesBefore + 1) << "one box";
      if (boxes.Boxes().size() > boxesBefore) {
        EXPECT_EQ(boxes.Boxes().back().Flags & MB_ICONMASK, MB_ICONERROR);
      }
    }
    // The file named, and why in German; nothing of strerror's English.
    EXPECT_NE(said.find(e.File), std::string::npos) << said;
    EXPECT_NE(said.find(kHeldReason), std::string::npos) << said;
    EXPECT_EQ(said.find("Resource"), std::string::npos) << said;
    // Free again, the same export writes it.
    said.clear();
    EXPECT_TRUE(e.Run(file, said)) << said;
    EXPECT_NE(ReadBytes(file), "FREMD");
  }
  velix::ui::SetAppUiServices(nullptr);
}

}  // namespace
}  // namespace velix::display::test
