/*
 * Converts UTF-8 to UTF-16 and then to code page 949, asking Windows for each length before
 * filling a buffer of that size.
 */
#include "testsites/Cp949Text.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace tavrin::testsites {

// Windows' own code page 949 tables, through UTF-16.
std::string Utf8ToCp949(std::string_view Text) {
  // A zero length makes MultiByteToWideChar return 0, which the check below would take for
  // malformed text.
  if (Text.empty()) return {};
  const int size = static_cast<int>(Text.size());
  // With MB_ERR_INVALID_CHARS malformed UTF-8 yields 0 instead of replacement characters.
  const int wideLength = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), size, nullptr, 0);
  if (wideLength <= 0) throw std::runtime_error("text not encodable in CP949: no UTF-8");
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), size, wide.data(), wideLength);
  BOOL lossy = FALSE;
  const int length = ::WideCharToMultiByte(949, 0, wide.data(), wideLength, nullptr, 0, nullptr, &lossy);
  std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) ::WideCharToMultiByte(949, 0, wide.data(), wideLength, out.data(), length, nullptr, &lossy);
  if (length <= 0 || lossy) throw std::runtime_error("text not encodable in CP949");
  return out;
}

}  // namespace tavrin::testsites
