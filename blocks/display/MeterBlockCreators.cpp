/*
 * Sets the Create pointer of the factory table's entries for nine block types. Each Put walks the
 * whole table and gives Make<T> to every entry whose TypeId equals T's kTypeId. A type absent from
 * the table therefore gets no creator, and a type listed twice gets it on both entries.
 */
#include "blocks/display/MeterBlockCreators.h"

#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "shell/BlockFactory.h"

namespace velix::display {

namespace {

template <class T>
model::TBlock* Make(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, passive, parentIndex);
}

template <class T>
void Put(std::vector<shell::TBlockClassInfo>& table) {
  for (shell::TBlockClassInfo& info : table)
    if (info.TypeId == T::kTypeId) info.Create = Make<T>;
}

}  // namespace

bool RegisterMeterBlocks(std::vector<shell::TBlockClassInfo>& table) {
  Put<TAnalogDisplay>(table);
  Put<TStatusDisplay>(table);
  Put<TSlider>(table);
  Put<TVeButton>(table);
  Put<TRotKnob>(table);
  Put<TSpinEdit>(table);
  Put<TJoystick>(table);
  Put<TSimDelay>(table);
  Put<TSimCancel>(table);
  return true;
}

}  // namespace velix::display
