#pragma once
// The base of every block of a diagram: a model object (type, name, pins, values, flags) that
// also knows its face geometry, paints its face on a TCanvas and reads and writes its record.
// Every block class overrides the fixed set of virtual operations below; the shell, the
// editor, the run, the file reader and writer reach blocks only through them and the public
// fields. The block reaches the main-window state through Owner().
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ObjectList.h"
#include "platform/Canvas.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix {
class TMainForm;
}

namespace velix::model {

class TExportPar;
class TBlock;

// Pins per block; inputs and outputs are numbered 1..kMaxPins in every array.
constexpr int kMaxPins = 50;

struct TInputSlot {
  TBlock* Source = nullptr;  // nil = unconnected
  int32_t Output = 0;        // output number at the source
};

// Reads a value of a state file: (section, key) -> value, empty when missing.
using TIniLookup = std::function<std::string(std::string_view section, std::string_view key)>;

class TBlock : public TObject {
 public:
  TBlock(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs, int numOutputs,
         int x, int y, int width, int height, bool passive, int32_t parentIndex);
  ~TBlock() override = default;
  TBlock(const TBlock&) = delete;
  TBlock& operator=(const TBlock&) = delete;

  // ---- fields ------------------------------------------------------------------------------
  int32_t MouseDownX = 0, MouseDownY = 0;
  int32_t TypeId = 0;
  int32_t ParentIndex = -1;  // index of the enclosing superblock; negative = top level
  int32_t BaseWidth = 0, BaseHeight = 0;
  int32_t SizePercent = 100;
  TRect DragRect;  // diagram rectangle when a move started (right and bottom inclusive)
  std::string TypeName;
  std::string BlockName;
  int32_t ParamIdent = 0;
  uint8_t NumInputs = 0, NumOutputs = 0;
  bool Dragging = false, Selected = false, Passive = false, Rotated = false;
  bool WindowReady = false, Placed = false, Exported = false, ParModActive = false;
  std::array<TInputSlot, kMaxPins + 1> Inputs{};   // [1..50]; [0] unused
  std::array<long double, kMaxPins + 1> Outputs{};  // [1..50]; [0] unused
  void* SearchNode = nullptr;                       // not owned

  // Face position and size: diagram coordinates of the top-left corner, size in pixels.
  int32_t xPos = 0, yPos = 0;
  int32_t Width = 0, Height = 0;
  int32_t Right() const { return xPos + Width - 1; }
  int32_t Bottom() const { return yPos + Height - 1; }

  TMainForm* Owner() const { return owner_; }
  int32_t GenerateCode() const { return generateCode_; }
  void SetGenerateCode(int32_t value);

  // ---- virtual operations, in slot order ---------------------------------------------------
  virtual TBitmap GetSymbolBitmap();
  virtual TBitmap GetPrintSymbolBitmap();
  virtual void Paint(TCanvas& canvas, bool headerOnly);
  virtual void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                       int offsetX, int offsetY, bool whiteFill);
  virtual void PlaceOnDiagram(bool findFreePlace);
  virtual void AfterLoad() {}
  virtual void ShowDisplayWindow() {}
  virtual void HideDisplayWindow() {}
  virtual void ConnectionChanged() {}
  virtual bool HasDelay() { return false; }
  virtual TBlock* SourceChanged() { return this; }
  // Overrides show their dialog first, then call the base.
  virtual void GetParameter() { ParametersChanged(); }
  virtual void WriteToFile(rtl::TTextWriter& file);
  virtual void ReadFromFile(rtl::TTextReader& file);
  // The block's row of the RTF documentation; the parameter cell comes from WriteParToDocFile.
  virtual void WriteToDocFile(rtl::TTextWriter& file);
  virtual void WriteParToDocFile(rtl::TTextWriter& file);
  virtual void StateToInitialValues() {}
  virtual void StateToFile(std::vector<std::string>& list, bool withOutputs);
  virtual bool FileToState(const TIniLookup& ini);
  virtual void PrepareSimulation() {}
  virtual void EndSimulation() {}
  virtual void BeginStep() {}
  virtual bool CanSimulate() { return true; }
  virtual void PrepareSimulation2() {}
  virtual void InitSimulation();
  virtual void Simulate(long double time, long double stepSize) {
    (void)time;
    (void)stepSize;
  }
  virtual void AfterSimulation() {}
  virtual void PinValueText(bool isOutput, int pin, std::string& text, bool fixed);
  virtual void SimParametersChanged() {}
  virtual int32_t GetExportParCount() { return 0; }
  // A class whose count can be positive overrides both; reaching the base is a program fault.
  virtual std::unique_ptr<TExportPar> GetExportPar(int i);
  virtual void SetExportPar(int i, const TExportPar& par);
  virtual void SetSampleTime(long double t) { (void)t; }

