/*
 * Keeps pictures in a map keyed by unescaped path bytes. Add and Answer put their text through the
 * same unescaping, so an escaped and a plain spelling of one path meet at the same entry. The
 * mutex guards the map and also the failure flag in each entry, which Answer changes.
 */
#include "testsites/PictureStore.h"

#include "support/PercentDecode.h"
#include "testsites/Cp949Text.h"

namespace tavrin::testsites {

namespace {

// A path's escapes are undone; a "+" stays, as in a path.
std::string Unescape(std::string_view Target) { return PercentDecode(Target, false); }

}  // namespace

void PictureStore::Add(const BlogPicture& Picture) {
  std::lock_guard lock(mutex_);
  // Conversion comes before unescaping, so bytes written as %XX are taken as they stand and are
  // not converted. Adding a path again also resets its failure flag.
  entries_[Unescape(cp949Paths_ ? Utf8ToCp949(Picture.Path) : Picture.Path)] = Entry{Picture.Data, Picture.Answer, false};
}

size_t PictureStore::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::optional<HttpResponse> PictureStore::Answer(std::string_view Target) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(Unescape(Target));
  if (found == entries_.end()) return std::nullopt;
  Entry& entry = found->second;
  HttpResponse response;
  // With Once500Then200 the first request gets the 500 and sets FailedOnce; the second skips this
  // branch and gets the picture.
  const bool fail = entry.Answer == PictureAnswer::Always404 ||
                    (entry.Answer == PictureAnswer::Once500Then200 && !entry.FailedOnce);
  if (fail) {
    entry.FailedOnce = true;
    const bool missing = entry.Answer == PictureAnswer::Always404;
    response.Status = missing ? 404 : 500;
    response.Reason = missing ? "Not Found" : "Internal Server Error";
    response.Headers.emplace_back("Content-Type", "text/html");
    response.Body = missing ? "<html><body><h1>404 Not Found</h1></body></html>"
                            : "<html><body><h1>500 Internal Server Error</h1></body></html>";
    return response;
  }
  response.Headers.emplace_back("Content-Type", PictureContentType(entry.Data));
  response.Body = entry.Data;
  return response;
}

std::string PictureContentType(std::string_view Data) {
  if (Data.starts_with("\xFF\xD8")) return "image/jpeg";
  if (Data.starts_with("GIF")) return "image/gif";
  if (Data.starts_with("\x89PNG")) return "image/png";
  if (Data.starts_with("BM")) return "image/bmp";
  return "application/octet-stream";
}

}  // namespace tavrin::testsites
