#pragma once
// Dialogs of the limiter, preload, dead zone, two-point, three-point and the two hysteresis
// elements. OK takes the name and every value first and checks afterwards: a refused OK keeps
// the dialog open with the typed values already in the block (a Cancel does not undo them);
// every refused combination is one the blocks run with a defined output. A check applies when the
// user changed one of its fields: stored values that fail it stay through an untouched OK.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;

namespace velix::blocks {
class TLimiter;
class TPreLoad;
class TDeadZone;
class TTwoPoint;
class TThreePoint;
class THysteresis;
class TTPHyst;
class TBandBlock;
}  // namespace velix::blocks

namespace velix::ui {

// The limiter and the two-point element: yMin, yMax and the export switch; yMin <= yMax or 1109.
class TBandDialog : public TParamDialog {
 public:
  TBandDialog(QWidget* owner, blocks::TBandBlock& block, const QString& caption,
              const QString& group);
  TRealEdit *yMinEdit, *yMaxEdit;
  QCheckBox* ExportCB;

 protected:
  bool Check() override;
  void TakeValues() override;

 private:
  blocks::TBandBlock& block_;
};

class TLimiterDialog : public TBandDialog {
 public:
  TLimiterDialog(QWidget* owner, blocks::TLimiter& block);
};

class TTwoPointDialog : public TBandDialog {
 public:
  TTwoPointDialog(QWidget* owner, blocks::TTwoPoint& block);
};

class TPreLoadDialog : public TParamDialog {
 public:
  TPreLoadDialog(QWidget* owner, blocks::TPreLoad& block);
  TRealEdit *KEdit, *NegOffsetEdit, *PosOffsetEdit;

 protected:
  void Apply() override;

 private:
  blocks::TPreLoad& block_;
};

class TDeadZoneDialog : public TParamDialog {
 public:
  TDeadZoneDialog(QWidget* owner, blocks::TDeadZone& block);
  TRealEdit *xMinEdit, *xMaxEdit, *KInEdit, *KOutEdit;

 protected:
  bool Check() override;  // xMin <= xMax or 1101
  void TakeValues() override;

 private:
  blocks::TDeadZone& block_;
};

class TThreePointDialog : public TParamDialog {
 public:
  TThreePointDialog(QWidget* owner, blocks::TThreePoint& block);
  TRealEdit *yMinEdit, *yMidEdit, *yMaxEdit, *xMinEdit, *xMaxEdit;

 protected:
  bool Check() override;  // yMin <= yMid <= yMax and xMin <= xMax or 1110
  void TakeValues() override;

 private:
  blocks::TThreePoint& block_;
};

class THysteresisDialog : public TParamDialog {
 public:
  THysteresisDialog(QWidget* owner, blocks::THysteresis& block);
  TRealEdit *yMinEdit, *yMaxEdit, *KEdit, *HEdit, *y0Edit;

 protected:
  bool Check() override;  // yMin <= yMax or 1108
  void TakeValues() override;

 private:
  blocks::THysteresis& block_;
};

class TTPHystDialog : public TParamDialog {
 public:
  TTPHystDialog(QWidget* owner, blocks::TTPHyst& block);
  TRealEdit *x0Edit, *yAPEdit, *DeltaXEdit, *y0Edit;

 protected:
  bool Check() override;  // x0 >= DeltaX / 2 and y0 one of yAP, 0, -yAP, or 1110
  void TakeValues() override;

 private:
  blocks::TTPHyst& block_;
};

// The error box of a refused check (text id, caption 1100, stop icon), then the focus on the
// offending field with its text selected; false.
bool RefuseWith(QWidget* field, int textId, int captionId = 1100);

}  // namespace velix::ui
