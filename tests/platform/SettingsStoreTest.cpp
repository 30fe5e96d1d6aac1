#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/platform/PlatformTempDir.h"

namespace velix {
namespace {

const char kKey[] = "Software\\Tessor Engineering\\Kontrix 6";
const char kSub[] = "Software\\Tessor Engineering\\Kontrix 6\\General Settings";

TEST(SettingsStoreTest, FileLiesUnderXdgConfigHomeWithHomeFallback) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-root", 1);
  EXPECT_EQ(TSettingsStore().FileName(), "/tmp/xdg-root/Tessor Engineering/Registry.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(TSettingsStore::DefaultRoot(), std::string(std::getenv("HOME")) + "/.config");
  if (oldXdg) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(SettingsStoreTest, FirstStartCreatesTheKeyButNotTheSubkey) {
  test::TempDir dir;
  TSettingsStore store(dir.Path());
  EXPECT_FALSE(std::filesystem::exists(store.FileName()));

  EXPECT_TRUE(store.OpenKey(kKey, true));        // the reader creates the main key
  EXPECT_FALSE(store.OpenKey(kSub, false));      // the subkey is only opened
  EXPECT_TRUE(store.KeyExists("software/tessor engineering/KONTRIX 6/"));
  EXPECT_EQ(test::TempDir::Read(store.FileName()), "[Software\\Tessor Engineering\\Kontrix 6]\r\n");

  bool exists = true;
  EXPECT_EQ(store.ReadString(kSub, "Default Float Width", exists), "");
  EXPECT_FALSE(exists);
}

TEST(SettingsStoreTest, ReadsValuesAsTextAndParentKeysExistThroughSubkeys) {
  test::TempDir dir;
  dir.Write("Tessor Engineering/Registry.ini",
            "[Software\\Tessor Engineering\\Kontrix 6\\General Settings]\r\n"
            "Default Float Width=0x10\r\n"
            "Temp Path=\r\n"
            "Default User=M\xFCller\r\n");
  TSettingsStore store(dir.Path());
  EXPECT_TRUE(store.KeyExists(kKey));  // only its subkey has a section
  EXPECT_FALSE(store.KeyExists("Software\\Tessor Engineering\\Kontrix"));  // a prefix of a name is no parent
  EXPECT_TRUE(store.OpenKey(kSub, false));

  EXPECT_EQ(store.ReadString(kSub, "default float width"), "0x10");  // the caller parses
  EXPECT_EQ(store.ReadString(kSub, "Temp Path"), "");                 // empty, yet present
  EXPECT_EQ(store.ReadString(kSub, "Default User"), "Müller");
  EXPECT_EQ(store.ReadString(kSub, "Create Bak Files"), std::nullopt);
  EXPECT_EQ(store.ReadString(kKey, "Default User"), std::nullopt);
}

TEST(SettingsStoreTest, WrittenValuesReadBackExactly) {
  test::TempDir dir;
  TSettingsStore store(dir.Path());
  const char kLayout[] = "Software\\Tessor Engineering\\Kontrix 98\\Designer";
  for (const char* value : {"  padded ", "\"quoted\"", "'x'", "plain", ""}) {
    ASSERT_TRUE(store.WriteString(kLayout, "Value", value)) << store.LastError();
    EXPECT_EQ(TSettingsStore(dir.Path()).ReadString(kLayout, "Value"), value);
  }
}

// The settings file is the user's own text file, written with any editor of this system: its
// letters are read as written, in UTF-8, and a file in Windows-1252 keeps its letters as well.
// What the store writes itself is UTF-8 and leaves the other values' letters as they were.
TEST(SettingsStoreTest, LettersBeyondAsciiKeepTheirMeaning) {
  const std::string section = std::string("[") + kSub + "]\n";
  const struct {
    const char* label;
    std::string bytes;
  } files[] = {
      {"UTF-8", section + "Default User=J\xC3\xBCrgen Wei\xC3\x9F\nTemp Path=/tmp/\xC3\x9C" "bung \xE2\x82\xAC\n"},
      {"Windows-1252", section + "Default User=J\xFCrgen Wei\xDF\nTemp Path=/tmp/\xDC" "bung \x80\n"},
  };
  for (const auto& f : files) {
    test::TempDir dir;
    TSettingsStore store(dir.Path());
    ASSERT_EQ(dir.Write("Tessor Engineering/Registry.ini", f.bytes), store.FileName());
    EXPECT_EQ(store.ReadString(kSub, "Default User"), "Jürgen Weiß") << f.label;
    EXPECT_EQ(store.ReadString(kSub, "Temp Path"), "/tmp/Übung €") << f.label;
    ASSERT_TRUE(store.WriteString(kSub, "Default Department", "Prüfstand")) << store.LastError();
    const TSettingsStore again(dir.Path());
    EXPECT_EQ(again.ReadString(kSub, "Default User"), "Jürgen Weiß") << f.label;
    EXPECT_EQ(again.ReadString(kSub, "Default Department"), "Prüfstand") << f.label;
    EXPECT_NE(test::TempDir::Read(store.FileName()).find("Pr\xC3\xBC" "fstand"), std::string::npos) << f.label;
  }
}

}  // namespace
}  // namespace velix
