/*
 * Reads the reference traces for the logic block tests into TTrace values. ReadTraces goes through
 * the file line by line, skips empty lines and lines starting with '#', and lets each line's first
 * word choose which part of the current trace it fills: "case" starts a fresh trace, "block",
 * "run", "in" and "out" fill it, and "end" appends a copy to the result. Numbers are parsed by
 * TraceReal and value lists by TraceValues, which expands repeat and range shorthands. A file that
 * cannot be opened or a malformed number throws std::runtime_error.
 */
#pragma once
// Reads the traces of tests/data/static_logic/logic_traces.txt, made by an independent model of
// the logic blocks (tools/logic_reference.py): per case the block, its parameters, the run, the
// input sequence of every pin (or unwired) and the expected output after run start and after
// every step.
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/RealText.h"

namespace velix::blocks::test {

struct TTrace {
  std::string Name;
  int32_t TypeId = 0;
  std::map<std::string, long double> Params;
  // Filled from a "run" line in the order: step size, step count, then L, Hi and T.
  long double H = 0.1L, L = 0, Hi = 5, T = 2.5L;
  int Steps = 0;
  std::vector<std::optional<std::vector<long double>>> Inputs;  // [pin - 1]; empty = unwired
  std::vector<long double> Out;
};

// Lets googletest print a trace by its name alone.
inline void PrintTo(const TTrace& t, std::ostream* os) { *os << t.Name; }

inline long double TraceReal(const std::string& s) {
  long double v = 0;
  if (!rtl::ParseReal(s, v)) throw std::runtime_error("bad number in trace file: " + s);
  return v;
}

// "<v>*<count>" repeats, "<a>..<b>" counts up by one.
inline std::vector<long double> TraceValues(std::istringstream& in) {
  std::vector<long double> values;
  std::string item;
  while (in >> item) {
    if (auto star = item.find('*'); star != std::string::npos) {
      // "2*3" adds three values of 2.
      values.insert(values.end(), std::stoul(item.substr(star + 1)), TraceReal(item.substr(0, star)));
    } else if (auto dots = item.find(".."); dots != std::string::npos) {
      const long double last = TraceReal(item.substr(dots + 2));
      // "1..4" adds 1, 2, 3, 4; a start above the end adds nothing.
      for (long double v = TraceReal(item.substr(0, dots)); v <= last; v += 1) values.push_back(v);
    } else {
      values.push_back(TraceReal(item));
    }
  }
  return values;
}

inline std::vector<TTrace> ReadTraces(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<TTrace> traces;
  std::string line;
  TTrace t;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "case") {
      t = TTrace{};
      // Skips "case" and the space after it.
      t.Name = line.substr(5);
    } else if (key == "block") {
      in >> t.TypeId;
      std::string kv;
      // Each further word is "name=value".
      while (in >> kv) {
        const auto eq = kv.find('=');
        t.Params[kv.substr(0, eq)] = TraceReal(kv.substr(eq + 1));
      }
    } else if (key == "run") {
      std::string h, l, hi, th;
      in >> h >> t.Steps >> l >> hi >> th;
      t.H = TraceReal(h), t.L = TraceReal(l), t.Hi = TraceReal(hi), t.T = TraceReal(th);
    } else if (key == "in") {
      int pin = 0;
      in >> pin;
      std::string rest;
      std::getline(in, rest);
      // Resizing to exactly `pin` drops any higher pin read before, so a case must list its pins
      // in ascending order.
      t.Inputs.resize(static_cast<size_t>(pin));
      std::istringstream values(rest);
      // A rest made only of spaces and at least one '-' marks the pin unwired; "-1" holds another
      // character and is read as a value.
      if (rest.find('-') != std::string::npos && rest.find_first_not_of(" -") == std::string::npos)
        t.Inputs[static_cast<size_t>(pin - 1)].reset();
      else
        t.Inputs[static_cast<size_t>(pin - 1)] = TraceValues(values);
    } else if (key == "out") {
      t.Out = TraceValues(in);
    } else if (key == "end") {
      // Pushes a copy, so a later "case" can reset `t` without touching the stored trace.
      traces.push_back(t);
    }
  }
  return traces;
}

}  // namespace velix::blocks::test
