/*
 * Finds a four-part version number inside an ELF file without running it. The file header comes
 * first, because it fixes the field width and byte order for the later reads. Then the section
 * table, and after it the segment table, is searched for note blocks, and each block is loaded and
 * scanned for a note with the expected owner, type and size. A file that cannot be read, is not
 * ELF or has no such note gives an empty string.
 */
#include "platform/ProgramFiles.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/FormatText.h"
#include "support/VersionNote.h"

namespace tavrin {

namespace {

constexpr uint32_t SectionTypeNote = 7;   // SHT_NOTE
constexpr uint32_t SegmentTypeNote = 4;   // PT_NOTE
constexpr uint64_t MaxNoteBlock = 1 << 20;

// Reads the ELF file's fields at their offsets in the file's own byte order.
class TElfReader {
public:
  explicit TElfReader(const std::string& FileName) : in_(FileName, std::ios::binary) {}

  bool ReadHeader() {
    unsigned char ident[16];
    if (!ReadAt(0, ident, sizeof ident)) return false;
    if (std::memcmp(ident, "\x7f" "ELF", 4) != 0) return false;
    // Byte 4 is the class, 1 for 32-bit and 2 for 64-bit; byte 5 is the byte order, 1 for
    // little-endian and 2 for big-endian.
    if (ident[4] != 1 && ident[4] != 2) return false;
    if (ident[5] != 1 && ident[5] != 2) return false;
    wide_ = ident[4] == 2;
    bigEndian_ = ident[5] == 2;
    return true;
  }

  bool Wide() const { return wide_; }

  // Size may be at most 8, the length of the buffer; a read cut short by the end of the file gives
  // nullopt.
  std::optional<uint64_t> Word(uint64_t Offset, int Size) {
    unsigned char bytes[8];
    if (!ReadAt(Offset, bytes, static_cast<uint64_t>(Size))) return std::nullopt;
    return Decode(bytes, Size);
  }

  uint64_t Decode(const unsigned char* Bytes, int Size) const {
    uint64_t value = 0;
    for (int i = 0; i < Size; ++i) {
      // Takes the most significant byte first: the bytes 34 12 of a little-endian file are read
      // from index 1 down and give 0x1234.
      const int index = bigEndian_ ? i : Size - 1 - i;
      value = (value << 8) | Bytes[index];
    }
    return value;
  }

