/*
 * Places a video child control at the element's position and, on each paint, resolves the clip
 * file, opens it and sets either free play or a single frame from the evaluated texts. The
 * element's fields map to grid rows and line fields through the TTypedRow table; the control is
 * created once in the constructor and owned by the element.
 */
#include "animation/elements/display/VideoGraph.h"

#include "animation/Picture.h"
#include "animation/PlugInData.h"
#include "animation/elements/display/MediaFiles.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/display/TypedRows.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/PathResolver.h"

#include <array>

namespace velix::anx {

namespace {

using K = TRowKind;

std::array<TTypedRow, 6> Rows(TAVIGraph& v) {
  return {{{"x", K::IntegerOrExpression, &v.X, nullptr, "50"},
           {"y", K::IntegerOrExpression, &v.Y, nullptr, "120"},
           {"Act", K::IntegerOrExpression, &v.Act, nullptr, "1"},
           {"Rep", K::IntegerOrExpression, &v.Rep, nullptr, "0"},
           {"File", K::Text, &v.File, nullptr, "*.AVI"},
           {"FrIn", K::IntegerOrExpression, &v.FrIn, nullptr, "-1"}}};
}

// The animation control's size before it holds a clip.
constexpr int kControlWidth = 100, kControlHeight = 80;

}  // namespace

TAVIGraph::TAVIGraph(TPicture& window, TVariableValues& vars)
    : TGraph(window, vars),
      Player_(std::make_unique<TChildControl>(window.ChildControls, std::make_unique<TVideoContent>())) {
  Keyword = "AVI";
  Player_->SetBounds({0, 0, kControlWidth, kControlHeight});
  // Mouse events on the control are passed on to the picture window.
  Player_->OnMouse = [this](const TChildMouse& e) { ForwardChildMouseToWindow(*this, e, true); };
}

void TAVIGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                                 bool withDefaults) {
  InitTypedRows(*this, elements, properties, elementRow, withDefaults, 13, Rows(*this));
}

void TAVIGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  ShowTypedRows(*this, elements, properties, elementRow, Rows(*this));
}

void TAVIGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  TakeTypedRows(*this, elements, properties, elementRow, Rows(*this));
}

void TAVIGraph::WriteLine(std::string& line) { WriteTypedRows(*this, line, Rows(*this)); }

void TAVIGraph::ReadLine(std::string& line) {
  ReadTypedRows(*this, line, Rows(*this));
  // A file that cannot be resolved is reported as soon as the line is read.
  if (!ResolveDataFile(File)) ShowPlugInMessage("Datei " + File + " kann nicht geöffnet werden!");
}

TRect TAVIGraph::Box() const {
  const TVideoContent& v = Player_->ContentAs<TVideoContent>();
  // The clip's own size when one is open, otherwise the control's current size; Y is the bottom
  // edge, so X 50, Y 120 and no clip give (50, 40, 150, 120).
  const int w = v.IsOpen() ? v.Info().Width : Player_->Bounds().Width();
  const int h = v.IsOpen() ? v.Info().Height : Player_->Bounds().Height();
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  return {NInt(x), NInt(y - h), NInt(x + w), NInt(y)};
}

void TAVIGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = Box();
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TAVIGraph::GetBounds() {
  try {
    LastBounds = Box();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TAVIGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TAVIGraph::SetBounds(const TRect& r) {
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TAVIGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  bool shown = false;
  try {
    shown = IsShownByInput();
  } catch (const std::exception&) {
  }
  // Visibility is set even when the show test fails, which hides the control.
  Player_->SetVisible(shown);
  std::string name = File;
  // A copy is resolved, so File itself is not changed here.
  ResolveDataFile(name);
  TVideoContent& video = Video();
  try {
    const bool opened = video.SetFileName(name);
    // The control is placed before the failure check, so it follows the position even without a
    // clip.
    Player_->SetBounds(Box());
    if (!opened) throw EElementError("clip cannot be shown");
    const int32_t f = NInt(CheckedValue(*this, FrIn));
    if (f == -1) {
      video.SetRepetitions(NInt(CheckedValue(*this, Rep)));
      video.SetActive(CheckedValue(*this, Act) > 0);
    } else {
      // FrIn -1 means free play; 1 to 56 and 101 to 150 take the frame from that signal's value;
      // any other number shows frame 1.
      const bool signal = (f >= 1 && f <= 56) || (f >= 101 && f <= 150);
      video.Seek(signal ? NInt(SignalValue(f)) : 1);
    }
    ErrorShown = false;
  } catch (const std::exception&) {
    // The message is shown once until a paint succeeds again, only for a name that resolves, and
    // never for a name still holding '*'.
    if (!ErrorShown && TPathResolver().Resolve(name)) {
      ErrorShown = true;
      if (name.find('*') == std::string::npos)
        ShowPlugInMessage("AVI-File " + name +
                          " kann nicht angezeigt werden (File enthält vermutlich Tondaten).");
    }
  }
}

bool TAVIGraph::ClaimRunFiles() {
  std::string name = File;
  // No resolvable file means nothing to note, which still counts as success.
  if (!ResolveDataFile(name)) return true;  // told when the picture was read; nothing is played
  return coupling::NotePlugInRunReader(Window->Files, name);
}

}  // namespace velix::anx
