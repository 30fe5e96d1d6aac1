#pragma once
// The contents of the operator elements' child controls: what the element sets (texts, items,
// positions, limits) and what the operator does (typing, choosing, sliding, clicking), which
// the control's view reports through the User... calls and the element hears through its
// callbacks. The views follow the contents by the aspects below.
#include "animation/ChildControl.h"
#include "foundation/NumberEditRules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velix::anx {

// A plain edit box.
class TEditContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "OperatorEdit";
  enum TAspect { aText = 1 };
  std::string_view Kind() const override { return kKind; }
  const std::string& Text() const { return Text_; }
  // Only a changed text reaches the view, so the caret stays where the operator left it.
  void SetText(const std::string& text);
  // ---- the operator
  void UserText(const std::string& text);  // every change of the box text
  void UserEnter() { if (OnEnter) OnEnter(); }
  void UserExit() { if (OnExit) OnExit(); }
  std::function<void()> OnChange, OnEnter, OnExit;

 private:
  std::string Text_;
};

// A real spin box: text, step, limits and display format; its value is the text's number when
// that is valid and within the limits, else the last valid one.
class TSpinEditContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "OperatorSpinEdit";
  enum TAspect { aText = 1, aSettings = 2 };
  std::string_view Kind() const override { return kKind; }
  const std::string& Text() const { return Text_; }
  void SetText(const std::string& text);
  void SetSettings(long double increment, long double minValue, long double maxValue,
                   const std::string& format, bool noBlanks);
  long double Increment() const { return Increment_; }
  const TNumberLimits& Limits() const { return Limits_; }
  const std::string& Format() const { return Format_; }
  bool NoBlanks() const { return NoBlanks_; }
  long double GetValue();
  // ---- the operator
  void UserText(const std::string& text);
  // The up and down buttons: a step on the grid of multiples of the increment, within the
  // limits, shown as a real. A format that cannot show a real (an integer conversion) fails:
  // OnFormatError is told and the box keeps its text and value.
  void UserSpin(bool up);
  std::function<void()> OnChange;
  std::function<void()> OnFormatError;

 private:
  std::string Text_;
  long double Stored_ = 0;
  long double Increment_ = 0.1L;
  TNumberLimits Limits_;
  std::string Format_;
  bool NoBlanks_ = true;
};

// A check box with its caption.
class TCheckContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "OperatorCheck";
  enum TAspect { aCaption = 1, aChecked = 2 };
  std::string_view Kind() const override { return kKind; }
  const std::string& Caption() const { return Caption_; }
  bool Checked() const { return Checked_; }
  void SetCaption(const std::string& caption);
  void SetChecked(bool checked);
  void UserClick(bool checked);
  std::function<void()> OnClick;

 private:
  std::string Caption_;
  bool Checked_ = false;
};

// A list of items of which one is chosen: the combo box (select only), the list box and the
// radio group (which adds a caption and columns).
class TChoiceContent : public TChildContent {
 public:
  static constexpr std::string_view kCombo = "OperatorCombo";
  static constexpr std::string_view kList = "OperatorList";
  static constexpr std::string_view kRadio = "OperatorRadio";
  enum TAspect { aItems = 1, aIndex = 2, aFrame = 3 };
  explicit TChoiceContent(std::string_view kind) : Kind_(kind) {}
  std::string_view Kind() const override { return Kind_; }
  const std::vector<std::string>& Items() const { return Items_; }
  int32_t Index() const { return Index_; }
  const std::string& Caption() const { return Caption_; }
  int32_t Columns() const { return Columns_; }
  void SetItems(std::vector<std::string> items);
  void Select(int32_t index);
  void SetFrame(const std::string& caption, int32_t columns);
  void UserSelect(int32_t index);
  std::function<void()> OnSelect;

 private:
  std::string_view Kind_;
  std::vector<std::string> Items_;
  int32_t Index_ = -1;
  std::string Caption_;
  int32_t Columns_ = 1;
};

// A slider 0..100, lying or upright, with tick marks below/right (0), above/left (1) or both (2).
class TTrackbarContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "OperatorTrackbar";
  enum TAspect { aPosition = 1, aShape = 2 };
  std::string_view Kind() const override { return kKind; }
  int32_t Position() const { return Position_; }
  bool Upright() const { return Upright_; }
  int32_t TickMode() const { return TickMode_; }
  void SetPosition(int32_t position);
  void SetShape(bool upright, int32_t tickMode);
  void UserPosition(int32_t position);
  std::function<void()> OnChange;

 private:
  int32_t Position_ = 0;
  bool Upright_ = false;
  int32_t TickMode_ = 0;
};

// Two arrow buttons counting a signed 16-bit position within a range; the hint shows the
// output while no run goes on.
class TUpDownContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "OperatorUpDown";
  enum TAspect { aPosition = 1, aRange = 2, aHint = 3 };
  std::string_view Kind() const override { return kKind; }
  int16_t Min() const { return Min_; }
  int16_t Max() const { return Max_; }
  int16_t Position() const { return Position_; }
  bool Horizontal() const { return Horizontal_; }
  const std::string& Hint() const { return Hint_; }
  bool ShowHint() const { return ShowHint_; }
  void SetRange(int16_t minValue, int16_t maxValue, bool horizontal);
  void SetPosition(int16_t position);
  void SetHint(const std::string& hint, bool show);
  // An arrow: one step towards the range's end, none beyond it.
  void UserClick(bool up);
  std::function<void()> OnClick;

 private:
  int16_t Min_ = -10, Max_ = 10, Position_ = 0;
  bool Horizontal_ = false;
  std::string Hint_;
  bool ShowHint_ = false;
};

}  // namespace velix::anx
