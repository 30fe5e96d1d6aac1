// The documentation lines of the optimisation rows.
#include <gtest/gtest.h>

#include "platform/rtl/TextFile.h"
#include "studies/BatchPar.h"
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

// The active field is written as the dialog stored it: a 2 typed into "aktiv (0/1)" is no active
// row, and saving and reading the system file must not make it one.
TEST(ParRows, ActiveFieldKeepsItsValueThroughWriteAndRead) {
  for (const uint8_t active : {0, 1, 2, 255}) {
    SCOPED_TRACE(static_cast<int>(active));
    TOptPar opt;
    opt.BlockName = "Modell", opt.ParName = "K", opt.Active = active;
    rtl::TTextWriter optFile;
    WriteOptParameter(opt, optFile);
    rtl::TTextReader optIn;
    optIn.SetBytes(optFile.Bytes());
    TOptPar optBack;
    ReadOptParameter(optBack, optIn);
    EXPECT_EQ(optBack.Active, active);
    TBatchPar batch;
    batch.BlockName = "Modell", batch.ParName = "K", batch.Active = active;
    rtl::TTextWriter batchFile;
    WriteBatchParameter(batch, batchFile);
    rtl::TTextReader batchIn;
    batchIn.SetBytes(batchFile.Bytes());
    TBatchPar batchBack;
    ReadBatchParameter(batchBack, batchIn);
    EXPECT_EQ(batchBack.Active, active);
    rtl::TTextWriter doc;
    WriteOptParameterToDoc(optBack, doc);
    EXPECT_EQ(doc.Bytes().empty(), active != 1);
  }
}

}  // namespace
}  // namespace velix::studies
