#pragma once
// A headless picture window that keeps the errors reported to it.
#include "animation/WindowEffects.h"

#include <string>
#include <vector>

namespace velix::anx::test {

class TReportingWindow : public TWindowEffects {
 public:
  std::vector<std::string> Reports;
  void Repaint() override {}
  bool IsVisible() const override { return true; }
  bool IsMinimized() const override { return false; }
  void ShowWindow() override {}
  void HideWindow() override {}
  void RestoreWindow() override {}
  void BringToTopWithoutActivating() override {}
  void ReportError(const std::string& text) override { Reports.push_back(text); }
};

}  // namespace velix::anx::test
