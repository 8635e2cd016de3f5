// The job's side of the store: posts and pictures an earlier run fetched are
// taken from it, what this run fetches goes into it. A store that cannot be
// written is given up for the run; the backup goes on without it.
#include <exception>

#include "backup/BackupJob.h"
#include "platform/Clock.h"
#include "sites/SiteTable.h"
#include "support/DateTime.h"
#include "support/FormatText.h"

namespace tavrin {

void TBackupJob::OpenStore(const TBlogSource& Source) {
  if (!Source.Resumable()) return;
  try {
    store_ = std::make_unique<TPostStore>(
        TPostStore::BlogFolder(parameters_.Home.StoreFolder(), GetSiteName(parameters_.SiteId), parameters_.BlogId));
  } catch (const std::exception& error) {
    StoreFailed(error);
  }
}

void TBackupJob::StoreFailed(const std::exception& Error) {
  Report(TJobLine::Problem, std::string("받은 글을 저장해 두지 못했습니다: ") + Error.what());
  storing_.reset();
  store_.reset();
}

bool TBackupJob::VideosAsFiles() const { return parameters_.WithVideos && source_ != nullptr && source_->HostsVideos(); }

std::optional<TStoredPost> TBackupJob::FindStoredPost(const TSourcePost& Post, bool AfterFailure) const {
  if (!store_ || (parameters_.Refresh && !AfterFailure)) return std::nullopt;
  const TBlogSource* source = source_;
  return store_->Find(Post.PostId, Post.PostDate, Post.ListDate, parameters_.WithImages,
                      [source](std::string_view Url) { return source != nullptr && source->IsImageUrl(Url); },
                      VideosAsFiles());
}

bool TBackupJob::TakeStoredPost(TSourcePost& Post, bool AfterFailure) {
  storedPost_ = FindStoredPost(Post, AfterFailure);
  if (!storedPost_) return false;
  // Who may read it is what the list says now: the owner may have opened or closed it since.
  const TPostVisibility listed = Post.Visibility;
  Post = storedPost_->Post;
  Post.Visibility = listed;
  ++postsFromStore_;
  return true;
}

// Asked ahead, it must choose as TakeStoredPost will.
bool TBackupJob::WouldTakeStoredPost(const TSourcePost& Post) const { return FindStoredPost(Post).has_value(); }

void TBackupJob::StartStoring(const TSourcePost& Post, const TPostTime& ListDate) {
  storing_.reset();
  if (!store_ || Post.Content.empty()) return;
  try {
    storing_ = store_->Begin(Post, ListDate, parameters_.WithImages, VideosAsFiles());
  } catch (const std::exception& error) {
    StoreFailed(error);
  }
}

bool TBackupJob::TakeStoredPicture(std::string_view Url, std::string& Bytes) {
  if (!storedPost_) return false;
  try {
    auto bytes = storedPost_->Picture(Url);
    if (!bytes) return false;
    Bytes = std::move(*bytes);
    return true;
  } catch (const std::exception&) {
    return false;  // the site is asked instead
  }
}

void TBackupJob::StorePicture(std::string_view Url, std::string_view Bytes) {
  if (!storing_) return;
  try {
    storing_->AddPicture(Url, Bytes);
  } catch (const std::exception& error) {
    StoreFailed(error);
  }
}

// A post with a picture not had is fetched again next time.
void TBackupJob::DropStoring() { storing_.reset(); }

void TBackupJob::FinishStoredPost(bool Written) {
  storedPost_.reset();
  if (!storing_) return;
  try {
    if (Written) storing_->Commit();
  } catch (const std::exception& error) {
    StoreFailed(error);
  }
  storing_.reset();
}

void TBackupJob::TakeOrReadComments(TBlogSource& Source, TSourcePost& Post, bool FromStore, int ListCount) {
  Post.Comments.clear();
  Post.CommentsLeftOut = 0;
  Post.CommentsRead = false;
  Post.ListCommentCount = ListCount;
  if (!withComments_) return;
  if (FromStore && store_) {
    const auto stored = store_->FindComments(Post.PostId);
    const int64_t age = DateTimeToUnix(NowDateTime()) - Post.PostDate.UnixSeconds();
    const bool recent = age < int64_t{RecentCommentDays} * 86400;
    if (stored && !recent && stored->ListCount == ListCount && ListCount >= 0) {
      Post.Comments = std::move(stored->Comments);
      Post.CommentsLeftOut = stored->LeftOut;
      Post.CommentsRead = true;
      return;
    }
  }
  Source.ReadComments(Post);
  // A post the list counts no comments for is not asked again anyway: nothing to keep.
  const bool none = Post.Comments.empty() && Post.CommentsLeftOut == 0 && Post.ListCommentCount == 0;
  if (!store_ || !Post.CommentsRead || none) return;
  try {
    store_->SaveComments(Post);
  } catch (const std::exception& error) {
    StoreFailed(error);
  }
}

void TBackupJob::PruneStore(const std::unordered_set<std::string>& Listed) {
  if (store_) store_->KeepOnly(Listed);
}

}  // namespace tavrin
