// The pictures one stand-in host serves, each with its way of answering.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "testsites/BlogDescription.h"
#include "testsites/HttpServer.h"

namespace tavrin::testsites {

class PictureStore {
public:
  // Paths are matched as the bytes a request target names once its %XX escapes
  // are undone. A host that wrote its links in CP949 (Cp949Paths) knows a path
  // with Korean letters only by its CP949 bytes; otherwise by its UTF-8 bytes.
  explicit PictureStore(bool Cp949Paths = false) : cp949Paths_(Cp949Paths) {}
  // Keyed by the picture's Path; a later picture of the same path replaces it.
  void Add(const BlogPicture& Picture);
  // The answer for a request target, or nothing when no picture has that path.
  std::optional<HttpResponse> Answer(std::string_view Target);
  size_t Size() const;

private:
  struct Entry {
    std::string Data;
    PictureAnswer Answer = PictureAnswer::Always200;
    bool FailedOnce = false;
  };
  bool cp949Paths_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Content type a picture host would send for these bytes.
std::string PictureContentType(std::string_view Data);

}  // namespace tavrin::testsites
