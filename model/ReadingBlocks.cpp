/*
 * Keeps one list, for the whole process, of the systems that blocks are being read into, and
 * guards it with one mutex. Each mark adds its form when it is built and removes it when it is
 * destroyed, and Active searches the list.
 */
#include "model/ReadingBlocks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace velix::model {
namespace {

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

// The systems being read into, once per living mark.
std::vector<const TMainForm*>& Marks() {
  static std::vector<const TMainForm*> marks;
  return marks;
}

}  // namespace

TReadingBlocks::TReadingBlocks(const TMainForm& form) : form_(form) {
  const std::lock_guard<std::mutex> lock(Guard());
  Marks().push_back(&form_);
}

TReadingBlocks::~TReadingBlocks() {
  const std::lock_guard<std::mutex> lock(Guard());
  auto& marks = Marks();
  // All entries for one form are alike, so removing the first one leaves one fewer entry for each
  // nested mark that ends.
  marks.erase(std::find(marks.begin(), marks.end(), &form_));
}

bool TReadingBlocks::Active(const TMainForm& form) {
  const std::lock_guard<std::mutex> lock(Guard());
  const auto& marks = Marks();
  return std::find(marks.begin(), marks.end(), &form) != marks.end();
}

}  // namespace velix::model