  // ---- model operations ----------------------------------------------------------------------
  int32_t GetIndex() const;
  int32_t GetNestingLevel() const;
  // Read by every block in every step, hence inline.
  long double GetInputValue(int i, long double deflt) const;
  // Where GetInputValue finds input i's value: the source's output, or null where it gives the
  // default (unconnected, a passive source, an output number out of range).
  const long double* InputSourceValue(int i) const;
  std::string GetInputSourceName(int i, const std::string& deflt) const;
  // Whether every output is below 1e20 in magnitude (NaN is not); checked after every block in
  // every step of a run with range checking, hence inline.
  bool OutputsInRange() const;
  // The same test for one output value.
  static bool OutputInRange(long double value) { return std::fabs(value) < 1e20L; }
  bool ReadyForOrdering() const;
  TRect GetDiagramRect() const { return {xPos, yPos, Right(), Bottom()}; }
  void SetDiagramRect(const TRect& r);
  bool IsOutputConnected(int k) const;
  bool IsInputFedBy(int i, int sourceIndex, int sourceOutput) const;
  bool HasConnectedInputs() const;
  int32_t LastConnectedInput() const;
  int32_t LastConnectedOutput() const;
  int32_t ConnectedInputCount() const;
  int32_t ConnectedOutputCount() const;
  bool HasConnectedOutputs() const;
  bool IsOuterInput(int i) const;
  bool IsOuterOutput(int k) const;
  int32_t CountOuterInputs() const;
  int32_t CountOuterOutputs() const;
  void ParametersChanged();

  // ---- face geometry (BlockFace.cpp) ----------------------------------------------------------
  int SizeClass() const;
  void SetSizePercent(int32_t p, bool recomputeHeight);
  void ResizeAndPlace(int w, int h);
  void UpdateSize();
  int InputPinY(int i) const;
  int OutputPinY(int k) const;
  int InputPinAt(int x, int y) const;
  int OutputPinAt(int x, int y) const;
  bool HeaderHit(int x, int y) const;
  bool ShowsValueInHeader() const;

  // ---- mouse handling and editing (BlockEditing.cpp, BlockMouse.cpp) -------------------------
  // Mouse events in block-relative coordinates; button 0 left, 1 right, 2 middle.
  void BlockMouseDown(int button, unsigned shift, int x, int y);
  void BlockMouseMove(unsigned shift, int x, int y);
  void BlockMouseUp(int button, unsigned shift, int x, int y);
  void BlockDblClick();
  void LeftMouseDown(unsigned shift, int x, int y);
  void RightMouseDown(int x, int y);
  void EndMove();
  // A command of the block popup menu by its tag; sets Modified.
  void PopupCommand(int tag);
  void SetPassive(bool update);
  void SetActive(bool update);
  void Rotate(bool update);
  // Removes the block, every wire to and from it and every reference to it, and frees it.
  void DeleteFromSystem(bool update);
  void SetInputConnectionColor(int i, TColor colour, bool repaint);
  void SetOutputConnectionColor(int k, TColor colour, bool repaint);
  void DeleteInputConnections(int i, bool update);
  void DeleteOutputConnections(int k, bool update);
  // Deletes every wire that still starts or ends at the block, whatever its pin (a file may hold
  // a wire on a pin beyond the block's pin count, which the pin-wise deletions do not reach), and
  // clears the input it fed. Called before the block is freed, so that no wire names it after.
  void DeleteRemainingConnections();
  // False when a switch to manual routing was refused (a corner beyond the record range).
  bool SetInputRoutingMode(int i, bool automatic, bool update);
  bool SetOutputRoutingMode(int k, bool automatic, bool update);
  void Deselect();
  // Position among the selected blocks (the block numbers of the copy file), -1 when unselected.
  int32_t GetSelectionIndex() const;
  void SnapPosition();
  void FindFreePlace();
  std::string BlockTipText() const;
  // The pin-value hint at (x, y): the ordinary hint outside a running, unpaused run, the pin
  // tool-tip window during one (BlockTip.cpp).
  void UpdateValueTip(int x, int y);
  // Asks the view to repaint the value in the header.
  void RepaintValueDisplay();
  // Asks the view to repaint the face.
  void RepaintFace();

