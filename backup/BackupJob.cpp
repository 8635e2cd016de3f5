#include "backup/BackupJob.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "backup/BackupLock.h"
#include "platform/RunTempFolder.h"
#include "backup/FetchAhead.h"
#include "formats/OutputFilePath.h"
#include "platform/Endpoints.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "sites/SiteTable.h"
#include "support/FormatText.h"
#include "support/DateTime.h"
#include "support/Random.h"
#include "support/AsciiText.h"
#include "support/FormatThousands.h"
#include "support/StripTags.h"
#include "platform/Utf8Path.h"

namespace tavrin {

std::shared_ptr<TBackupJob> TBackupJob::Create(TJobParameters Parameters, TJobReceiver* Receiver) {
  return std::shared_ptr<TBackupJob>(new TBackupJob(std::move(Parameters), Receiver));
}

TBackupJob::TBackupJob(TJobParameters Parameters, TJobReceiver* Receiver)
    : parameters_(std::move(Parameters)), receiver_(Receiver) {
  std::error_code ec;
  std::filesystem::create_directories(Utf8Path(parameters_.Home.TempFolder()), ec);
  Randomize();
  // A stop request abandons a download under way instead of waiting for it.
  http_.AbortCheck = [this] { return Terminated(); };
  http_.MaxBodySize = parameters_.MaxPictureBytes;
}

TBackupJob::~TBackupJob() = default;

void TBackupJob::Report(TJobLine Line, std::string_view Text) {
  if (receiver_ != nullptr) receiver_->Receive(Line, Text);
}

namespace {
int64_t SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

TBackupJob::TProgress TBackupJob::Progress() const {
  const int64_t start = loopStartMs_.load();
  return {progressDone_.load(), progressTotal_.load(), progressPictures_.load(),
          start == 0 ? 0 : (SteadyMillis() - start) / 1000};
}

std::string TBackupJob::SummaryText() const {
  std::string summary =
      FormatText("찾은 글 %d개, 백업한 글 %d개, 내용 없는 글 %d개, 받지 못한 페이지 %d개, 넣은 그림 %d개, 받지 못한 그림 %d개",
                 {postsFound_, postsWritten_, postsWithoutContent_, pagesNotReceived_, picturesEmbedded_,
                  picturesNotReceived_});
  if (videosEmbedded_ > 0 || videosNotReceived_ > 0)
    summary += FormatText(", 넣은 동영상 %d개, 받지 못한 동영상 %d개", {videosEmbedded_, videosNotReceived_});
  if (store_) summary += FormatText(", 저장해 둔 것을 쓴 글 %d개", {postsFromStore_});
  // A blog without comments keeps the line it always had.
  if (withComments_ && commentsWritten_ + commentsLeftOut_ > 0) summary += FormatText(", 백업한 댓글 %d개, 빼놓은 댓글 %d개", {commentsWritten_, commentsLeftOut_});
  if (output_) summary += output_->SummaryText();
  if (checkProblems_ > 0) summary += FormatText(", 검사에서 찾은 문제 %d건", {checkProblems_});
  return summary;
}

void TBackupJob::Execute() {
  std::unique_ptr<TBlogSource> source;
  try {
    source = parameters_.SourceFactory ? parameters_.SourceFactory(parameters_.SiteId) : nullptr;
    if (!source) {
      outcome_ = TJobOutcome::Failed;  // an unknown site: no file, no message
      return;
    }
    const std::string tempRoot = parameters_.Home.TempFolder();
    RemoveLeftOverRunFolders(tempRoot);
    const TRunTempFolder runTemp(tempRoot);
    tempFolder_ = runTemp.Path();
    Run(*source);
  } catch (const std::exception& error) {
    errorText_ = error.what();
    Report(TJobLine::Problem, std::string("오류로 백업을 중단했습니다: ") + error.what());
    outcome_ = TJobOutcome::Failed;
  } catch (...) {
    errorText_ = "알 수 없는 오류";
    Report(TJobLine::Problem, "오류로 백업을 중단했습니다: " + errorText_);
    outcome_ = TJobOutcome::Failed;
  }
  // An output given up on is no backup: the one from before stays as it was.
  if (output_ && !outputSettled_) output_->Discard();
  if (source) pagesNotReceived_ = source->Counters().PagesFailed - pagesFromStore_ + postsNotAsked_;
  lock_.reset();
  Report(TJobLine::Log, SummaryText());
}

void TBackupJob::SetUpSource(TBlogSource& Source) {
  TSourceSetup setup;
  setup.BlogId = parameters_.BlogId;
  setup.CategoryFilter = parameters_.CategoryFilter;
  setup.WithImages = parameters_.WithImages;
  setup.WithVideos = parameters_.WithVideos;
  setup.WithComments = parameters_.WithComments;
  setup.MaxPageBytes = parameters_.MaxPageBytes;
  setup.Retry = parameters_.Retry;
  setup.Abort = [this] { return Terminated(); };
  const size_t retries = parameters_.Retry.Pauses.size();
  setup.Events.OnRetry = [this, retries](std::string_view Url, std::string_view Reason, int Count,
                                         std::chrono::milliseconds Pause) {
    const auto seconds = (Pause.count() + 999) / 1000;
    Report(TJobLine::Log, FormatText("다시 시도합니다 (%d/%d, %d초 뒤): %s (%s)",
                       {Count, static_cast<int>(retries), static_cast<int64_t>(seconds), Url, Reason}));
  };
  setup.Events.OnFailed = [this](std::string_view Url, std::string_view Reason) {
    Report(TJobLine::Problem, FormatText("페이지를 받지 못했습니다: %s (%s)", {Url, Reason}));
  };
  setup.Events.OnNote = [this](std::string_view Text) { Report(TJobLine::Log, Text); };
  setup.Events.OnPartLost = [this](std::string_view Text) { Report(TJobLine::Problem, Text); };
  Source.SetUp(std::move(setup));
  withComments_ = parameters_.WithComments && Source.ReadsComments();
  // Pictures go over the source's open connections, if it keeps any.
  http_.Pool = Source.Http.Pool;
  videoHttp_.UserAgent = Source.Http.UserAgent;
  videoHttp_.AbortCheck = [this] { return Terminated(); };
  videoHttp_.Pool = std::make_shared<TConnectionPool>();
}

bool TBackupJob::Discover(TBlogSource& Source) {
  // Past this many list pages a site is taken to repeat itself without end.
  constexpr int32_t MaxListPages = 100000;
  std::unordered_set<std::string> known;
  for (int32_t pageNo = 1;; ++pageNo) {
    if (Terminated()) break;
    if (pageNo > MaxListPages) {
      Report(TJobLine::Log, FormatText("목록이 %s쪽을 넘어 찾는 것을 중지했습니다.", {FormatThousands(MaxListPages)}));
      break;
    }
    std::vector<TSourcePost> page = Source.ReadListPage(pageNo);
    const bool found = !page.empty();
    bool onlyKnown = found;
    for (const auto& post : page)
      if (known.insert(post.PostId).second) onlyKnown = false;
    // A site that answers every number past its last page with the last page
    // again would be paged for ever, and every post written twice.
    if (!onlyKnown) posts_.insert(posts_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    const int count = static_cast<int>(posts_.size());
    postsFound_ = count;
    Report(TJobLine::Status, FormatText("%d 개의 글을 찾았습니다.", {count}));
    if (onlyKnown) {
      Report(TJobLine::Log, FormatText("목록 %d쪽에 새 글이 없어 찾는 것을 마쳤습니다.", {pageNo}));
      break;
    }
    if (!found) break;
    if (parameters_.MaxCount > 0 && count > parameters_.MaxCount) {
      Report(TJobLine::Log, "최대받을갯수를 넘어 찾는 것을 중지했습니다.");
      break;
    }
  }
  // Nothing found because the list could not be read: a file would only
  // stand in for the blog with nothing.
  return !(posts_.empty() && Source.Counters().PagesFailed > 0 && !Terminated());
}

void TBackupJob::Run(TBlogSource& Source) {
  source_ = &Source;
  struct SourceGuard {
    TBlogSource*& Source;
    ~SourceGuard() { Source = nullptr; }
  } sourceGuard{source_};
  if (!OpenOutput()) return;
  SetUpSource(Source);
  if (!TakeLogin(Source)) return;
  if (!ReadList(Source)) return;
  // Known before a byte is written, the name beside names everything the output writes.
  const auto listed = static_cast<int>(posts_.size());
  StepAsideFromLargerBackup(parameters_.MaxCount > 0 ? std::min(listed, parameters_.MaxCount) : listed);
  PlacePosts();
  WriteCategories(Source);
  WritePosts(Source);
  Settle(Source);
}

bool TBackupJob::OpenOutput() {
  output_ = parameters_.OutputFactory(parameters_);
  if (!output_) throw std::runtime_error("백업 형식을 알 수 없습니다");
  output_->OnProblem = [this](std::string_view Text) { Report(TJobLine::Problem, Text); };
  output_->OnLog = [this](std::string_view Text) { Report(TJobLine::Log, Text); };
  backupPath_ = output_->Path();
  // A pipe or a device in the backup's place would hold the run (or take it
  // whole) instead of being replaced: refused before anything is asked.
  std::error_code ec;
  const auto status = std::filesystem::status(Utf8Path(backupPath_), ec);
  const bool folder = parameters_.Format == TBackupFormat::Markdown;
  if (!ec && status.type() != std::filesystem::file_type::not_found &&
      status.type() != (folder ? std::filesystem::file_type::directory : std::filesystem::file_type::regular)) {
    Report(TJobLine::Problem, FormatText(folder ? "백업 폴더를 만들 수 없는 곳입니다 (폴더가 아닙니다): %s"
                                                : "백업파일을 만들 수 없는 곳입니다 (보통 파일이 아닙니다): %s",
                                         {backupPath_}));
    outcome_ = TJobOutcome::Failed;
    return false;
  }
  // Taken before the blog is read, so a second run of the same backup is
  // refused at once instead of racing the first to the file.
  lock_ = std::make_unique<TBackupLock>(backupPath_);
  if (lock_->Held()) return true;
  Report(TJobLine::Problem, FormatText("같은 백업파일을 다른 작업이 만들고 있습니다: %s (그 작업이 끝난 뒤에 다시 하거나 다른 저장 위치를 고르세요)",
                         {backupPath_}));
  outcome_ = TJobOutcome::Failed;
  return false;
}

bool TBackupJob::ReadList(TBlogSource& Source) {
  categories_ = Source.ReadCategories();
  if (Source.Counters().FirstPageFailed && !Terminated()) {
    if (Source.Counters().FirstPageNotFound)
      Report(TJobLine::Problem, FormatText("블로그를 찾지 못했습니다: ID %s (블로그 아이디가 맞는지 확인하세요)", {parameters_.BlogId}));
    Report(TJobLine::Problem, "블로그를 읽지 못해 백업파일을 만들지 않았습니다.");
    outcome_ = TJobOutcome::Failed;
    return false;
  }
  if (!Discover(Source)) {
    Report(TJobLine::Problem, "글 목록을 읽지 못해 백업파일을 만들지 않았습니다.");
    outcome_ = TJobOutcome::Failed;
    return false;
  }
  // A file without a post would stand in for the blog with nothing and
  // replace a good backup: every source and format refuses it here.
  if (posts_.empty() && !Terminated()) {
    ReportNothingFound(Source);
    outcome_ = TJobOutcome::Failed;
    return false;
  }
  listPagesFailed_ = Source.Counters().PagesFailed;
  // The list is newest first and the loop writes from its end: the newest
  // posts are kept, to be written oldest first as every run writes.
  if (parameters_.MaxCount > 0 && posts_.size() > static_cast<size_t>(parameters_.MaxCount)) {
    posts_.resize(static_cast<size_t>(parameters_.MaxCount));
    cutAtMaximum_ = true;
  }
  return true;
}

void TBackupJob::PlacePosts() {
  // The loop writes from the list's back, numbering every post it takes.
  int32_t id = 1;
  for (auto post = posts_.rbegin(); post != posts_.rend(); ++post) output_->PlacePost(post->PostId, id++, post->Title);
}

void TBackupJob::WriteCategories(const TBlogSource& Source) {
  output_->Begin();
  const size_t count = categories_.size();
  std::vector<std::string> names(count);
  std::unordered_map<std::string, size_t> byId;
  for (size_t i = 0; i < count; ++i) {
    names[i] = StripTags(categories_[i].Name);
    if (!categories_[i].Id.empty()) byId.emplace(categories_[i].Id, i);
  }
  // A sub-category stands under its parent, when the site names one it listed.
  std::vector<size_t> parent(count, count);
  for (size_t i = 0; i < count; ++i)
    if (const auto found = byId.find(categories_[i].ParentId);
        !categories_[i].ParentId.empty() && found != byId.end() && found->second != i)
      parent[i] = found->second;
  for (size_t i = 0; i < count; ++i)
    if (parent[i] < count) categoryParents_.emplace(names[i], names[parent[i]]);
  // The source's filter: a site may read it as it reads its names (Daum's without
  // their post count). The category it names comes with the one it stands under
  // and those under it, whose posts its list holds.
  const std::string& filter = Source.CategoryFilter;
  std::vector<bool> written(count, filter.empty());
  for (size_t i = 0; i < count; ++i)
    if (!filter.empty() && names[i] == filter) {
      written[i] = true;
      if (parent[i] < count) written[parent[i]] = true;
      for (size_t child = 0; child < count; ++child)
        if (parent[child] == i) written[child] = true;
    }
  // Each parent before the categories under it.
  for (const bool children : {false, true})
    for (size_t i = 0; i < count; ++i)
      if (written[i] && (parent[i] < count) == children)
        output_->Category({names[i], static_cast<int32_t>(i + 1), children ? names[parent[i]] : std::string()});
}

void TBackupJob::WritePosts(TBlogSource& Source) {
  OpenStore(Source);
  if (store_)
    for (const auto& post : posts_) listedIds_.insert(post.PostId);

  const int total = static_cast<int>(posts_.size());
  const int32_t maxCount = parameters_.MaxCount;
  progressTotal_ = maxCount > 0 ? std::min(total, maxCount) : total;
  loopStartMs_ = SteadyMillis();
  struct AheadGuard {
    std::unique_ptr<TFetchAhead>& Ahead;
    ~AheadGuard() { Ahead.reset(); }
  } aheadGuard{ahead_};
  StartFetchingAhead(Source);
  int32_t id = 1;
  while (!posts_.empty()) {
    if (Terminated()) break;
    if (maxCount > 0 && id > maxCount) {
      Report(TJobLine::Log, "최대받을갯수를 넘어 완료했습니다.");
      break;
    }
    TSourcePost& post = posts_.back();
    if (siteSilent_) {
      // The site is not asked again: what the store holds is written, the rest is lost.
      if (TakeStoredPost(post, true)) {
        Report(TJobLine::Log, FormatText("[%s] \"%s\" 저장해 둔 것을 씁니다.", {post.Category, post.Title}));
      } else {
        ++postsNotAsked_;
        Report(TJobLine::Problem, FormatText("[%s] \"%s\" 사이트가 응답하지 않아 받지 못했습니다.", {post.Category, post.Title}));
        progressDone_ = id;
        ++id;
        posts_.pop_back();
        continue;
      }
    } else {
      if (ahead_) {
        const size_t remaining = maxCount > 0 ? static_cast<size_t>(maxCount - id + 1) : posts_.size();
        ahead_->BeforePost(id, posts_, remaining, [this](const TSourcePost& Post) { return WouldTakeStoredPost(Post); });
      }
      if (!TakeOrReadPost(Source, post, id)) break;
      if (silentPosts_ >= SilentPostsToStop) {
        siteSilent_ = true;
        // Nothing more is fetched ahead from a site that does not answer.
        ahead_.reset();
        Report(TJobLine::Problem,
               FormatText("사이트가 응답하지 않습니다: 글 %d개의 페이지를 잇달아 받지 못해 더 묻지 않습니다. 남은 글은 저장해 둔 것만 씁니다.",
                          {SilentPostsToStop}));
      }
    }
    const bool fromSite = !storedPost_.has_value();
    const int writtenBefore = postsWritten_;
    if (!post.Content.empty()) {
      WritePost(post, id);
      if (fromSite && postsWritten_ > writtenBefore) ++postsWrittenFromSite_;
      // A stop while its pictures came leaves the post unwritten.
      if (postsWritten_ > writtenBefore) Report(TJobLine::Log, FormatText("[%s] \"%s\" 완료하였습니다.", {post.Category, post.Title}));
    } else if (post.Visibility != TPostVisibility::Public) {
      // Not empty: the site shows it to its owner's login only.
      ++postsWithoutContent_;
      Report(TJobLine::Problem,
             FormatText("[%s] \"%s\" 비공개 글이라 받지 못했습니다 (블로그 주인의 로그인이 있어야 받을 수 있습니다).",
                        {post.Category, post.Title}));
    } else {
      ++postsWithoutContent_;
      Report(TJobLine::Problem, FormatText("[%s] \"%s\" 내용이 없습니다.", {post.Category, post.Title}));
    }
    progressPictures_ = picturesEmbedded_;
    progressDone_ = id;
    Report(TJobLine::Status, FormatText("%d/%d 글을 진행하였습니다. [백업파일사이즈:%s byte]",
                          {id, total, FormatThousands(output_->Size())}));
    FinishStoredPost(postsWritten_ > writtenBefore);
    ++id;
    // The pause between posts spares the site; a post written from the store
    // asked it nothing, and 2,000 such pauses would be most of a weekly run.
    if (fromSite) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    posts_.pop_back();
  }
  if (cutAtMaximum_ && posts_.empty()) Report(TJobLine::Log, "최대받을갯수를 넘어 완료했습니다.");
  // Whatever was fetched ahead for posts not reached is given up before the file is closed.
  ahead_.reset();
  output_->End();
  // The footer came after the last post's status: one more names the size the file has.
  if (id > 1)
    Report(TJobLine::Status, FormatText("%d/%d 글을 진행하였습니다. [백업파일사이즈:%s byte]",
                          {id - 1, total, FormatThousands(output_->Size())}));
}

void TBackupJob::StartFetchingAhead(TBlogSource& Source) {
  const int parallel = parameters_.Parallel > 0 ? parameters_.Parallel : Source.DefaultParallel();
  if (parallel <= 1) return;
  TFetchAhead::TSettings ahead;
  ahead.Parallel = parallel;
  ahead.Abort = [this] { return Terminated(); };
  ahead.MaxRetryAfter = parameters_.Retry.MaxRetryAfter;
  ahead.TempFolder = tempFolder_;
  ahead.WithImages = parameters_.WithImages;
  ahead_ = std::make_unique<TFetchAhead>(Source, http_, std::move(ahead));
}

bool TBackupJob::TakeOrReadPost(TBlogSource& Source, TSourcePost& Post, int32_t Id) {
  const int listCount = Post.ListCommentCount;
  if (TakeStoredPost(Post)) {
    Report(TJobLine::Log, FormatText("[%s] \"%s\" 저장해 둔 것을 씁니다.", {Post.Category, Post.Title}));
    TakeOrReadComments(Source, Post, true, listCount);
    return !(Terminated() && Source.Http.Failure == THttpFailure::Aborted);
  }
  const TPostTime listDate = Post.PostDate;
  // As the list gave it, to find it in the store should its page fail.
  TSourcePost listed = Post;
  const TSourceCounters before = Source.Counters();
  Post = Source.ReadPost(std::move(Post));
  // A page abandoned by the stop request is no post without content.
  if (Terminated() && Source.Http.Failure == THttpFailure::Aborted) return false;
  const TSourceCounters& after = Source.Counters();
  const bool unanswered = Post.Content.empty() && after.PagesUnanswered > before.PagesUnanswered;
  silentPosts_ = unanswered ? silentPosts_ + 1 : 0;
  if (Post.Content.empty() && after.PagesFailed > before.PagesFailed && TakeStoredPost(listed, true)) {
    Post = std::move(listed);
    // Had after all: no loss.
    pagesFromStore_ += after.PagesFailed - before.PagesFailed;
    Report(TJobLine::Log, FormatText("[%s] \"%s\" 페이지를 받지 못해 저장해 둔 것을 씁니다.", {Post.Category, Post.Title}));
    TakeOrReadComments(Source, Post, true, listCount);
    return !(Terminated() && Source.Http.Failure == THttpFailure::Aborted);
  }
  if (!Post.Content.empty()) TakeOrReadComments(Source, Post, false, listCount);
  if (Terminated() && Source.Http.Failure == THttpFailure::Aborted) return false;
  StartStoring(Post, listDate);
  if (ahead_) ahead_->PostRead(Id, Post, posts_);
  return true;
}

void TBackupJob::Settle(const TBlogSource& Source) {
  // Only a complete output takes the backup's name, replacing the one before.
  const bool cancelled = Terminated();
  // A file without a post would stand in for the blog with nothing, and one
  // made only of what earlier runs fetched while the site was down adds
  // nothing to the backup it would replace: neither is made.
  const bool nothingNew = postsWrittenFromSite_ == 0 && (siteSilent_ || pagesFromStore_ > 0);
  if (postsWritten_ == 0 || nothingNew) {
    output_->Discard();
    outputSettled_ = true;
    if (cancelled) {
      Report(TJobLine::Problem, "취소되었습니다.");
      outcome_ = TJobOutcome::Cancelled;
      return;
    }
    Report(TJobLine::Problem, siteSilent_ ? std::string("사이트가 응답하지 않아 백업파일을 만들지 않았습니다. 이전 백업파일은 그대로 둡니다.")
                              : nothingNew ? std::string("사이트에서 받은 글이 없어 백업파일을 만들지 않았습니다. 이전 백업파일은 그대로 둡니다.")
                                           : std::string("백업한 글이 없어 백업파일을 만들지 않았습니다. 이전 백업파일은 그대로 둡니다."));
    outcome_ = TJobOutcome::Failed;
    return;
  }
  StepAsideFromLargerBackup(postsWritten_);
  if (!cancelled && keptBackupPath_.empty() && !KeepsLargerBackup()) {
    output_->Discard();
    outputSettled_ = true;
    Report(TJobLine::Problem, FormatText("이미 있는 백업파일을 그대로 두고 이번 백업은 버렸습니다: %s", {backupPath_}));
    outcome_ = TJobOutcome::Cancelled;
    return;
  }
  const bool deleted = cancelled && parameters_.DeleteFileOnCancel && parameters_.DeleteFileOnCancel();
  if (deleted)
    output_->Discard();
  else
    output_->Commit();
  outputSettled_ = true;
  backupWritten_ = !deleted;
  // Only a list read whole names every post the blog still has.
  if (!cancelled && parameters_.MaxCount == 0 && parameters_.CategoryFilter.empty() && listPagesFailed_ == 0)
    PruneStore(listedIds_);
  if (cancelled) {
    Report(TJobLine::Problem, "취소되었습니다.");
    outcome_ = TJobOutcome::Cancelled;
  } else {
    const TSourceCounters& counters = Source.Counters();
    const int pagesLost = counters.PagesFailed - pagesFromStore_ + postsNotAsked_;
    const bool losses = pagesLost > 0 || counters.PartsLost > 0 || picturesNotReceived_ > 0 ||
                        videosNotReceived_ > 0 || videoPartsLost_ > 0;
    outcome_ = losses ? TJobOutcome::CompletedWithLosses : TJobOutcome::Completed;
  }
  if (!deleted) {
    writtenFiles_ = output_->WrittenFiles();
    if (writtenFiles_.size() > 1)
      Report(TJobLine::Log, FormatText("파일 %d개로 나누어 썼습니다. 차례대로 가져오세요:", {static_cast<int>(writtenFiles_.size())}));
    for (const auto& file : writtenFiles_)
      Report(TJobLine::Log, FormatText("%s %s byte", {Utf8Text(Utf8Path(file.Path).filename()), FormatThousands(file.Size)}));
  }
  if (parameters_.CheckBackup && (outcome_ == TJobOutcome::Completed || outcome_ == TJobOutcome::CompletedWithLosses))
    CheckWrittenOutput();
}

namespace {

// "20270104-2031", the local time: a label no two runs a minute apart share.
std::string MinuteLabel() {
  using namespace std::chrono;
  const sys_seconds moment{seconds{DateTimeToUnix(NowDateTime())}};
  const auto day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u-%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  return text;
}

}  // namespace

void TBackupJob::StepAsideFromLargerBackup(int Posts) {
  if (!parameters_.KeepLargerBackup || !keptBackupPath_.empty()) return;
  const int previous = output_->PreviousPostCount();
  if (previous <= Posts) return;
  const std::string label =
      parameters_.CategoryFilter.empty() ? "partial-" + MinuteLabel() : "category-" + parameters_.CategoryFilter;
  const std::string beside = BesideBackupPath(backupPath_, label, parameters_.Format == TBackupFormat::Markdown);
  if (!output_->Rename(beside)) return;
  keptBackupPath_ = backupPath_;
  keptBackupPosts_ = previous;
  backupPath_ = beside;
  Report(TJobLine::Log, FormatText("이미 있는 백업파일(글 %d개)은 그대로 두고 이번 백업은 따로 씁니다: %s",
                                   {previous, Utf8Text(Utf8Path(beside).filename())}));
}

bool TBackupJob::KeepsLargerBackup() {
  if (!parameters_.ReplaceLargerBackup) return true;
  const int previous = output_->PreviousPostCount();
  if (previous <= postsWritten_) return true;
  return parameters_.ReplaceLargerBackup(previous, postsWritten_, backupPath_);
}

void TBackupJob::ReportNothingFound(const TBlogSource& Source) {
  const std::string& filter = parameters_.CategoryFilter;
  if (filter.empty()) {
    Report(TJobLine::Problem, FormatText("찾은 글이 없어 백업파일을 만들지 않았습니다. 블로그에 공개된 글이 없거나 블로그 아이디가 틀렸습니다: %s",
                           {parameters_.BlogId}));
    return;
  }
  if (!Source.FindCategoryId().empty()) {
    Report(TJobLine::Problem, FormatText("분류에 공개된 글이 없어 백업파일을 만들지 않았습니다: %s", {filter}));
    return;
  }
  Report(TJobLine::Problem, FormatText("분류를 찾지 못했습니다: %s", {filter}));
  std::string names;
  for (const auto& category : categories_) {
    const std::string name = StripTags(category.Name);
    if (name.empty()) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  Report(TJobLine::Problem, names.empty() ? std::string("이 블로그에는 분류가 없습니다. 백업파일을 만들지 않았습니다.")
                            : "이 블로그의 분류: " + names + " (백업파일을 만들지 않았습니다.)");
}

void TBackupJob::CheckWrittenOutput() {
  Report(TJobLine::Log, "백업파일을 검사합니다.");
  const TOutputCheck check = output_->Check([this] { return Terminated(); });
  for (const auto& line : check.Lines) Report(TJobLine::Log, line);
  // The file is what the run made: what its importer would lose is lost.
  if (!check.Stopped && check.Problems > 0) {
    checkProblems_ = check.Problems;
    outcome_ = TJobOutcome::CompletedWithLosses;
    Report(TJobLine::Problem, "백업파일을 가져오면 잃는 것이 있어 일부를 잃은 채 완료했습니다.");
  }
}

void TBackupJob::WritePost(TSourcePost& Post, int32_t Id) {
  TOutputPost written;
  // The pictures' and videos' files go with the post, whether the output took them or not.
  struct PictureFiles {
    const TOutputPost& Post;
    ~PictureFiles() {
      std::error_code ec;
      for (const auto& picture : Post.Pictures)
        if (!picture.Path.empty()) std::filesystem::remove(Utf8Path(picture.Path), ec);
      for (const auto& video : Post.Videos) {
        if (!video.File.Path.empty()) std::filesystem::remove(Utf8Path(video.File.Path), ec);
        if (video.Poster && !video.Poster->Path.empty()) std::filesystem::remove(Utf8Path(video.Poster->Path), ec);
      }
    }
  } pictureFiles{written};
  if (!ResolvePictures(Post, written.Pictures)) return;
  if (!ResolveVideos(Post, written.Pictures, written.Videos)) return;

  if (parameters_.PostDateFixToday) Post.PostDate = KoreaDayCountTime(NowDateTime());
  written.Published = Post.PostDate;
  written.Id = Id;
  written.PostId = Post.PostId;
  written.Title = Post.Title;
  written.Content = std::move(Post.Content);
  written.Category = Post.Category;
  if (const auto parent = categoryParents_.find(StripTags(Post.Category)); parent != categoryParents_.end())
    written.CategoryParent = parent->second;
  written.Tags = std::move(Post.Tags);
  written.Comments = std::move(Post.Comments);
  written.Visibility = Post.Visibility;
  output_->Post(written);
  for (const auto& comment : written.Comments) commentsWritten_ += 1 + static_cast<int>(comment.Replies.size());
  commentsLeftOut_ += Post.CommentsLeftOut;
  picturesEmbedded_ += static_cast<int>(written.Pictures.size());
  videosEmbedded_ += static_cast<int>(written.Videos.size());
  ++postsWritten_;
}

}  // namespace tavrin
