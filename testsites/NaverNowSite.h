// Stand-in of today's Naver blog on 127.0.0.1, with the quirks of the real site:
// the desktop host (post-list JSON with an invalid \' escape and URL-encoded
// titles, PostView pages of three editor generations, tag listings), the
// mobile host (category list, 403 without a Referer from its own pages), and
// the picture hosts (originals at the bare address, resized or blurred copies
// behind "?type=").
//
// 127.0.0.1 has no host names, so on the one picture port the path stands in
// for the host: postfiles.pstatic.net/X becomes /postfiles/X, and so on. The
// masks are "http://127.0.0.1:<port>/<host>/*" for each of the site's hosts.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "testsites/HttpServer.h"
#include "testsites/NaverNowBlog.h"
#include "testsites/NaverVideoHost.h"
#include "testsites/RequestLog.h"

namespace tavrin::testsites {

class NaverNowSite {
public:
  static constexpr std::string_view SiteHostName = "naver-now";
  static constexpr std::string_view MobileHostName = "naver-now-mobile";
  static constexpr std::string_view PictureHostName = "naver-now-pictures";
  static constexpr std::string_view CommentHostName = "naver-now-comments";
  static constexpr std::string_view SiteCookie = "NNB=TAVRINNOW01";

  explicit NaverNowSite(NowBlog Blog);
  ~NaverNowSite();
  NaverNowSite(const NaverNowSite&) = delete;
  NaverNowSite& operator=(const NaverNowSite&) = delete;

  std::string BaseUrl() const;        // value for TAVRIN_NAVERNOW_BLOG_BASE
  std::string MobileBaseUrl() const;  // value for TAVRIN_NAVERNOW_MOBILE_BASE
  std::string CommentBaseUrl() const;  // value for TAVRIN_NAVERNOW_COMMENT_BASE
  std::string ImageMasks() const;     // value for TAVRIN_NAVERNOW_IMAGE_MASKS
  std::string VideoPlayBase() const;  // value for TAVRIN_NAVERNOW_VIDEO_PLAY_BASE
  // Value for TAVRIN_NAVERNOW_LOGIN_ORIGINS: the blog's own hosts (desktop,
  // mobile, comment service), where the owner's login may go; never the picture or video hosts.
  std::string LoginOrigins() const;
  const NaverVideoHost& VideoHost() const { return *videos_; }
  // Sets the settings for this process.
  void SetEnvironment() const;

  // The address of a picture without a size parameter.
  std::string PictureUrl(const NowPicture& Picture) const;
  const NowBlog& Blog() const { return blog_; }
  RequestLog& Log() const { return *log_; }
  // Over the three hosts: connections accepted and requests read on them.
  int AcceptedConnections() const;
  int RequestsServed() const;
  // Once PostPages more post pages (desktop and mobile) were answered, the
  // blog's two hosts answer nothing more from the next one on: every
  // connection is reset. -1: they answer again.
  void StopAnsweringAfter(int PostPages);
  // Every post page (desktop and mobile) becomes a page without any editor's body, as after a change of the site.
  void MakePostPagesUnreadable(bool Unreadable);

private:
  void Delay() const;
  HttpResponse HandleDesktop(const HttpRequest& Request);
  HttpResponse HandleMobile(const HttpRequest& Request);
  HttpResponse HandlePicture(const HttpRequest& Request);
  // The comment service and the mobile API's comment count (NaverNowSiteComments.cpp).
  HttpResponse HandleComments(const HttpRequest& Request);
  HttpResponse CommentsInfo(const HttpRequest& Request, std::string_view LogNo) const;
  std::string CommentPage(const NowPost& Post, int PageNo, int PageSize, bool LoggedIn) const;
  // Whether the request carries the owner's login cookies.
  bool LoggedIn(const HttpRequest& Request) const;
  // A non-public post as its owner's login is shown it: the page of a public one.
  static NowPost AsOwnerSees(const NowPost& Post);
  // "My blog": the owner's blog for a live session, the login page else.
  HttpResponse MyBlog(const HttpRequest& Request) const;
  std::string ListAnswer(int CategoryNo, int PageNo, int CountPerPage) const;
  std::string CategoryAnswer() const;
  std::string PostPage(const NowPost& Post) const;
  std::string MobilePostPage(const NowPost& Post) const;
  std::string CoverPicture(const NowPost& Post) const;
  std::string OneCover(const NowPost& Post) const;
  std::string TagAnswer(const NowPost& Post) const;
  std::string Expand(const NowPost& Post, const std::string& Markup) const;
  const NowPost* Find(std::string_view LogNo) const;
  bool Once(std::map<int, bool>& Done, int Page);
  bool BusyPostOnce(const std::string& LogNo);
  // Stamps the request's log entry when the handler has its answer, however it returns.
  struct LoggedUntilAnswered {
    RequestLog& Log;
    uint64_t Id;
    ~LoggedUntilAnswered() { Log.Finished(Id); }
  };

  const NowBlog blog_;
  // Looked up on every request: a scan of a blog of thousands of posts per
  // answer would make the stand-in, not the client, set the pace.
  std::unordered_map<std::string_view, const NowPost*> postsByLogNo_;
  std::unordered_map<std::string, const NowPicture*> picturesByPath_;  // "/<host><path>"
  std::shared_ptr<RequestLog> log_;
  std::mutex mutex_;
  std::map<int, bool> busyDone_, failDone_;
  // Post pages asked for since StopAnsweringAfter, the count it named (-1: none), and MakePostPagesUnreadable's choice.
  std::atomic<int> postPagesAsked_{0};
  std::atomic<int> postPagesBeforeDown_{-1};
  std::atomic<bool> unreadablePostPages_{false};
  // True once the blog's hosts have gone down (and from then on).
  bool Down(const HttpRequest& Request);
  std::set<std::string> busyPostsDone_;
  // Servers last: they stop before the rest goes.
  std::unique_ptr<NaverVideoHost> videos_;
  HttpServer pictures_;
  HttpServer comments_;
  HttpServer mobile_;
  HttpServer server_;
};

}  // namespace tavrin::testsites
