// A value format with the "-" flag pads the value on the right in every element that formats a
// typed value: the number, LCD text, table and message list elements, the windowed controls'
// spin texts, the operator spin edit's buttons and the number fields; the same format without
// the flag pads on the left.
#include "animation/Picture.h"
#include "animation/elements/display/LcdTextGraph.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/NumberGraph.h"
#include "animation/elements/display/TableGraph.h"
#include "animation/elements/display/ValueFormat.h"
#include "animation/elements/operator/ControlValues.h"
#include "animation/elements/operator/OperatorContents.h"
#include "foundation/NumberEditRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

void RunPicture(TPicture& p, const std::vector<long double>& i1, long double h = 0.5L) {
  long double in[1] = {i1[0]};
  long double out[1] = {};
  p.Settings.InCount = 1;
  p.StartRun(h, in, out);
  for (std::size_t k = 1; k < i1.size(); ++k) {
    in[0] = i1[k];
    p.StepRun(static_cast<long double>(k) * h, in, out);
  }
  p.EndRun();
}

// Each element's text of the value 1.5 (2 for the integer forms) under a format.
struct TElementText {
  const char* Element;
  std::function<std::string(const std::string& format)> Text;
};

std::vector<TElementText> Elements() {
  return {
      {"number, real",
       [](const std::string& f) {
         TPicture p;
         TNumberGraph g(p, p.Values);
         g.Input = "I1";
         g.Format = f;
         p.Values[1] = 1.5L;
         return g.ValueText();
       }},
      {"lcd text",
       [](const std::string& f) {
         TPicture p;
         TLCDTextGraph g(p, p.Values);
         g.Format = f;
         p.Values[1] = 1.5L;
         return g.DisplayText();
       }},
      {"table cell",
       [](const std::string& f) {
         TPicture p;
         auto& t = static_cast<TTableGraph&>(p.Add(std::make_unique<TTableGraph>(p, p.Values)));
         t.Format = f;
         RunPicture(p, {1.5L});
         return t.Grid().Cell(1, 1);
       }},
      {"table time",
       [](const std::string& f) {
         TPicture p;
         auto& t = static_cast<TTableGraph&>(p.Add(std::make_unique<TTableGraph>(p, p.Values)));
         t.TimeFormat = f;
         RunPicture(p, {0, 0, 0, 0}, 0.5L);
         return t.Grid().Cell(0, 4);  // the row of t = 1.5
       }},
      {"message list",
       [](const std::string& f) {
         TPicture p;
         auto& m = static_cast<TMsgListGraph&>(p.Add(std::make_unique<TMsgListGraph>(p, p.Values)));
         m.MsgMode = 0;
         m.Threshold = 1;
         m.MsgText = f;
         m.TimeMode = 0;
         RunPicture(p, {0, 1.5L});
         return m.List().Lines().empty() ? std::string("<none>") : m.List().Lines()[0].Text;
       }},
      {"control spin text", [](const std::string& f) { return FormatSpinText(f, 1.5L, false).value_or("<none>"); }},
      {"operator spin buttons",
       [](const std::string& f) {
         TSpinEditContent s;
         s.SetSettings(0.5L, 0, 0, f, false);
         s.UserText("1");
         bool failed = false;
         s.OnFormatError = [&] { failed = true; };
         s.UserSpin(true);
         return failed ? std::string("<format error>") : s.Text();
       }},
      {"number field", [](const std::string& f) { return FieldValueText(TNumberField::RealSpinEdit, f, 1.5L, false); }},
  };
}

TEST(LeftJustifiedFormats, EveryElementThatFormatsAValuePadsOnTheRight) {
  const struct {
    const char* Format;
    const char* Text;
  } cases[] = {
      {"%-8.2f|", "1.50    |"},
      {"%8.2f|", "    1.50|"},
      {"Stand: %-6.2f m", "Stand: 1.50   m"},
      {"%-20.3f", "1.500               "},
      {"%-g|", "1.5|"},
      {"%-6g|", "1.5   |"},
      {"%-9.3e|", "1.50E+000|"},  // wider than the field: no padding
      {"%-11.3e|", "1.50E+000  |"},
  };
  for (const TElementText& e : Elements())
    for (const auto& c : cases)
      EXPECT_EQ(e.Text(c.Format), c.Text) << e.Element << ": " << c.Format;

  // The integer forms of the number element and the integer spin text.
  TPicture p;
  TNumberGraph g(p, p.Values);
  g.Input = "I1";
  p.Values[1] = 42;
  for (const auto& [format, text] : {std::pair{"%-5d|", "42   |"}, std::pair{"%5d|", "   42|"}, std::pair{"%-.3d|", "042|"}}) {
    g.Format = format;
    EXPECT_EQ(g.ValueText(), text) << format;
    EXPECT_EQ(FormatSpinText(format, 42, false), text) << format;
    EXPECT_EQ(FormatInteger(format, 42), text) << format;
  }
  EXPECT_EQ(FormatInteger("%-4x|", 42), "2A  |");
  // Blanks dropped on request, the right padding too.
  EXPECT_EQ(FormatSpinText("%-8.2f", 1.5L, true), "1.50");
  EXPECT_EQ(FieldValueText(TNumberField::RealSpinEdit, "%-8.2f", 1.5L, true), "1.50");
}

}  // namespace
}  // namespace velix::anx
