#pragma once
// A message list on the picture: each time a signal or expression crosses a threshold in the
// chosen direction a line (with a time stamp) is added in the element's colour; the lines can
// also go to a file and the printer as they arise, and be saved or printed after the run.
// Lists of one group add to the master's list and files.
#include "animation/elements/display/ColorListContent.h"
#include "animation/elements/display/GroupControlGraph.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velix::coupling {
class TPlugInRunFile;
}

namespace velix::anx {

class TMsgListGraph : public TGroupControlGraph {
 public:
  TMsgListGraph(TPicture& window, TVariableValues& vars);
  ~TMsgListGraph() override;
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void WriteOutput(int32_t code) override;
  void Reset() override;
  void Step(long double time) override;
  bool ClaimRunFiles() override;
  void InitSimulation() override;
  void EndSimulation() override;

  // The button actions on the master's list: save to a chosen text file, print.
  void SaveMessages();
  void PrintMessages();
  // The master's lines written to `file`, CR LF after each (Windows-1252), replacing it;
  // raises EInOutError when the file cannot be created or written.
  void SaveMessagesTo(const std::string& file);

  TColorListContent& List() { return Control().ContentAs<TColorListContent>(); }

  std::string Input = "1";
  std::string Font = "COURIER NEW";
  std::string MsgText = "Message";
  std::string PrintOnline = "0";
  std::string SaveOnlineFile;
  int32_t FontSize = 8;
  int32_t TimeMode = 1;
  int32_t MsgMode = 0;
  int32_t MsgColor = 0;
  int32_t MsgBeep = 0;
  long double Threshold = 0;
  long double PreviousValue = 0;
  bool SaveFileOpen = false;
  bool PrintFileOpen = false;

 private:
  std::string TimeStamp(long double time) const;
  // The online file, written through the program's writer as the run goes on.
  std::unique_ptr<coupling::TPlugInRunFile> SaveFile;
  std::unique_ptr<TTextPrintJob> PrintFile;
  // The letters the online file got as "?" (Windows-1252 lacks them): told when the run ends.
  std::string saveFileLacking_;
};

}  // namespace velix::anx
