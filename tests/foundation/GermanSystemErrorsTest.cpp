// German messages about failed file operations give the system's reason in German too.
#include "blocks/display/LineFile.h"
#include "foundation/FileServices.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/WorkingDirectory.h"
#include "platform/IniFile.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace velix {
namespace {

// What each caller reports when the folder of the file does not exist.
TEST(GermanSystemErrors, MessagesAboutAMissingFolderSayItInGerman) {
  std::setlocale(LC_ALL, "C");
  test::TempDir dir;
  const std::string missing = dir / "fehlt/datei.txt";
  const struct {
    const char* Caller;
    std::function<std::string()> Message;
  } cases[] = {
      {"rewrite with backup",
       [&] {
         try {
           RewriteWithBackup(missing, false);
         } catch (const EInOutError& e) {
           return std::string(e.what());
         }
         return std::string();
       }},
      {"working folder",
       [&] {
         try {
           EnterWorkingDirectoryOf(missing);
         } catch (const EInOutError& e) {
           return std::string(e.what());
         }
         return std::string();
       }},
      {"atomic write", [&] { return WriteFileAtomically(missing, "x"); }},
      {"output file", [&] { return display::WriteRefusalReason(missing); }},
  };
  for (const auto& c : cases) {
    const std::string message = c.Message();
    EXPECT_NE(message.find("Datei oder Verzeichnis nicht gefunden"), std::string::npos) << c.Caller << ": " << message;
    EXPECT_EQ(message.find("No such file"), std::string::npos) << c.Caller << ": " << message;
  }
}

}  // namespace
}  // namespace velix
