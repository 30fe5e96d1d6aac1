#pragma once
// What the plot tests share: a window that hands out scripted save dialogs and a recording
// printer, the picture-format scope and line helpers.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/DisplayElements.h"
#include "animation/elements/display/WallClock.h"
#include "foundation/DataFileDialogs.h"
#include "platform/RecordingCanvas.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velix::anx::plottest {

struct TFormatScope {
  int Saved = PictureFormatNumber();
  explicit TFormatScope(int format) { PictureFormatNumber() = format; }
  ~TFormatScope() { PictureFormatNumber() = Saved; }
};

// The wall clock fixed at a time of day for the scope's life.
struct TClockScope {
  TClockScope(int hour, int minute, int second, int msec) {
    SetWallClock([=] { return rtl::EncodeDate(2026, 3, 1) + rtl::EncodeTime(hour, minute, second, msec); });
  }
  ~TClockScope() { SetWallClock({}); }
};

inline std::string LineOf(TGraph& e) {
  std::string line;
  e.WriteLine(line);
  return line;
}

// Reads a whole picture line (keyword first) into a new element appended to the picture.
template <class T>
T& AddFromLine(TPicture& p, std::string line) {
  const std::string keyword = NextTabField(line);
  auto e = CreateElement(p, keyword);
  e->ReadLine(line);
  return dynamic_cast<T&>(p.Add(std::move(e)));
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string PlotData(const std::string& name) {
  return FileBytes(std::string(VELIX_TEST_DATA) + "/animation/plots/" + name);
}

// Save dialogs that answer from a script: a name to save under, or nothing (Cancel).
class TScriptedDialogs : public TDataFileDialogs {
 public:
  std::vector<std::optional<std::string>> Answers;
  std::vector<std::string> Proposed, Filters;
  bool ExecuteSave(std::string& fileName, const std::string& filter) override {
    Proposed.push_back(fileName);
    Filters.push_back(filter);
    const size_t k = Proposed.size() - 1;
    if (k >= Answers.size() || !Answers[k]) return false;
    fileName = *Answers[k];
    return true;
  }
  bool ExecuteOpen(std::string&, const std::string&) override { return false; }
  bool EditProjectInfo(TProjectInfo&) override { return true; }
};

// A printer whose page is a recording canvas of a landscape page.
class TRecordingPrinter : public TPicturePrinter {
 public:
  TRecordingPrinter() { Page.Printer = true; Page.Resolution = {300, 300}; }
  TRecordingCanvas Page{nullptr, {0, 0, 3000, 2000}};
  bool Cancel = false;
  int Begun = 0, Ended = 0;
  TCanvas* BeginDoc() override {
    if (Cancel) return nullptr;
    ++Begun;
    return &Page;
  }
  void EndDoc() override { ++Ended; }
};

class TPlotWindow : public TWindowEffects {
 public:
  TScriptedDialogs Dialogs;
  TRecordingPrinter PagePrinter;
  int Repaints = 0;
  void Repaint() override { ++Repaints; }
  bool IsVisible() const override { return true; }
  bool IsMinimized() const override { return false; }
  void ShowWindow() override {}
  void HideWindow() override {}
  void RestoreWindow() override {}
  void BringToTopWithoutActivating() override {}
  TDataFileDialogs* DataFileDialogs() override { return &Dialogs; }
  // The plain save dialog answers from the same script; counted apart.
  int PlainSaves = 0;
  bool ExecutePlainSave(std::string& fileName, const std::string& filter) override {
    ++PlainSaves;
    return Dialogs.ExecuteSave(fileName, filter);
  }
  TPicturePrinter* Printer() override { return &PagePrinter; }
};

}  // namespace velix::anx::plottest
