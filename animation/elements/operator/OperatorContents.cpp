/*
 * Keeps the state behind the operator elements' child controls and tells the views what changed.
 * Setters called by the element store a value and call Changed with the matching aspect, most of
 * them only when the value differs. The User... calls record what the operator did and fire the
 * element's callback without calling Changed, because the control already shows it. UserSpin and
 * the up-down UserClick work out a new value themselves, so they both report it to the view and
 * fire the callback.
 */
#include "animation/elements/operator/OperatorContents.h"

#include "platform/rtl/Format.h"

#include <algorithm>

namespace velix::anx {

void TEditContent::SetText(const std::string& text) {
  if (text == Text_) return;
  Text_ = text;
  Changed(aText);
}

void TEditContent::UserText(const std::string& text) {
  // No Changed here: the box already holds what the operator typed, so only the element is told.
  Text_ = text;
  if (OnChange) OnChange();
}

void TSpinEditContent::SetText(const std::string& text) {
  if (text == Text_) return;
  Text_ = text;
  Changed(aText);
}

void TSpinEditContent::SetSettings(long double increment, long double minValue,
                                   long double maxValue, const std::string& format, bool noBlanks) {
  if (increment == Increment_ && minValue == Limits_.MinValue && maxValue == Limits_.MaxValue &&
      format == Format_ && noBlanks == NoBlanks_)
    return;
  Increment_ = increment;
  Limits_.MinValue = minValue;
  Limits_.MaxValue = maxValue;
  Format_ = format;
  NoBlanks_ = noBlanks;
  Changed(aSettings);
}

long double TSpinEditContent::GetValue() {
  return ReadFieldValue(TNumberField::RealSpinEdit, Text_, Limits_, Stored_);
}

void TSpinEditContent::UserText(const std::string& text) {
  Text_ = text;
  if (OnChange) OnChange();
}

void TSpinEditContent::UserSpin(bool up) {
  // A zero increment would step nowhere, so the buttons do nothing at all.
  if (Increment_ == 0) return;
  long double v = GetValue();
  v = up ? RealSpinUp(v, Increment_) : RealSpinDown(v, Increment_);
  // The clamp applies only when limits are set; for example, with limits 0..1 a step that lands
  // above 1 is pulled back to 1.
  if (Limits_.HasLimits()) v = std::clamp(v, Limits_.MinValue, Limits_.MaxValue);
  try {
    // A trial formatting whose result is thrown away; it only finds out, before anything is
    // changed, whether the format accepts a real.
    rtl::Format(Format_, {v});
  } catch (const rtl::FormatError&) {
    if (OnFormatError) OnFormatError();
    return;
  }
  // The value is stored only after the format check has passed, so a failed spin leaves both the
  // text and the value as they were.
  Stored_ = v;
  Text_ = FieldValueText(TNumberField::RealSpinEdit, Format_, v, NoBlanks_);
  Changed(aText);
  if (OnChange) OnChange();
}

void TCheckContent::SetCaption(const std::string& caption) {
  if (caption == Caption_) return;
  Caption_ = caption;
  Changed(aCaption);
}

void TCheckContent::SetChecked(bool checked) {
  if (checked == Checked_) return;
  Checked_ = checked;
  Changed(aChecked);
}

void TCheckContent::UserClick(bool checked) {
  Checked_ = checked;
  if (OnClick) OnClick();
}

void TChoiceContent::SetItems(std::vector<std::string> items) {
  // There is no equality check, so every call reports aItems, even with an identical list.
  Items_ = std::move(items);
  Changed(aItems);
}

void TChoiceContent::Select(int32_t index) {
  // The index is not checked against Items_, and every call reports aIndex.
  Index_ = index;
  Changed(aIndex);
}

void TChoiceContent::SetFrame(const std::string& caption, int32_t columns) {
  if (caption == Caption_ && columns == Columns_) return;
  Caption_ = caption;
  Columns_ = columns;
  Changed(aFrame);
}

void TChoiceContent::UserSelect(int32_t index) {
  Index_ = index;
  if (OnSelect) OnSelect();
}

void TTrackbarContent::SetPosition(int32_t position) {
  // The clamp comes before the comparison; for example, after SetPosition(100), a call with 150
  // also gives 100 and reports nothing.
  position = std::clamp(position, 0, 100);
  if (position == Position_) return;
  Position_ = position;
  Changed(aPosition);
}

void TTrackbarContent::SetShape(bool upright, int32_t tickMode) {
  if (upright == Upright_ && tickMode == TickMode_) return;
  Upright_ = upright;
  TickMode_ = tickMode;
  Changed(aShape);
}

void TTrackbarContent::UserPosition(int32_t position) {
  // The clamp keeps the operator's position in 0..100 as well, but Changed is not called.
  Position_ = std::clamp(position, 0, 100);
  if (OnChange) OnChange();
}

void TUpDownContent::SetRange(int16_t minValue, int16_t maxValue, bool horizontal) {
  if (minValue == Min_ && maxValue == Max_ && horizontal == Horizontal_) return;
  Min_ = minValue;
  Max_ = maxValue;
  Horizontal_ = horizontal;
  Changed(aRange);
}

void TUpDownContent::SetPosition(int16_t position) {
  if (position == Position_) return;
  Position_ = position;
  Changed(aPosition);
}

void TUpDownContent::SetHint(const std::string& hint, bool show) {
  if (hint == Hint_ && show == ShowHint_) return;
  Hint_ = hint;
  ShowHint_ = show;
  Changed(aHint);
}

void TUpDownContent::UserClick(bool up) {
  const int low = std::min(Min_, Max_), high = std::max(Min_, Max_);
  // an upside-down range (Min above Max) counts the other way, as the arrows show it
  const int step = (Min_ <= Max_) == up ? 1 : -1;
  // Example: with Min -10, Max 10 and Position 10, up gives 11, clamped to 10, so nothing is
  // reported. With Min 10 and Max -10, up steps by -1.
  const int next = std::clamp(Position_ + step, low, high);
  if (next != Position_) {
    Position_ = static_cast<int16_t>(next);
    Changed(aPosition);
  }
  // OnClick fires even when the position is already at the end and did not move.
  if (OnClick) OnClick();
}

}  // namespace velix::anx
