// Paths from and to the program's UTF-8 text. std::filesystem::path takes a
// narrow string in the system's narrow encoding: UTF-8 here, but on Windows
// the C runtime's, where a Korean name turns into another name. Through
// char8_t the text is UTF-8 on every system, and the same bytes where paths
// are bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

inline std::filesystem::path Utf8Path(std::string_view Text) {
  return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(Text.data()), Text.size()));
}

inline std::string Utf8Text(const std::filesystem::path& Path) {
  const std::u8string text = Path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tavrin
