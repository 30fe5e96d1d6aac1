// The write trace's mutant rows: a tiny program with the program's writer door that writes one
// file in one way, named by its first argument, into the folder of its second (a file "USER.TXT"
// there, the user's file). The writers outside the door are the ones the program must never
// have; run under the trace, each must be recorded as a call outside the door. "door" writes
// through the door (no fault), "private" writes outside it into the folder of its third argument
// (a private folder: no fault either). Ends with 0, or 3 for an unknown writer.
#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/TextFile.h"

namespace {

void Put(const std::string& path, const char* text) {
  velix::rtl::TTextWriter writer{std::filesystem::path(path)};
  writer.Write(std::string_view(text));
  writer.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 3;
  const std::string kind = argv[1];
  const std::string folder = argv[2];
  const std::string user = folder + "/USER.TXT";
  const QString quser = QString::fromStdString(user);
  if (kind == "door") {
    // Made, replaced with a backup, through the door.
    Put(user, "alt\r\n");
    velix::rtl::TWriteOptions options;
    options.BackupName = folder + "/USER.~.TXT";
    velix::rtl::TTextWriter writer{std::filesystem::path(user), options};
    writer.Write(std::string_view("neu\r\n"));
    return writer.Commit() ? 0 : 1;
  }
  // The rest: each a writer outside the door (made first through the door, so that the calls
  // that need a file find one).
  Put(user, "alt\r\n");
  if (kind == "private") {
    std::ofstream(std::string(argc > 3 ? argv[3] : "/dev") + "/SCRATCH.TXT") << "x";
  } else if (kind == "ofstream") {
    std::ofstream(user) << "neu";
  } else if (kind == "qfile") {
    QFile f(quser);
    if (f.open(QIODevice::WriteOnly)) f.write("neu");
  } else if (kind == "qiodevicebase") {
    QFile f(quser);
    if (f.open(QIODeviceBase::Append)) f.write("neu");
  } else if (kind == "rename") {
    Put(folder + "/NEU.TXT", "neu\r\n");
    std::rename((folder + "/NEU.TXT").c_str(), user.c_str());
  } else if (kind == "remove") {
    std::remove(user.c_str());
  } else if (kind == "qfile-remove") {
    QFile(quser).remove();
  } else if (kind == "qdir-mkpath") {
    QDir().mkpath(QString::fromStdString(folder + "/NEU"));
  } else if (kind == "ftruncate") {
    const int fd = ::open(user.c_str(), O_RDONLY);
    // A descriptor opened for reading cannot be truncated; the call is recorded all the same.
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) ::close(fd);
  } else if (kind == "open-flags") {
    // The flags come from outside, as a variable holds them: no word of the call says it writes.
    const int flags = argc > 3 && *argv[3] ? std::atoi(argv[3]) : O_WRONLY | O_TRUNC;
    const int fd = ::open(user.c_str(), flags, 0644);
    if (fd >= 0) ::close(fd);
  } else if (kind == "sendfile") {
    const int in = ::open("/proc/self/cmdline", O_RDONLY);
    const int out = ::open(user.c_str(), O_WRONLY | O_APPEND);
    if (in >= 0 && out >= 0) ::sendfile(out, in, nullptr, 16);
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
  } else if (kind == "popen") {
    // A shell the program starts writes the file: its own calls are recorded too.
    if (FILE* p = ::popen(("cat > '" + user + "'").c_str(), "w")) {
      std::fputs("neu", p);
      ::pclose(p);
    }
  } else if (kind == "symlink") {
    std::filesystem::create_symlink(user, folder + "/LINK.TXT");
  } else if (kind == "hardlink") {
    std::filesystem::create_hard_link(user, folder + "/LINK.TXT");
  } else {
    return 3;
  }
  return 0;
}
