// One backup run on a worker thread: reads the blog through its source and
// hands what it gathers to the output of the chosen format, reporting by the
// lines of its kinds (TJobLine).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/BackupOutput.h"
#include "backup/JobParameters.h"
#include "backup/JobReceiver.h"
#include "backup/PostStore.h"
#include "platform/http/HttpClient.h"
#include "platform/Thread.h"
#include "platform/http/FetchRetry.h"
#include "sources/BlogSource.h"

namespace tavrin {

class TBackupLock;
class TFetchAhead;

// CompletedWithLosses: the file is whole, but some page or picture could not be
// had after its retries. Failed: no file was made (or it was given up), and
// whatever backup was there before is untouched.
enum class TJobOutcome { NotFinished, Completed, CompletedWithLosses, Cancelled, Failed };

class TBackupJob : public TThread {
public:
  // After this many posts in a row whose page the site did not answer (no
  // answer, a broken transfer, 5xx or 429 after the retries), the site is
  // taken to be down: it is not asked again, and the posts left come from the
  // store or are lost.
  static constexpr int SilentPostsToStop = 5;

  // The job is created suspended with all it needs; set OnTerminate, then Resume().
  // Receiver gets the job's lines; it may be null.
  static std::shared_ptr<TBackupJob> Create(TJobParameters Parameters, TJobReceiver* Receiver);
  ~TBackupJob() override;

  // Hands the line to the receiver and returns once it was handled.
  void Report(TJobLine Line, std::string_view Text);
  // Resolves the post's pictures and hands it to the output.
  void WritePost(TSourcePost& Post, int32_t Id);

  const TJobParameters& Parameters() const { return parameters_; }

