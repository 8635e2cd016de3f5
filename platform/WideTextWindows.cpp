/*
 * Converts in two calls each way: the first only measures, the second fills a string of exactly
 * that length.
 */
#include "platform/WideText.h"

#include <windows.h>

namespace tavrin {

std::wstring WideFromUtf8(std::string_view Text) {
  // The system call fails on a length of 0, so empty text returns early.
  if (Text.empty()) return {};
  const int size = static_cast<int>(Text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, Text.data(), size, nullptr, 0);
  // The explicit size leaves out any terminator: the three UTF-8 bytes of one Hangul syllable give
  // length 1.
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, Text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view Text) {
  if (Text.empty()) return {};
  const int size = static_cast<int>(Text.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace tavrin
