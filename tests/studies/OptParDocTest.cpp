// The documentation lines of the optimisation rows.
#include <gtest/gtest.h>

#include "platform/rtl/TextFile.h"
#include "studies/BatchPar.h"
#include "studies/OptControlPars.h"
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

// The control record is read as it stands; only a population size that the strategy's tables
// cannot hold refuses it.
// Every count is read as the file gives it, the population size too: the optimisation refuses
// a size it cannot hold when it starts, the file opens.
TEST(OptControlRecord, CountsOutsideTheDialogBoundsAreRead) {
  const char* const cases[] = {
      "20   5   0   3   10   1   10   1   12345",      // nGen 0
      "20   5   40000   3   10   1   10   1   12345",  // nGen above the dialog's bound
      "20   0   100   3   10   1   10   1   12345",    // nMut 0
      "20   101   100   11   10   1   10   3   12345", // nMut, nNisch, InitMode
      "1   5   100   3   40000   0   -2   1   0",      // one individual, output intervals
      "0   5   100   3   10   1   10   1   12345",      // population sizes the strategy cannot hold
      "501   5   100   3   10   1   10   1   12345",
      "-2147483648   5   100   3   10   1   10   1   12345",
  };
  for (const char* counts : cases) {
    SCOPED_TRACE(counts);
    rtl::TTextReader in;
    in.SetBytes(std::string(counts) + "\r\n0.5   0   0\r\nOPT.DAT\r\n1\r\n0\r\n");
    TParOptControlPars pars;
    ReadOptControlPars(pars, in);
    ASSERT_FALSE(in.Failed());
    rtl::TTextWriter back;
    WriteOptControlPars(pars, back);
    EXPECT_EQ(back.Bytes().substr(0, back.Bytes().find('\r')), counts);
  }
}

}  // namespace
}  // namespace velix::studies
