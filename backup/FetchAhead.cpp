#include "backup/FetchAhead.h"

#include <algorithm>
#include <string_view>

namespace tavrin {

namespace {
// Posts beyond the one being written whose pages are fetched ahead, and whose
// pictures, per transfer: with pictures on hosts of their own, the blog's
// host (two at once) keeps the pages far enough ahead for the pictures' host
// to have the next ones ready whenever a transfer ends.
constexpr int64_t kPagePostsAheadPerTransfer = 2;
constexpr int64_t kPicturePostsAheadPerTransfer = 1;
}  // namespace

TFetchAhead::TFetchAhead(TBlogSource& Source, THttpClient& Pictures, TSettings Settings)
    : source_(Source), pictures_(Pictures), settings_(std::move(Settings)) {
  TTransferEngine::TSettings engine;
  engine.Total = std::max(1, settings_.Parallel);
  engine.AbortCheck = settings_.Abort;
  engine.MaxRetryAfter = settings_.MaxRetryAfter;
  engine_ = std::make_shared<TTransferEngine>(std::move(engine));
  source_.ShareTransferEngine(engine_, settings_.SiteHostLimit);
  pictures_.Engine = engine_;
  pictures_.HostLimit = 0;
  pictures_.SpillFolder = settings_.TempFolder;
  source_.Http.SpillFolder = settings_.TempFolder;
}

TFetchAhead::~TFetchAhead() {
  source_.ShareTransferEngine(nullptr, 0);
  pictures_.Engine.reset();
  pictures_.SpillFolder.clear();
  source_.Http.SpillFolder.clear();
}

void TFetchAhead::BeforePost(int64_t Ordinal, const std::deque<TSourcePost>& Posts, size_t Remaining,
                             const TFromStore& FromStore) {
  // Answers fetched for posts before this one that the loop did not take.
  engine_->DropBefore(Ordinal);
  std::erase_if(pages_, [Ordinal](const auto& Page) { return Page.first < Ordinal; });
  pictureUrls_.clear();
  picturesAsked_ = picturesTaken_ = 0;
  articles_ = nullptr;
  // A fixed number of posts beyond this one: memory stays bounded however long the blog.
  const auto ahead = static_cast<size_t>(kPagePostsAheadPerTransfer * settings_.Parallel);
  const size_t count = std::min({Posts.size(), Remaining, ahead + 1});
  for (size_t j = 0; j < count; ++j) {
    const int64_t ordinal = Ordinal + static_cast<int64_t>(j);
    if (ordinal <= askedUpTo_) continue;
    askedUpTo_ = ordinal;
    const TSourcePost& post = Posts[Posts.size() - 1 - j];
    if (FromStore && FromStore(post)) continue;
    TTransferEngine::TTicket previous;
    for (const auto& request : source_.RequestsAhead(post)) {
      if (request.AfterPrevious && !previous) break;  // what it waits for was not asked
      previous = source_.Http.FetchAhead("GET", request.Url, request.HeaderLines, ordinal,
                                         request.AfterPrevious ? previous : TTransferEngine::TTicket(),
                                         request.AfterPrevious);
      if (!pages_.contains(ordinal)) pages_.emplace(ordinal, previous);
    }
  }
}

std::vector<std::string> TFetchAhead::RequestUrls(const std::vector<std::string>& PictureUrls) const {
  std::vector<std::string> urls;
  urls.reserve(PictureUrls.size());
  for (const auto& url : PictureUrls) urls.push_back(source_.RequestUrl(url));
  return urls;
}

void TFetchAhead::PostRead(int64_t Ordinal, const TSourcePost& Post, const std::deque<TSourcePost>& Posts) {
  pictureUrls_.clear();
  picturesAsked_ = picturesTaken_ = 0;
  pictureOrdinal_ = Ordinal;
  if (!settings_.WithImages) return;
  pictureUrls_ = RequestUrls(Post.PictureUrls);
  // Those asked for while the post was still to come are not asked twice.
  if (const auto asked = nextAsked_.find(Ordinal); asked != nextAsked_.end()) {
    const auto& urls = asked->second;
    if (urls.size() <= pictureUrls_.size() && std::equal(urls.begin(), urls.end(), pictureUrls_.begin()))
      picturesAsked_ = urls.size();
  }
  std::erase_if(nextAsked_, [Ordinal](const auto& Asked) { return Asked.first <= Ordinal; });
  articles_ = &Posts;
  AskForPictures();
}

void TFetchAhead::AskForNextPictures(int64_t Ordinal, const std::deque<TSourcePost>& Posts) {
  const auto page = pages_.find(Ordinal);
  const auto index = static_cast<size_t>(Ordinal - pictureOrdinal_);
  if (page == pages_.end() || Posts.size() <= index || nextAsked_.contains(Ordinal)) return;
  std::string answer;
  if (!engine_->AnswerSoFar(page->second, answer)) return;
  const TSourcePost& post = Posts[Posts.size() - 1 - index];
  std::vector<std::string> urls = RequestUrls(source_.PictureUrlsAhead(post, answer));
  urls.resize(std::min(urls.size(), static_cast<size_t>(settings_.Parallel)));
  for (const auto& url : urls) pictures_.FetchAhead("GET", url, pictures_.ExtraHeaders, Ordinal);
  nextAsked_.emplace(Ordinal, std::move(urls));
}

void TFetchAhead::NextPicture() {
  ++picturesTaken_;
  AskForPictures();
}

void TFetchAhead::AskForPictures() {
  AskForPostPictures();
  // Each look finds more of the next posts' pages in.
  if (articles_ != nullptr)
    for (int64_t next = pictureOrdinal_ + 1; next <= pictureOrdinal_ + kPicturePostsAheadPerTransfer * settings_.Parallel;
         ++next)
      AskForNextPictures(next, *articles_);
}

// The next pictures, as many as there are transfers beyond the one being taken.
void TFetchAhead::AskForPostPictures() {
  const auto window = static_cast<size_t>(settings_.Parallel);
  while (picturesAsked_ < pictureUrls_.size() && picturesAsked_ < picturesTaken_ + window) {
    pictures_.FetchAhead("GET", pictureUrls_[picturesAsked_], pictures_.ExtraHeaders, pictureOrdinal_);
    ++picturesAsked_;
  }
}

}  // namespace tavrin
