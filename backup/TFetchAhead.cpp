/*
 * Starts requests for coming posts and pictures before they are needed, over one transfer engine
 * shared by the source's HTTP client and the picture client. For each post BeforePost comes first,
 * then PostRead once the body is known, then NextPicture as the pictures are taken. Each request
 * carries its post's ordinal, which lets answers left over from earlier posts be dropped.
 */
#include "backup/TFetchAhead.h"

#include <algorithm>
#include <string_view>

#include "backup/BackupTemplates.h"

namespace tavrin {

TFetchAhead::TFetchAhead(Tblogbase& Source, THTTPSend& Pictures, TSettings Settings)
    : source_(Source), pictures_(Pictures), settings_(std::move(Settings)) {
  TTransferEngine::TSettings engine;
  engine.Total = std::max(1, settings_.Parallel);
  engine.AbortCheck = settings_.Abort;
  engine.MaxRetryAfter = settings_.MaxRetryAfter;
  engine_ = std::make_shared<TTransferEngine>(std::move(engine));
  source_.Http.Engine = engine_;
  source_.Http.HostLimit = settings_.SiteHostLimit;
  pictures_.Engine = engine_;
  pictures_.HostLimit = 0;
  pictures_.SpillFolder = settings_.TempFolder;
}

// Both clients are only referenced and must outlive this object; they are detached here so that
// neither keeps using the shared engine.
TFetchAhead::~TFetchAhead() {
  source_.Http.Engine.reset();
  source_.Http.HostLimit = 0;
  pictures_.Engine.reset();
  pictures_.SpillFolder.clear();
}

void TFetchAhead::BeforePost(int64_t Ordinal, const std::deque<Tarticle>& Articles, size_t Remaining,
                             const TFromStore& FromStore) {
  // Answers fetched for posts before this one that the loop did not take.
  engine_->DropBefore(Ordinal);
  // With the list emptied, a NextPicture before the next PostRead asks for nothing.
  pictureUrls_.clear();
  picturesAsked_ = picturesTaken_ = 0;
  // At most Parallel posts beyond this one: memory stays bounded however long the blog.
  const auto ahead = static_cast<size_t>(settings_.Parallel);
  const size_t count = std::min({Articles.size(), Remaining, ahead + 1});
  for (size_t j = 0; j < count; ++j) {
    const int64_t ordinal = Ordinal + static_cast<int64_t>(j);
    // Windows of successive posts overlap. With Parallel 2, post 10 covers 10 to 12, and post 11
    // then adds only 13. A post found in the store counts as covered too.
    if (ordinal <= askedUpTo_) continue;
    askedUpTo_ = ordinal;
    // The next post stands at the back: of five articles, j = 0 is index 4.
    const Tarticle& article = Articles[Articles.size() - 1 - j];
    if (FromStore && FromStore(article)) continue;
    TTransferEngine::TTicket previous;
    for (const auto& request : source_.RequestsAhead(article)) {
      if (request.AfterPrevious && !previous) break;  // what it waits for was not asked
      previous = source_.Http.FetchAhead("GET", request.Url, request.HeaderLines, ordinal,
                                         request.AfterPrevious ? previous : TTransferEngine::TTicket(),
                                         request.AfterPrevious);
    }
  }
}

void TFetchAhead::PostRead(int64_t Ordinal, const Tarticle& Article) {
  pictureUrls_.clear();
  picturesAsked_ = picturesTaken_ = 0;
  pictureOrdinal_ = Ordinal;
  if (!settings_.WithImages) return;
  // The markers as the picture step will meet them.
  const std::string& content = Article.Content;
  for (size_t pos = content.find(ImageMarkerStart); pos != std::string::npos;
       pos = content.find(ImageMarkerStart, pos)) {
    const size_t start = pos + ImageMarkerStart.size();
    const size_t end = content.find(ImageMarkerEnd, start);
    if (end == std::string::npos) break;
    const std::string_view url = std::string_view(content).substr(start, end - start);
    if (!url.empty() && source_.IsImageUrl(url)) {
      pictureUrls_.push_back(source_.RequestUrl(url));
      pos = end + ImageMarkerEnd.size();
    } else {
      // Goes on right behind the start mark, not the end mark, so a marker beginning inside the
      // refused text is still found.
      pos = start;
    }
  }
  AskForPictures();
}

void TFetchAhead::NextPicture() {
  ++picturesTaken_;
  AskForPictures();
}

// The next pictures, as many as there are transfers beyond the one being taken.
void TFetchAhead::AskForPictures() {
  const auto window = static_cast<size_t>(settings_.Parallel);
  // With Parallel 3, pictures 0 to 2 are asked for at once, and each one taken lets one more
  // follow.
  while (picturesAsked_ < pictureUrls_.size() && picturesAsked_ < picturesTaken_ + window) {
    pictures_.FetchAhead("GET", pictureUrls_[picturesAsked_], pictures_.ExtraHeaders, pictureOrdinal_);
    ++picturesAsked_;
  }
}

}  // namespace tavrin
