/*
 * Sets up a main form with a paint-window canvas whose host only records what the canvas asks of
 * the screen, so tests can check cursors, pointer warps, scrolls and hints. The constructor links
 * the form to the canvas and gives a 1000 x 800 view. Block and Wire build the diagram, and the
 * mouse helpers pass diagram coordinates straight to the canvas's View handlers.
 */
#pragma once
// A diagram with a canvas on a recording screen, driven by plain mouse events in diagram
// coordinates.
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "shell/MainForm.h"

namespace velix::model::test {

class TRecordingHost : public TCanvasHost {
 public:
  // Whole and partial invalidations share one counter.
  void Invalidate() override { ++Invalidations; }
  void InvalidateRect(const TRect&) override { ++Invalidations; }
  void SetCursor(int cursor) override { Cursor = cursor; }
  void SetCapture(bool on) override { Captured = on; }
  void SetPointer(TPoint p) override { Pointers.push_back(p); }
  void Scrolled() override { ++Scrolls; }
  void SetAutoPopup(bool on) override { AutoPopup = on; }
  void ShowHint(const std::string& text, bool show) override {
    Hint = text;
    HintShown = show;
  }
  bool IsShowing() const override { return Showing; }
  // Hands back the test-set Pointer and reports PointerInside.
  bool PointerOverCanvas(TPoint& p) const override {
    p = Pointer;
    return PointerInside;
  }

  int Invalidations = 0, Cursor = 0, Scrolls = 0;
  bool Captured = false, AutoPopup = true;
  std::vector<TPoint> Pointers;
  std::string Hint;
  bool HintShown = false;
  // Where PointerOverCanvas finds the pointer.
  TPoint Pointer;
  bool PointerInside = false;
  bool Showing = true;
};

class CanvasFixture {
 public:
  CanvasFixture() : canvas(form, &host) {
    form.PaintWindow = &canvas;
    canvas.ViewWidth = 1000;
    canvas.ViewHeight = 800;
  }
  ~CanvasFixture() {
    form.PaintWindow = nullptr;
    form.ConnList.Clear();
    form.BlockList.Clear();
  }

  // A 72 x 52 block: input 1 at its left edge, output 1 at its right edge, both at y + 26.
  TBlock* Block(int x, int y, int typeId = 314, int inputs = 1, int outputs = 1) {
    // Type 0 makes a "Text" block, any other a "PT1". With -1 as the last argument the position
    // counts from the view's scroll corner, which is 0 here.
    auto* b = new TBlock(&form, typeId == 0 ? "Text" : "PT1", typeId, inputs, outputs, x, y, 72,
                         52, false, -1);
    // Named from the count before adding: the first block is B0, the third B2.
    b->BlockName = "B" + std::to_string(form.BlockList.Count());
    form.BlockList.Add(b);
    return b;
  }
  TConnection* Wire(TBlock* src, TBlock* dst, int k = 1, int i = 1) {
    auto* c = new TConnection(&form, src, k, RGB(0, 0, 255));
    c->DestBlock = dst;
    c->DestInput = i;
    // Binds the input as a finished wire would, so block-info and branching see the source.
    dst->Inputs[i] = {src, k};
    form.ConnList.Add(c);
    return c;
  }
  // Pins lie 2 px inside the edges at mid-height: a block at (100, 100) gives out (170, 126) and
  // in (102, 126).
  static TPoint OutPin(const TBlock* b) { return {b->xPos + 70, b->yPos + 26}; }
  static TPoint InPin(const TBlock* b) { return {b->xPos + 2, b->yPos + 26}; }

  void Down(TPoint p, unsigned shift = 0, TMouseButton b = mbLeft) {
    canvas.ViewMouseDown(b, shift, p.X, p.Y);
  }
  void Move(TPoint p, unsigned shift = 0) { canvas.ViewMouseMove(shift, p.X, p.Y); }
  void Up(TPoint p, unsigned shift = 0, TMouseButton b = mbLeft) {
    canvas.ViewMouseUp(b, shift, p.X, p.Y);
  }
  void Click(TPoint p, unsigned shift = 0) {
    Down(p, shift);
    Up(p, shift);
  }
  // A single Move makes the whole drag one step.
  void Drag(TPoint from, TPoint to, unsigned shift = 0) {
    Down(from, shift);
    Move(to, shift);
    Up(to, shift);
  }

  TMainForm form;
  TRecordingHost host;
  TPaintWindow canvas;
};

}  // namespace velix::model::test
