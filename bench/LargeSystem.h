/*
 * Builds the complete text of a system file in memory. The file has a fixed head, kBlocks block
 * records, a connection section and fixed simulation and option sections. All lines end in CRLF.
 * MakeSystem puts the parts in order and calls Record once per block index.
 */
#pragma once
// The generated system of 10,000 blocks wired in a chain (9,999 connections) that the opening
// and canvas benchmarks read: a chain of VCO blocks (a class that reads its fields), a chain of
// limiter records, or text annotations; 100 blocks a row, 90 x 70 pixels apart.
#include <string>

namespace velix::bench {

constexpr int kBlocks = 10000;

enum class TMix { Vco, Placeholder, Text };

inline std::string Record(int i, TMix mix) {
  const bool text = mix == TMix::Text;
  // Block positions wrap every 100 blocks. For example, i = 250 gives x = 30 + 50 * 90 = 4530 and
  // y = 30 + 2 * 70 = 170.
  const int x = 30 + (i % 100) * 90, y = 30 + (i / 100) * 70;
  std::string r = "[Block #" + std::to_string(i) + "]\r\n";
  r += text ? "0   Text\r\n" : mix == TMix::Vco ? "308   VCO\r\n" : "332   BEGRENZER\r\n";
  r += (text ? "Notiz " : "Strecke ") + std::to_string(i) + "\r\n";
  // The rectangle is 71 by 51 pixels, so block 250 spans 4530 170 to 4601 221.
  r += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 71) + " " +
       std::to_string(y + 51) + "  100\r\n";
  r += text ? "0\r\n0\r\n0 0 0   0\r\n" : "1\r\n1\r\n0 0 0   0\r\n";
  // The text payload joins its two lines with a BEL character (\a) inside a single file line.
  if (text)
    r += "Zeile eins\aZeile zwei\r\n10   0   0   0   16777215   0\r\nARIAL\r\n";
  else if (mix == TMix::Vco)
    r += " 1.00000000000000E+0001    1.00000000000000E+0000    0.00000000000000E+0000   0   0 "
         "   2.00000000000000E-0002\r\n";
  else
    r += " 1.00000000000000E+0000    2.50000000000000E-0001\r\n 0.00000000000000E+0000\r\n";
  return r;
}

inline std::string MakeSystem(TMix mix) {
  const bool text = mix == TMix::Text;
  std::string f = "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n";
  for (int n = 1; n <= 8; ++n) f += "! \r\n";
  f += "[Block Count]\r\n" + std::to_string(kBlocks) + "\r\n";
  for (int i = 0; i < kBlocks; ++i) f += Record(i, mix);
  // Text annotations are written with no connections at all.
  const int conns = text ? 0 : kBlocks - 1;
  f += "[Connection Count]\r\n" + std::to_string(conns) + "\r\n";
  // Connection i joins block i to block i + 1, which gives 9,999 links in a chain.
  for (int i = 0; i < conns; ++i)
    f += "[Connection #" + std::to_string(i) + "]\r\n" + std::to_string(i) + "   1   " +
         std::to_string(i + 1) + "   1   16711680   -1   0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \r\n";
  f += "[Simulation Parameters]\r\n 1.00000000000000E+0001    1.00000000000000E-0001   0   2   "
       "1  1   0   1   0   0   4\r\n[Logical Levels]\r\n 0.00000000000000E+0000    "
       "5.00000000000000E+0000    2.50000000000000E+0000\r\n[Frame Count]\r\n0\r\n"
       "[Optimization Parameters Count]\r\n0\r\n[Optimization Control Parameters]\r\n"
       "20   5   100   3   10   1   10   1   12345\r\n 1.00000000000000E+0000    "
       "0.00000000000000E+0000    0.00000000000000E+0000\r\nOPT.DAT\r\n0\r\n1\r\n"
       "[Batch Parameters Count]\r\n0\r\n[Message Options]\r\n\r\n";
  return f;
}

}  // namespace velix::bench
