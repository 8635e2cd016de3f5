// Writes a small ELF file carrying a program version record, for tests that need
// "a program file of version X" without building one (the record's layout is in
// support/VersionNote.h). Payload goes into the file as well, so two files of
// the same version can still differ.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::test {

namespace versioned_file_detail {

inline void Put(std::vector<char>& Out, uint64_t Value, int Size) {
  for (int i = 0; i < Size; ++i) Out.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

inline void PutAt(std::vector<char>& Out, size_t At, uint64_t Value, int Size) {
  for (int i = 0; i < Size; ++i) Out[At + static_cast<size_t>(i)] = static_cast<char>((Value >> (8 * i)) & 0xFF);
}

inline void Align(std::vector<char>& Out, size_t To) {
  while (Out.size() % To != 0) Out.push_back('\0');
}

}  // namespace versioned_file_detail

// Version holds four numbers, e.g. {1, 0, 6, 0}; an empty Payload is fine.
inline void WriteVersionedFile(const std::string& Path, std::array<uint16_t, 4> Version,
                               std::string_view Payload = {}) {
  using namespace versioned_file_detail;
  std::vector<char> out(64, '\0');
  const char ident[] = {0x7f, 'E', 'L', 'F', 2 /* 64-bit */, 1 /* little endian */, 1 /* version */};
  std::copy(std::begin(ident), std::end(ident), out.begin());
  PutAt(out, 16, 2, 2);     // e_type: executable
  PutAt(out, 18, 62, 2);    // e_machine: x86-64
  PutAt(out, 20, 1, 4);     // e_version
  PutAt(out, 52, 64, 2);    // e_ehsize

  const size_t noteAt = out.size();
  Put(out, 7, 4);
  Put(out, 16, 4);
  Put(out, 1, 4);
  for (char c : std::string_view("Tavrin\0", 7)) out.push_back(c);
  Align(out, 4);
  for (uint16_t part : Version) Put(out, part, 4);
  const size_t noteSize = out.size() - noteAt;

  const size_t namesAt = out.size();
  const std::string_view names("\0.note.tavrin.version\0.shstrtab\0", 32);
  out.insert(out.end(), names.begin(), names.end());
  out.insert(out.end(), Payload.begin(), Payload.end());
  Align(out, 8);

  const size_t sectionsAt = out.size();
  out.resize(out.size() + 64, '\0');  // the null section
  const auto section = [&](uint32_t Name, uint32_t Type, uint64_t Offset, uint64_t Size, uint64_t Alignment) {
    Put(out, Name, 4);
    Put(out, Type, 4);
    Put(out, Type == 7 ? 2 : 0, 8);  // flags: allocated for the note
    Put(out, 0, 8);                   // address
    Put(out, Offset, 8);
    Put(out, Size, 8);
    Put(out, 0, 4);                   // link
    Put(out, 0, 4);                   // info
    Put(out, Alignment, 8);
    Put(out, 0, 8);                   // entry size
  };
  section(1, 7, noteAt, noteSize, 4);
  section(22, 3, namesAt, names.size(), 1);
  PutAt(out, 40, sectionsAt, 8);  // e_shoff
  PutAt(out, 58, 64, 2);          // e_shentsize
  PutAt(out, 60, 3, 2);           // e_shnum
  PutAt(out, 62, 2, 2);           // e_shstrndx

  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace tavrin::test
