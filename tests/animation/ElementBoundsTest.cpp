// Element geometry far outside any picture: the four fields after the shared ones (position and
// size for most kinds) replaced in turn by a huge or a huge negative number. The line is
// refused or read; a read element paints without raising and hands the canvas only
// coordinates inside the coordinate range (beyond it nothing is drawn), so no sum of
// coordinates leaves 32 bits.
#include "animation/ElementFactory.h"
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// The fields after the keyword, as ReadLine takes them.
std::string JoinAfterKeyword(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 1; k < fields.size(); ++k) line += (k > 1 ? "\t" : "") + fields[k];
  return line;
}

// The first coordinate of a recorded call beyond the range, or an empty text.
std::string OutOfRange(const std::string& call) {
  const std::size_t open = call.find('('), quote = call.find('"');
  const std::size_t end = std::min(call.find(')'), quote);
  if (open == std::string::npos || end == std::string::npos) return {};
  const std::string numbers = call.substr(open + 1, end - open - 1);
  for (std::size_t pos = 0; pos < numbers.size();) {
    char* after = nullptr;
    const long long v = std::strtoll(numbers.c_str() + pos, &after, 10);
    if (after == numbers.c_str() + pos) {
      ++pos;
      continue;
    }
    if (v > kMaxElementCoordinate || v < -kMaxElementCoordinate) return call;
    pos = static_cast<std::size_t>(after - numbers.c_str());
  }
  return {};
}

// The kinds whose position and size are bounded when they are evaluated.
const char* const kBoundedKinds[] = {
    "7SEG",   "ANADISP", "ARC",  "AVI",  "BELT",  "BELT2",    "BMPSEQGENERATOR", "CHECKBOX", "COMBOBOX",  "DYNLINE",
    "EDIT",   "ELLIPSE", "FILLCOLOR", "HBARGRAPH", "HEATING", "HMEASURE", "HPIPE", "HSCALE", "HYDCYL", "KEY",
    "KEYSTATE", "LCD",   "LCDTEXT", "LINE2", "LISTBOX", "MOTOR", "MSGLIST", "PARALL", "PUMP", "RADIOGROUP",
    "RECT",   "ROLL",    "RRECT", "SEPARATOR", "SOUND", "SPINEDIT", "SPRING", "TABLE", "TANK", "THMETER",
    "TRACKBAR", "UPDOWN", "VALVE", "VALVE3", "VBARGRAPH", "VMEASURE", "VPIPE", "VSCALE", "VTRACKBAR"};

TEST(ElementBounds, PositionAndSizeBeyondTheRangeAreRefusedOrDrawnInsideIt) {
  PictureFormatNumber() = 439;
  for (std::string_view keyword : kBoundedKinds) {
    TPicture p;
    auto fresh = CreateElement(p, keyword);
    ASSERT_NE(fresh, nullptr) << keyword;
    std::string line;
    fresh->WriteLine(line);
    const std::vector<std::string> fields = Fields(line);
    for (std::size_t k = 8; k <= 11 && k < fields.size(); ++k) {
      // Only fields that hold a number: texts (captions, file names, formats) stay.
      char* end = nullptr;
      std::strtod(fields[k].c_str(), &end);
      if (fields[k].empty() || *end != '\0') continue;
      for (const char* value : {"2147483647", "-2147483648", "99999999"}) {
        std::vector<std::string> changed = fields;
        changed[k] = value;
        std::string rest = JoinAfterKeyword(changed);
        auto element = CreateElement(p, keyword);
        try {
          element->ReadLine(rest);
        } catch (const std::exception&) {
          continue;  // refused on reading
        }
        TRecordingCanvas canvas;
        EXPECT_NO_THROW(element->Paint(canvas)) << keyword << " field " << k << " = " << value;
        for (const std::string& call : canvas.Lines())
          EXPECT_EQ(OutOfRange(call), "") << keyword << " field " << k << " = " << value;
      }
    }
  }
}

}  // namespace
}  // namespace velix::anx
