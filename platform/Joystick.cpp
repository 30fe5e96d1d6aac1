/*
 * Reads Linux joystick devices without blocking. Open keeps one descriptor per device number in
 * devices_, opening js<id> in the folder on first use or after a failure. Position drains every
 * queued event into the device's stored axes and buttons before reporting them shifted to unsigned
 * values.
 */
#include "platform/Joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velix {

// Clamps to the signed 16-bit range, then shifts: -32768 gives 0, 0 gives 32768, 32767 gives
// 65535.
uint32_t JoystickAxisToUnsigned(int32_t raw) {
  return static_cast<uint32_t>(std::clamp(raw, -32768, 32767) + 32768);
}

TLinuxJoysticks::TLinuxJoysticks(std::string folder) : folder_(std::move(folder)) {}

TLinuxJoysticks::~TLinuxJoysticks() {
  for (auto& [id, device] : devices_)
    if (device.Fd >= 0) ::close(device.Fd);
}

TLinuxJoysticks::TDevice* TLinuxJoysticks::Open(int id) {
  if (id < 0) return nullptr;
  auto it = devices_.find(id);
  if (it != devices_.end() && it->second.Fd >= 0) return &it->second;
  const std::string path = folder_ + "/js" + std::to_string(id);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  TDevice& device = devices_[id];
  // A device that Drain closed is opened anew with its axes and buttons back at zero.
  device = TDevice{};
  device.Fd = fd;
  return &device;
}

void TLinuxJoysticks::Drain(TDevice& device) {
  js_event event{};
  for (;;) {
    const ssize_t n = ::read(device.Fd, &event, sizeof event);
    if (n != static_cast<ssize_t>(sizeof event)) {
      // No more events (EAGAIN), a writer that went away (0) or a failed device: keep what we have;
      // a device that failed is opened again at the next query.
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        ::close(device.Fd);
        device.Fd = -1;
      }
      return;
    }
    // JS_EVENT_INIT marks the state the driver reports on open; masking it lets those events set
    // the starting values like ordinary ones.
    const int type = event.type & ~JS_EVENT_INIT;
    // Only axes 0..2 and buttons 0..3 are kept; events for higher numbers are dropped.
    if (type == JS_EVENT_AXIS && event.number < 3) device.Axes[event.number] = event.value;
    if (type == JS_EVENT_BUTTON && event.number < 4) {
      const uint32_t bit = 1u << event.number;
      device.Buttons = event.value != 0 ? (device.Buttons | bit) : (device.Buttons & ~bit);
    }
  }
}

bool TLinuxJoysticks::Capabilities(int id) { return Open(id) != nullptr; }

bool TLinuxJoysticks::Position(int id, TJoyPosition& position) {
  TDevice* device = Open(id);
  if (device == nullptr) return false;
  Drain(*device);
  position.X = JoystickAxisToUnsigned(device->Axes[0]);
  position.Y = JoystickAxisToUnsigned(device->Axes[1]);
  position.Z = JoystickAxisToUnsigned(device->Axes[2]);
  position.Buttons = device->Buttons;
  return true;
}

}  // namespace velix
