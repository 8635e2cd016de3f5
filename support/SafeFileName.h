// The one rule for the names Tavrin makes on disk, the same on every system:
// nothing Windows refuses (its device names with or without an extension,
// <>:"/\|?* and control characters, a trailing dot or blank), at most 255
// bytes, and where a name must be safe to type and to put in a URL, ASCII
// letters, digits, "-", "_" and "." only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin {

// What every file system Tavrin's users have takes for one name.
constexpr size_t MaxFileNameBytes = 255;

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 in any letter case, alone or
// before an extension ("nul.txt", "Com1.tar.gz").
bool IsReservedFileName(std::string_view Name);
// True when Windows and the other systems take Name as it is: not empty, not
// "." or "..", none of the refused characters, no trailing dot or blank, not
// reserved, within MaxFileNameBytes.
bool IsSafeFileName(std::string_view Name);
// Name made safe: refused characters become "_", a trailing dot or blank
// becomes "_", a reserved name gets "_" after its first part ("CON.txt" ->
// "CON_.txt"), and a name over MaxBytes is cut at a character's start, its
// extension (up to 16 bytes) kept. Korean and other letters stay. Never empty.
std::string SafeFileName(std::string_view Name, size_t MaxBytes = MaxFileNameBytes);
// The same, but every character outside ASCII letters, digits, "-", "_" and
// "." becomes "_" first, so the name pastes into a shell and a URL as it is.
std::string AsciiFileName(std::string_view Name, size_t MaxBytes = MaxFileNameBytes);
// Text cut to at most MaxBytes at the start of a UTF-8 character.
std::string_view CutUtf8(std::string_view Text, size_t MaxBytes);

}  // namespace tavrin
