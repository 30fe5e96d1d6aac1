#pragma once
// The C-code generator: walks the marked blocks in evaluation order in ten passes, lets the
// emitter of each block's type write its C text into named sections, copies library blocks, and
// writes the C file, the header file and the parameter-identifier file. Headless: the window
// follows the run through callbacks and cancels through Cancel().
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/CCodeConfig.h"
#include "codegen/EmitterTable.h"
#include "codegen/NumberFormat.h"
#include "codegen/Sections.h"
#include "platform/LostLetters.h"

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
class TBlockList;
}  // namespace velix::model

namespace velix::codegen {

struct TNumIO {
  int32_t BlockIndex = 0;
  std::string Name;
  int32_t Port = 0;
  int32_t Slot = 0;
};

// What the comment head needs from outside the diagram; injected so that files are
// reproducible in tests.
struct TGeneratorStamp {
  std::string UserName, HostName, Version, Timestamp;
  std::string SourceFileDate;                     // date and time text of the system file
  bool ListsFileReferences = false;               // the diagram's file-reference list is not empty
  std::vector<std::string> ReferencedFiles;       // "name  from: date" texts of the listed files that exist
  static TGeneratorStamp FromSystem(const TMainForm& form);
};

// Followers of the run (the window): all optional.
struct TGeneratorCallbacks {
  std::function<void(const std::string&)> Status;
  std::function<void(int inputs, int outputs, int lines, const std::string& level)> Progress;
  std::function<void()> ProcessMessages;
  std::function<void(const std::string&)> Message;  // "#MESSAGE" texts of library blocks
};

class TCodeGenerator {
 public:
  TCodeGenerator(TMainForm& form, const TCCodeConfigObject& config, const std::vector<int32_t>& evalOrder,
                 const TEmitterTable& emitters, TGeneratorStamp stamp, TGeneratorCallbacks callbacks = {});

  void SetCallbacks(TGeneratorCallbacks callbacks) { callbacks_ = std::move(callbacks); }
  // The whole run; the result is ErrorCode (29 with the fault's text when a step threw).
  int Generate();
  // Pressed "Abbrechen": the run stops at its next check.
  void Cancel() { ErrorCode = 23; }
  // Lets the window serve its events (its "Abbrechen" among them) during a long step.
  void ServeEvents() const { Pump(); }
  // The error text of ShowError.
  std::string ErrorText() const;

  TMainForm& Form;
  const TCCodeConfigObject& Config;
  TCCodeParameterstruct Settings;
  std::vector<int32_t> EvaluationOrder;
  int32_t ErrorCode = 0;
  std::string ErrorDetail;
  // Letters the names' string and character literals lost to Windows-1252 ("?" in the generated
  // program's output), by the file that holds them, and what every written file lost: the
  // generation's one report.
  std::string CLiteralLacking, HeaderLiteralLacking;
  TLostLetters LostLetters;
  model::TBlock* CurrentBlock = nullptr;
  std::string FunctionPrefix;
  TNumberFormat Format;
  TFileStringListList Sections;  // named sections and the two file bodies

  // ---- registry of emitters (block name -> tag, with the block index) ------------------------
  struct TRegistryEntry {
    std::string Name, Tag;
    int32_t BlockIndex = -1;
  };
  std::vector<TRegistryEntry> NameRegistry;
  // The hardware drivers (upper-cased file names) that received the generator settings in this
  // run's pass 0.
  std::set<std::string> DriversSeen;
  void RegisterName(const model::TBlock& block, int32_t index, const std::string& tag);
  // The tag registered for the block of that index; empty when none.
  std::string RegisteredTag(int32_t blockIndex) const;

  // ---- sections --------------------------------------------------------------------------------
  TFileStringList& CBody() { return Sections.GetSection(Settings.CFileName); }
  TFileStringList& HeaderBody() { return Sections.GetSection(Settings.ConstFileName); }
  TFileStringList& Section(const std::string& name) { return Sections.GetSection(name); }
  void AddInclude(const std::string& section, const std::string& text);
  void InsertBlock(const std::string& marker) { InsertLibraryBlock(marker, false); }
  void InsertIOFileBlock(const std::string& marker) { InsertLibraryBlock(marker, true); }
  void InsertLibraryBlock(const std::string& name, bool fromIOFile);

  // ---- signals -----------------------------------------------------------------------------
  std::vector<TNumIO> ExternalInputs, ExternalOutputs, ConsumedOutputs;
  int32_t NextIVecSlot = 0, NextXVecSlot = 0;
  std::pair<model::TBlock*, int> FindSignalSource(model::TBlock* block, int input) const;
  void CollectSignalSinks(model::TBlock* block, int output, std::vector<model::TBlock*>& list) const;
  void AnalyseIO();
  bool FindConsumedOutput(int32_t index, int output, int& first, int& count) const;
  // A block with a delay reads the previous value ([1]) of its sources, the others the present
  // one ([0]).
  void GetInputExpressions(model::TBlock& b, int32_t index, std::vector<std::string>& list, int kind,
                           bool address) const;
  // With `keepGaps` one entry per output, empty where the output carries no signal.
  void GetOutputExpressions(model::TBlock& b, int32_t index, std::vector<std::string>& list, int kind,
                            bool address, bool keepGaps = false) const;
  void WriteControlHead(bool init);
  void WriteControlCall(const std::string& before, bool init, const std::string& after);
  void WriteInputCopy(bool step);
  void WriteOutputCopy();
  // C name of a block (its name as a C identifier) and of its parameter structure.
  static std::string CName(const model::TBlock& b);
  static std::string StructName(const model::TBlock& b, int32_t index);

