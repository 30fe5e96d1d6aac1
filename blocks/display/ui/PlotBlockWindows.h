#pragma once
// The windows of the plot display blocks: Bode plotter, recorder, oscilloscope, x-y plot,
// spectrum, multi-plot and bar graph. Each draws its block's picture (PlotPaint.h) into
// off-screen images; tool buttons change the block's display settings.
#include <QLabel>
#include <QListWidget>
#include <functional>
#include <map>
#include <memory>

#include "blocks/display/PlotPaint.h"
#include "blocks/display/ui/OutputBlockWindow.h"
#include "blocks/display/ui/PlotImageBox.h"
#include "foundation/ui/ToolBar.h"

namespace velix::display::ui {

// A tool bar whose buttons run the actions registered with their tool ids.
class TActionToolBar : public velix::ui::TKXHToolBar {
 public:
  explicit TActionToolBar(QWidget* owner) : TKXHToolBar(owner) { setFixedHeight(29); }
  void Add(int toolId, std::function<void()> action) {
    AddButton(toolId);
    actions_[toolId] = std::move(action);
  }
  // Runs the action of a tool button (a menu command doing the same).
  void Run(int toolId) {
    auto it = actions_.find(toolId);
    if (it != actions_.end()) it->second();
  }

 protected:
  void ButtonClick(QToolButton* sender) override {
    auto it = actions_.find(Tag(sender));
    if (it != actions_.end()) it->second();
  }

 private:
  std::map<int, std::function<void()>> actions_;
};

// A window of one or more image boxes under a tool bar, redrawn from the block's data.
class TPlotWindow : public TOutputBlockWindow {
 public:
  explicit TPlotWindow(TOutputBlock& block);
  void WindowDataChanged() override;
  void Invalidate() override;
  void RepaintNow() override;
  void StepDone() override;
  TActionToolBar& Tools() { return *tools_; }
  std::vector<TPlotImageBox*> Boxes;
  // Button states from the block (after a click, a dialog or a load).
  std::function<void()> UpdateControls;
  // Called after each step of a run; default: redraw all boxes.
  std::function<void()> OnStep;
  TPlotImageBox* AddBox(QWidget* parent, TPlotImageBox::TDraw draw, TColor background = clWhite);
  void Refresh();

 protected:
  // Steps draw nothing while the window is minimised: restoring it draws the pictures anew.
  void changeEvent(QEvent* event) override;

 private:
  TActionToolBar* tools_;
};

// The read-out text at point p of plot box `plot` (of the given size); false outside its area.
using TReadOutText = std::function<bool(int plot, const QSize& size, QPoint p, std::string& text)>;
// The measuring read-out of a window's plot boxes while measuring() holds.
void InstallReadOut(TPlotWindow& w, std::function<bool()> measuring, TReadOutText text);

// One command of a window's main menu: a menu of its own with one item that runs a tool
// button's action.
struct TMenuCommand {
  QString Menu, Item;
  int ToolId;
};
// The main menu of a plot window: "&Einstellungen" with settingsItem (the block's dialog), the
// commands, then "&?" opening the help topic.
void AddMainMenu(TPlotWindow& w, const QString& settingsItem, const std::vector<TMenuCommand>& commands,
                 const std::string& helpTopic);

// The windows, each for its block.
std::unique_ptr<TPlotWindow> MakeBodePlotWindow(TBodePlot& block);
std::unique_ptr<TPlotWindow> MakeSpectrumWindow(TFFT& block);
std::unique_ptr<TPlotWindow> MakeTrajectoryWindow(TXYPlot& block);
std::unique_ptr<TPlotWindow> MakeMultiPlotWindow(TMultiPlot& block);
std::unique_ptr<TPlotWindow> MakeBargraphWindow(TBargraph& block);
std::unique_ptr<TPlotWindow> MakeRecorderWindow(TRecorder& block);
std::unique_ptr<TPlotWindow> MakeScopeWindow(TScope& block);

// The window of a plot block; false when the block is none of them.
bool CreatePlotBlockView(TOutputBlock& block);

}  // namespace velix::display::ui
