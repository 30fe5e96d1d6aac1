#pragma once
// A small diagram builder for the model tests.
#include <string>

#include "model/Block.h"
#include "model/Connection.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::model::test {

inline TBlock* AddBlock(TMainForm& form, int x, int y, int inputs = 1, int outputs = 1,
                        const std::string& type = "PT1", int typeId = 314) {
  auto* b = new TBlock(&form, type, typeId, inputs, outputs, x, y, 72, 52, false, -1);
  form.BlockList.Add(b);
  return b;
}

inline TConnection* Connect(TMainForm& form, TBlock* src, int k, TBlock* dst, int i,
                            TColor colour = RGB(0, 0, 255)) {
  auto* c = new TConnection(&form, src, k, colour);
  c->DestBlock = dst;
  c->DestInput = i;
  dst->Inputs[i] = {src, k};
  form.ConnList.Add(c);
  return c;
}

// The Windows-1252 bytes a writer call produces, as text with visible line ends.
template <class F>
std::string Written(F&& write) {
  rtl::TTextWriter w;
  write(w);
  return w.Bytes();
}

inline rtl::TTextReader ReaderOf(const std::string& bytes) {
  rtl::TTextReader r;
  r.SetBytes(bytes);
  return r;
}

}  // namespace velix::model::test
