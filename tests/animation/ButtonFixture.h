/*
 * Each test gets fresh recording fakes. The constructor hands the screens and clock to the global
 * button and operator setters and routes the picture's host messages through RecordMessage into
 * Record. The destructor body clears those globals before the members die. Members are destroyed
 * in reverse order of declaration, so P goes first, while the host and record it points at still
 * exist. TFakeScreens and TFakeWindow only count or store what they are asked and answer from
 * public fields. Tests set those fields beforehand and read them afterwards.
 */
#pragma once
// Fakes of the host, the screens and the window for the push-button and bitmap element tests.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/YTPlotGraph.h"
#include "animation/elements/operator/BitmapButtonGraph.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/DialogButtonGraph.h"
#include "animation/elements/operator/DynBitmapGraphs.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/OperatorServices.h"
#include "animation/elements/operator/StateBitmapGraphs.h"
#include "animation/elements/operator/SwitchGraph.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"
#include "foundation/DataFileDialogs.h"
#include "velix/userdll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace velix::anx::testing_buttons {

constexpr int kO1 = 57;

// Host, screens, clock and window of a picture, all recording what they are asked.
struct THostRecord {
  // Every message sent through the fake host, in the order it was sent.
  std::vector<uint32_t> Messages;
  // The value every recorded send returns to the caller; a test changes it to change the host's
  // answer.
  int32_t Accept = 1;
};

// HostData is cast without a check, so it must point at a THostRecord, as the fixture's
// constructor sets it.
inline int32_t RecordMessage(TVelixHost* host, uint32_t message) {
  auto* r = static_cast<THostRecord*>(host->HostData);
  r->Messages.push_back(message);
  return r->Accept;
}

class TFakeScreens : public TButtonServices, public TOperatorServices {
 public:
  // Only the image size is kept, as (width, height). Setting ClipboardTakes to false makes the
  // copy report failure.
  bool CopyToClipboard(const TBitmap& image) override {
    Clipboard.push_back({image.Width(), image.Height()});
    return ClipboardTakes;
  }
  void ShowPictureForm(const std::string& name) override { Forms.push_back(name); }
  void ShowHelp(TPicture&) override { ++Helps; }
  void PostMouseUp(TPicture&) override { ++MouseUps; }
  // Hands out the queued answers in order, one per call. An empty queue answers with no text, as
  // does a queued nullopt; Asked counts calls either way.
  std::optional<std::string> AskPassword(TPicture&) override {
    ++Asked;
    if (Typed.empty()) return std::nullopt;
    std::optional<std::string> t = Typed.front();
    Typed.pop_front();
    return t;
  }
  TStartResult StartProgram(const std::vector<std::string>& args) override {
    Started.push_back(args);
    return StartResult;
  }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  // A path listed in Unreadable fails and is not recorded. Any other is stored with its kind, e.g.
  // bitmap "a.bmp" gives "bmp:a.bmp".
  bool ShowFile(TPicture&, const std::string& path, bool bitmap) override {
    if (Unreadable.contains(path)) return false;
    Shown.push_back((bitmap ? "bmp:" : "txt:") + path);
    return true;
  }
  void Beep() override { ++Beeps; }
  std::string PlugInFolder() const override { return {}; }
  bool IsKeyDown(int32_t) override { return false; }
  void ShowAnalysis(TPicture&, TGraph&, bool, bool) override {}
  void ShowError(const std::string& text) override { Errors.push_back(text); }

  std::vector<TPoint> Clipboard;
  std::vector<std::string> Forms, Messages, Shown, Errors;
  bool ClipboardTakes = true;
  std::set<std::string> Unreadable;  // files the views cannot read
  std::vector<std::vector<std::string>> Started;
  std::deque<std::optional<std::string>> Typed;
  TStartResult StartResult = TStartResult::Started;
  int Helps = 0, MouseUps = 0, Asked = 0, Beeps = 0;
};

class TPrinterCanvas : public TRecordingCanvas {
 public:
  TPoint PixelsPerInch() const override { return Dpi; }
  TPoint Dpi{96, 96};
};

class TSaveRecorder : public TDataFileDialogs {
 public:
  // Records the filter and always answers false, leaving the file name as it was.
  bool ExecuteSave(std::string&, const std::string& filter) override {
    Filters.push_back(filter);
    return false;  // cancelled
  }
  bool ExecuteOpen(std::string&, const std::string&) override { return false; }
  bool EditProjectInfo(TProjectInfo&) override { return false; }
  std::vector<std::string> Filters;
};

// Acts as its own printer, so Printer() can return this object.
class TFakeWindow : public TWindowEffects, public TPicturePrinter {
 public:
  TDataFileDialogs* DataFileDialogs() override { return &Saves; }
  TSaveRecorder Saves;
  bool ExecutePlainSave(std::string&, const std::string& filter) override {
    PlainFilters.push_back(filter);
    return false;  // cancelled
  }
  std::vector<std::string> PlainFilters;
  void Repaint() override { ++Repaints; }
  bool IsVisible() const override { return true; }
  bool IsMinimized() const override { return false; }
  void ShowWindow() override {}
  void HideWindow() override {}
  void RestoreWindow() override {}
  void BringToTopWithoutActivating() override {}
  void StartPauseTimer() override { ++PauseTimers; }
  // Each request is kept with the element that sent it, so tests can check both.
  void RequestSizeToggle(int code, TGraph* sender) override { Toggles.push_back({code, sender}); }
  // With HasPrinter false no printer exists, and printing code meets a null printer.
  TPicturePrinter* Printer() override { return HasPrinter ? this : nullptr; }
  // Cancel makes the document fail to start. Otherwise printing goes to Page at Page.Dpi, and each
  // EndDoc is counted in Docs.
  TCanvas* BeginDoc() override { return Cancel ? nullptr : &Page; }
  void EndDoc() override { ++Docs; }

  TPrinterCanvas Page;
  bool HasPrinter = true, Cancel = false;
  int Repaints = 0, PauseTimers = 0, Docs = 0;
  std::vector<std::pair<int, TGraph*>> Toggles;
};

class ButtonFixture : public ::testing::Test {
 protected:
  ButtonFixture() {
    SetButtonServices(&Screens);
    SetOperatorServices(&Screens);
    SetButtonClock(&Clock);
    Host.SendMessage = &RecordMessage;
    Host.HostData = &Record;
    P.Host = &Host;
  }
  // Clearing the globals keeps later tests from reaching fakes that are destroyed with this
  // fixture.
  ~ButtonFixture() override {
    SetButtonServices(nullptr);
    SetOperatorServices(nullptr);
    SetButtonClock(nullptr);
  }
  // The static_cast assumes the factory builds a TButtonGraph for "BUTTON". The returned reference
  // stays owned by P.
  TButtonGraph& AddButton(const std::string& output, const std::string& caption = "Caption") {
    auto& b = static_cast<TButtonGraph&>(P.Add(CreateElement(P, "BUTTON")));
    b.Output = output;
    b.Caption = caption;
    return b;
  }
  // A press and release at the same point, without shift or ctrl.
  void Click(int x = 50, int y = 40) {  // inside (40, 25, 120, 50)
    P.MousePress(x, y, false, false);
    P.MouseRelease();
  }

  // These are declared before P, so they are built before the picture and outlive it.
  TFakeScreens Screens;
  TFakeClock Clock{1000};
  THostRecord Record;
  TVelixHost Host{};
  TPicture P;
};

}  // namespace velix::anx::testing_buttons
