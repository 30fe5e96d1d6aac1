// The file service a placed plug-in block hands its plug-in: the run's claims of the program,
// its messages, and the run's error when a file of the block fails.
#include <algorithm>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "blocks/coupling/userdll/User1.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::coupling {

namespace {

class TBlockFiles final : public TFileService {
 public:
  explicit TBlockFiles(TUser1& block) : block_(block) {}

 protected:
  TFileClaims& Claims() override { return Form().FileClaims; }
  std::string Subject() const override { return block_.BlockName; }
  void Report(const std::string& text) override { Form().MessageBox(text, Form().MessageText(1116), MB_ICONERROR); }
  bool InRun() const override { return block_.Owner() != nullptr && block_.Owner()->Running; }
  void RunFileFailed() override { Form().FileWriteFailed(); }
  // Outside a run a job that wrote the file ends on an error (a session with a user is not
  // judged by this status).
  void FileFailed() override { Form().SwitchJobStatus = std::max<int32_t>(Form().SwitchJobStatus, 2); }

 private:
  TMainForm& Form() const { return *block_.Owner(); }
  TUser1& block_;
};

}  // namespace

std::unique_ptr<TFileService> MakeBlockFiles(TUser1& block) { return std::make_unique<TBlockFiles>(block); }

}  // namespace velix::coupling
