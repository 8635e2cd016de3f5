/*
 * Implements what the site sources share: taking the run's settings, keeping the category list and
 * fetching pages with retries. SetUp moves its settings into the members and the HTTP client, so
 * it has to come before the first fetch. The counters gather how the fetches ended, for the caller
 * to read afterwards.
 */
#include "sources/BlogSource.h"

#include "support/PageText.h"

namespace tavrin {

TBlogSource::TBlogSource() = default;

TBlogSource::~TBlogSource() = default;

void TBlogSource::SetUp(TSourceSetup Setup) {
  BlogId = std::move(Setup.BlogId);
  CategoryFilter = std::move(Setup.CategoryFilter);
  WithImages = Setup.WithImages;
  WithVideos = Setup.WithVideos;
  WithComments = Setup.WithComments;
  Http.MaxBodySize = Setup.MaxPageBytes;
  Http.AbortCheck = std::move(Setup.Abort);
  Retry = std::move(Setup.Retry);
  FetchEvents = std::move(Setup.Events);
}

void TBlogSource::ShareTransferEngine(std::shared_ptr<TTransferEngine> Engine, int HostLimit) {
  Http.Engine = std::move(Engine);
  Http.HostLimit = HostLimit;
}

std::vector<TSourceCategory> TBlogSource::ReadCategories() {
  // Kept because FindCategoryId searches this list; before this call it finds nothing.
  categories_ = ReadCategoryList();
  return categories_;
}

std::string TBlogSource::FindCategoryId() const {
  // Names are compared exactly as cut from the page, and the first of several equal names wins.
  for (const auto& category : categories_)
    if (category.Name == CategoryFilter) return category.Id;
  return {};
}

std::string TBlogSource::FetchPage(std::string_view Url, const TFetchJudge& Judge) {
  // Counts pages, not tries: the retries below leave PagesAsked alone.
  const bool first = counters_.PagesAsked++ == 0;
  for (size_t retry = 0;; ++retry) {
    Http.Clear();
    Http.Send("GET", Url);
    std::string reason;
    const TFetchVerdict verdict = Judge(Http, reason);
    if (verdict == TFetchVerdict::Good || verdict == TFetchVerdict::Abandoned) break;
    // With pauses of 1000 and 3000 ms, tries 1 and 2 may each be followed by a pause; a third
    // temporary failure finds retry at 2 and counts as failed.
    if (verdict == TFetchVerdict::Temporary && retry < Retry.Pauses.size()) {
      const auto pause = RetryPause(Http, Retry, retry);
      if (FetchEvents.OnRetry) FetchEvents.OnRetry(Url, reason, static_cast<int>(retry + 1), pause);
      if (PauseUnlessAborted(Http, pause)) continue;
      // A stop during the pause ends the fetch without counting the page as failed or calling
      // OnFailed, just as an abandoned answer does.
      break;
    }
    ++counters_.PagesFailed;
    if (verdict == TFetchVerdict::Temporary) ++counters_.PagesUnanswered;
    if (first) {
      counters_.FirstPageFailed = true;
      counters_.FirstPageNotFound = Http.Failure == THttpFailure::None && Http.Status == 404;
    }
    if (FetchEvents.OnFailed) FetchEvents.OnFailed(Url, reason);
    break;
  }
  PageLines.clear();
  std::string text = PageLinesText(Http.Body);
  // The body is not needed twice while the source reads the page.
  std::string().swap(Http.Body);
  return text;
}

}  // namespace tavrin
