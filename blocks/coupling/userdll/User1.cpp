/*
 * Binds the plug-in host block's everyday operations to the calls of its plug-in library. The
 * constructor fills default parameters, connects the host record and creates the block's file
 * service. Placing the block refreshes the host fields and then calls the plug-in in a fixed
 * order: init, file table, saved data, port counts. Labels, pin names and export parameters cross
 * the interface as Windows-1252 text and are converted to UTF-8. Whenever the library is unbound,
 * most operations fall back to the base block or do nothing.
 */
#include "blocks/coupling/userdll/User1.h"

#include <cstring>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "model/DialogNote.h"
#include "model/ExportPar.h"
#include "platform/BmpFile.h"
#include "platform/rtl/Cp1252.h"
#include "shell/MainForm.h"

namespace velix::coupling {

namespace {

// The run commands a plug-in may ask for, by their menu items.
int32_t HostSendMessage(TVelixHost* host, uint32_t message) {
  // HostData is the form that ConnectVelixHost stored. With no host or no form, the message is
  // dropped and 0 is returned.
  auto* form = host != nullptr ? static_cast<TMainForm*>(host->HostData) : nullptr;
  if (form == nullptr) return 0;
  const char* item = nullptr;
  switch (message) {
    case VELIX_MSG_START: item = "&Start"; break;
    case VELIX_MSG_START_ENDLESS: item = "Start &Endlossimulation"; break;
    case VELIX_MSG_STOP: item = "S&topp"; break;
    case VELIX_MSG_PAUSE: item = "P&ause/Einzelschrittmodus"; break;
    case VELIX_MSG_SINGLE_STEP: item = "Ein&zelschritt ausführen"; break;
    case VELIX_MSG_QUIT: item = "&Beenden"; break;
    default: return 0;
  }
  // The command is named by its menu item text. 1 tells the plug-in the message was known; 0 means
  // an unknown message or no form.
  form->PostCommand(item);
  return 1;
}

// strncpy alone leaves no terminator when the text fills the buffer. Forcing the last byte to zero
// keeps every name terminated, with at most VELIX_NAME_SIZE - 1 bytes of text.
void CopyName(char* target, const char* text) {
  std::strncpy(target, text, VELIX_NAME_SIZE - 1);
  target[VELIX_NAME_SIZE - 1] = '\0';
}

void CopyPicture(TBitmap& target, int left, int top, const TBitmap& picture) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) target.SetPixel(left + x, top + y, picture.Pixel(x, y));
}

// A dot counts only after the last slash or backslash. For example, "C:\lib\plug.dll" gives
// "C:\lib\plug.BMP", while "C:\my.dir\plug" has its dot before the slash and becomes
// "C:\my.dir\plug.BMP".
std::string ChangeExtension(const std::string& name, const std::string& ext) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

}  // namespace

TUser1::TUser1(TMainForm* owner, int32_t parentIndex, bool passive)
    : TBlock(owner, "USER1", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  // The block starts with no pins; they come from the plug-in's port record once a library is
  // bound.
  NumInputs = NumOutputs = 0;
  DefaultParameters();
  // Connecting here means the host record is filled before any library is bound.
  ConnectVelixHost(host_, owner);
  files_ = MakeBlockFiles(*this);
  model::TakeNoRecordAroundDialog(kTypeId);
}

TUser1::~TUser1() { ReleaseLibrary(); }

void TUser1::DefaultParameters() {
  // Both records are cleared first. Then each of the VELIX_MAX_PARAMS entries gets the name "?"
  // and the range -1 to 1.
  Params = TPlugInParams{};
  Port = TPlugInPortRecord{};
  for (int k = 0; k < VELIX_MAX_PARAMS; ++k) {
    CopyName(Params.SwitchName[k], "?");
    CopyName(Params.IntName[k], "?");
    CopyName(Params.FloatName[k], "?");
    Params.IntLow[k] = -1;
    Params.IntHigh[k] = 1;
    Params.FloatLow[k] = -1.0L;
    Params.FloatHigh[k] = 1.0L;
  }
  std::strcpy(Params.ParameterFile, "*.*");
}

