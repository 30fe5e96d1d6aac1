// The RTF documentation of the open system.
#include "shell/DocumentExport.h"

#include <cmath>
#include <system_error>

#include "blocks/display/SinkEnvironment.h"
#include "foundation/FloatText.h"
#include "foundation/RtfWriter.h"
#include "foundation/RunTimeErrors.h"
#include "model/Block.h"
#include "platform/LostLetters.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextCase.h"
#include "shell/FileReferences.h"
#include "shell/DiagramHold.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/SuperblockExpansion.h"
#include "studies/OptPar.h"

namespace velix::shell {

namespace {

// The base font size from DocOptions; WriteDocument replaces a size of zero or less with
// kDefaultDocFontSize before any part runs, so the parts it calls see a positive size.
int32_t S(const TMainForm& form) { return form.DocOptions.FontSize; }

// A line break only in the plain form; extended RTF spaces by paragraph.
void LB(const TMainForm& form, rtl::TTextWriter& f) {
  if (!form.DocOptions.ExtendedRtf) WriteRtfLineBreak(f);
}

// User text goes through RtfEscape before it is written; the fixed German titles are passed to
// WriteRtfText unescaped.
void Literal(rtl::TTextWriter& f, std::string_view text) { WriteRtfText(f, RtfEscape(text)); }
void LiteralLine(rtl::TTextWriter& f, std::string_view text) { WriteRtfTextLine(f, RtfEscape(text)); }

// A centred heading line such as "Bearbeiter:" and the editor's name.
void WriteTitledLine(TMainForm& form, rtl::TTextWriter& f, const char* title, const std::string& value) {
  // Titled lines use 1.3 times the base size, rounded: base 8 gives 10.4, so 10; base 10 gives 13.
  WriteRtfFontSize(f, static_cast<int32_t>(std::nearbyint(1.3 * S(form))));
  WriteRtfCenter(f);
  WriteRtfTextLine(f, title);
  Literal(f, value);
  WriteRtfPar(f);
  // The \pard after the paragraph resets paragraph formatting, so the centring stops here and does
  // not carry into the next lines.
  WriteRtfPard(f);
}

// The opening shared by the simulation parameters and the logic levels.
void WriteSectionOpening(TMainForm& form, rtl::TTextWriter& f, const char* title) {
  WriteRtfPar(f);
  WriteRtfBold(f, true);
  WriteRtfFontSize(f, S(form));
  WriteRtfFirstIndent(f, 0);
  WriteRtfLeftIndent(f, 0);
  WriteRtfSpaceBefore(f, 0.5f);
  LB(form, f);
  WriteRtfText(f, title);
  WriteRtfPar(f);
  LB(form, f);
  // The section's body lines are indented by 1, below a title at indent 0.
  WriteRtfLeftIndent(f, 1);
  // The title is always bold; the body returns to the bold setting the user chose.
  WriteRtfBold(f, form.DocOptions.FontBold);
}

// Switch states appear in German: "EIN" for on, "AUS" for off.
const char* OnOff(bool on) { return on ? "EIN" : "AUS"; }

}  // namespace

void WriteDocHeader(TMainForm& form, rtl::TTextWriter& f) {
  const TDocOptions& d = form.DocOptions;
  // Opens the RTF group that WriteDocument closes with its final "}". Each margin is 1134 twips,
  // which is 2 cm.
  WriteRtfText(f, "{\\rtf\\ansi \\margl1134\\margr1134\\margt1134\\margb1134\\gutter0 \\deftab708 \\endnhere \\keep\\pard\\plain ");
  WriteRtfFontTable(f, d.FontName);
  WriteRtfFontSize(f, S(form));
  WriteRtfBold(f, d.FontBold);
  WriteRtfItalic(f, d.FontItalic);
  // The landscape branch writes the larger width and adds \landscape.
  WriteRtfText(f, d.Portrait ? "\\paperw11906\\paperh16838 " : "\\paperw16840\\paperh11907\\landscape ");
  WriteRtfSpaceBefore(f, 0.5f);
  WriteRtfBold(f, true);
  WriteRtfFontSize(f, S(form));
  WriteRtfLeftIndent(f, 0);
}

void WriteDocProjectInfo(TMainForm& form, rtl::TTextWriter& f) {
  const TProjectInfo& info = form.ProjectInfo;
  WriteRtfFontTable(f, form.DocOptions.FontName);
  if (!info.Line(6).empty()) {
    WriteRtfFontSize(f, 2 * S(form));
    WriteRtfCenter(f);
    WriteRtfBox(f);
    Literal(f, info.Line(6));
    WriteRtfPar(f);
  }
  WriteRtfSpaceBefore(f, 0.5f);
  WriteRtfFontSize(f, S(form));
  for (int i = 1; i <= 5; ++i)
    if (!info.Line(i).empty()) LiteralLine(f, info.Line(i));
  WriteRtfPar(f);
  WriteRtfPard(f);
  if (!info.Line(7).empty()) WriteTitledLine(form, f, "Bearbeiter:", info.Line(7));
  WriteRtfSpaceBefore(f, 1);
  LB(form, f);
  if (!info.Line(8).empty()) WriteTitledLine(form, f, "Abteilung:", info.Line(8));
  WriteRtfFontSize(f, S(form));
  WriteRtfCenter(f);
  WriteRtfSpaceBefore(f, 1);
  LB(form, f);
  WriteRtfText(f, "Datei:  ");
  // The path's backslashes come out doubled by the escaping, as the reader expects them.
  Literal(f, form.SystemFileName);
  rtl::TDateTime age{};
  // When FileAge fails, for example because the system was never saved, the date is empty and
  // "vom:" is still written with nothing after it.
  const std::string date = rtl::FileAge(form.SystemFileName, age) ? rtl::DateTimeToStr(age) : std::string();
  WriteRtfText(f, "   vom: " + date);
  WriteRtfPar(f);
  WriteRtfPard(f);
}

void WriteDocBlockTable(TMainForm& form, rtl::TTextWriter& f) {
  const TDocOptions& d = form.DocOptions;
  WriteRtfSpaceBefore(f, 3);
  // The plain form has no paragraph spacing, so two line breaks take the place of the space
  // before.
  if (!d.ExtendedRtf) WriteRtfLineBreak(f), WriteRtfLineBreak(f);
  WriteRtfText(f, "Systemblöcke: ");
  WriteRtfPar(f);
  WriteRtfSpaceBefore(f, 0.5f);
  WriteRtfBold(f, true);
  if (d.ExtendedRtf) {
    // Each layout keeps the same total width. Portrait sums to 17.0 both ways
    // (0.75+3.5+3.25+1.5+1.5+6.5 and 0.75+3.5+3.25+9.5), and landscape sums to 25.75. The
    // parameter column takes in the width of the E and A columns when connections are left out.
    std::vector<float> widths;
    if (d.Portrait)
      widths = d.WriteConnections ? std::vector<float>{0.75f, 3.5f, 3.25f, 1.5f, 1.5f, 6.5f}
                                  : std::vector<float>{0.75f, 3.5f, 3.25f, 9.5f};
    else
      widths = d.WriteConnections ? std::vector<float>{0.75f, 4.0f, 3.5f, 1.5f, 1.5f, 14.5f}
                                  : std::vector<float>{0.75f, 4.0f, 3.5f, 17.5f};
    WriteRtfTableHead(f, widths, 0);
    // There is one tab-separated heading cell per width above, so the headings and the widths must
    // change together.
    WriteRtfTableCells(f, d.WriteConnections ? "Nr.\tName\tTyp\tE\tA\tParameter" : "Nr.\tName\tTyp\tParameter");
  } else {
    // The plain form lines up its columns with tab stops instead of a table.
    WriteRtfTabStop(f, 1);
    WriteRtfTabStop(f, 2);
    WriteRtfTabStop(f, 5);
    WriteRtfPar(f);
    WriteRtfText(f, "Nr.\tName\tTyp");
  }
  for (int b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    // Blocks of TypeId 0 get no row; every other block writes its own row.
    if (block->TypeId != 0) block->WriteToDocFile(f);
  }
  // The stream's failure is checked once, after all rows. The throw reaches GenerateDocFile, which
  // aborts the file.
  if (f.Failed()) throw EInOutError("E/A-Fehler beim Schreiben des RTF-Dokuments");
  // The table is closed only when the writes succeeded; on failure the file is thrown away anyway.
  if (d.ExtendedRtf) WriteRtfTableEnd(f);
}

void WriteDocSimParameters(TMainForm& form, rtl::TTextWriter& f) {
  WriteSectionOpening(form, f, "Simulationsparameter:");
  static const char* const kMethods[] = {"EULER", "RUNGE-KUTTA", "MAXTRIXEXP."};
  WriteRtfText(f, "Simulationsdauer = " + FloatToStrCfg(form.EndTime) + "   Simulationsschrittweite = " +
                      FloatToStrCfg(form.StepSize) + "   Echtzeit: " + OnOff(form.RealTime));
  WriteRtfLineBreak(f);
  // Methods 0 to 2 are named from kMethods; a larger value writes the label with no name.
  WriteRtfText(f, std::string("Integrationsverfahren: ") + (form.IntegrationMethod <= 2 ? kMethods[form.IntegrationMethod] : ""));
  WriteRtfLineBreak(f);
  WriteRtfText(f, std::string("Bereichsüberprüfung: ") + OnOff(form.RangeCheck));
  WriteRtfPar(f);
}

void WriteDocLogicLevels(TMainForm& form, rtl::TTextWriter& f) {
  WriteSectionOpening(form, f, "Digitalpegel:");
  // No closing \par is written here: the next section's opening begins with one, and
  // WriteDocument's "}" ends the document.
  WriteRtfText(f, "LOW = " + FloatToStrCfg(form.LogicLow));
  WriteRtfLineBreak(f);
  WriteRtfText(f, "HIGH = " + FloatToStrCfg(form.LogicHigh));
  WriteRtfLineBreak(f);
  WriteRtfText(f, "SCHALT = " + FloatToStrCfg(form.LogicThreshold));
}

void WriteDocFileLinks(TMainForm& form, rtl::TTextWriter& f) {
  // When the superblock check fails, the whole section is left out, heading included.
  if (!CheckSuperblocks(form)) return;
  // The hold is declared before removeAfter, so it is destroyed after it. The expanded blocks are
  // removed while the hold still blocks runs, and only then are the controls updated.
  const TDiagramHold hold(form);
  struct TRemoveAfter {
    TMainForm& form;
    // This runs on every exit: the early returns, a failed ExpandSuperblocks, and any exception
    // thrown by what follows.
    ~TRemoveAfter() { RemoveExpandedBlocks(form); }
  } removeAfter{form};
  if (!ExpandSuperblocks(form)) return;
  WriteRtfPar(f);
  WriteRtfBold(f, true);
  WriteRtfFontSize(f, S(form));
  WriteRtfFirstIndent(f, 0);
  WriteRtfLeftIndent(f, 0);
  WriteRtfSpaceBefore(f, 0.5f);
  LB(form, f);
  WriteRtfText(f, "Dateiverknüpfungen:");
  WriteRtfPar(f);
  WriteRtfPard(f);
  WriteRtfTabStop(f, 10);
  WriteRtfTabStop(f, 14);
  WriteRtfBold(f, false);
  LB(form, f);
  WriteRtfLeftIndent(f, 1);
  const std::vector<TFileReference> refs = CollectFileReferences(form);
  // With no references the section reads "keine". The destructor still removes the expanded
  // blocks.
  if (refs.empty()) {
    WriteRtfText(f, "keine");
    return;
  }
  WriteRtfTextLine(f, "Datei\tBlockname\tBlocktyp");
  WriteRtfTextLine(f, "");
  // File names, block names and type names are each escaped, so a backslash in a path is written
  // as a literal character.
  for (const TFileReference& r : refs)
    WriteRtfTextLine(f, RtfEscape(r.FileName) + "\t" + RtfEscape(r.BlockName) + "\t" + RtfEscape(r.TypeName));
}

void WriteDocOptimisation(TMainForm& form, rtl::TTextWriter& f) {
  // The list is rebuilt first, so the section reflects the current blocks. An empty list leaves
  // the section out entirely.
  form.RebuildOptParList();
  if (form.OptParList.Count() == 0) return;
  WriteRtfPar(f);
  WriteRtfBold(f, true);
  WriteRtfFontSize(f, S(form));
  WriteRtfFirstIndent(f, 0);
  WriteRtfLeftIndent(f, 0);
  WriteRtfSpaceBefore(f, 0.5f);
  // These tab stops (5, 9, 14 and 17) align the columns of each parameter's line.
  for (float cm : {5.0f, 9.0f, 14.0f, 17.0f}) WriteRtfTabStop(f, cm);
  LB(form, f);
  WriteRtfText(f, "Optimierungsparameter:");
  WriteRtfPar(f);
  WriteRtfBold(f, false);
  LB(form, f);
  WriteRtfLeftIndent(f, 1);
  for (int i = 0; i < form.OptParList.Count(); ++i) studies::WriteOptParameterToDoc(*form.OptParList.Get(i), f);
  if (f.Failed()) throw EInOutError("E/A-Fehler beim Schreiben des RTF-Dokuments");
  WriteRtfPar(f);
  WriteRtfFirstIndent(f, 0);
  WriteRtfLeftIndent(f, 0);
  LB(form, f);
  WriteRtfBold(f, true);
  WriteRtfText(f, "Optimierungs-Steuerparameter:");
  WriteRtfPar(f);
  WriteRtfBold(f, false);
  LB(form, f);
  WriteRtfLeftIndent(f, 1);
  const studies::TParOptControlPars& p = form.OptControlPars;
  WriteRtfTextLine(f, "Populationsgröße:\t" + std::to_string(p.nInd) + " Individuen");
  WriteRtfTextLine(f, "Mutationen/Gen.:\t" + std::to_string(p.nMut));
  // InitMode 1 means normally distributed; any other value is written as uniformly distributed.
  WriteRtfTextLine(f, p.InitMode == 1 ? "Anfangspopulation:\tnormalverteilt" : "Anfangspopulation:\tgleichverteilt");
  WriteRtfTextLine(f, "Generationen:\t" + std::to_string(p.nGen));
  WriteRtfTextLine(f, "QMin:\t" + FloatToStrCfg(p.QMin));
  WriteRtfTextLine(f, "Letalfaktor:\t" + FloatToStrCfg(p.Letalfaktor));
  WriteRtfTextLine(f, "Einnischungen:\t" + std::to_string(p.nNisch));
  WriteRtfTextLine(f, "Sollvielfalt:\t" + FloatToStrCfg(p.Sollvielfalt));
  WriteRtfTextLine(f, "Zufalls-Startzahl:\t" + std::to_string(p.Seed));
}

void WriteDocument(TMainForm& form, rtl::TTextWriter& f) {
  TDocOptions& d = form.DocOptions;
  // The defaults are written into the form's options, so they persist after this export.
  if (d.FontName.empty()) d.FontName = kDefaultDocFontName;
  if (d.FontSize <= 0) d.FontSize = kDefaultDocFontSize;
  // The display and output blocks write their rows and parameter texts only with the option
  // "Sen&ken" ticked; they read it from the form's sink environment.
  display::SinkEnvironment(&form).DocSinks = d.WriteSinks;
  WriteDocHeader(form, f);
  WriteDocProjectInfo(form, f);
  WriteDocBlockTable(form, f);
  if (d.WriteSimParameters) WriteDocSimParameters(form, f);
  if (d.WriteLogicLevels) WriteDocLogicLevels(form, f);
  if (d.WriteFileLinks) WriteDocFileLinks(form, f);
  if (d.WriteOptimisation) WriteDocOptimisation(form, f);
  // Closes the group opened in WriteDocHeader.
  WriteRtfText(f, "}");
}

bool GenerateDocFile(TMainForm& form, const std::string& path, std::string& error) {
  rtl::TTextWriter f{std::filesystem::path(path)};
  // Failing to open the file is reported with the writer's reason, and nothing is written.
  if (!f.IsOpen()) {
    error = "Die Datei " + path + " kann nicht angelegt werden: " + f.FailureReason();
    return false;
  }
  try {
    WriteDocument(form, f);
  } catch (const EInOutError& e) {
    // Abort discards the partly written output, so the file at `path` is not replaced.
    f.Abort();
    error = e.what();
    return false;
  }
  // Commit can still fail after every write succeeded; its reason is reported the same way.
  if (!f.Commit()) {
    error = "Die Datei " + path + " kann nicht geschrieben werden: " + f.FailureReason();
    return false;
  }
  // Every text goes in through the RTF pieces, which keep each letter; a block's own text written
  // around them is told here.
  ReportLostLetters(form.Ui, path, f.Lacking());
  return true;
}

}  // namespace velix::shell
