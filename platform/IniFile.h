// An INI file as Windows' private profile functions see it: section and key names
// compared without letter case, other sections and keys kept as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class TIniFile {
public:
  // Reads the file when it exists; a missing file is an empty one.
  explicit TIniFile(std::string FileName);

  std::optional<std::string> ReadString(std::string_view Section, std::string_view Key) const;
  void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
  // Writes the whole file; throws std::runtime_error when it cannot.
  void UpdateFile() const;

private:
  std::string fileName_;
  std::vector<std::string> lines_;
};

// The value read as a whole number, or nothing when it is not one.
std::optional<long long> ParseIniInteger(std::string_view Value);

}  // namespace tavrin
