#pragma once
// The emitters of the generator by block type id. Each block family registers its emitter
// operation here; a marked block whose type has none ends the run with error 18. Type ids that
// stand for no C text (text annotation, named links, superblock, multiplexers) are built in.
#include <cstdint>
#include <functional>
#include <map>

namespace velix::model {
class TBlock;
}

namespace velix::codegen {

class TCodeGenerator;

// (generator, block, 0-based block index, pass 0..8) -> 0 or an error code.
using TEmitter = std::function<int32_t(TCodeGenerator&, model::TBlock&, int32_t, int)>;

class TEmitterTable {
 public:
  TEmitterTable();
  void Register(int32_t typeId, TEmitter emitter) { emitters_[typeId] = std::move(emitter); }
  // The emitter of the type; nullptr when the type has none.
  const TEmitter* Find(int32_t typeId) const;

 private:
  std::map<int32_t, TEmitter> emitters_;
};

// The table of the program: every family registered by its registration function.
const TEmitterTable& ProgramEmitters();

}  // namespace velix::codegen
