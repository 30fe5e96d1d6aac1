#include "animation/elements/operator/ButtonActions.h"

#include "animation/PicturePaint.h"
#include "animation/PlugInData.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/MsgListGraph.h"
#include "animation/elements/display/XYPlotGraph.h"
#include "animation/elements/display/YTPlotGraph.h"
#include "animation/elements/operator/ButtonGraph.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/EditGraphs.h"
#include "animation/elements/operator/OperatorServices.h"
#include "foundation/Utilities.h"
#include "platform/RasterCanvas.h"

#include <cmath>

namespace velix::anx {

namespace {

constexpr long double kPauseLockMs = 500;
constexpr int kScreenPixelsPerInch = 96;

TButtonServices* Services() { return ButtonServices(); }

void PostMouseUp(TPicture& p) {
  if (Services() != nullptr) Services()->PostMouseUp(p);
}

// The text after the first "#" (at most 100 characters), or the whole caption.
std::string NamedTarget(const std::string& caption) { return SecondCaption(caption); }

// Repaint, a short wait, release, repaint: the face shows the press before a dialog or a
// program takes over.
void ShowRelease(TButtonGraph& b) {
  b.Window->Repaint();
  WaitMilliseconds(100, ButtonClock());
  b.Pressed = false;
  b.Window->Repaint();
}

// The pause command at most once per 500 ms. The window's timer gives the permission back; a
// picture without a window takes it back by the button clock.
void Pause(TPicture& p) {
  TClock& clock = ButtonClock();
  if (!p.PauseAllowed && p.Effects == nullptr &&
      clock.Now() - p.PauseLockedAt >= clock.TicksFromMilliseconds(kPauseLockMs))
    p.PauseAllowed = true;
  if (!p.PauseAllowed) return;
  p.PauseAllowed = false;
  p.PauseLockedAt = clock.Now();
  SendToHost(p, VELIX_MSG_PAUSE);
  if (p.Effects != nullptr) p.Effects->StartPauseTimer();
}

void HostAction(TButtonGraph& b, int32_t n) {
  TPicture& p = *b.Window;
  switch (n) {
    case -1: SendToHost(p, VELIX_MSG_START); break;
    case -2: SendToHost(p, VELIX_MSG_START_ENDLESS); break;
    case -3: SendToHost(p, VELIX_MSG_STOP); break;
    case -4: Pause(p); break;
    case -5: SendToHost(p, VELIX_MSG_SINGLE_STEP); break;
    case -6:
      // The host closes through its own path, which asks to save a modified system.
      if (p.Running) SendToHost(p, VELIX_MSG_STOP);
      SendToHost(p, VELIX_MSG_QUIT);
      break;
    default: break;  // -17 .. -49 are free
  }
}

void CopyPicture(TPicture& p) {
  if (Services() == nullptr) return;
  // A desktop may refuse the picture; that is said, not passed over.
  if (!Services()->CopyToClipboard(PictureImage(p)) && OperatorServices() != nullptr)
    OperatorServices()->ShowError("Das Bild kann nicht in die Zwischenablage kopiert werden.");
}

void StartProgramOf(TButtonGraph& b) {
  ShowRelease(b);
  const std::string line = NamedTarget(b.Caption);
  const std::vector<std::string> args = SplitWindowsCommandLine(line);
  TButtonServices* s = Services();
  const TStartResult r = args.empty() || args[0].empty()
                             ? TStartResult::NoProgram
                             : (s != nullptr ? s->StartProgram(args) : StartProgram(args, {}));
  if (r != TStartResult::Started && s != nullptr)
    s->ShowMessage("Das Programm \"" + line + "\" konnte nicht gestartet werden.");
}

// -10 .. -15: the nearest plot or list of the kind before the button, through its group's
// first element.
void GroupAction(TButtonGraph& b, int32_t n) {
  TPicture& p = *b.Window;
  const char* keyword = n >= -11 ? "YTPLOT" : n >= -13 ? "XYPLOT" : "MSGLIST";
  for (int k = p.IndexOf(b) - 1; k >= 0; --k) {
    TGraph& e = *p.Elements[static_cast<std::size_t>(k)];
    if (e.Keyword != keyword) continue;
    auto* g = dynamic_cast<TGroupGraph*>(&e);
    if (g == nullptr) break;
    TGroupGraph& master = g->Master();
    switch (n) {
      case -10:
        if (auto* yt = dynamic_cast<TYTPlotGraph*>(&master)) yt->SaveData();
        break;
      case -11:
        if (auto* yt = dynamic_cast<TYTPlotGraph*>(&master)) yt->Print(nullptr);
        break;
      case -12:
        if (auto* xy = dynamic_cast<TXYPlotGraph*>(&master)) xy->SaveData();
        break;
      case -13:
        if (auto* xy = dynamic_cast<TXYPlotGraph*>(&master)) xy->Print(nullptr);
        break;
      case -14:
        if (auto* m = dynamic_cast<TMsgListGraph*>(&master)) m->SaveMessages();
        break;
      default:
        if (auto* m = dynamic_cast<TMsgListGraph*>(&master)) m->PrintMessages();
        break;
    }
    break;
  }
  PostMouseUp(p);
}

void TakeTexts(TPicture& p, int32_t n) {
  for (auto& e : p.Elements)
    if (auto* edit = dynamic_cast<TEditGraph*>(e.get()); edit != nullptr && edit->UpdateMode == -n)
      edit->TakeText();
}

}  // namespace

TBitmap PictureImage(TPicture& picture) {
  const int w = std::max(1, static_cast<int>(picture.Values[kClientWidthVariable]));
  const int h = std::max(1, static_cast<int>(picture.Values[kClientHeightVariable]));
  TBitmap image(w, h, clWhite);
  // The window's own drawing shows captions in real fonts; without a window the plain raster.
  if (picture.Effects != nullptr && picture.Effects->RenderClientImage(image)) return image;
  TRasterCanvas canvas(image);
  PaintPicture(picture, canvas, w, h);
  return image;
}

namespace {
// Printer dots per window pixel: the whole quotient of the resolutions. A printer coarser than
// the screen would get 0, an empty page: there the real ratio.
double PrintScale(int printerDpi) {
  const int quotient = printerDpi / kScreenPixelsPerInch;
  return quotient > 0 ? quotient : static_cast<double>(printerDpi) / kScreenPixelsPerInch;
}
}  // namespace

bool PrintPictureImage(TPicture& picture) {
  TPicturePrinter* printer = picture.Effects != nullptr ? picture.Effects->Printer() : nullptr;
  if (printer == nullptr) return false;
  TCanvas* page = printer->BeginDoc();
  if (page == nullptr) return false;
  try {
    const TBitmap image = PictureImage(picture);
    const TPoint dpi = page->PixelsPerInch();
    const double sx = PrintScale(dpi.X), sy = PrintScale(dpi.Y);
    page->StretchDraw(TRect{0, 0, static_cast<int>(std::lround(image.Width() * sx)),
                            static_cast<int>(std::lround(image.Height() * sy))},
                      image);
  } catch (const std::exception&) {
    // the document is ended below in any case
  }
  printer->EndDoc();
  return true;
}

void RunButtonAction(TButtonGraph& b, int32_t n) {
  TPicture& p = *b.Window;
  // The codes of the host's range act only in a picture placed in a host.
  if (n >= -49 && p.Host == nullptr) return;
  if (n >= -6) {
    HostAction(b, n);
  } else if (n == -7) {
    ShowRelease(b);
    PrintPictureImage(p);
  } else if (n == -8) {
    CopyPicture(p);
  } else if (n == -9) {
    if (Services() != nullptr) Services()->ShowPictureForm(NamedTarget(b.Caption));
  } else if (n >= -15) {
    GroupAction(b, n);
  } else if (n == -16) {
    StartProgramOf(b);
  } else if (n == -99) {
    if (Services() != nullptr) {
      Services()->ShowHelp(p);
      Services()->PostMouseUp(p);
    }
  } else if (n >= -199 && n <= -100) {
    TakeTexts(p, n);
  }
}

}  // namespace velix::anx
