// Downloads the site pictures a post's image markers name and turns each marker
// into an attachment marker (or drops it when the picture cannot be had).
#include <filesystem>

#include "backup/BackupTemplates.h"
#include "backup/Tjobwork.h"
#include "platform/Endpoints.h"
#include "platform/MemoryStream.h"
#include "support/FormatText.h"
#include "support/Ufunction.h"
#include "support/Uimgsize.h"

namespace tavrin {

namespace {

struct PictureKind {
  void (*Probe)(std::istream&, uint16_t&, uint16_t&);
  std::string_view Extension;
  std::string_view Mime;
};

constexpr PictureKind PictureKinds[] = {
    {GetJpegSize, ".jpg", "image/jpeg"},
    {GetGifSize, ".gif", "image/gif"},
    {GetPngSize, ".png", "image/png"},
};

bool HasExtension(std::string_view Name) {
  const size_t dot = Name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const size_t separator = Name.find_last_of("\\:/");
  return separator == std::string_view::npos || dot > separator;
}

}  // namespace

bool Tjobwork::ResolvePictures(Tarticle& Article, std::vector<Timgdata>& Pictures) {
  std::string& content = Article.Content;
  // Everything before `from` is resolved; markers are taken in the order they stand.
  size_t from = 0;
  for (;;) {
    if (Terminated()) return false;
    const size_t start = content.find(ImageMarkerStart, from);
    if (start == std::string::npos) return true;
    const size_t urlStart = start + ImageMarkerStart.size();
    const size_t end = content.find(ImageMarkerEnd, urlStart);
    if (end == std::string::npos || end == urlStart) return true;
    const std::string url = content.substr(urlStart, end - urlStart);
    const size_t markerLength = end + ImageMarkerEnd.size() - start;

    bool downloaded = false;
    for (int attempt = 0; attempt < 2 && !downloaded; ++attempt) {
      Http.Clear();
      Http.HTTPMethod("GET", url);
      // A body cut short would embed a broken picture: that is a failed attempt too.
      downloaded = Http.ResultCode == 200 && Http.ErrorText.empty();
      if (!downloaded)
        PostProblem(FormatText("[%s] \"%s\" %s 다운로드 실패.", {Article.Category, Article.Title, url}));
    }
    if (!downloaded) {
      content.erase(start, markerLength);
      // A start mark may come into being where the two sides meet.
      from = start >= ImageMarkerStart.size() - 1 ? start - (ImageMarkerStart.size() - 1) : 0;
      continue;
    }
    PostLog(FormatText("[%s] \"%s\" %s 다운로드 성공.", {Article.Category, Article.Title, url}));

    Timgdata picture;
    picture.Label = UrlFileName(url);
    std::string name = AppendRandomLetters(10, "");
    uint16_t width = 0;
    uint16_t height = 0;
    for (const auto& kind : PictureKinds) {
      TMemoryStream stream(Http.Document);
      kind.Probe(stream, width, height);
      if (width != 0 || height != 0) {
        name += kind.Extension;
        picture.Mime = kind.Mime;
        break;
      }
    }
    const std::string path = MakeUniqueFileName(AppPath() + "temp/" + name);
    SaveBytesToFile(path, Http.Document);
    picture.FileName = std::filesystem::path(path).filename().string();
    if (!HasExtension(picture.Label)) picture.Label = picture.FileName;
    picture.Size = static_cast<int32_t>(Http.Document.size());
    picture.Width = width;
    picture.Height = height;
    const std::string attachment =
        FormatText(AttachmentMarkerText, {picture.FileName, picture.Width, picture.Height});
    Pictures.push_back(std::move(picture));
    content.replace(start, markerLength, attachment);
    from = start + attachment.size();
    Http.Document.clear();
    Http.Document.shrink_to_fit();
  }
}

}  // namespace tavrin
