// The joystick layer over a FIFO standing in for /dev/input/js0: js_event records written to
// it move the axes and buttons; a folder without the device has no joystick.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Joystick.h"

namespace velix {
namespace {

struct FifoDevice {
  std::filesystem::path Dir;
  int Writer = -1;
  FifoDevice() {
    Dir = std::filesystem::path(VELIX_BINARY_DIR) / "joystick_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    EXPECT_EQ(::mkfifo((Dir / "js0").c_str(), 0600), 0);
  }
  ~FifoDevice() {
    if (Writer >= 0) ::close(Writer);
  }
  // Opened after the reader, so the open does not block.
  void Send(uint8_t type, uint8_t number, int16_t value) {
    if (Writer < 0) Writer = ::open((Dir / "js0").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(Writer, 0);
    js_event e{};
    e.type = type, e.number = number, e.value = value;
    ASSERT_EQ(::write(Writer, &e, sizeof e), static_cast<ssize_t>(sizeof e));
  }
};

TEST(Joystick, EventsMoveAxesAndButtonsOfTheDevice) {
  FifoDevice dev;
  TLinuxJoysticks sticks(dev.Dir.string());
  ASSERT_TRUE(sticks.Capabilities(0));
  EXPECT_FALSE(sticks.Capabilities(1));
  dev.Send(JS_EVENT_AXIS | JS_EVENT_INIT, 0, -32767);
  dev.Send(JS_EVENT_AXIS, 1, 32767);
  dev.Send(JS_EVENT_AXIS, 2, 0);
  dev.Send(JS_EVENT_AXIS, 3, 1000);  // a fourth axis is not ours
  dev.Send(JS_EVENT_BUTTON, 2, 1);
  dev.Send(JS_EVENT_BUTTON, 0, 1);
  dev.Send(JS_EVENT_BUTTON, 0, 0);
  dev.Send(JS_EVENT_BUTTON, 7, 1);  // beyond button 4
  TJoyPosition p;
  ASSERT_TRUE(sticks.Position(0, p));
  EXPECT_EQ(p.X, 1u);
  EXPECT_EQ(p.Y, 65535u);
  EXPECT_EQ(p.Z, 32768u);
  EXPECT_EQ(p.Buttons, 0b0100u);
  // Without new events the position stays.
  ASSERT_TRUE(sticks.Position(0, p));
  EXPECT_EQ(p.Buttons, 0b0100u);
  EXPECT_FALSE(sticks.Position(1, p));
}

TEST(Joystick, AFolderWithoutTheDeviceHasNoJoystick) {
  TLinuxJoysticks sticks((std::filesystem::path(VELIX_BINARY_DIR) / "no_such_input_folder").string());
  TJoyPosition p;
  EXPECT_FALSE(sticks.Capabilities(0));
  EXPECT_FALSE(sticks.Position(0, p));
  EXPECT_FALSE(sticks.Capabilities(-1));
  EXPECT_EQ(JoystickAxisToUnsigned(-32768), 0u);
  EXPECT_EQ(JoystickAxisToUnsigned(32767), 65535u);
}

}  // namespace
}  // namespace velix
