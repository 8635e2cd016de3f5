// The NUL-ended array of C strings posix_spawn takes for argv and envp; it
// points into Strings, which must outlive it.
#pragma once

#include <string>
#include <vector>

namespace tavrin::test {

inline std::vector<char*> SpawnArgs(std::vector<std::string>& Strings) {
  std::vector<char*> result;
  result.reserve(Strings.size() + 1);
  for (auto& text : Strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace tavrin::test