  // What became of the run, readable once Execute has returned.
  TJobOutcome Outcome() const { return outcome_.load(); }
  const std::string& BackupPath() const { return backupPath_; }
  // True once this run's output has taken the backup's name.
  bool BackupWritten() const { return backupWritten_; }
  // The files the run's output was committed as, in import order (one
  // unless a WordPress export went into parts); empty until then.
  const std::vector<TOutputFile>& WrittenFiles() const { return writtenFiles_; }
  const std::string& ErrorText() const { return errorText_; }
  // The larger backup this run left in place, written beside it (KeepLargerBackup), and its posts; empty when none.
  const std::string& KeptBackupPath() const { return keptBackupPath_; }
  int KeptBackupPosts() const { return keptBackupPosts_; }
  int PostsWritten() const { return postsWritten_; }
  int PicturesEmbedded() const { return picturesEmbedded_; }
  int PostsFound() const { return postsFound_; }
  int PostsWithoutContent() const { return postsWithoutContent_; }
  int PagesNotReceived() const { return pagesNotReceived_; }
  int PicturesNotReceived() const { return picturesNotReceived_; }
  int VideosEmbedded() const { return videosEmbedded_; }
  int VideosNotReceived() const { return videosNotReceived_; }
  // Where the post loop stands, readable from any thread while the job runs
  // (for a progress bar): posts done of those to do, pictures embedded so far.
  struct TProgress {
    int PostsDone = 0;
    int PostsTotal = 0;
    int Pictures = 0;
    int64_t Seconds = 0;  // since the post loop began
  };
  TProgress Progress() const;
  int PostsFromStore() const { return postsFromStore_; }
  // Comments and replies written, and those the site showed but the run left out.
  int CommentsWritten() const { return commentsWritten_; }
  int CommentsLeftOut() const { return commentsLeftOut_; }
  // A post this many days old or newer has its comments asked for again on
  // every run; an older one only when the list's count of them changed.
  static constexpr int RecentCommentDays = 30;
  // True when the site stopped answering during the post loop.
  bool SiteStoppedAnswering() const { return siteSilent_; }
  // The line that ends every run: what was found, written and lost.
  std::string SummaryText() const;

protected:
  TBackupJob(TJobParameters Parameters, TJobReceiver* Receiver);
  void Execute() override;

private:
  // The run in its steps, in this order; a step that returns false ends it
  // (outcome_ says how).
  void Run(TBlogSource& Source);
  // Makes the output and takes the backup's lock.
  bool OpenOutput();
  // The categories and the whole post list; false when the blog could not be
  // read or holds nothing to back up.
  bool ReadList(TBlogSource& Source);
  // Tells the output every post the list gave, numbered as the loop will, so
  // that each one's new place is known before the first is written.
  void PlacePosts();
  // Opens the output with the categories the run writes.
  void WriteCategories(const TBlogSource& Source);
  // Each listed post, from the store or the site, into the output, which is then ended.
  void WritePosts(TBlogSource& Source);
  // Gives the output its name (or drops it), prunes the store, sets the outcome, checks the file.
  void Settle(const TBlogSource& Source);
  // With more than one transfer at once, the next posts' pages and pictures are fetched ahead.
  void StartFetchingAhead(TBlogSource& Source);
  // Fills the post (the back one of posts_) from the store or reads it from the
  // site; false when the stop request cut its page short.
  bool TakeOrReadPost(TBlogSource& Source, TSourcePost& Post, int32_t Id);
  // After TakeOrReadPost: a post whose page could not be had is taken from
  // the store when it holds it, and the site's silence is counted.
  void AfterPostRead(const TBlogSource& Source, TSourcePost& Post, const TSourceCounters& Before);
  // Walks the post list into posts_; false when the blog could not be read at all.
  bool Discover(TBlogSource& Source);
  void SetUpSource(TBlogSource& Source);
  // Reads the owner's login cookies file, gives them to the source and has the
  // site confirm the session (BackupJobLogin.cpp); false fails the run before
  // any post is read. True without a file.
  bool TakeLogin(TBlogSource& Source);
  // True unless the front end, asked, keeps a backup holding more posts than this run's.
  bool KeepsLargerBackup();
  // With KeepLargerBackup: when the backup in place holds more than Posts,
  // the output takes the name beside it, once.
  void StepAsideFromLargerBackup(int Posts);
  // Says why a run that found no post makes no file.
  void ReportNothingFound(const TBlogSource& Source);
  void CheckWrittenOutput();
  // Downloads the post's listed pictures and renumbers their markers by the
  // pictures had; false when cancellation cut it short.
  bool ResolvePictures(TSourcePost& Post, std::vector<TPostPicture>& Pictures);
  // One picture into http_.Body, with its two tries and their lines; false
  // when it could not be had (Aborted tells a stop).
  bool DownloadPicture(const TSourcePost& Post, const std::string& Url, bool& Aborted);
  // The picture just downloaded into http_.Body, named apart from Others;
  // its bytes stay in memory while InMemory allows, else go to the temp folder.
  TPostPicture TakeDownloadedPicture(const std::string& Url, const std::vector<TPostPicture>& Others, size_t& InMemory);
  // Each of the post's videos as a file with its poster and captions, or
  // (not had) its link again; false when cancellation cut it short
  // (BackupJobVideos.cpp).
  bool ResolveVideos(TSourcePost& Post, const std::vector<TPostPicture>& Pictures, std::vector<TPostVideo>& Videos);
  // The chosen file of Play into Path, resumed where a transfer broke off
  // and asked for anew once when its signature ran out; Problem says why not.
  bool DownloadVideo(TSourcePost& Post, size_t Index, TVideoPlay& Play, const std::string& Path, bool& Reasked,
                     std::string& Problem);
  // Throws when the disk cannot take Bytes more and a margin.
  void CheckDiskSpace(int64_t Bytes) const;

