// Downloads the site pictures a post lists and renumbers each one's marker by
// its place among the pictures had (or drops it when the picture cannot be had).
#include <algorithm>
#include <filesystem>

#include "backup/FetchAhead.h"
#include "backup/BackupJob.h"
#include "platform/Endpoints.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "support/EscapeMarkup.h"
#include "support/FormatText.h"
#include "support/Random.h"
#include "support/UrlFileName.h"
#include "support/PictureMarker.h"
#include "support/PictureSize.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

struct PictureKind {
  void (*Probe)(std::istream&, uint16_t&, uint16_t&);
  std::string_view Extension;
  std::string_view Mime;
};

// Larger pictures wait for their post in the run's temp folder.
constexpr size_t MaxPictureInMemory = size_t{8} << 20;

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

// The picture's URL in an attribute: nothing in it may end the value.
std::string AttributeText(std::string_view Url) {
  std::string text;
  for (const char c : Url) text += c == '"' ? std::string("&quot;") : c == '<' ? std::string("&lt;") : std::string(1, c);
  return text;
}

}  // namespace

bool TBackupJob::ResolvePictures(TSourcePost& Post, std::vector<TPostPicture>& Pictures) {
  if (Terminated()) return false;
  // Without pictures the source made no markers.
  if (!parameters_.WithImages || source_ == nullptr) return true;
  // What stands for each listed picture once all are taken; the content is rebuilt only once.
  std::vector<std::string> forms(Post.PictureUrls.size());
  size_t picturesInMemory = 0;
  for (size_t index = 0; index < Post.PictureUrls.size(); ++index) {
    if (Terminated()) return false;
    const std::string& url = Post.PictureUrls[index];
    const std::string text = index < Post.PictureTexts.size() ? Post.PictureTexts[index] : std::string();
    if (ahead_) ahead_->NextPicture();
    bool downloaded = TakeStoredPicture(url, http_.Body);
    for (int attempt = 0; attempt < 2 && !downloaded; ++attempt) {
      http_.Clear();
      http_.Send("GET", source_->RequestUrl(url));
      if (http_.Failure == THttpFailure::Aborted) return false;
      // A body cut short would embed a broken picture: that is a failed attempt too.
      downloaded = http_.Status == 200 && http_.ErrorText.empty();
      // Only a picture lost after both tries is a problem; a first failure is the log's.
      if (!downloaded && attempt == 0)
        Report(TJobLine::Log, FormatText("[%s] \"%s\" %s 다운로드 실패, 다시 받습니다.", {Post.Category, Post.Title, url}));
    }
    if (!downloaded) {
      Report(TJobLine::Problem, FormatText("[%s] \"%s\" %s 다운로드 실패.", {Post.Category, Post.Title, url}));
      DropStoring();
      ++picturesNotReceived_;
      if (output_ && output_->KeepsLostPictures())
        forms[index] = "<img src=\"" + AttributeText(url) + "\"" +
                       (text.empty() ? std::string() : " alt=\"" + EscapeMarkup(text, MarkupAttribute) + "\"") + ">";
      http_.Body.clear();
      http_.Body.shrink_to_fit();
      continue;
    }
    Report(TJobLine::Log, FormatText("[%s] \"%s\" %s 다운로드 성공.", {Post.Category, Post.Title, url}));
    StorePicture(url, http_.Body);

    TPostPicture picture;
    picture.Url = url;
    picture.Text = text;
    picture.Label = UrlFileName(url);
    std::string name = AppendRandomLetters(10, "");
    uint16_t width = 0;
    uint16_t height = 0;
    for (const auto& kind : PictureKinds) {
      TMemoryStream stream(http_.Body);
      kind.Probe(stream, width, height);
      if (width != 0 || height != 0) {
        name += kind.Extension;
        picture.Mime = kind.Mime;
        break;
      }
    }
    const std::string path = MakeUniqueFileName(tempFolder_ + name);
    picture.FileName = Utf8Text(Utf8Path(path).filename());
    // Each marker must name one picture of the post.
    while (std::any_of(Pictures.begin(), Pictures.end(),
                       [&](const TPostPicture& Other) { return Other.FileName == picture.FileName; }))
      picture.FileName = AppendRandomLetters(10, "") + Utf8Text(Utf8Path(name).extension());
    if (!HasExtension(picture.Label)) picture.Label = picture.FileName;
    picture.Size = static_cast<int32_t>(http_.Body.size());
    picture.Width = width;
    picture.Height = height;
    forms[index] = PictureMarker(Pictures.size());
    // A file for each picture costs a create, a write, a read and a removal;
    // where the file system skips recently freed inodes, each create takes
    // longer than the one before. Only what would make the post's memory
    // large goes to a file.
    const size_t size = http_.Body.size();
    if (size <= MaxPictureInMemory &&
        static_cast<int64_t>(picturesInMemory + size) <= parameters_.MaxPostPicturesInMemory) {
      picturesInMemory += size;
      picture.Bytes = std::move(http_.Body);
    } else {
      picture.Path = tempFolder_ + picture.FileName;
      SaveBytesToFile(picture.Path, http_.Body);
    }
    Pictures.push_back(std::move(picture));
    http_.Body.clear();
    http_.Body.shrink_to_fit();
  }
  Post.Content = ReplacePictureMarkers(Post.Content, [&forms](size_t Index) {
    return Index < forms.size() ? forms[Index] : std::string();
  });
  return true;
}

}  // namespace tavrin
