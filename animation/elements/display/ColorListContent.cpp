/*
 * Keeps the colour list's lines and item height, reporting each real change with the aspect it
 * touched, and holds the single text printer pointer used by the whole program.
 */
#include "animation/elements/display/ColorListContent.h"

namespace velix::anx {

void TColorListContent::AddColor(std::string text, TColor colour) {
  Lines_.push_back({std::move(text), colour});
  Changed(aAppended);
}

void TColorListContent::Clear() {
  if (Lines_.empty()) return;
  Lines_.clear();
  Changed(aLines);
}

void TColorListContent::SetItemHeight(int height) {
  if (height == ItemHeight_) return;
  ItemHeight_ = height;
  Changed(aItemHeight);
}

namespace {
TTextPrinter*& Printer() {
  // Null until SetTextPrinter installs one.
  static TTextPrinter* printer = nullptr;
  return printer;
}
}  // namespace

TTextPrinter* TextPrinter() { return Printer(); }
void SetTextPrinter(TTextPrinter* printer) { Printer() = printer; }

}  // namespace velix::anx
