#include "backup/Tjobwork.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>

#include "app/Uconfig.h"
#include "backup/BackupTemplates.h"
#include "platform/Endpoints.h"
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

std::string GetSiteName(uint8_t SiteId) {
  for (const auto& site : SiteList)
    if (site.SiteId == SiteId) return site.SiteName;
  return {};
}

std::shared_ptr<Tjobwork> Tjobwork::Create() { return std::shared_ptr<Tjobwork>(new Tjobwork()); }

Tjobwork::Tjobwork() : SourceFactory(CreateBlogSource) {
  std::error_code ec;
  std::filesystem::create_directories(AppPath() + "temp", ec);
  Randomize();
  // A stop request abandons a download under way instead of waiting for it.
  Http.AbortCheck = [this] { return Terminated(); };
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

void Tjobwork::Execute() {
  try {
    std::unique_ptr<Tblogbase> source = SourceFactory ? SourceFactory(SiteId) : nullptr;
    if (!source) {
      outcome_ = TJobOutcome::Failed;  // an unknown site: no file, no message
      return;
    }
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
}

void Tjobwork::Run(Tblogbase& Source) {
  source_ = &Source;
  struct SourceGuard {
    const Tblogbase*& Source;
    ~SourceGuard() { Source = nullptr; }
  } sourceGuard{source_};
  Source.BlogId = BlogId;
  Source.CategoryFilter = CategoryFilter;
  Source.WithImages = WithImages;
  Source.Http.AbortCheck = [this] { return Terminated(); };
  Source.LoadCategories();

  const TPostFoundEvent onPostFound = [](Tblogbase&, int) {};
  for (int32_t page = 1;; ++page) {
    const bool found = Source.LoadArticlePage(page, onPostFound);
    const int count = static_cast<int>(Source.Articles.size());
    PostStatus(FormatText("%d 개의 글을 찾았습니다.", {count}));
    if (!found) break;
    if (MaxCount > 0 && count > MaxCount) {
      PostLog("최대받을갯수를 넘어 찾는 것을 중지했습니다.");
      break;
    }
  }

  HeaderTemplate = BackupHeaderText;
  FooterText = BackupFooterText;
  CategoryTemplate = BackupCategoryText;
  PostTemplate = BackupPostText;
  PostEndText = BackupPostEndText;
  AttachmentTemplate = BackupAttachmentText;

  const std::string fileName = SafeFileName(FormatText("%s_%s.xml", {GetSiteName(SiteId), BlogId}));
  backupPath_ = AppPath() + "webroot/blog/" + fileName;
  BackupStream.Create(backupPath_);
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

  bool deleted = false;
  if (Terminated()) {
    if (Config.DeleteFileOnCancel.load()) {
      std::error_code ec;
      deleted = std::filesystem::remove(backupPath_, ec);
    }
    PostProblem("취소되었습니다.");
    outcome_ = TJobOutcome::Cancelled;
  } else {
    outcome_ = TJobOutcome::Completed;
  }
  if (!(Terminated() && deleted))
    PostLog(FormatText("%s %s byte", {fileName, FormatThousands(GetFileSize(backupPath_))}));
}

}  // namespace tavrin
