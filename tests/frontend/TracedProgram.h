#pragma once
// A program test whose programs run under the write trace (tests/support/WriteTrace.h): every
// program the test starts records its file calls, and the test fails on each call outside the
// writer door on a file outside the program's private folders, naming the call, the file and the
// function that made it. The trace must have found the door's count in each program, or it could
// not tell the door's calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/frontend/ProgramFixture.h"
#include "tests/support/WriteTrace.h"

namespace velix::frontend::test {

class TracedProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    trace_ = std::make_unique<velix::test::TWriteTrace>(
        (fs::temp_directory_path() / ("velix_writes_" + std::to_string(getpid()) + ".trace")).string());
  }
  void TearDown() override {
    CheckWrites();
    trace_.reset();
    fs::remove(fs::temp_directory_path() / ("velix_writes_" + std::to_string(getpid()) + ".trace"));
    ProgramTest::TearDown();
  }

  // The faults so far, each once; the trace starts afresh.
  void CheckWrites() {
    if (!trace_) return;
    for (const std::string& fault : trace_->Faults()) ADD_FAILURE() << "a file written outside the writer door: " << fault;
    for (const std::string& program : trace_->WithoutTheDoorsCount())
      ADD_FAILURE() << "the write trace did not find the writer door's count in " << program;
    fs::remove(trace_->File());
  }

  std::unique_ptr<velix::test::TWriteTrace> trace_;
};

}  // namespace velix::frontend::test
