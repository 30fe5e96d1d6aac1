// A block whose record holds a value outside its dialog field's limits (a value the run uses as
// it stands: TN = 0 gives the large integral coefficient, a negative TI integrates the other
// way): the dialog shows it, and OK without touching that field keeps it and closes. A field
// checks its text when it is left; an untouched one gives its stored value. A text typed out of
// range is still refused by OK.
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>

#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/sources_dynamic/ui/AdaPIDDialog.h"
#include "blocks/sources_dynamic/ui/DDialog.h"
#include "blocks/sources_dynamic/ui/DrivingCurveDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDDialog.h"
#include "blocks/sources_dynamic/ui/IntDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/VCODialog.h"
#include "tests/sources_dynamic/ui/DialogCases.h"

namespace velix::ui::test {
namespace {

struct TStoredCase {
  const char* Name;
  // Makes the block with the stored value set as its record would.
  std::function<model::TBlock*(TMainForm*)> Make;
  std::function<TParamDialog*(model::TBlock&)> Open;
  // The field that shows the value, and the value the block must still hold after OK.
  std::function<TRealEdit*(TParamDialog&)> Field;
  std::function<long double(model::TBlock&)> Stored;
  long double Value;
};

template <class B>
B* With(TMainForm* f, std::function<void(B&)> set) {
  auto* b = new B(f);
  set(*b);
  return b;
}

const TStoredCase kStored[] = {
    {"PidTNZero",
     [](TMainForm* f) -> model::TBlock* { return With<blocks::TPID>(f, [](auto& b) { b.TN = 0; }); },
     Opener<TPIDDialog, blocks::TPID>(), [](TParamDialog& d) { return As<TPIDDialog>(d).TNEdit; },
     [](model::TBlock& b) { return As<blocks::TPID>(b).TN; }, 0},
    {"PidTVzZero",
     [](TMainForm* f) -> model::TBlock* { return With<blocks::TPID>(f, [](auto& b) { b.TVz = 0; }); },
     Opener<TPIDDialog, blocks::TPID>(), [](TParamDialog& d) { return As<TPIDDialog>(d).TVZEdit; },
     [](model::TBlock& b) { return As<blocks::TPID>(b).TVz; }, 0},
    {"AdaPidTVNegative",
     [](TMainForm* f) -> model::TBlock* { return With<blocks::TAdaPID>(f, [](auto& b) { b.TV = -0.5L; }); },
     Opener<TAdaPIDDialog, blocks::TAdaPID>(), [](TParamDialog& d) { return As<TPIDDialog>(d).TVEdit; },
     [](model::TBlock& b) { return As<blocks::TAdaPID>(b).TV; }, -0.5L},
    {"InduPidTNAboveTheRange",
     [](TMainForm* f) -> model::TBlock* { return With<blocks::TInduPID>(f, [](auto& b) { b.TN = 1e31L; }); },
     [](model::TBlock& b) -> TParamDialog* { return new TInduPIDDialog(nullptr, As<blocks::TInduPID>(b)); },
     [](TParamDialog& d) { return As<TPIDDialog>(d).TNEdit; },
     [](model::TBlock& b) { return As<blocks::TInduPID>(b).TN; }, 1e31L},
    {"IntegratorTINegative",
     [](TMainForm* f) -> model::TBlock* { return With<blocks::TInt>(f, [](auto& b) { b.TI = -2; }); },
     Opener<TIntDialog, blocks::TInt>(), [](TParamDialog& d) { return As<TIntDialog>(d).TIEdit; },
     [](model::TBlock& b) { return As<blocks::TInt>(b).TI; }, -2},
    {"DifferentiatorTVZero",
     [](TMainForm* f) -> model::TBlock* { return With<blocks::TD>(f, [](auto& b) { b.TV = 0; }); },
     Opener<TDDialog, blocks::TD>(), [](TParamDialog& d) { return As<TDDialog>(d).TVEdit; },
     [](model::TBlock& b) { return As<blocks::TD>(b).TV; }, 0},
    {"DrivingCurveTVNegative",
     [](TMainForm* f) -> model::TBlock* {
       auto* b = new blocks::TDrivingCurve(f, 0, 0, false, -1);
       b->TSmooth = -1;
       return b;
     },
     Opener<TDrivingCurveDialog, blocks::TDrivingCurve>(),
     [](TParamDialog& d) { return As<TDrivingCurveDialog>(d).TVEdit; },
     [](model::TBlock& b) { return As<blocks::TDrivingCurve>(b).TSmooth; }, -1},
    {"VcoFrequencyNegative",
     [](TMainForm* f) -> model::TBlock* {
       auto* b = new blocks::TVCO(f, 0, 0, false, -1);
       b->BaseOmega = -3;
       return b;
     },
     Opener<TVCODialog, blocks::TVCO>(), [](TParamDialog& d) { return As<TVCODialog>(d).FEdit; },
     [](model::TBlock& b) { return As<blocks::TVCO>(b).BaseOmega; }, -3},
    {"VcoStepFactorZeroWithControlOn",
     [](TMainForm* f) -> model::TBlock* {
       auto* b = new blocks::TVCO(f, 0, 0, false, -1);
       b->StepControl = 1;
       b->StepFactor = 0;
       return b;
     },
     Opener<TVCODialog, blocks::TVCO>(), [](TParamDialog& d) { return As<TVCODialog>(d).wFacEdit; },
     [](model::TBlock& b) { return As<blocks::TVCO>(b).StepFactor; }, 0},
};

void PrintTo(const TStoredCase& c, std::ostream* os) { *os << c.Name; }

class StoredValueDialog : public DialogTest, public ::testing::WithParamInterface<TStoredCase> {};

TEST_P(StoredValueDialog, OkKeepsAnUntouchedValueOutsideTheFieldsLimits) {
  const TStoredCase& c = GetParam();
  std::unique_ptr<model::TBlock> block(c.Make(&form_));
  std::unique_ptr<TParamDialog> dialog(c.Open(*block));
  dialog->show();
  ASSERT_TRUE(c.Field(*dialog)->isEnabled());
  ASSERT_NE(c.Field(*dialog)->CheckValueText(), 0) << "the value must lie outside the field's limits";
  dialog->BlocknameEdit->setText(QStringLiteral("Renamed"));
  dialog->OKBtn->click();
  EXPECT_TRUE(ui_.Boxes().empty()) << LastBox();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(block->BlockName, "Renamed");
  EXPECT_EQ(c.Stored(*block), c.Value);
}

TEST_P(StoredValueDialog, TheSameTextTypedAgainIsTakenButAnotherTextOutOfRangeIsRefused) {
  const TStoredCase& c = GetParam();
  std::unique_ptr<model::TBlock> block(c.Make(&form_));
  std::unique_ptr<TParamDialog> dialog(c.Open(*block));
  dialog->show();
  TRealEdit* field = c.Field(*dialog);
  const QString shown = field->text();
  // Out of range by the same side, but another text: the field's own box, the dialog stays.
  Put(field, c.Value > 0 ? "1e35" : "-7");
  dialog->OKBtn->click();
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text, FieldBoxText(field->CheckValueText()));
  EXPECT_TRUE(dialog->isVisible());
  field->setText(shown);
  dialog->OKBtn->click();
  EXPECT_EQ(ui_.Boxes().size(), 1u) << LastBox();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(c.Stored(*block), c.Value);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredValueDialog, ::testing::ValuesIn(kStored),
                         [](const ::testing::TestParamInfo<TStoredCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::ui::test
