#include "backup/Tjobwork.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "app/Uconfig.h"
#include "backup/BackupCheck.h"
#include "backup/BackupTemplates.h"
#include "backup/JobMessages.h"
#include "backup/RunTempFolder.h"
#include "backup/WorkingFile.h"
#include "platform/Endpoints.h"
#include "platform/FileNames.h"
#include "platform/TransferSettings.h"
#include "sources/BlogSources.h"
#include "sources/SiteList.h"
#include "support/FormatText.h"
#include "support/Random.h"
#include "support/Ufunction.h"

namespace tavrin {

namespace {

// A blog id may hold anything; only the file name must stay inside webroot/blog.
std::string SafeFileName(std::string_view Name) {
  std::string result(Name);
  for (auto& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  return result;
}

}  // namespace

std::shared_ptr<Tjobwork> Tjobwork::Create() { return std::shared_ptr<Tjobwork>(new Tjobwork()); }

Tjobwork::Tjobwork()
    : SourceFactory(CreateBlogSource), MaxPageBytes(tavrin::MaxPageBytes()), MaxPictureBytes(tavrin::MaxPictureBytes()) {
  std::error_code ec;
  std::filesystem::create_directories(AppPath() + "temp", ec);
  Randomize();
  // A stop request abandons a download under way instead of waiting for it.
  Http.AbortCheck = [this] { return Terminated(); };
  Retry.Pauses = RetryPauses();
  WithImages = true;
  PostDateFixToday = false;
  MaxCount = 0;
}

Tjobwork::~Tjobwork() = default;

void Tjobwork::PostMessage(int Message, std::string_view Text) {
  if (WindowHandle != nullptr) WindowHandle->Deliver(Message, this, Text);
}

void Tjobwork::PostStatus(std::string_view Text) { PostMessage(WM_JOB_STATUS, Text); }
void Tjobwork::PostLog(std::string_view Text) { PostMessage(WM_JOB_LOG, Text); }
void Tjobwork::PostProblem(std::string_view Text) { PostMessage(WM_JOB_PROBLEM, Text); }

std::string Tjobwork::SummaryText() const {
  return FormatText("찾은 글 %d개, 백업한 글 %d개, 내용 없는 글 %d개, 받지 못한 페이지 %d개, 넣은 그림 %d개, 받지 못한 그림 %d개",
                    {postsFound_, postsWritten_, postsWithoutContent_, pagesNotReceived_, picturesEmbedded_,
                     picturesNotReceived_});
}

void Tjobwork::Execute() {
  std::unique_ptr<Tblogbase> source;
  try {
    source = SourceFactory ? SourceFactory(SiteId) : nullptr;
    if (!source) {
      outcome_ = TJobOutcome::Failed;  // an unknown site: no file, no message
      return;
    }
    const std::string tempRoot = AppPath() + "temp/";
    RemoveLeftOverRunFolders(tempRoot);
    const TRunTempFolder runTemp(tempRoot);
    tempFolder_ = runTemp.Path();
    Run(*source);
  } catch (const std::exception& error) {
    errorText_ = error.what();
    PostProblem(std::string("오류로 백업을 중단했습니다: ") + error.what());
    outcome_ = TJobOutcome::Failed;
  } catch (...) {
    errorText_ = "알 수 없는 오류";
    PostProblem("오류로 백업을 중단했습니다: " + errorText_);
    outcome_ = TJobOutcome::Failed;
  }
  BackupStream.Close();
  // A file given up on is no backup: the one from before stays as it was.
  if (!workingPath_.empty()) {
    std::error_code ec;
    std::filesystem::remove(workingPath_, ec);
  }
  if (source) pagesNotReceived_ = source->PagesFailed;
  PostLog(SummaryText());
}

void Tjobwork::HookSource(Tblogbase& Source) {
  Source.BlogId = BlogId;
  Source.CategoryFilter = CategoryFilter;
  Source.WithImages = WithImages;
  Source.Http.AbortCheck = [this] { return Terminated(); };
  Source.Http.MaxDocumentSize = MaxPageBytes;
  Http.MaxDocumentSize = MaxPictureBytes;
  Source.Retry = Retry;
  Source.FetchEvents.OnRetry = [this](std::string_view Url, std::string_view Reason, int Count,
                                      std::chrono::milliseconds Pause) {
    const auto seconds = (Pause.count() + 999) / 1000;
    PostLog(FormatText("다시 시도합니다 (%d/%d, %d초 뒤): %s (%s)",
                       {Count, static_cast<int>(Retry.Pauses.size()), static_cast<int64_t>(seconds), Url, Reason}));
  };
  Source.FetchEvents.OnFailed = [this](std::string_view Url, std::string_view Reason) {
    PostProblem(FormatText("페이지를 받지 못했습니다: %s (%s)", {Url, Reason}));
  };
}

bool Tjobwork::Discover(Tblogbase& Source) {
  // Past this many list pages a site is taken to repeat itself without end.
  constexpr int32_t MaxListPages = 100000;
  const TPostFoundEvent onPostFound = [](Tblogbase&, int) {};
  std::unordered_set<std::string> known;
  for (int32_t page = 1;; ++page) {
    if (Terminated()) break;
    if (page > MaxListPages) {
      PostLog(FormatText("목록이 %s쪽을 넘어 찾는 것을 중지했습니다.", {FormatThousands(MaxListPages)}));
      break;
    }
    const size_t before = Source.Articles.size();
    const bool found = Source.LoadArticlePage(page, onPostFound);
    bool onlyKnown = found;
    for (size_t i = before; i < Source.Articles.size(); ++i)
      if (known.insert(Source.Articles[i].PostId).second) onlyKnown = false;
    // A site that answers every number past its last page with the last page
    // again would be paged for ever, and every post written twice.
    if (onlyKnown) Source.Articles.erase(Source.Articles.begin() + static_cast<std::ptrdiff_t>(before), Source.Articles.end());
    const int count = static_cast<int>(Source.Articles.size());
    postsFound_ = count;
    PostStatus(FormatText("%d 개의 글을 찾았습니다.", {count}));
    if (onlyKnown) {
      PostLog(FormatText("목록 %d쪽에 새 글이 없어 찾는 것을 마쳤습니다.", {page}));
      break;
    }
    if (!found) break;
    if (MaxCount > 0 && count > MaxCount) {
      PostLog("최대받을갯수를 넘어 찾는 것을 중지했습니다.");
      break;
    }
  }
  // Nothing found because the list could not be read: a file would only
  // stand in for the blog with nothing.
  return !(Source.Articles.empty() && Source.PagesFailed > 0 && !Terminated());
}

void Tjobwork::Run(Tblogbase& Source) {
  source_ = &Source;
  struct SourceGuard {
    const Tblogbase*& Source;
    ~SourceGuard() { Source = nullptr; }
  } sourceGuard{source_};
  HookSource(Source);
  Source.LoadCategories();
  if (Source.FirstPageFailed && !Terminated()) {
    PostProblem("블로그를 읽지 못해 백업파일을 만들지 않았습니다.");
    outcome_ = TJobOutcome::Failed;
    return;
  }
  if (!Discover(Source)) {
    PostProblem("글 목록을 읽지 못해 백업파일을 만들지 않았습니다.");
    outcome_ = TJobOutcome::Failed;
    return;
  }

  HeaderTemplate = BackupHeaderText;
  FooterText = BackupFooterText;
  CategoryTemplate = BackupCategoryText;
  PostTemplate = BackupPostText;
  PostEndText = BackupPostEndText;
  AttachmentTemplate = BackupAttachmentText;

  const std::string fileName = SafeFileName(FormatText("%s_%s.xml", {GetSiteName(SiteId), BlogId}));
  backupPath_ = AppPath() + "webroot/blog/" + fileName;
  RemoveStaleWorkingFiles(backupPath_);
  workingPath_ = WorkingFileName(backupPath_);
  BackupStream.Create(workingPath_);
  {
    struct CloseGuard {
      TFileStream& Stream;
      ~CloseGuard() { Stream.Close(); }
    } guard{BackupStream};

    WriteLine(FormatText(HeaderTemplate, {Migrational ? "True" : "False", HtmlEscape(BlogTitle),
                                          HtmlEscape(BlogDescription)}));
    for (size_t i = 0; i < Source.Categories.size(); ++i) {
      auto& category = Source.Categories[i];
      category.Name = StripTags(category.Name);
      if (!CategoryFilter.empty() && CategoryFilter != category.Name) continue;
      WriteLine(FormatText(CategoryTemplate, {HtmlEscape(category.Name), static_cast<int>(i + 1)}));
    }

    const int total = static_cast<int>(Source.Articles.size());
    int32_t id = 1;
    while (!Source.Articles.empty()) {
      if (Terminated()) break;
      if (MaxCount > 0 && id > MaxCount) {
        PostLog("최대받을갯수를 넘어 완료했습니다.");
        break;
      }
      Tarticle& article = Source.Articles.back();
      Source.LoadArticle(article);
      // A page abandoned by the stop request is no post without content.
      if (Terminated() && Source.Http.Failure == THttpFailure::Aborted) break;
      if (!article.Content.empty()) {
        WritePost(article, id);
        PostLog(FormatText("[%s] \"%s\" 완료하였습니다.", {article.Category, article.Title}));
      } else {
        ++postsWithoutContent_;
        PostProblem(FormatText("[%s] \"%s\" 내용이 없습니다.", {article.Category, article.Title}));
      }
      PostStatus(FormatText("%d/%d 글을 진행하였습니다. [백업파일사이즈:%s byte]",
                            {id, total, FormatThousands(BackupStream.Size())}));
      ++id;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Source.Articles.pop_back();
    }
    WriteLine(FooterText);
  }

  // Only a complete file takes the backup's name, replacing the one before.
  const bool cancelled = Terminated();
  const bool deleted = cancelled && Config.DeleteFileOnCancel.load();
  std::error_code ec;
  if (deleted)
    std::filesystem::remove(workingPath_, ec);
  else
    std::filesystem::rename(workingPath_, backupPath_);
  backupWritten_ = !deleted;
  workingPath_.clear();
  if (cancelled) {
    PostProblem("취소되었습니다.");
    outcome_ = TJobOutcome::Cancelled;
  } else {
    const bool losses = Source.PagesFailed > 0 || picturesNotReceived_ > 0;
    outcome_ = losses ? TJobOutcome::CompletedWithLosses : TJobOutcome::Completed;
  }
  if (!deleted) PostLog(FormatText("%s %s byte", {fileName, FormatThousands(GetFileSize(backupPath_))}));
  if (CheckBackup && (outcome_ == TJobOutcome::Completed || outcome_ == TJobOutcome::CompletedWithLosses))
    CheckWrittenFile();
}

void Tjobwork::CheckWrittenFile() {
  PostLog("백업파일을 검사합니다.");
  const TBackupCheck check = CheckBackupFile(backupPath_, [this] { return Terminated(); });
  for (const auto& line : BackupCheckReport(check)) PostLog(line);
}

}  // namespace tavrin
