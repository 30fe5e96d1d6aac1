#include "studies/Optimisation.h"

#include "blocks/display/LineFile.h"
#include "foundation/FileClaims.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "studies/EsState.h"
#include "studies/Evaluation.h"
#include "studies/OptPar.h"
#include "studies/OptProtocol.h"

namespace velix::studies {

namespace {

// The display plus the protocol: entries at the end of every nOut-th generation, each in the
// file at once; a write that fails ends the optimisation, and so does a study that must end.
class TProtocolObserver : public TOptObserver {
 public:
  TProtocolObserver(const TMainForm& form, TOptObserver& display, display::TLineFile* file, std::string name,
                    int32_t nOut, const TStudyEvaluation& eval)
      : form_(form), display_(display), file_(file), name_(std::move(name)), nOut_(nOut), eval_(eval) {}
  void Status(const std::string& text) override { display_.Status(text); }
  void GenerationStart(const TOptState& s) override { display_.GenerationStart(s); }
  void GenerationEnd(const TOptState& s) override {
    // Created anew with its first entry: a study refused at its first run leaves the old
    // protocol as it was.
    CreateProtocol();
    if (file_ != nullptr) WriteProtocolEntry(*file_, s, nOut_);
    display_.GenerationEnd(s);
  }
  // The protocol made anew, once, under the name the study claimed (the stored name resolved);
  // every path that makes it comes here.
  void CreateProtocol() {
    if (file_ != nullptr && !file_->IsOpen() && !file_->Failed()) file_->Rewrite(name_);
  }
  bool StopRequested() override {
    // A refused run (another writer has one of its files) refuses the study: it goes no further.
    if (eval_.RefusedRuns() > 0) return true;
    return (file_ != nullptr && file_->Failed()) || form_.StudyMustEnd() || display_.StopRequested();
  }

