// A C stream with one owner: closed when the owner lets it go.
#pragma once

#include <cstdio>
#include <memory>

namespace tavrin {

struct TFileCloser {
  void operator()(std::FILE* File) const { std::fclose(File); }
};

using TOwnedFile = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace tavrin
