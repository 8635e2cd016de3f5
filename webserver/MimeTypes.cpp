/*
 * Finds a Content-Type by cutting the extension from a file name, lowering its letters and
 * searching a short table from the top.
 */
#include "webserver/MimeTypes.h"

#include "support/AsciiText.h"

namespace tavrin {

namespace {

struct TMimeType {
  std::string_view Extension;
  std::string_view Type;
};

// Extensions must stand here in lower case and without the dot, as the lookup compares them
// exactly with the lowered text.
constexpr TMimeType MimeTypes[] = {
    {"xml", "text/xml"},        {"htm", "text/html"},        {"html", "text/html"},
    {"txt", "text/plain"},      {"css", "text/css"},         {"js", "application/javascript"},
    {"json", "application/json"}, {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"},
    {"png", "image/png"},       {"gif", "image/gif"},        {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},    {"webp", "image/webp"},      {"zip", "application/zip"},
    {"mp4", "video/mp4"},       {"vtt", "text/vtt"},
};

constexpr std::string_view Fallback = "application/octet-stream";

}  // namespace

std::string_view MimeTypeForFile(std::string_view FileName) {
  // The folder part goes first, so a dot in it is not taken for an extension: "v1.2/readme" gives
  // the fallback.
  const size_t slash = FileName.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return Fallback;
  const std::string extension = LowerAscii(base.substr(dot + 1));
  for (const auto& entry : MimeTypes)
    if (entry.Extension == extension) return entry.Type;
  return Fallback;
}

}  // namespace tavrin
