#pragma once
// The asynchronous key state on this platform: keys held in the program's own windows are
// tracked by an application-wide event filter (auto-repeat releases are not releases); on X11
// the server's key map is asked as well, so that keys held while another program has the focus
// count. On Wayland and offscreen only the program's own windows are seen.
#include <QObject>
#include <QSet>

#include <cstdint>

namespace velix::anx {

class TKeyStateTracker : public QObject {
  Q_OBJECT
 public:
  explicit TKeyStateTracker(QObject* parent = nullptr);
  // Windows key code held now?
  bool IsKeyDown(int32_t keyCode) const;
  // Only the keys the program's windows have seen pressed and not released.
  bool IsHeldInOwnWindows(int32_t keyCode) const { return Held_.contains(keyCode); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSet<int32_t> Held_;
};

// The X11 key symbol a Windows key code is first given by (0 for none).
uint32_t X11KeySymOf(int32_t keyCode);
// Whether the X server reports a key held that gives this code; false when not on X11.
bool X11KeyIsDown(int32_t keyCode);

}  // namespace velix::anx
