#pragma once
// While blocks are read from a system or superblock file they keep the places stored with
// them, even where reading resizes a face (pin counts taken from a plug-in, a size class):
// placing them goes without the free-place search. The mark belongs to one system, so other
// systems of the process edit as usual meanwhile.
namespace velix {
class TMainForm;
}

namespace velix::model {

// Marks the reading of blocks into `form` for as long as it lives (nested marks allowed).
class TReadingBlocks {
 public:
  explicit TReadingBlocks(const TMainForm& form);
  ~TReadingBlocks();
  TReadingBlocks(const TReadingBlocks&) = delete;
  TReadingBlocks& operator=(const TReadingBlocks&) = delete;

  // True while a mark for `form` lives.
  static bool Active(const TMainForm& form);

 private:
  const TMainForm& form_;
};

}  // namespace velix::model
