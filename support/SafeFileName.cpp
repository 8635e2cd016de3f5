#include "support/SafeFileName.h"

#include <array>

#include "support/AsciiText.h"

namespace tavrin {

namespace {

bool IsRefusedByte(char C) {
  const auto b = static_cast<unsigned char>(C);
  return b < 0x20 || b == 0x7F || std::string_view("<>:\"/\\|?*").find(C) != std::string_view::npos;
}

bool IsAsciiNameByte(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '_' || C == '.';
}

}  // namespace

std::string_view CutUtf8(std::string_view Text, size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return Text;
  size_t end = MaxBytes;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80) --end;
  return Text.substr(0, end);
}

bool IsReservedFileName(std::string_view Name) {
  // Windows also takes "CON .txt" for the device: blanks before the dot go.
  std::string_view stem = Name.substr(0, Name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string lower = LowerAscii(stem);
  static constexpr std::array<std::string_view, 4> Devices = {"con", "prn", "aux", "nul"};
  for (const auto device : Devices)
    if (lower == device) return true;
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '1' && lower[3] <= '9';
}

bool IsSafeFileName(std::string_view Name) {
  if (Name.empty() || Name == "." || Name == ".." || Name.size() > MaxFileNameBytes) return false;
  if (Name.back() == '.' || Name.back() == ' ') return false;
  for (const char c : Name)
    if (IsRefusedByte(c)) return false;
  return !IsReservedFileName(Name);
}

std::string SafeFileName(std::string_view Name, size_t MaxBytes) {
  std::string name(Name);
  for (auto& c : name)
    if (IsRefusedByte(c)) c = '_';
  if (name.empty()) name = "_";
  if (IsReservedFileName(name)) name.insert(std::min(name.find('.'), name.size()), "_");
  if (name.size() > MaxBytes) {
    const size_t dot = name.rfind('.');
    const std::string extension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16 && name.size() - dot < MaxBytes
                                      ? name.substr(dot)
                                      : std::string();
    name = std::string(CutUtf8(name, MaxBytes - extension.size())) + extension;
  }
  // A trailing dot or blank would be dropped by Windows, leaving another name.
  if (name.back() == '.' || name.back() == ' ') name.back() = '_';
  return name;
}

std::string AsciiFileName(std::string_view Name, size_t MaxBytes) {
  std::string name;
  for (const char c : Name) {
    // One "_" a character, not one a byte of it.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    name += IsAsciiNameByte(c) ? c : '_';
  }
  return SafeFileName(name, MaxBytes);
}

}  // namespace tavrin