 private:
  const TMainForm& form_;
  TOptObserver& display_;
  display::TLineFile* file_;
  std::string name_;
  int32_t nOut_;
  const TStudyEvaluation& eval_;
};

// The files of the study's runs stay claimed from the first run to the last, so that no other
// run writes them in between; the protocol is claimed with them.
struct TStudyClaims {
  TFileClaims& Claims;
  explicit TStudyClaims(TFileClaims& c) : Claims(c) { Claims.BeginStudy(); }
  ~TStudyClaims() { Claims.EndStudy(); }
};

constexpr const char* kProtocolWriter = "das Optimierungsprotokoll";

// The study's flags for its lifetime; a fault or stop of an earlier run or study is not its own.
// Its files (its runs' and the protocol) tell the letters they could not hold once, at its end.
struct TStudyFlag {
  TMainForm& Form;
  explicit TStudyFlag(TMainForm& f) : Form(f) {
    Form.StudyRunning = true;
    Form.StudyStopRequested = Form.RunFault = false;
    Form.RunLostLetters = {};
  }
  ~TStudyFlag() {
    Form.StudyRunning = Form.StudyStopRequested = false;
    Form.RunLostLetters.Report(Form.Ui);
  }
};

constexpr int kTextRefusedWhileRunning = 1125;  // "Während der Simulation nicht möglich!"

constexpr const char* kRefusedRunText =
    "Ein Simulationslauf der Optimierung wurde abgewiesen: die Optimierung hat kein Ergebnis.";

constexpr const char* kNoValuedRunText =
    "Kein Simulationslauf der Optimierung ergab einen Güteindex: die Optimierung hat kein Ergebnis.";

std::string PopulationSizeText(int32_t nInd) {
  return "Die Populationsgröße " + std::to_string(nInd) + " liegt außerhalb des zulässigen Bereichs (1 bis " +
         std::to_string(kMaxIndividuals) + ").";
}

std::string ProtocolFailureText(const std::string& name) {
  return "Die Protokolldatei " + name + " kann nicht geschrieben werden.";
}

}  // namespace

TOptimisation::TOptimisation(TMainForm& form, std::function<bool()> start, TOptObserver& display)
    : form_(form), start_(std::move(start)), display_(display) {}

bool TOptimisation::CanStart(TMainForm& form) {
  int32_t active = 0;
  for (int32_t i = 0; i < form.OptParList.Count(); ++i) active += form.OptParList.Get(i)->Active == 1;
  const char* refusal = nullptr;
  if (active == 0)
    refusal = kNoOptParametersText;
  else if (active > kMaxOptParameters)
    refusal = kTooManyOptParametersText;
  else if (form.FindQualityBlock() == nullptr)
    refusal = kNoQualityBlockText;
  if (refusal != nullptr) {
    form.MessageBox(refusal, "Fehler", MB_OK | MB_ICONERROR);
    return false;
  }
  // The strategy sizes its population tables from nInd and ranks from slot 1: a size it cannot
  // hold (a system file may carry any) is refused here, not when the file is read.
  const int32_t nInd = form.OptControlPars.nInd;
  if (nInd >= 1 && nInd <= kMaxIndividuals) return true;
  form.MessageBox(PopulationSizeText(nInd), "Fehler", MB_OK | MB_ICONERROR);
  return false;
}

TOptOutcome TOptimisation::Run() {
  // A run going on (one started from outside the window) would refuse every run of the
  // optimisation: the start is refused with the program's box for it.
  if (form_.Running) {
    form_.MsgBox(kTextRefusedWhileRunning, 0, MB_ICONERROR);
    return TOptOutcome::Refused;
  }
  if (!CanStart(form_)) return TOptOutcome::Refused;
  TStudyFlag flag(form_);
  TStudyEvaluation eval(form_, start_);
  n = eval.Count();
  display_.Status("Simuliere Anfangspopulation...");
  const TParOptControlPars pars = form_.OptControlPars;
  display_.Status("Initialisiere Daten...");
  // The protocol is claimed before any run, so that a file that cannot be made, or that another
  // writer has, refuses the start instead of ending a long optimisation; it can be followed
  // while the run goes on.
  TStudyClaims claims(form_.FileClaims);
  std::unique_ptr<display::TLineFile> protocol;
  // The stored name is a Windows name like every name of a system file (separators, drive,
  // case); the messages name it as stored.
  const std::string protocolFile = pars.ProtActive ? display::HostFileName(pars.ProtFilename) : std::string();
  if (pars.ProtActive) {
    const TClaimResult claim = form_.FileClaims.Claim(kProtocolWriter, protocolFile);
    if (!claim) {
      form_.MessageBox(ClaimRefusalText("Optimierung", "Protokolldatei", pars.ProtFilename, claim,
                                        ProtocolFailureText(pars.ProtFilename)),
                       "Fehler", MB_OK | MB_ICONERROR);
      return TOptOutcome::Refused;
    }
    protocol = std::make_unique<display::TLineFile>();
  }
  const std::vector<long double> original = eval.SaveOriginalValues();
  std::vector<float> xs, ss, lo, up;
  for (const TOptPar* row : eval.ActiveRows()) {
    xs.push_back(static_cast<float>(row->StartValue));
    ss.push_back(static_cast<float>(row->StartStep));
    lo.push_back(static_cast<float>(row->LowerBound));
    up.push_back(static_cast<float>(row->UpperBound));
  }
  state_.Init(TEsSettings::From(pars), xs, ss, lo, up);
  TProtocolObserver observer(form_, display_, protocol.get(), protocolFile, pars.nOut, eval);
  TEvolutionStrategy es(state_, [&eval](const TParArray<float>& x) { return eval.EvaluateIndividual(x); },
                        observer);
  bool completed = false;
  try {
    completed = es.Run();
  } catch (const TStudyEnded&) {
    completed = false;
  } catch (...) {
    eval.RestoreOriginalValues(original);
    throw;
  }
  if (eval.RefusedRuns() > 0) {
    // Values of a study part of whose runs could not run are no result.
    eval.RestoreOriginalValues(original);
    form_.MessageBox(kRefusedRunText, "Fehler", MB_OK | MB_ICONERROR);
    display_.Status("Optimierung abgebrochen.");
    return TOptOutcome::Refused;
  }
  // The protocol is this optimisation's once one of its runs ran: one that wrote no entry (the
  // goal met by the initial population, a stop before the first generation ended) leaves an
  // empty protocol, not the previous optimisation's entries.
  if (eval.Runs() > 0) observer.CreateProtocol();
  // Stopped from outside its window (the stop command, the program's end): no result either.
  if (form_.StudyStopRequested) completed = false;
  if (form_.RunFault) {
    // A run could not write its files (its writer said so): the optimisation failed with it.
    if (protocol) protocol->Close();
    eval.RestoreOriginalValues(original);
    display_.Status("Optimierung abgebrochen.");
    return TOptOutcome::Failed;
  }
  const bool written = !protocol || (protocol->Close() && !protocol->Failed());
  if (!written) {
    // The protocol's failure ended the strategy: no result of a cut-short optimisation is taken.
    form_.MessageBox(ProtocolFailureText(pars.ProtFilename), "Fehler", MB_OK | MB_ICONERROR);
    eval.RestoreOriginalValues(original);
    display_.Status("Optimierung abgebrochen.");
    return TOptOutcome::Failed;
  }
  // Like every file of the system's code page, the protocol tells the letters it could not hold.
  if (protocol) form_.RunLostLetters.Add(protocolFile, protocol->TakeLacking());
  if (completed && eval.ValuedRuns() == 0) {
    // Every individual got the failed run's Q: the "best" of them is no result.
    eval.RestoreOriginalValues(original);
    form_.MessageBox(kNoValuedRunText, "Fehler", MB_OK | MB_ICONERROR);
    display_.Status("Optimierung abgebrochen.");
    return eval.RefusedRuns() == eval.Runs() ? TOptOutcome::Refused : TOptOutcome::Failed;
  }
  if (!completed) {
    // The blocks would otherwise keep a random individual's values.
    eval.RestoreOriginalValues(original);
    display_.Status("Optimierung abgebrochen.");
    return TOptOutcome::Stopped;
  }
  if (pars.AutoAccept) {
    eval.SetParameterValues(state_.BestX);
    display_.Status("Optimierung beendet (optimale Parameter übernommen).");
  } else {
    eval.RestoreOriginalValues(original);
    display_.Status("Optimierung beendet (optimale Parameter nicht übernommen).");
  }
  OptX = state_.BestX;
  OptS = state_.BestS;
  return TOptOutcome::Finished;
}

}  // namespace velix::studies
