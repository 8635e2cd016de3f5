// The common blog source: records, lists, HTTP client, and the three operations
// every site source overrides. Sources never raise and never report: a failed
// request or a changed page shows only as missing results.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpClient.h"
#include "platform/http/FetchRetry.h"
#include "support/PostComment.h"
#include "support/PostTime.h"
#include "support/PostVisibility.h"

namespace tavrin {

struct TSourceCategory {
  std::string Name;  // as cut from the page, markup and blanks included
  std::string Id;    // as the site's list request expects it
  std::string ParentId = {};  // the Id of the category it stands under; empty at the top
};

// A video the site itself hosts, as a post names it: the site's id for it and
// the short-lived key its play information is asked with. Its marker
// (support/VideoMarker.h) stands in the post's content.
struct TSourceVideo {
  std::string VideoId;
  std::string Key;
  std::string Title;     // plain text, empty when the post names none
  std::string LinkHtml;  // what stands in the post when the video is not had: its link, as without videos
};

// One file a video can be had as: a progressive mp4 with its sound.
struct TVideoFile {
  std::string Url;  // whole, with its signed query
  int32_t Width = 0;
  int32_t Height = 0;
  int64_t Bitrate = 0;  // kbps, video and sound
  int64_t Size = 0;     // bytes; 0 when the site does not say
};

struct TVideoCaption {
  std::string Url;
  std::string Label;   // as the site names it ("한국어")
  std::string Locale;  // "ko_KR"
};

// What the site says of a video: the file to take, its poster and captions;
// or why it cannot be had.
struct TVideoPlay {
  bool Playable = false;
  std::string Problem;  // for the user, when not Playable
  // True when the key (or the file's signature) has run out: asked again, it may play.
  bool Expired = false;
  TVideoFile File = {};
  std::string PosterUrl = {};
  std::vector<TVideoCaption> Captions = {};
  std::string Title = {};
};

struct TSourcePost {
  std::string Title;
  std::string Category;
  TPostTime PostDate;
  std::string PostId;
  // The body; its i-th site picture stands in it as PictureMarker(i)
  // (support/PictureMarker.h), and PictureUrls[i] is that picture's address.
  std::string Content;
  std::vector<std::string> PictureUrls = {};
  // PictureTexts[i] is the text the i-th picture stands for (its alt: a formula's
  // LaTeX), empty for most; as long as PictureUrls, or empty when no picture has one.
  std::vector<std::string> PictureTexts = {};
  std::vector<std::string> Tags;  // trimmed, none blank
  // The post's date as the site's list wrote it ("2023. 5. 1.", "3시간 전"); empty where no list gives one.
  std::string ListDate = {};
  // The site's own videos, with videos taken: VideoMarker(i) stands in Content for Videos[i].
  std::vector<TSourceVideo> Videos = {};
  // The readers' comments, oldest first, each with its replies; those left out
  // (deleted, blinded, or secret without the owner's login) are only counted.
  std::vector<TPostComment> Comments = {};
  int CommentsLeftOut = 0;
  // The comment count the site's list gave for the post; -1 where no list gives one.
  int ListCommentCount = -1;
  // Whether Comments are the post's comments as the site had them; false when
  // they were not asked for or not had whole (a later run asks again).
  bool CommentsRead = false;
  // Who may read the post, as the list marks it: a post only its owner's
  // login can have is reported as such when it cannot be had.
  TPostVisibility Visibility = TPostVisibility::Public;
};

// What a site takes of its owner's login: the cookies' names and the domain
// they belong to, and where they may go in place of that domain's HTTPS
// hosts (stand-ins on loopback); no names: the site reads public posts only.
struct TLoginNeeds {
  std::vector<std::string_view> Names;
  std::string Domain;
  std::vector<std::string> Origins;
};

// What the site said of the login it was given.
enum class TLoginState {
  LoggedIn,    // the session is alive: the owner's posts can be had
  Expired,     // the site answered with its login page
  Unanswered,  // the site gave no answer that tells
};

// What a source is given once, before its first request.
struct TSourceSetup {
  std::string BlogId;
  std::string CategoryFilter;  // empty = all categories
  bool WithImages = false;
  bool WithVideos = false;
  bool WithComments = true;
  int64_t MaxPageBytes = 0;    // 0 = no limit
  TRetrySettings Retry;
  TFetchEvents Events;
  std::function<bool()> Abort;  // a stop request: the request under way is given up
};

// A request ReadPost will send for a post, named so it can be fetched
// ahead: the URL and the header lines after User-Agent, as the source sends them.
struct TAheadRequest {
  std::string Url;
  std::vector<std::string> HeaderLines;
  // Set: sent only once the request before it in the list has brought a whole
  // 200 answer whose body this takes (called on another thread: no state).
  std::function<bool(std::string_view PreviousBody)> AfterPrevious;
};

// What a source's requests came to so far, for its caller to read.
struct TSourceCounters {
  // Page requests so far, those that failed after their retries, and whether
  // the very first one did (the blog itself could not be reached).
  int PagesAsked = 0;
  int PagesFailed = 0;
  bool FirstPageFailed = false;
  // Of those failed, the ones the site never answered (no answer, a broken
  // transfer, 5xx, 429 to the last try): a site gone quiet, not a changed page.
  int PagesUnanswered = 0;
  // The very first request was answered 404: there is no such blog.
  bool FirstPageNotFound = false;
  // Parts of posts (a formula, say) that were had but could not be read.
  int PartsLost = 0;
};

class TBlogSource {
public:
  TBlogSource();
  virtual ~TBlogSource();
  TBlogSource(const TBlogSource&) = delete;
  TBlogSource& operator=(const TBlogSource&) = delete;