  bool ReadAt(uint64_t Offset, void* Buffer, uint64_t Size) {
    // An earlier read past the end leaves the stream in a failed state, in which the next seek
    // would fail too.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(Offset));
    if (!in_) return false;
    in_.read(static_cast<char*>(Buffer), static_cast<std::streamsize>(Size));
    return in_.gcount() == static_cast<std::streamsize>(Size);
  }

private:
  std::ifstream in_;
  bool wide_ = false;
  bool bigEndian_ = false;
};

// Looks through one block of notes for ours.
std::string FindVersionNote(TElfReader& Elf, const std::vector<unsigned char>& Block, uint64_t Align) {
  uint64_t at = 0;
  // Rounds up to the alignment: with 4, a 7-byte name takes 8 bytes.
  const auto padded = [Align](uint64_t Size) { return (Size + Align - 1) / Align * Align; };
  // A note starts with three 4-byte fields, 12 bytes in all: name size, descriptor size and type.
  while (at + 12 <= Block.size()) {
    const uint64_t nameSize = Elf.Decode(&Block[at], 4);
    const uint64_t descSize = Elf.Decode(&Block[at + 4], 4);
    const uint64_t type = Elf.Decode(&Block[at + 8], 4);
    const uint64_t nameAt = at + 12;
    const uint64_t descAt = nameAt + padded(nameSize);
    // The descriptor is compared with the room left only once descAt is known to lie within the
    // block, so the subtraction cannot wrap. The same test keeps the name inside the block.
    if (descAt > Block.size() || descSize > Block.size() - descAt) break;
    const std::string_view name(reinterpret_cast<const char*>(&Block[nameAt]), nameSize);
    if (type == VersionNoteType && descSize == VersionNoteDescSize && nameSize == VersionNoteOwner.size() + 1 &&
        name.substr(0, VersionNoteOwner.size()) == VersionNoteOwner && name.back() == '\0') {
      // Each part is one 4-byte word of the descriptor, of which the low 16 bits are kept.
      const auto part = [&](int Index) { return static_cast<int>(Elf.Decode(&Block[descAt + 4 * static_cast<size_t>(Index)], 4) & 0xFFFF); };
      return FormatText("%d.%d.%d.%d", {part(0), part(1), part(2), part(3)});
    }
    at = descAt + padded(descSize);
  }
  return {};
}

std::string ReadNoteBlock(TElfReader& Elf, uint64_t Offset, uint64_t Size, uint64_t Align) {
  // The size comes from the file, so it is bounded before memory is allocated for it; a block over
  // 1 MiB is passed over.
  if (Size == 0 || Size > MaxNoteBlock) return {};
  std::vector<unsigned char> block(Size);
  if (!Elf.ReadAt(Offset, block.data(), Size)) return {};
  // Any alignment but 8 is taken as 4, also 0 and 1, so the rounding never divides by zero.
  return FindVersionNote(Elf, block, Align == 8 ? 8 : 4);
}

// Section headers first; a file stripped of them still has its note segments.
std::string SearchSections(TElfReader& Elf) {
  const bool wide = Elf.Wide();
  const auto table = Elf.Word(wide ? 40 : 32, wide ? 8 : 4);
  const auto entrySize = Elf.Word(wide ? 58 : 46, 2);
  const auto count = Elf.Word(wide ? 60 : 48, 2);
  // A table offset of 0 means there is no table. An entry must be at least as long as a section
  // header, 64 bytes in a 64-bit file and 40 in a 32-bit one, for the field offsets below to fall
  // inside it.
  if (!table || !entrySize || !count || *table == 0 || *entrySize < (wide ? 64u : 40u)) return {};
  for (uint64_t i = 0; i < *count; ++i) {
    // Steps by the entry size the file states: a table at 1000 with 64-byte entries has entry 2 at
    // 1128.
    const uint64_t header = *table + i * *entrySize;
    const auto type = Elf.Word(header + 4, 4);
    if (!type) return {};
    if (*type != SectionTypeNote) continue;
    const auto offset = Elf.Word(header + (wide ? 24 : 16), wide ? 8 : 4);
    const auto size = Elf.Word(header + (wide ? 32 : 20), wide ? 8 : 4);
    const auto align = Elf.Word(header + (wide ? 48 : 32), wide ? 8 : 4);
    if (!offset || !size || !align) return {};
    if (std::string found = ReadNoteBlock(Elf, *offset, *size, *align); !found.empty()) return found;
  }
  return {};
}

std::string SearchSegments(TElfReader& Elf) {
  const bool wide = Elf.Wide();
  const auto table = Elf.Word(wide ? 32 : 28, wide ? 8 : 4);
  const auto entrySize = Elf.Word(wide ? 54 : 42, 2);
  const auto count = Elf.Word(wide ? 56 : 44, 2);
  if (!table || !entrySize || !count || *table == 0 || *entrySize < (wide ? 56u : 32u)) return {};
  for (uint64_t i = 0; i < *count; ++i) {
    const uint64_t header = *table + i * *entrySize;
    const auto type = Elf.Word(header, 4);
    if (!type) return {};
    if (*type != SegmentTypeNote) continue;
    const auto offset = Elf.Word(header + (wide ? 8 : 4), wide ? 8 : 4);
    // This is the segment's size in the file, not its size in memory, which is the field after it.
    const auto size = Elf.Word(header + (wide ? 32 : 16), wide ? 8 : 4);
    const auto align = Elf.Word(header + (wide ? 48 : 28), wide ? 8 : 4);
    if (!offset || !size || !align) return {};
    if (std::string found = ReadNoteBlock(Elf, *offset, *size, *align); !found.empty()) return found;
  }
  return {};
}

}  // namespace

std::string GetFileVersionText(const std::string& FileName) {
  TElfReader elf(FileName);
  if (!elf.ReadHeader()) return {};
  if (std::string found = SearchSections(elf); !found.empty()) return found;
  return SearchSegments(elf);
}

}  // namespace tavrin
