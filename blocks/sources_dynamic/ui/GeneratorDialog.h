#pragma once
// The dialog of the signal generator: signal type, formula, the general, sine and pulse
// parameters, and a preview of the signal over a chosen span drawn with the plot engine. The
// preview computes with the block itself, so Test takes the parameters into the block; Cancel
// puts back what the block held when the dialog opened (its name excepted: OK has applied it).
#include <QWidget>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/ui/ParamDialog.h"
#include "foundation/FormulaCode.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velix::blocks {
class TGenerator;
}

namespace velix::ui {

// The preview area: empty until a preview exists, then the signal over time.
class TPreviewBox : public QWidget {
 public:
  explicit TPreviewBox(QWidget* parent);
  std::vector<float> Times, Values;
  bool HasPreview = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TGeneratorDialog : public TParamDialog {
 public:
  TGeneratorDialog(QWidget* owner, blocks::TGenerator& block);

  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  QLineEdit* FunctionNameEdit;
  TRealEdit *AmplitudeEdit, *OffsetEdit, *TDelayEdit, *OmegaEdit, *PhaseEdit;
  TRealEdit *TWidthEdit, *TRiseEdit, *TPeriodEdit, *TFallEdit, *TEndEdit;
  QPushButton* TestButton;
  TPreviewBox* PaintBox1;
  QFrame* Panel1;
  QCheckBox* ZeroStartCheckbox;

  void reject() override;
  void Change();
  void TestButtonClick();


 protected:
  // Takes the controls into the block (as OK and Test do).
  void TakeValues() override;
  // For the formula type compiles the formula; a failure has shown the parser's message.
  bool Check() override;

 private:
  // The parameters the dialog edits, as the block holds them.
  struct TValues {
    uint8_t SignalType;
    std::string Formula;
    long double Amplitude, Offset, Omega, Phase, TDelay, TWidth, TPeriod, TRise, TFall;
    bool JumpAtZero;
    // The compiled formula, so that Cancel after a failed compile leaves a running block working.
    TFormulaCode Code;
  };
  TValues Read() const;
  void Write(const TValues& v);

  blocks::TGenerator& gen_;
  TValues opened_;
};

}  // namespace velix::ui
