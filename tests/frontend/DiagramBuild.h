#pragma once
// Building a small diagram in a main form for tests that save it and run the program on it.
#include <stdexcept>
#include <string>

#include "model/Connection.h"
#include "shell/MainForm.h"

namespace velix::frontend::test {

// A block of `typeId` named `name` at x (y 100), created as the user's menu creates it.
template <class T>
T* AddBlock(TMainForm& f, int32_t typeId, const std::string& name, int x) {
  auto* b = dynamic_cast<T*>(f.CreateBlock(typeId, false, true, true, -1, false));
  if (!b) throw std::runtime_error("block type " + std::to_string(typeId) + " is not built");
  b->BlockName = name;
  b->xPos = x;
  b->yPos = 100;
  return b;
}

// Output `out` of `src` wired to input `in` of `dst`.
inline void Wire(TMainForm& f, model::TBlock* src, model::TBlock* dst, int out = 1, int in = 1) {
  auto* c = new model::TConnection(&f, src, out, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = in;
  dst->Inputs[in] = {src, out};
  f.ConnList.Add(c);
}

}  // namespace velix::frontend::test
