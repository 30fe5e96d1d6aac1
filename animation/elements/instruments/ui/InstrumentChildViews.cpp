/*
 * Registers the widget for the progress bar's child control: a QProgressBar held to 0..100 without
 * text. It is set from the content's Position when built and again on each content change it
 * listens for.
 */
#include "animation/elements/instruments/ui/InstrumentChildViews.h"

#include "animation/elements/instruments/ProgressBarGraph.h"
#include "animation/ui/ChildWidgets.h"

#include <QProgressBar>

namespace velix::anx {

namespace {

class TProgressView : public TQtChildView {
 public:
  TProgressView(TChildControl& c, QWidget* parent) : TQtChildView(c, new QProgressBar(parent)) {
    auto* bar = static_cast<QProgressBar*>(Widget());
    // Position is shown against this fixed range; Qt ignores a value outside it.
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setValue(c.ContentAs<TProgressContent>().Position());
    Listen();
  }

 protected:
  void ContentChanged(int) override {
    static_cast<QProgressBar*>(Widget())->setValue(Control().ContentAs<TProgressContent>().Position());
  }
};

}  // namespace

void RegisterInstrumentChildViews() {
  RegisterChildWidgetKind(TProgressContent::kKind, [](TChildControl& c, QWidget* parent) {
    return std::make_unique<TProgressView>(c, parent);
  });
}

}  // namespace velix::anx
