#include "shell/CommandLine.h"

#include <filesystem>

#include "platform/PathResolver.h"
#include "shell/CommandLineApply.h"
#include "shell/MainForm.h"

namespace velix::shell {

// Every path here holds "/", so a switch is a whole argument of "/" and one character.
bool IsSwitchArgument(const std::string& arg) { return arg.size() == 2 && arg[0] == '/'; }

namespace {

char SwitchOf(const std::string& arg) {
  if (!IsSwitchArgument(arg)) return 0;
  const char c = static_cast<char>(arg[1] >= 'a' && arg[1] <= 'z' ? arg[1] - 'a' + 'A' : arg[1]);
  return c == 'S' || c == 'E' || c == 'O' || c == 'C' ? c : 0;
}

bool HasExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine result;
  const bool several = args.size() > 1;
  for (const std::string& arg : args) {
    const char sw = SwitchOf(arg);
    if (sw != 0) {
      if (several) result.Switches.push_back(sw);
    } else if (IsSwitchArgument(arg)) {
      result.UnknownSwitches.push_back(arg);  // passed over without a word
    } else {
      result.FileName = arg;
    }
  }
  if (!result.FileName.empty() && !HasExtension(result.FileName)) result.FileName += ".BSY";
  return result;
}

}  // namespace velix::shell

namespace velix {

shell::TCommandLineResult TMainForm::ApplyCommandLine(const std::vector<std::string>& args) {
  return shell::ApplyCommandLine(*this, args, nullptr);
}

namespace shell {

TCommandLineResult ApplyCommandLine(TMainForm& form, const std::vector<std::string>& args,
                                    const std::function<void(const std::string&)>& echo) {
  const TCommandLine cmd = ParseCommandLine(args);
  TCommandLineResult result;
  result.FileName = cmd.FileName;
  result.UnknownSwitches = cmd.UnknownSwitches;
  std::error_code ec;
  if (!cmd.FileName.empty()) {
    // The appended ".BSY" must also find x.bsy, as names are case-sensitive here.
    // A folder of that name is no system file: it is passed over like a missing one.
    auto isFile = [&ec](const std::string& name) {
      return std::filesystem::exists(name, ec) && !std::filesystem::is_directory(name, ec);
    };
    std::optional<std::string> file;
    if (isFile(cmd.FileName))
      file = cmd.FileName;
    else
      file = MatchPathNoCase("", cmd.FileName);
    if (file && !isFile(*file)) file.reset();
    if (!file) {
      result.FileMissing = true;
      // Passed over without a box; whoever started the program reads the line on stderr.
      if (echo) echo("RTVelix: Datei nicht gefunden: " + cmd.FileName);
    } else {
      TMainForm::TOpenOutcome outcome = TMainForm::TOpenOutcome::Opened;
      form.OpenSystemFile(*file, true, false, &outcome);
      result.FileRefused = outcome == TMainForm::TOpenOutcome::Refused;
      result.FileBroken = outcome == TMainForm::TOpenOutcome::Broken || outcome == TMainForm::TOpenOutcome::Missing;
    }
  }
  for (char sw : cmd.Switches) {
    switch (sw) {
      case 'S': form.PostCommand("&Start"); break;
      case 'E': form.PostCommand("Start &Endlossimulation"); break;
      case 'O':
        form.AutoOptimise = true;
        form.PostCommand("O&ptimierung starten...");
        break;
      case 'C': form.CloseAfterRun = true; break;
      default: break;
    }
  }
  return result;
}

}  // namespace shell

}  // namespace velix
