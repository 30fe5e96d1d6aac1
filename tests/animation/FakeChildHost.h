#pragma once
// A child-control host for headless tests: each control gets a view that logs what it was told
// to follow ("bounds 20,30,220,150", "visible 0" ...) and counts the content's notices.
#include "animation/ChildControl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx::test {

class TFakeChildView : public TChildView {
 public:
  explicit TFakeChildView(TChildControl& c) : Control(&c) {
    c.Content().SetListener([this](int aspect) { Aspects.push_back(aspect); });
  }
  ~TFakeChildView() override { Control->Content().SetListener(nullptr); }
  void Update(const TChildControl& c, unsigned what) override {
    const TRect& r = c.Bounds();
    if (what & ccBounds)
      Log.push_back("bounds " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                    std::to_string(r.Right) + "," + std::to_string(r.Bottom));
    if (what & ccVisible) Log.push_back(std::string("visible ") + (c.Visible() ? "1" : "0"));
    if (what & ccEnabled) Log.push_back(std::string("enabled ") + (c.Enabled() ? "1" : "0"));
    if (what & ccColor) Log.push_back("color " + std::to_string(c.Color()));
    if (what & ccFont)
      Log.push_back("font " + c.Font().Name + " " + std::to_string(c.Font().Size) + " " +
                    std::to_string(c.Font().Color));
  }
  TChildControl* Control;
  std::vector<std::string> Log;
  std::vector<int> Aspects;
};

class TFakeChildHost : public TChildControlHost {
 public:
  std::unique_ptr<TChildView> CreateView(TChildControl& c) override {
    auto view = std::make_unique<TFakeChildView>(c);
    Views[&c] = view.get();
    ++Made;
    return view;
  }
  // The view of a live control; null when it has none (the views map may hold stale entries).
  TFakeChildView* ViewOf(const TChildControl& c) const {
    return dynamic_cast<TFakeChildView*>(c.View());
  }
  std::map<const TChildControl*, TFakeChildView*> Views;
  int Made = 0;
};

}  // namespace velix::anx::test