  // ---- number format -----------------------------------------------------------------------
  bool ToFixedPoint(const std::string& name, long double x, int mode, bool rangeCheck, long long& value,
                    std::string& text);
  // A real in floating point as "%.10g"; a value that is not finite sets the range error 3 (named
  // `name`) and gives its error text.
  std::string FloatingLiteral(const std::string& name, long double x);
  void EmitParameter(int kind, const model::TBlock* block, const TCValue& value, const std::string& name,
                     const std::string& format, int32_t index);
  // The string line pair of kind 8 for a member holding a file name the generated program opens:
  // the name written as the path's bytes on this disk (CPathText), not as Windows-1252 text.
  void EmitPathParameter(const model::TBlock& block, const std::string& path, const std::string& member,
                         int32_t index);
  void WriteInvDeltaTInit(int column);
  void DefineSineVectorSize();
  void WriteSineVector();
  // The library block of the diagram's integration method, once per run: "/*Integration Euler*/",
  // "/*Integration Runge-Kutta*/" or "/*Integration Matrix-Exponential*/" (the emitters of the
  // dynamic blocks call it in pass 3; the library brings the blocks with those emitters).
  void InsertIntegrationMethod();

  // ---- parameter identifiers ----------------------------------------------------------------
  // The parameter-file lines (report false) or the user's report (true) into `out`.
  void CheckParamIdentAssignment(bool report, std::vector<std::string>& out);
  // Whether the block's emitter declares a parameter structure (pass 2 into an emptied body).
  bool HasParameterStruct(model::TBlock& block);

  // ---- files ---------------------------------------------------------------------------------
  // Claims the three files (as a run's writers claim theirs) and writes them; false (ErrorCode
  // 9, the file in ErrorDetail, with the other writer when another one has it) when one cannot
  // be claimed or written. A refused claim writes none of them.
  bool WriteFiles();
  std::vector<std::string> CFileLines() const;
  std::vector<std::string> HeaderFileLines() const;

 private:
  // Generate's steps, without its guard.
  int GenerateSteps();
  // Consumers (block, input) of every source block and the consumed-output entries of every
  // block index, built once per analysis so that large diagrams stay linear.
  void IndexSinks() const;
  std::pair<model::TBlock*, int> FindSignalSource(model::TBlock* block, int input,
                                                  std::vector<const model::TBlock*>& path) const;
  std::pair<model::TBlock*, int> SourceThrough(model::TBlock* block, int input,
                                               std::vector<const model::TBlock*>& path) const;
  mutable std::unordered_map<const model::TBlock*, std::vector<std::pair<model::TBlock*, int>>> sinks_;
  mutable bool sinksIndexed_ = false;
  mutable std::unordered_map<const model::TBlock*, int32_t> indexOf_;
  int32_t IndexOf(const model::TBlock* b) const;
  std::unordered_map<int32_t, std::vector<int>> consumedByBlock_, externalInByBlock_, externalOutByBlock_;

  void EmitBlock(int32_t index, int pass);
  // "member[0]=0;" and the strncat line that appends the literal within the member's size.
  void StringMemberLines(const std::string& member, const std::string& literal);
  void PassText(int pass);
  void WriteDefines();
  void WriteIncludes();
  void WriteConstants();
  void WriteGlobalVariables();
  void InsertSupportFunctions();
  void WriteMainFunction();
  int32_t WriteDllFrame();
  void WriteDllConversionHead(std::string& in, std::string& out);
  void WriteDllCall(bool init, const std::string& in, const std::string& out);
  void WriteOutputLines(bool first);
  void WriteTable(const std::string& head, const std::vector<std::string>& entries);
  void CloseFunction();
  std::vector<std::string> FileHeader() const;
  std::string LevelText(const model::TBlock& b) const;
  int GeneratedLineCount() const;
  void Status(const std::string& s) const {
    if (callbacks_.Status) callbacks_.Status(s);
  }
  void Pump() const {
    if (callbacks_.ProcessMessages) callbacks_.ProcessMessages();
  }
  std::string Text(int id) const;

  const TEmitterTable& emitters_;
  TGeneratorStamp stamp_;
  TGeneratorCallbacks callbacks_;
  bool constantsWritten_ = false, sineWritten_ = false, sineSizeWritten_ = false;
  // The block whose emitter is running; none while a pass writes its own text.
  model::TBlock* emitting_ = nullptr;

 public:
  bool IntegrationMethodInserted = false;
};

}  // namespace velix::codegen
