#include "blocks/display/ui/SoundPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "blocks/display/MessageList.h"
#include "shell/MainForm.h"
#include "tests/display/WaveBytes.h"
#include "tests/platform/PlatformTempDir.h"
#include "tests/platform/ui/QtTestApp.h"

using namespace velix::display;

TEST(SoundPlayer, PlaysExistingWaveFilesAndSkipsMissingOnes) {
  velix::test::TestApp();
  const velix::test::TempDir scratch;  // a folder of its own: another run may share the machine
  const std::filesystem::path dir = scratch.Path();
  const auto wave = dir / "alarm.wav";
  std::ofstream(wave, std::ios::binary) << velix::test::WaveBytes();

  TMessageList list;
  list.Options().MsgOnlineSave = false;
  ui::InstallSoundPlayer(list);
  list.Add({"Übertemperatur", 2, "1.5", "T1"}, true, wave.string());
  EXPECT_EQ(ui::CurrentSoundFile(), std::filesystem::absolute(wave).string());

  list.Add({"fehlt", 0, "2", "T1"}, true, (dir / "missing.wav").string());
  EXPECT_EQ(ui::CurrentSoundFile(), std::filesystem::absolute(wave).string()) << "a missing file plays nothing";
  ASSERT_EQ(list.Entries.size(), 2u) << "entries are added whether or not a sound plays";
}

// A sound file stored with a Windows folder and another case is found in a search folder.
TEST(SoundPlayer, StoredNamesAreLookedForInTheSearchFolders) {
  velix::test::TestApp();
  const velix::test::TempDir scratch;  // a folder of its own: another run may share the machine
  const std::filesystem::path dir = scratch.Path();
  const auto wave = dir / "alarm.wav";
  std::ofstream(wave, std::ios::binary) << velix::test::WaveBytes();

  velix::TMainForm form;
  form.SearchPaths = {dir.string()};
  TMessageList list;
  list.Options().MsgOnlineSave = false;
  ui::InstallSoundPlayer(list, &form);
  list.Add({"Druck", 1, "0.5", "P1"}, true, "C:\\Sounds\\ALARM.WAV");
  EXPECT_EQ(ui::CurrentSoundFile(), std::filesystem::absolute(wave).string());
}