  // ---- painting helpers (BlockPaint.cpp) ------------------------------------------------------
  void PaintHeaderBackground(TCanvas& canvas);
  void PaintHeaderValue(TCanvas& canvas);
  void PaintPassiveHatch(TCanvas& canvas);
  void DrawInputPinLabels(TCanvas& canvas, std::string_view labels, int fontDelta);
  void DrawOutputPinLabels(TCanvas& canvas, std::string_view labels, int fontDelta);
  void PaintInputPinLabelsTo(TCanvas& canvas, std::string_view labels, int offsetX, int offsetY,
                             long double scale);
  void PaintOutputPinLabelsTo(TCanvas& canvas, std::string_view labels, int offsetX, int offsetY,
                              long double scale);

 protected:
  // Reads the pin counts and flags of record lines 5..7; shared by subclasses that re-read.
  void ReadBaseRecordBody(rtl::TTextReader& file);

 private:
  void DrawPinLabels(TCanvas& canvas, std::string_view labels, int fontDelta, bool inputs);
  void PaintPinLabelsTo(TCanvas& canvas, std::string_view labels, int offsetX, int offsetY,
                        long double scale, bool inputs);

  TMainForm* owner_;
  int32_t generateCode_ = 0;
};

inline const long double* TBlock::InputSourceValue(int i) const {
  if (i < 1 || i > kMaxPins) return nullptr;
  const TInputSlot& in = Inputs[i];
  if (in.Source == nullptr || in.Source->Passive) return nullptr;
  if (in.Output < 1 || in.Output > kMaxPins) return nullptr;
  return &in.Source->Outputs[in.Output];
}

inline long double TBlock::GetInputValue(int i, long double deflt) const {
  const long double* value = InputSourceValue(i);
  return value != nullptr ? *value : deflt;
}

inline bool TBlock::OutputsInRange() const {
  for (int k = 1; k <= NumOutputs && k <= kMaxPins; ++k)
    if (!OutputInRange(Outputs[k])) return false;
  return true;
}

// Draws a focus rectangle with left/right and top/bottom put in order first.
void DrawNormalizedFocusRect(TCanvas& canvas, TRect r);

// A record broke a bound (pin count, pin number, routing mode, point count): the file is refused.
class ERecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Diagram coordinates a record may hold. The canvas is 10000 x 10000; faces, points and frames
// may lie somewhat beyond it, never so far that sums, sizes and scaled sizes could overflow.
constexpr int kMinDiagramCoordinate = -32768;
constexpr int kMaxDiagramCoordinate = 32767;
// Face sizes in percent of the base size (100, 80, 60, 50 in practice).
constexpr int kMaxSizePercent = 1000;

// An integer of a record that arithmetic uses, checked before it is used: `value` when it lies
// in low..high, else ERecordError naming the field (`what`, e.g. "Rahmen: Abstand") and the bounds.
int CheckedRecordValue(int value, int low, int high, const std::string& what);
// The same for a field of a block's record, the block named in the message.
int CheckedRecordValue(int value, int low, int high, const char* what, const std::string& blockName);
// The same for a diagram coordinate.
inline int CheckedCoordinate(int value, const std::string& what) {
  return CheckedRecordValue(value, kMinDiagramCoordinate, kMaxDiagramCoordinate, what);
}

}  // namespace velix::model
