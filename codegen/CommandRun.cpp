#include "codegen/CommandRun.h"

#include "codegen/NumberFormat.h"
#include "platform/ProcessStart.h"
#include "platform/rtl/TextCase.h"

namespace velix::codegen {

namespace {

// Replaces the placeholders in one pass over the text, longest names first at each position.
std::string Expand(const std::string& arg, const std::string& pn, const std::string& n, const std::string& inv,
                   const std::string& dt) {
  const std::string upper = rtl::AnsiUpperCase(arg);
  const std::pair<const char*, const std::string*> keys[] = {
      {"$INVDELTAT", &inv}, {"$DELTAT", &dt}, {"$PN", &pn}, {"$N", &n}};
  std::string out;
  for (size_t i = 0; i < arg.size();) {
    bool replaced = false;
    for (const auto& [key, value] : keys) {
      const std::string k = key;
      if (upper.compare(i, k.size(), k) == 0) {
        out += *value;
        i += k.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += arg[i++];
  }
  return out;
}

// The placeholders of a text replaced for the C file of the settings and the step size.
std::string ExpandFor(const TCCodeConfigObject& config, long double stepSize, const std::string& text) {
  const std::string& c = config.Params.CFileName;
  const auto slash = c.find_last_of("/\\");
  const auto dot = c.rfind('.');
  const std::string pn = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? c.substr(0, dot) : c;
  const std::string n = slash == std::string::npos ? pn : pn.substr(slash + 1);
  return Expand(text, pn, n, G10(1.0L / stepSize), G10(stepSize));
}

}  // namespace

std::vector<std::string> CommandArguments(const TCCodeConfigObject& config, long double stepSize) {
  if (config.CommandLines.empty() || config.CommandLines.front().empty()) return {};
  std::vector<std::string> args = SplitWindowsCommandLine(config.CommandLines.front());
  for (std::string& a : args) a = ExpandFor(config, stepSize, a);
  return args;
}

std::string CommandText(const TCCodeConfigObject& config, long double stepSize) {
  if (config.CommandLines.empty()) return {};
  return ExpandFor(config, stepSize, config.CommandLines.front());
}

bool RunCommandLine(const TCCodeConfigObject& config, long double stepSize,
                    const std::function<bool(const std::string&)>& ask, const std::function<void(int)>& error) {
  if (config.CommandLines.empty() || config.CommandLines.front().empty()) return false;
  if (config.QueryCommandLine != 0 && ask && !ask(CommandText(config, stepSize))) return false;
  // A line of blanks names no program: it is not empty, so it is started and reported like a
  // program that does not exist.
  const std::vector<std::string> args = CommandArguments(config, stepSize);
  if (args.empty()) {
    error(1141);
    return false;
  }
  switch (StartProgram(args, "")) {
    case TStartResult::Started: return true;
    case TStartResult::NoProgram: error(1141); break;
    case TStartResult::NoFolder: error(1140); break;
    case TStartResult::NotExecutable: error(1224); break;
    case TStartResult::Failed: error(1192); break;
  }
  return false;
}

}  // namespace velix::codegen