  // What earlier runs fetched (JobStore.cpp). Without a store, for a source
  // that keeps none, each of these does nothing.
  void OpenStore(const TBlogSource& Source);
  // Fills the post from its entry; false when it is to be read from the site.
  // AfterFailure: the site could not give the post, so even a run that
  // refreshes takes what the store holds.
  bool TakeStoredPost(TSourcePost& Post, bool AfterFailure = false);
  // The same choice, asked ahead without taking the entry.
  bool WouldTakeStoredPost(const TSourcePost& Post) const;
  std::optional<TStoredPost> FindStoredPost(const TSourcePost& Post, bool AfterFailure = false) const;
  // The run takes the site's own videos as files: its store entries say so.
  bool VideosAsFiles() const;
  void StartStoring(const TSourcePost& Post, const TPostTime& ListDate);
  bool TakeStoredPicture(std::string_view Url, std::string& Bytes);
  // The post's comments: those a run kept while the list counts as many and
  // the post is not recent, else the site's now (kept for the next run).
  void TakeOrReadComments(TBlogSource& Source, TSourcePost& Post, bool FromStore, int ListCount);
  void StorePicture(std::string_view Url, std::string_view Bytes);
  void DropStoring();
  // Written: the post went whole into the output; only then is its entry kept.
  void FinishStoredPost(bool Written);
  // After a whole run: entries of posts the list no longer names go.
  void PruneStore(const std::unordered_set<std::string>& Listed);
  void StoreFailed(const std::exception& Error);

  const TJobParameters parameters_;
  TJobReceiver* const receiver_;
  // The job's picture downloads.
  THttpClient http_;
  // The job's video downloads: straight to files, without the site's cookies.
  THttpClient videoHttp_;
  // What the list gave: the categories as the site names them, the posts still
  // to write (the next is the back one; grows by blocks, no doubling copies
  // with many posts), the ids of all listed posts while a store is kept, and
  // the pages lost while the list was read.
  std::vector<TSourceCategory> categories_;
  // A sub-category's name to the name of the category it stands under.
  std::unordered_map<std::string, std::string> categoryParents_;
  std::deque<TSourcePost> posts_;
  std::unordered_set<std::string> listedIds_;
  int listPagesFailed_ = 0;
  bool cutAtMaximum_ = false;  // the list held more than the maximum
  std::unique_ptr<TBackupOutput> output_;
  std::unique_ptr<TBackupLock> lock_;  // held from the start of the run to its end
  bool outputSettled_ = false;  // committed or discarded by the run itself
  // The source of the running backup: it says how its pictures are requested,
  // and its masks which addresses of a stored entry are its pictures.
  TBlogSource* source_ = nullptr;
  std::atomic<TJobOutcome> outcome_{TJobOutcome::NotFinished};
  std::string backupPath_;
  std::vector<TOutputFile> writtenFiles_;
  bool backupWritten_ = false;
  std::string tempFolder_;   // this run's own picture folder, ending with "/"
  std::string errorText_;
  std::string keptBackupPath_;
  int keptBackupPosts_ = 0;
  int postsWritten_ = 0;
  int picturesEmbedded_ = 0;
  int postsFound_ = 0;
  int postsWithoutContent_ = 0;
  int pagesNotReceived_ = 0;
  int picturesNotReceived_ = 0;
  int videosEmbedded_ = 0;
  int videosNotReceived_ = 0;
  int videoPartsLost_ = 0;  // captions not had
  int64_t checkProblems_ = 0;  // what the check of the written file found lost
  std::atomic<int> progressDone_{0};
  std::atomic<int> progressTotal_{0};
  std::atomic<int> progressPictures_{0};
  std::atomic<int64_t> loopStartMs_{0};  // steady clock, 0 until the post loop begins
  std::unique_ptr<TPostStore> store_;
  std::optional<TStoredPost> storedPost_;   // the post being written came from the store
  std::unique_ptr<TStoreWriter> storing_;   // the post being written goes into it
  int postsFromStore_ = 0;
  int commentsWritten_ = 0;
  int commentsLeftOut_ = 0;
  bool withComments_ = false;  // the run reads comments: its source can, and the user wants them
  // Posts written as read from the site this run (not from the store).
  int postsWrittenFromSite_ = 0;
  // Failed pages made good from the store, and posts not asked for once the site went quiet.
  int pagesFromStore_ = 0;
  int postsNotAsked_ = 0;
  int silentPosts_ = 0;   // posts in a row the site did not answer
  bool siteSilent_ = false;
  // Set for the post loop of a run with more than one transfer at once.
  std::unique_ptr<TFetchAhead> ahead_;
};


}  // namespace tavrin
