// The documentation lines of the optimisation rows.
#include <gtest/gtest.h>

#include "platform/rtl/TextFile.h"
#include "studies/OptPar.h"

namespace velix::studies {
namespace {

TEST(OptParDoc, ActiveRowsWriteOneLineInactiveRowsNothing) {
  TOptPar row;
  row.BlockName = "Modell", row.ParName = "K";
  row.LowerBound = 0.1L, row.UpperBound = 10, row.StartValue = 1, row.StartStep = 0.2L;
  rtl::TTextWriter active;
  WriteOptParameterToDoc(row, active);
  const std::string text = active.Bytes();
  for (const char* piece : {"Block: Modell", "Parameter: K", "Suchbereich: [0.1, 10]", "Startwert: 1",
                            "Startschrittweite: 0.2"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
  EXPECT_LT(text.find("Startwert: 1"), text.find("Startschrittweite"));
  row.Active = 0;
  rtl::TTextWriter inactive;
  WriteOptParameterToDoc(row, inactive);
  EXPECT_TRUE(inactive.Bytes().empty());
}

}  // namespace
}  // namespace velix::studies