// This is a function-local static, so one dialog is shared by every block.
std::function<bool(TUser1&)>& TUser1::StandardDialog() {
  static std::function<bool(TUser1&)> dialog;
  return dialog;
}

void*& TUser1::OwnerWindow() {
  static void* window = nullptr;
  return window;
}

void ConnectVelixHost(TVelixHost& host, TMainForm* form) {
  // The owner window is copied at connect time. A window set later reaches the plug-in only when
  // SetHostFields connects again on the next placement.
  host.OwnerWindow = TUser1::OwnerWindow();
  host.SendMessage = &HostSendMessage;
  host.HostData = form;
}

void TUser1::SetHostFields() {
  ConnectVelixHost(host_, Owner());
  Params.HostMainForm = Owner();
  Params.HostAppHandle = &host_;
  // Params.BlockName points into blockNameBytes_. The pointer therefore stays valid only until
  // this member is assigned again.
  blockNameBytes_ = rtl::Utf8ToCp1252(BlockName);
  Params.BlockName = blockNameBytes_.c_str();
}

void TUser1::PlaceOnDiagram(bool findFreePlace) {
  TBlock::PlaceOnDiagram(findFreePlace);
  SetHostFields();
  if (!Bound()) {
    // An unbound block cannot read the saved plug-in lines, so the pending reader is dropped.
    pendingReader_ = nullptr;
    return;
  }
  // The order matters: the plug-in is initialised with the host fields set, gets its file table,
  // reads its saved data, and only then reports its ports.
  const TPlugInExports& x = Exports();
  if (x.InitUserDLL) x.InitUserDLL(&Params);
  if (x.SetHostFilesDLL) x.SetHostFilesDLL(&Params, files_->Table());
  if (x.ReadFromFile && pendingReader_ != nullptr) ReadPlugInData();
  // Clearing the reader keeps a later placement from reading the plug-in's data a second time.
  pendingReader_ = nullptr;
  if (x.GetNumberOfInputsOutputs2)
    x.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData, Params.Reserved);
}

std::string TUser1::InputLabels() {
  if (!Bound()) return {};
  const TPlugInExports& x = Exports();
  // The newer SetInputChar2 is preferred, and the older export is used only without it.
  const char* text = x.SetInputChar2 ? x.SetInputChar2(&Params)
                                     : x.SetInputChar ? x.SetInputChar() : nullptr;
  return rtl::Cp1252ToUtf8(BoundedText(text, VELIX_LABEL_SIZE));
}

std::string TUser1::OutputLabels() {
  if (!Bound()) return {};
  const TPlugInExports& x = Exports();
  const char* text = x.SetOutputChar2 ? x.SetOutputChar2(&Params)
                                      : x.SetOutputChar ? x.SetOutputChar() : nullptr;
  return rtl::Cp1252ToUtf8(BoundedText(text, VELIX_LABEL_SIZE));
}

void TUser1::Paint(TCanvas& canvas, bool headerOnly) {
  TBlock::Paint(canvas, headerOnly);
  if (!Bound()) return;
  DrawInputPinLabels(canvas, InputLabels(), 0);
  DrawOutputPinLabels(canvas, OutputLabels(), 0);
}

void TUser1::PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth,
                     int offsetX, int offsetY, bool whiteFill) {
  TBlock::PaintTo(canvas, frameWidth, scale, lineWidth, offsetX, offsetY, whiteFill);
  if (!Bound()) return;
  PaintInputPinLabelsTo(canvas, InputLabels(), offsetX, offsetY, scale);
  PaintOutputPinLabelsTo(canvas, OutputLabels(), offsetX, offsetY, scale);
}

std::optional<TBitmap> PlugInPicture(const TMainForm& form, std::string name, bool print, bool smallPrintFace) {
  TBitmap picture;
  if (!form.FindFileInSearchPaths(name) || !ReadBmp(name, picture)) return std::nullopt;
  if (!print) {
    TBitmap face(72, 52, clSilver);
    CopyPicture(face, 12, 10, picture);
    return face;
  }
  // Only a print face is size-dependent. A picture 30 high gives the 70 x 37 face when
  // smallPrintFace is set; one 42 or more high gives 72 x 42.
  TBitmap face = smallPrintFace && picture.Height() < 42 ? TBitmap(70, 37, clWhite) : TBitmap(72, 42, clWhite);
  CopyPicture(face, 12, 0, picture);
  return face;
}