  // The blog's categories as the site lists them; asked once, before the
  // first list page, which may need them to follow the category filter.
  std::vector<TSourceCategory> ReadCategories();
  // The posts list page PageNo names that no earlier page gave, in the list's
  // order; none when the list has ended (or could not be read).
  virtual std::vector<TSourcePost> ReadListPage(int32_t PageNo) {
    (void)PageNo;
    return {};
  }
  // The post the list gave, completed from its own page: category, content
  // with its picture markers and their addresses, tags, the page's date. What could not be read
  // stays as the list gave it; no content means the post could not be had.
  virtual TSourcePost ReadPost(TSourcePost Listed) { return Listed; }
  // Whether the site hosts videos of its own, which its posts then list in Videos.
  virtual bool HostsVideos() const { return false; }
  // Asks the site how a video of a post it read can be played: the file to
  // take, chosen among those it offers. Asked right after the post was read,
  // since the key lives briefly. Sites that host no videos have none.
  virtual TVideoPlay ReadVideoPlay(const TSourceVideo& Video) {
    (void)Video;
    return {};
  }
  // The owner's login cookies the site reads its non-public posts with; none by default.
  virtual TLoginNeeds LoginNeeds() const { return {}; }
  // Asks the site whether the login in Http.Login is a live session, before
  // anything else is asked; only for a site whose LoginNeeds name cookies.
  virtual TLoginState CheckLogin() { return TLoginState::Unanswered; }
  // Whether the site's comments are read (ReadComments does something).
  virtual bool ReadsComments() const { return false; }
  // Replaces the post's comments by those the site has now, setting
  // CommentsRead when they came whole; what could not be had is reported as
  // pages are. Asked after ReadPost, or for a post taken from the store.
  virtual void ReadComments(TSourcePost& Post) { (void)Post; }

  // The URL as this site's servers take it on the wire (pages and pictures);
  // what is shown to the user stays the text form.
  virtual std::string RequestUrl(std::string_view Url) const { return std::string(Url); }

  // Whether a later run may take this site's posts from what an earlier run
  // kept instead of asking again. The 2008 layouts are read as they always were.
  virtual bool Resumable() const { return false; }

  // The requests ReadPost will send for the post, in their order; none
  // when they cannot be known before. Only the GETs of the source's client.
  virtual std::vector<TAheadRequest> RequestsAhead(const TSourcePost& Post) {
    (void)Post;
    return {};
  }
  // The post's picture addresses as ReadPost would list them from
  // FirstAnswer, the answer to the first of RequestsAhead, so that its
  // pictures can be fetched before it is read; none when it cannot be told.
  virtual std::vector<std::string> PictureUrlsAhead(const TSourcePost& Post, std::string_view FirstAnswer) {
    (void)Post;
    (void)FirstAnswer;
    return {};
  }
  // How many transfers at once a run takes when the user names none. The
  // 2008 layouts are asked one request after another, as they always were.
  virtual int DefaultParallel() const { return 1; }

  // Takes the run's blog, filter and fetch rules; called once, before ReadCategories.
  void SetUp(TSourceSetup Setup);

  // The id of the category the filter names, among those ReadCategories gave; empty when none.
  std::string FindCategoryId() const;
  bool IsImageUrl(std::string_view Url) const;
  // Content being the page's body: escapes text a Tattertools importer would
  // read as its marker and, with pictures, puts the marker of each site
  // picture where it stood, listing it in PictureUrls (made anew).
  void ConvertImages(TSourcePost& Post) const;

  THttpClient Http;
  std::vector<std::string> PageLines;
  std::vector<std::string> ImageMasks;
  std::string BlogId;
  std::string CategoryFilter;
  bool WithImages = false;
  bool WithVideos = false;  // the site's own videos stand as markers in the posts, listed in Videos
  bool WithComments = true;

  // Set by the owner: how often and how patiently a page is asked for again,
  // and who hears of retries and of pages that could not be had.
  TRetrySettings Retry;
  TFetchEvents FetchEvents;

  const TSourceCounters& Counters() const { return counters_; }

  // Sends the source's requests through Engine, at most HostLimit at once to
  // one host (0: no limit); an empty Engine sends them one by one again.
  void ShareTransferEngine(std::shared_ptr<TTransferEngine> Engine, int HostLimit);

protected:
  // The site's category list, read for ReadCategories.
  virtual std::vector<TSourceCategory> ReadCategoryList() { return {}; }
  const std::vector<TSourceCategory>& KnownCategories() const { return categories_; }

  // Whether the client's last answer is the page, worth another try, or failed
  // for good (see FetchRetry.h); Reason says why when it is not Good.
  using TFetchJudge = std::function<TFetchVerdict(const THttpClient& Answer, std::string& Reason)>;

  // Clears the client (cookies stay), sends a GET and returns the body as lines
  // each followed by CR LF. A temporary failure is tried again after a pause;
  // a page that cannot be had still gives its body (or empty text), as before.
  // Judge decides which: the usual HTTP rule unless the request expects more.
  std::string FetchPage(std::string_view Url, const TFetchJudge& Judge = JudgeHttpAnswer);

  TSourceCounters counters_;

private:
  std::vector<TSourceCategory> categories_;
};

}  // namespace tavrin
