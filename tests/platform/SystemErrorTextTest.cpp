#include "platform/SystemErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>

namespace velix {
namespace {

TEST(SystemErrorText, CommonReasonsInGermanWhateverTheEnvironment) {
  struct Case {
    int error;
    const char* text;
  };
  const Case cases[] = {
      {EACCES, "Keine Berechtigung"},
      {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
      {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
      {EROFS, "Dateisystem ist nur lesbar"},
      {EDQUOT, "Der zugewiesene Plattenplatz (Quota) ist überschritten"},
      {EISDIR, "Ist ein Verzeichnis"},
      {ENOTDIR, "Ist kein Verzeichnis"},
      {0, ""},
  };
  std::setlocale(LC_ALL, "C");  // the C library's own texts are English here
  for (const Case& c : cases) EXPECT_EQ(SystemErrorText(c.error), c.text) << c.error;
  // A rare reason still says something: the C library's text.
  EXPECT_EQ(SystemErrorText(EXDEV), std::strerror(EXDEV));
}

}  // namespace
}  // namespace velix
