#pragma once
// Binds the block classes this program is built with to their type ids in the block table, so
// that files and commands create the real blocks; types without a class stay placeholders.

namespace velix::shell {

// Safe to call more than once.
void RegisterBuiltBlockClasses();

}  // namespace velix::shell
