#include "studies/OptControlPars.h"

#include "platform/rtl/TextFile.h"

namespace velix::studies {

void WriteOptControlPars(const TParOptControlPars& p, rtl::TTextWriter& file) {
  file.Write(p.nInd).Write("   ").Write(p.nMut).Write("   ").Write(p.nGen).Write("   ");
  file.Write(p.nNisch).Write("   ").Write(p.nOut).Write("   ").Write(p.nOutOpt).Write("   ");
  file.Write(p.nOutGraph).Write("   ").Write(static_cast<int>(p.InitMode)).Write("   ");
  file.WriteLn(p.Seed);
  file.Write(p.Letalfaktor).Write("   ").Write(p.Sollvielfalt).Write("   ").WriteLn(p.QMin);
  file.WriteLn(p.ProtFilename);
  file.WriteLn(p.ProtActive != 0 ? 1 : 0);
  file.WriteLn(p.AutoAccept != 0 ? 1 : 0);
}

void ReadOptControlPars(TParOptControlPars& pars, rtl::TTextReader& file) {
  TParOptControlPars p = pars;
  int initMode = p.InitMode, protActive = p.ProtActive, autoAccept = p.AutoAccept;
  file.Read(p.nInd), file.Read(p.nMut), file.Read(p.nGen), file.Read(p.nNisch);
  file.Read(p.nOut), file.Read(p.nOutOpt), file.Read(p.nOutGraph), file.Read(initMode);
  file.ReadLn(p.Seed);
  file.Read(p.Letalfaktor), file.Read(p.Sollvielfalt);
  file.ReadLn(p.QMin);
  p.ProtFilename = file.ReadLn();
  file.ReadLn(protActive);
  file.ReadLn(autoAccept);
  if (file.Failed()) return;
  // Every value is taken as it stands: a population size the strategy cannot run is refused
  // where the optimisation starts (TOptimisation::CanStart), so the system still opens and runs.
  p.InitMode = static_cast<uint8_t>(initMode);
  p.ProtActive = static_cast<uint8_t>(protActive & 0xFF);
  p.AutoAccept = static_cast<uint8_t>(autoAccept & 0xFF);
  pars = p;
}

}  // namespace velix::studies
