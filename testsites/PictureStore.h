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
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Content type a picture host would send for these bytes.
std::string PictureContentType(std::string_view Data);

}  // namespace tavrin::testsites
