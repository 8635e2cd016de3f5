// The site's own videos of a post, right after its page was read (their keys
// live briefly): the play information, the chosen mp4 straight into the run's
// temp folder (resumed with a range request where a transfer broke off, asked
// for anew once when its signature or key ran out), its poster as a picture
// and its captions. A video not had keeps its link and is a loss.
#include <filesystem>

#include "backup/BackupJob.h"
#include "support/AsciiText.h"
#include "support/FormatText.h"
#include "support/Random.h"
#include "support/VideoMarker.h"
#include "platform/Utf8Path.h"

namespace tavrin {

namespace {

namespace fs = std::filesystem;

// What a run keeps free on its disk beyond what it writes, so that the rest of
// the machine and the run's own small files do not meet a full disk.
constexpr int64_t DiskMargin = int64_t{64} << 20;
// Breaks resumed before a download is given up: a connection that keeps
// breaking after some progress each time still ends.
constexpr int MaxResumes = 5;

int64_t FileSize(const std::string& Path) {
  std::error_code ec;
  const auto size = fs::file_size(Utf8Path(Path), ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// Captions come as WebVTT; anything else is no caption a browser shows.
bool IsWebVtt(std::string_view Text) {
  if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
  return Text.starts_with("WEBVTT");
}

std::string VideoName(const TSourceVideo& Video, const TVideoPlay& Play) {
  if (!Play.Title.empty()) return Play.Title;
  return Video.Title.empty() ? Video.VideoId : Video.Title;
}

}  // namespace

void TBackupJob::CheckDiskSpace(int64_t Bytes) const {
  std::error_code ec;
  const fs::space_info space = fs::space(Utf8Path(tempFolder_), ec);
  if (ec) return;  // a disk that cannot say: the writes themselves will tell
  const auto available = static_cast<int64_t>(space.available);
  if (available >= Bytes + DiskMargin) return;
  throw std::runtime_error(FormatText("디스크 공간이 모자랍니다 (필요 %d MB, 남은 공간 %d MB)",
                                      {(Bytes + DiskMargin) >> 20, available >> 20}));
}

bool TBackupJob::DownloadVideo(TSourcePost& Post, size_t Index, TVideoPlay& Play, const std::string& Path,
                               bool& Reasked, std::string& Problem) {
  const TSourceVideo& video = Post.Videos[Index];
  std::error_code ec;
  fs::remove(Utf8Path(Path), ec);
  int resumes = 0;
  for (;;) {
    if (Play.File.Size > parameters_.MaxVideoBytes) {
      Problem = FormatText("파일이 너무 큽니다: %d MB", {Play.File.Size >> 20});
      return false;
    }
    const int64_t have = FileSize(Path);
    if (Play.File.Size > 0) CheckDiskSpace(Play.File.Size - have + output_->VideoDiskBytes(Play.File.Size));
    videoHttp_.Clear();
    videoHttp_.BodyFile = Path;
    videoHttp_.MaxBodySize = parameters_.MaxVideoBytes;
    videoHttp_.ExtraHeaders.clear();
    // The rest of a file that broke off; the signed address stays whole.
    if (have > 0) videoHttp_.ExtraHeaders.push_back("Range: bytes=" + std::to_string(have) + "-");
    videoHttp_.Send("GET", Play.File.Url);
    videoHttp_.BodyFile.clear();
    if (videoHttp_.Failure == THttpFailure::Aborted) return false;
    const int status = videoHttp_.Status;
    const bool body = status == 200 || status == 206;
    if (body && videoHttp_.Failure == THttpFailure::None) {
      if (FileSize(Path) > 0) return true;
      Problem = "빈 파일";
      return false;
    }
    if (body && (videoHttp_.Failure == THttpFailure::Broken || videoHttp_.Failure == THttpFailure::TimedOut) &&
        resumes < MaxResumes && FileSize(Path) > have) {
      ++resumes;
      Report(TJobLine::Log, FormatText("[%s] \"%s\" 동영상 받기가 끊겨 %d byte 부터 이어받습니다.",
                                       {Post.Category, Post.Title, FileSize(Path)}));
      continue;
    }
    // A signature that ran out answers 403 (410 at some hosts): the play
    // information, asked again, signs a new address.
    if ((status == 403 || status == 410) && !Reasked) {
      Reasked = true;
      Report(TJobLine::Log, FormatText("[%s] \"%s\" 동영상 주소가 만료되어 재생 정보를 다시 받습니다.", {Post.Category, Post.Title}));
      TVideoPlay again = source_->ReadVideoPlay(video);
      if (Terminated()) return false;
      if (!again.Playable) {
        Problem = again.Problem;
        return false;
      }
      // Another file than the one begun cannot continue it.
      if (again.File.Width != Play.File.Width || again.File.Height != Play.File.Height ||
          again.File.Size != Play.File.Size)
        fs::remove(Utf8Path(Path), ec);
      Play = std::move(again);
      continue;
    }
    // The range asked for begins at the file's end: it came whole before.
    if (status == 416 && have > 0 && (Play.File.Size == 0 || have == Play.File.Size)) return true;
    Problem = videoHttp_.Failure != THttpFailure::None ? videoHttp_.ErrorText : "HTTP " + std::to_string(status);
    return false;
  }
}

bool TBackupJob::ResolveVideos(TSourcePost& Post, const std::vector<TPostPicture>& Pictures,
                               std::vector<TPostVideo>& Videos) {
  if (Post.Videos.empty() || source_ == nullptr) return true;
  // The files and what the site said of them are this run's only: the post is read again next time.
  DropStoring();
  std::vector<std::string> forms(Post.Videos.size());
  size_t picturesInMemory = 0;
  for (size_t index = 0; index < Post.Videos.size(); ++index) {
    if (Terminated()) return false;
    TSourceVideo& video = Post.Videos[index];
    TVideoPlay play = source_->ReadVideoPlay(video);
    if (Terminated()) return false;
    bool reasked = false;
    if (!play.Playable && play.Expired) {
      // The key ran out: the post's page gives a new one.
      reasked = true;
      Report(TJobLine::Log, FormatText("[%s] \"%s\" 동영상 키가 만료되어 글을 다시 읽습니다.", {Post.Category, Post.Title}));
      TSourcePost fresh = source_->ReadPost(Post);
      if (Terminated()) return false;
      if (index < fresh.Videos.size() && fresh.Videos[index].VideoId == video.VideoId) video.Key = fresh.Videos[index].Key;
      play = source_->ReadVideoPlay(video);
      if (Terminated()) return false;
    }
    std::string problem = play.Problem;
    const std::string path = tempFolder_ + AppendRandomLetters(10, "") + ".mp4";
    bool had = play.Playable && DownloadVideo(Post, index, play, path, reasked, problem);
    if (Terminated()) {
      std::error_code ec;
      fs::remove(Utf8Path(path), ec);
      return false;
    }
    if (!had) {
      std::error_code ec;
      fs::remove(Utf8Path(path), ec);
      Report(TJobLine::Problem, FormatText("[%s] \"%s\" 동영상을 받지 못했습니다: %s (%s)",
                                           {Post.Category, Post.Title, VideoName(video, play), problem}));
      ++videosNotReceived_;
      forms[index] = video.LinkHtml;
      continue;
    }
    TPostVideo got;
    got.File.Path = path;
    got.File.FileName = Utf8Text(Utf8Path(path).filename());
    got.File.Label = got.File.FileName;
    got.File.Mime = "video/mp4";
    got.File.Size = FileSize(path);
    got.File.Width = play.File.Width;
    got.File.Height = play.File.Height;
    got.File.Url = play.File.Url;
    got.Title = VideoName(video, play);
    got.LinkHtml = video.LinkHtml;
    Report(TJobLine::Log, FormatText("[%s] \"%s\" 동영상 %s 다운로드 성공 (%d byte).",
                                     {Post.Category, Post.Title, got.Title, got.File.Size}));
    // The poster is a picture like the post's own: two tries, a loss when not had, none without pictures.
    if (!play.PosterUrl.empty() && parameters_.WithImages) {
      bool aborted = false;
      if (DownloadPicture(Post, play.PosterUrl, aborted)) {
        std::vector<TPostPicture> others = Pictures;
        for (const auto& earlier : Videos)
          if (earlier.Poster) others.push_back(*earlier.Poster);
        got.Poster = TakeDownloadedPicture(play.PosterUrl, others, picturesInMemory);
      } else if (aborted) {
        std::error_code ec;
        fs::remove(Utf8Path(path), ec);
        return false;
      }
    }
    for (const TVideoCaption& caption : play.Captions) {
      videoHttp_.Clear();
      videoHttp_.MaxBodySize = parameters_.MaxPageBytes;
      videoHttp_.ExtraHeaders.clear();
      videoHttp_.Send("GET", caption.Url);
      if (videoHttp_.Status == 200 && videoHttp_.Failure == THttpFailure::None && IsWebVtt(videoHttp_.Body)) {
        got.Captions.push_back({caption.Label, caption.Locale, std::move(videoHttp_.Body)});
        continue;
      }
      Report(TJobLine::Problem, FormatText("[%s] \"%s\" 동영상 자막을 받지 못했습니다: %s", {Post.Category, Post.Title, caption.Url}));
      ++videoPartsLost_;
    }
    videoHttp_.Body.clear();
    forms[index] = VideoMarker(Videos.size());
    Videos.push_back(std::move(got));
  }
  Post.Content = ReplaceVideoMarkers(Post.Content, [&forms](size_t Index) {
    return Index < forms.size() ? forms[Index] : std::string();
  });
  return true;
}

}  // namespace tavrin
