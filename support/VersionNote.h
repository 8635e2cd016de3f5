// The version record of a Tavrin program file. Linux program files have no
// version resource, so the build writes an ELF note into the file itself:
//
//   section ".note.tavrin.version" (type SHT_NOTE), one note:
//     namesz = 7, descsz = 16, type = VersionNoteType, name = "Tavrin\0" (padded to 8),
//     desc = four 32-bit words in the file's byte order: major, minor, release, build.
//
// GetFileVersionText (platform/ProgramFiles.h) reads it from any file without running
// it and gives "" when the file has none.
//
// Stamping a program: include cmake/VersionNote.cmake and call
//   tavrin_stamp_version(<target> <major.minor.release.build>)
// which compiles a generated source holding the note into the target. Tests that
// need a program file of some version at run time use tests/helpers/VersionedFile.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin {

constexpr std::string_view VersionNoteOwner = "Tavrin";
constexpr uint32_t VersionNoteType = 1;
constexpr uint32_t VersionNoteDescSize = 16;

}  // namespace tavrin