std::string PictureFileName(const std::string& library, bool print) {
  return ChangeExtension(library, print ? "_P.BMP" : ".BMP");
}

TBitmap TUser1::GetSymbolBitmap() {
  // A name containing '*' means no library has been chosen, such as kNoLibrary "*.DLL", so no
  // picture is searched for.
  if (DllFileName.find('*') == std::string::npos)
    if (auto face = PlugInPicture(*Owner(), PictureFileName(DllFileName, false), false)) return *face;
  return TBlock::GetSymbolBitmap();
}

TBitmap TUser1::GetPrintSymbolBitmap() {
  if (DllFileName.find('*') == std::string::npos)
    if (auto face = PlugInPicture(*Owner(), PictureFileName(DllFileName, true), true)) return *face;
  return TBlock::GetPrintSymbolBitmap();
}

void TUser1::ShowDisplayWindow() {
  if (Bound() && Exports().ShowWindowDLL) Exports().ShowWindowDLL(&Params);
}

void TUser1::HideDisplayWindow() {
  if (Bound() && Exports().HideWindowDLL) Exports().HideWindowDLL(&Params);
}

bool TUser1::HasDelay() {
  return Bound() && Exports().HasDelayDLL != nullptr && Exports().HasDelayDLL(&Params) > 0;
}

void TUser1::PinValueText(bool isOutput, int pin, std::string& text, bool fixed) {
  std::string base;
  TBlock::PinValueText(isOutput, pin, base, fixed);
  std::string name;
  // Pins count from 1. A pin outside 1..kMaxPins gets an empty name, so the text begins with "=".
  if (pin >= 1 && pin <= kMaxPins)
    name = rtl::Cp1252ToUtf8(
        BoundedText(isOutput ? Port.OutputName[pin - 1] : Port.InputName[pin - 1], VELIX_NAME_SIZE));
  text = name + "=" + base;
}

int32_t TUser1::GetExportParCount() {
  if (!Bound() || Exports().ExportParCountDLL == nullptr) return 0;
  return Exports().ExportParCountDLL(&Params, &Port);
}

std::unique_ptr<model::TExportPar> TUser1::GetExportPar(int i) {
  if (!Bound() || Exports().GetExportParDLL == nullptr) return nullptr;
  auto par = std::make_unique<model::TExportPar>();
  // The block name, type and index let the export record find this block and parameter again.
  par->BlockName = BlockName;
  par->TypeId = TypeId;
  par->ParamIndex = i;
  TPlugInExportPar rec{};
  // The block counts its export parameters from 1, the plug-in's interface from 0.
  Exports().GetExportParDLL(&Params, &Port, i - 1, &rec);
  par->ParamName = rtl::Cp1252ToUtf8(BoundedText(rec.ParName, VELIX_EXPORTNAME_SIZE));
  par->Kind = rec.Kind;
  if (rec.Kind == 'F') {
    par->FloatValue = rec.FloatValue;
    par->FloatMin = rec.FloatLow;
    par->FloatMax = rec.FloatHigh;
  } else if (rec.Kind == 'I') {
    par->IntValue = rec.IntValue;
    par->IntMin = rec.IntLow;
    par->IntMax = rec.IntHigh;
  } else if (rec.Kind == 'B') {
    par->SwitchValue = rec.BoolValue;
  }
  return par;
}

void TUser1::SetExportPar(int i, const model::TExportPar& par) {
  if (!Bound() || Exports().SetExportParDLL == nullptr) return;
  TPlugInExportPar rec{};
  rec.Kind = par.Kind;
  if (par.Kind == 'F') rec.FloatValue = par.FloatValue;
  if (par.Kind == 'I') rec.IntValue = par.IntValue;
  // Any nonzero switch value is sent as 1.
  if (par.Kind == 'B') rec.BoolValue = par.SwitchValue != 0 ? 1 : 0;
  Exports().SetExportParDLL(&Params, &Port, i - 1, &rec);
}

model::TBlock* CreateUser1(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new TUser1(owner, parentIndex, passive);
}

}  // namespace velix::coupling
