#pragma once
// The content of a colour list child control: lines that carry their own colour, drawn on one
// line each with TABs expanded, and a fixed item height. The list's widget shows it; the
// element appends to it.
#include "animation/ChildControl.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velix::anx {

struct TColorLine {
  std::string Text;
  TColor Colour = clBlack;
};

class TColorListContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "ColorList";
  enum TAspect { aLines = 1, aAppended = 2, aItemHeight = 3 };

  std::string_view Kind() const override { return kKind; }
  const std::vector<TColorLine>& Lines() const { return Lines_; }
  void AddColor(std::string text, TColor colour);
  void Clear();
  int ItemHeight() const { return ItemHeight_; }
  void SetItemHeight(int height);

 private:
  std::vector<TColorLine> Lines_;
  int ItemHeight_ = 13;
};

// The lines of a text print job, laid out on pages by the screen side.
class TTextPrintJob {
 public:
  virtual ~TTextPrintJob() = default;  // ends the document, which prints it
  virtual void WriteLine(const std::string& text) = 0;
};

// The printer as the message list asks for it: a text document, with or without the printer
// setup dialog first. Installed by the screen side; without one nothing is printed.
class TTextPrinter {
 public:
  virtual ~TTextPrinter() = default;
  // Null when the dialog was cancelled or the printer cannot be opened.
  virtual std::unique_ptr<TTextPrintJob> BeginText(bool setupDialog) = 0;
};
TTextPrinter* TextPrinter();
void SetTextPrinter(TTextPrinter* printer);

}  // namespace velix::anx
