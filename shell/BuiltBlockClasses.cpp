#include "shell/BuiltBlockClasses.h"

#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/Vco.h"
#include "shell/BlockFactory.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

// Creators of the two constructor forms of the block classes.
template <class T>
model::TBlock* CreatePlain(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, passive, parentIndex);
}
template <class T>
model::TBlock* CreatePlaced(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, owner->GridPitchX, owner->GridPitchY, passive, parentIndex);
}

}  // namespace

void RegisterBuiltBlockClasses() {
  SetBlockCreator(301, &CreatePlaced<blocks::TGenerator>);
  SetBlockCreator(305, &CreatePlaced<blocks::TFileInput>);
  SetBlockCreator(306, &CreatePlaced<blocks::TConst>);
  SetBlockCreator(307, &CreatePlaced<blocks::TDrivingCurve>);
  SetBlockCreator(308, &CreatePlaced<blocks::TVCO>);
  SetBlockCreator(309, &CreatePlaced<blocks::TSimTime>);
  SetBlockCreator(310, &CreatePlaced<blocks::TQuelle>);
  SetBlockCreator(312, &CreatePlaced<blocks::TClock>);
  SetBlockCreator(313, &CreatePlain<blocks::TP>);
  SetBlockCreator(314, &CreatePlain<blocks::TPT1>);
  SetBlockCreator(315, &CreatePlain<blocks::TPT2>);
  SetBlockCreator(316, &CreatePlain<blocks::TPT1T2>);
  SetBlockCreator(317, &CreatePlain<blocks::TPTN>);
  SetBlockCreator(318, &CreatePlain<blocks::TInt>);
  SetBlockCreator(319, &CreatePlain<blocks::TResInt>);
  SetBlockCreator(320, &CreatePlain<blocks::TD>);
  SetBlockCreator(321, &CreatePlain<blocks::TPID>);
  SetBlockCreator(322, &CreatePlain<blocks::TAdaPID>);
  SetBlockCreator(323, &CreatePlain<blocks::TAllpass1>);
  SetBlockCreator(324, &CreatePlain<blocks::TAllpass2>);
  SetBlockCreator(325, &CreatePlain<blocks::TDeadTime>);
  SetBlockCreator(326, &CreatePlain<blocks::TDT1>);
  SetBlockCreator(327, &CreatePlain<blocks::TLeadLag>);
  SetBlockCreator(328, &CreatePlain<blocks::TTransFct>);
  SetBlockCreator(329, &CreatePlain<blocks::TDglSys>);
  SetBlockCreator(330, &CreatePlain<blocks::TUnitDelay>);
  SetBlockCreator(331, &CreatePlain<blocks::TZTransFct>);
  SetBlockCreator(343, &CreatePlaced<blocks::TJunction>);
  SetBlockCreator(364, &CreatePlain<display::TZeitverlauf>);
  SetBlockCreator(368, &CreatePlain<display::TDigitalDisplay>);
  SetBlockCreator(373, &CreatePlain<display::TFileOutput>);
  SetBlockCreator(374, &CreatePlain<display::TTabFileOutput>);
  SetBlockCreator(376, &CreatePlaced<blocks::TSenke>);
  SetBlockCreator(382, &CreatePlain<blocks::TInduPID>);
  SetBlockCreator(388, &CreatePlain<display::TVeMessage>);
}

}  // namespace velix::shell
