#pragma once
// Game controllers by device number: whether one is there, and its position. Our layer over
// the Linux joystick devices (/dev/input/jsN): axes come as 0..65535, the first four buttons
// as bits 0..3. A device that does not open is no joystick.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace velix {

struct TJoyPosition {
  uint32_t X = 0, Y = 0, Z = 0;
  uint32_t Buttons = 0;  // bit 0 = button 1 ... bit 3 = button 4
};

class TJoystickDevices {
 public:
  virtual ~TJoystickDevices() = default;
  // True when device `id` is there (its capabilities can be read).
  virtual bool Capabilities(int id) = 0;
  // The current position; false when the device is not there.
  virtual bool Position(int id, TJoyPosition& position) = 0;
};

// The devices "js<id>" in a folder (normally /dev/input), read without blocking.
class TLinuxJoysticks : public TJoystickDevices {
 public:
  explicit TLinuxJoysticks(std::string folder = "/dev/input");
  ~TLinuxJoysticks() override;
  TLinuxJoysticks(const TLinuxJoysticks&) = delete;
  TLinuxJoysticks& operator=(const TLinuxJoysticks&) = delete;
  bool Capabilities(int id) override;
  bool Position(int id, TJoyPosition& position) override;

 private:
  struct TDevice {
    int Fd = -1;
    std::array<int32_t, 3> Axes{};  // raw -32767..32767
    uint32_t Buttons = 0;
  };
  TDevice* Open(int id);
  void Drain(TDevice& device);
  std::string folder_;
  std::map<int, TDevice> devices_;
};

// A joystick moved by hand in tests.
class TFakeJoysticks : public TJoystickDevices {
 public:
  std::map<int, TJoyPosition> Devices;
  bool Capabilities(int id) override { return Devices.count(id) != 0; }
  bool Position(int id, TJoyPosition& position) override {
    auto it = Devices.find(id);
    if (it == Devices.end()) return false;
    position = it->second;
    return true;
  }
};

// Raw axis value of the device (-32767..32767) as 0..65535.
uint32_t JoystickAxisToUnsigned(int32_t raw);

}  // namespace velix
