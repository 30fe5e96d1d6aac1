#pragma once
// A shared library whose ELF headers and segments are whole but whose contents are damaged: the
// string table its dynamic section points to is moved far outside the mapped file, so that the
// system loader faults while it reads the library's dependencies.
#include <elf.h>

#include <cstring>
#include <string>

namespace velix::test {

// The damaged copy of the library bytes `whole` (a 64-bit ELF shared object); empty when the
// bytes hold no dynamic section with a string table.
inline std::string WithDamagedStringTable(std::string whole) {
  if (whole.size() < sizeof(Elf64_Ehdr)) return {};
  Elf64_Ehdr head{};
  std::memcpy(&head, whole.data(), sizeof head);
  for (unsigned k = 0; k < head.e_phnum; ++k) {
    Elf64_Phdr segment{};
    const size_t at = head.e_phoff + k * sizeof segment;
    if (at + sizeof segment > whole.size()) return {};
    std::memcpy(&segment, whole.data() + at, sizeof segment);
    if (segment.p_type != PT_DYNAMIC) continue;
    for (size_t d = segment.p_offset; d + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz; d += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry{};
      std::memcpy(&entry, whole.data() + d, sizeof entry);
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag != DT_STRTAB) continue;
      entry.d_un.d_ptr += 0x7000000000ull;
      std::memcpy(whole.data() + d, &entry, sizeof entry);
      return whole;
    }
  }
  return {};
}

}  // namespace velix::test
