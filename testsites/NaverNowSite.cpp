/*
 * Answers requests for one in-memory blog through separate servers for desktop pages, the mobile
 * view, pictures and comments, with a further host for videos. The handlers here log a request,
 * wait the set delay and choose an answer through indexes that point into the blog, so the blog
 * must not change once the site is built. Bodies are stored with picture placeholders, which are
 * filled in for each page with the picture server's address. Settings in the blog and counters
 * shared between handlers make chosen requests fail, either once or from some point on.
 */
#include "testsites/NaverNowSite.h"
#include "testsites/EnvironmentVariable.h"

#include <cstdlib>
#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "support/EscapeMarkup.h"
#include "support/PercentEncode.h"
#include "testsites/GzipAnswer.h"
#include "testsites/JsonText.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/PictureStore.h"
#include "testsites/RequestTarget.h"

namespace tavrin::testsites {

namespace {

// Each name is the first path segment of a picture's address, since one server plays all these
// hosts. A picture on a host left out here would still be served, but no mask would cover it.
constexpr std::string_view PictureHosts[] = {"postfiles", "blogfiles", "mblogthumb-phinf", "storep-phinf",
                                             "dthumb-phinf"};
// Holds a raw ampersand, which is right in a Location header; a page that links to it has to
// escape it first.
constexpr std::string_view LoginUrl = "https://nid.naver.com/nidlogin.login?mode=form&url=https%3A%2F%2Fblog.naver.com";

constexpr auto Page = TypedAnswer;

// Also the answer for unknown pictures and API paths, so a client can get HTML where it asked for
// something else.
HttpResponse NotFound() {
  return Page(404, "Not Found", "text/html;charset=UTF-8",
              "<!DOCTYPE html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\"><title>네이버 블로그</title></head>\n"
              "<body><div class=\"error_content\"><p>죄송합니다. 유효하지 않은 요청입니다.</p></div></body></html>\n");
}

// The title is escaped, but BlogId and BlogNo go into the script as they are, so they must hold no
// quotes. An empty BlogNo leaves its variable out of the page.
std::string PageHead(std::string_view Title, std::string_view BlogId, std::string_view BlogNo = {}) {
  return "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapeMarkup(Title, MarkupQuotes) +
         " : 네이버 블로그</title>\n<meta property=\"og:title\" content=\"" + EscapeMarkup(Title, MarkupQuotes) +
         "\"/>\n<meta property=\"og:site_name\" content=\"네이버 블로그 | " + std::string(BlogId) +
         "\"/>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"https://blog.editor.naver.com/css/blog_se.css\">\n"
         "<script type=\"text/javascript\">var blogId = '" + std::string(BlogId) + "';" +
         (BlogNo.empty() ? std::string() : " var blogNo = '" + std::string(BlogNo) + "';") + " var isMobile = false; if (top == self) { /* framed view */ }</script>\n" + markup::LazyLoaderScript() +
         "<style>.se-fold-content{display:none}</style>\n</head>\n";
}

// The first of equal numbers or addresses answers, as a scan in order would find it.
std::unordered_map<std::string_view, const NowPost*> PostsByLogNo(const NowBlog& Blog) {
  // Keys are views of the posts' own strings and values point into the Posts vector. Adding,
  // removing or renumbering a post afterwards would leave both dangling or stale.
  std::unordered_map<std::string_view, const NowPost*> index;
  for (const auto& post : Blog.Posts) index.emplace(post.LogNo, &post);
  return index;
}

std::unordered_map<std::string, const NowPicture*> PicturesByPath(const NowBlog& Blog) {
  // The key is joined from two fields, so the map has to own it. Host "postfiles" and path
  // "/20170809_1/old_trip.jpg" give "/postfiles/20170809_1/old_trip.jpg", the same form that
  // PictureUrl puts behind the server's base address.
  std::unordered_map<std::string, const NowPicture*> index;
  for (const auto& post : Blog.Posts)
    for (const auto& picture : post.Pictures) index.emplace("/" + picture.Host + picture.Path, &picture);
  return index;
}

}  // namespace

// Members are set up in the order the class declares them, not the order written here, so the blog
// must be declared before the indexes built from it, and the log before the video host that shares
// it. The handlers capture this, so the object has to stay at one address while its servers run.
// Desktop and mobile answers pass through GzipIfAsked; those for pictures and comments do not.
NaverNowSite::NaverNowSite(NowBlog Blog)
    : blog_(std::move(Blog)),
      postsByLogNo_(PostsByLogNo(blog_)),
      picturesByPath_(PicturesByPath(blog_)),
      log_(std::make_shared<RequestLog>()),
      videos_(std::make_unique<NaverVideoHost>(blog_.Videos, log_)),
      pictures_([this](const HttpRequest& Request) { return HandlePicture(Request); }, blog_.PictureAddress),
      comments_([this](const HttpRequest& Request) { return HandleComments(Request); }),
      mobile_([this](const HttpRequest& Request) { return GzipIfAsked(Request, HandleMobile(Request)); }),
      server_([this](const HttpRequest& Request) { return GzipIfAsked(Request, HandleDesktop(Request)); }) {}

NaverNowSite::~NaverNowSite() = default;

std::string NaverNowSite::BaseUrl() const { return server_.BaseUrl(); }
std::string NaverNowSite::MobileBaseUrl() const { return mobile_.BaseUrl(); }
std::string NaverNowSite::CommentBaseUrl() const { return comments_.BaseUrl(); }

std::string NaverNowSite::ImageMasks() const {
  std::string masks;
  for (auto host : PictureHosts) {
    if (!masks.empty()) masks += ";";
    masks += pictures_.BaseUrl() + "/" + std::string(host) + "/*";
  }
  return masks;
}

// The picture server is left out: its handler never looks at a login.
std::string NaverNowSite::LoginOrigins() const { return BaseUrl() + ";" + MobileBaseUrl() + ";" + CommentBaseUrl(); }

// Overwrites values already set, for the whole process, and child processes started later inherit
// them. Call it before the code that reads these variables, and not while other threads read the
// environment.
void NaverNowSite::SetEnvironment() const {
  setenv("TAVRIN_NAVERNOW_BLOG_BASE", BaseUrl().c_str(), 1);
  setenv("TAVRIN_NAVERNOW_MOBILE_BASE", MobileBaseUrl().c_str(), 1);
  setenv("TAVRIN_NAVERNOW_COMMENT_BASE", CommentBaseUrl().c_str(), 1);
  setenv("TAVRIN_NAVERNOW_IMAGE_MASKS", ImageMasks().c_str(), 1);
  setenv("TAVRIN_NAVERNOW_VIDEO_PLAY_BASE", VideoPlayBase().c_str(), 1);
  setenv("TAVRIN_NAVERNOW_LOGIN_ORIGINS", LoginOrigins().c_str(), 1);
}

std::string NaverNowSite::VideoPlayBase() const { return videos_->PlayBase(); }

// Sleeps on the thread that handles the request; a zero or negative delay returns at once.
void NaverNowSite::Delay() const {
  if (blog_.AnswerDelay.count() > 0) std::this_thread::sleep_for(blog_.AnswerDelay);
}

// Sums the four servers held directly; connections to the video host are not in this number.
int NaverNowSite::AcceptedConnections() const {
  return server_.AcceptedConnections() + mobile_.AcceptedConnections() + pictures_.AcceptedConnections() +
         comments_.AcceptedConnections();
}

int NaverNowSite::RequestsServed() const {
  return server_.RequestsServed() + mobile_.RequestsServed() + pictures_.RequestsServed() + comments_.RequestsServed();
}

// Must build the path just as PicturesByPath does, or the addresses written into pages would not
// be found again.
std::string NaverNowSite::PictureUrl(const NowPicture& Picture) const {
  return pictures_.BaseUrl() + "/" + Picture.Host + Picture.Path;
}

// Returns null for an unknown number. Access is not checked here, so each caller decides what a
// hidden or missing post gets.
const NowPost* NaverNowSite::Find(std::string_view LogNo) const {
  const auto found = postsByLogNo_.find(LogNo);
  return found != postsByLogNo_.end() ? found->second : nullptr;
}

// The insert reports whether the number was new, so this is true on the first call for a post and
// false ever after. The lock makes the check and the mark one step, so two requests at the same
// time can't both be the first.
bool NaverNowSite::BusyPostOnce(const std::string& LogNo) {
  std::lock_guard lock(mutex_);
  return busyPostsDone_.insert(LogNo).second;
}

// A page not seen before gets a false entry, which the exchange turns to true while handing back
// the old value. So the first call returns true and later ones false. Each kind of failure passes
// its own map and is used up separately.
bool NaverNowSite::Once(std::map<int, bool>& Done, int Page) {
  std::lock_guard lock(mutex_);
  return !std::exchange(Done[Page], true);
}

// The count is cleared before the new limit is set; the other way round, an old count of 10 would
// already exceed a new limit of 3. A negative limit turns the failure off.
void NaverNowSite::StopAnsweringAfter(int PostPages) {
  postPagesAsked_ = 0;
  postPagesBeforeDown_ = PostPages;
}

void NaverNowSite::MakePostPagesUnreadable(bool Unreadable) { unreadablePostPages_ = Unreadable; }

// Desktop and mobile share the count. With a limit of 2, post pages one and two are answered, and
// the third raises the count to 3 and is refused, as are all later requests to either server.
// Requests for other paths are tested but not counted, so with a limit of 0 they still work until
// the first post page is asked for.
bool NaverNowSite::Down(const HttpRequest& Request) {
  // Read once, so that both comparisons below use the same limit even if another thread sets a new
  // one meanwhile.
  const int before = postPagesBeforeDown_.load();
  if (before < 0) return false;
  if (RequestTarget::Parse(Request.Target).Path == "/PostView.naver") return ++postPagesAsked_ > before;
  return postPagesAsked_.load() > before;
}

namespace {
HttpResponse ResetAnswer() {
  HttpResponse response;
  response.Reset = true;
  return response;
}
// Sends status 200 and a normal head, title included, but none of the containers a post body
// stands in. A client can tell the failure only from the content.
HttpResponse PageWithoutBody(std::string_view Title, std::string_view BlogId) {
  return Page(200, "OK", "text/html;charset=UTF-8",
              PageHead(Title, BlogId) + "<body><div id=\"whole-border\"><p>새 모양의 페이지</p></div></body></html>\n");
}
}  // namespace

HttpResponse NaverNowSite::HandleDesktop(const HttpRequest& Request) {
  // Held in a named local so that it lives until the handler returns, with the delay included; an
  // unnamed temporary would end on this line.
  const LoggedUntilAnswered logged{*log_, log_->Add(SiteHostName, Request)};
  Delay();
  if (Down(Request)) return ResetAnswer();
  HttpResponse response;
  try {
    const auto target = RequestTarget::Parse(Request.Target);
    const bool ourBlog = target.ParamOr("blogId") == blog_.BlogId;
    if (target.Path == "/PostTitleListAsync.naver" && ourBlog) {
      const int page = target.IntParam("currentPage", 1);
      // The set is tested first, so a page is marked as done only if it is meant to fail. Page 2
      // in both sets gets a 429 on the first request, the error text on the second and the list on
      // the third.
      if (blog_.BusyListPages.count(page) && Once(busyDone_, page)) {
        response = Page(429, "Too Many Requests", "text/html", "<html><body>Too Many Requests</body></html>");
        response.Headers.emplace_back("Retry-After", "1");
      } else if (blog_.FailingListPages.count(page) && Once(failDone_, page)) {
        // This failure comes with status 200; only the resultCode "E" in the body tells it from a
        // list.
        response = Page(200, "OK", "text/plain;charset=UTF-8",
                        "{\"resultCode\":\"E\",\"resultMessage\":\"일시적으로 목록보기 기능에 장애가 발생하였습니다\"}");
      } else {
        response = Page(200, "OK", "text/plain;charset=UTF-8",
                        ListAnswer(target.IntParam("categoryNo", 0), page, target.IntParam("countPerPage", 5)));
      }
    } else if (target.Path == "/PostView.naver" && ourBlog) {
      // The branches below depend on their order. The simulated failures come before the access
      // checks, the null test comes before any branch that reads the access, and the login test
      // comes before the redirect so that an owner isn't sent to log in.
      const NowPost* post = Find(target.ParamOr("logNo"));
      if (post != nullptr && blog_.BusyPosts.count(post->LogNo) && BusyPostOnce(post->LogNo)) {
        response = Page(429, "Too Many Requests", "text/html", "<html><body>Too Many Requests</body></html>");
        response.Headers.emplace_back("Retry-After", "1");
      } else if (post != nullptr && unreadablePostPages_.load()) {
        response = PageWithoutBody(post->Title, blog_.BlogId);
      } else if (post != nullptr && post->DesktopWithoutBody) {
        // A shell whose scripts would fetch the post; it names the editors' classes but holds no body.
        response = Page(200, "OK", "text/html;charset=UTF-8",
                        PageHead(post->Title, blog_.BlogId) +
                            "<body><div id=\"whole-border\"><div class=\"post-loading\">불러오는 중</div></div></body></html>\n");
      } else if (post == nullptr || post->Access == NowAccess::Missing) {
        response = NotFound();
      } else if (post->Access != NowAccess::Public && LoggedIn(Request)) {
        // PostPage hides the body of a private post, so the owner's request passes a copy marked
        // public.
        response = Page(200, "OK", "text/html;charset=UTF-8", PostPage(AsOwnerSees(*post)));
      } else if (post->Access == NowAccess::PrivateToLogin) {
        response = Page(302, "Found", "text/html", "");
        response.Headers.emplace_back("Location", std::string(LoginUrl));
      } else {
        // A private post without a login also ends here, and PostPage writes the notice in place
        // of its body.
        response = Page(200, "OK", "text/html;charset=UTF-8", PostPage(*post));
      }
    } else if (target.Path == "/MyBlog.naver") {
      response = MyBlog(Request);
    } else if (target.Path == "/BlogTagListInfo.naver" && ourBlog) {
      // The whole value is looked up as one number, so a list of several finds no post. An unknown
      // number gets an empty tag list with status 200, not a 404.
      const NowPost* post = Find(target.ParamOr("logNoList"));
      response = Page(200, "OK", "text/plain;charset=UTF-8",
                      post != nullptr ? TagAnswer(*post) : std::string("{\"taglist\":[]}"));
    } else if (target.Path.starts_with("/" + blog_.BlogId + "/")) {
      // The post's own address: a frameset around the post view.
      const std::string logNo = target.Path.substr(blog_.BlogId.size() + 2);
      // The 2 in the cut above stands for the two slashes: for blog "abc" and path "/abc/12" it
      // skips 5 characters and leaves "12". The number is not looked up here, so an unknown one
      // still gets the frameset, and the 404 comes from the framed address.
      response = Page(200, "OK", "text/html;charset=UTF-8",
                      PageHead(blog_.Title, blog_.BlogId) +
                          "<frameset rows=\"100%\"><frame name=\"mainFrame\" id=\"mainFrame\" src=\"/PostView.naver?blogId=" +
                          blog_.BlogId + "&logNo=" + logNo +
                          "&redirect=Dlog&widgetTypeCall=true&directAccess=false\"></frameset></html>\n");
    } else {
      response = NotFound();
    }
  } catch (const std::exception& error) {
    // Reached, for example, when a body names a picture number that its post doesn't have, as
    // Expand throws then.
    response = Page(500, "Internal Server Error", "text/plain", std::string("stand-in failed: ") + error.what());
  }
  // Added after the try block so that redirects, 404s and 500s carry the cookie as well. A reset
  // answer has already returned without it.
  response.Headers.emplace_back("Set-Cookie", std::string(SiteCookie) + "; Path=/; Domain=.naver.com; HttpOnly");
  return response;
}

// Works on a copy because the stored post is shared by all requests; changing its access in place
// would open it to visitors too.
NowPost NaverNowSite::AsOwnerSees(const NowPost& Post) {
  NowPost shown = Post;
  shown.Access = NowAccess::Public;
  return shown;
}

HttpResponse NaverNowSite::MyBlog(const HttpRequest& Request) const {
  // A live session is sent on to its blog; none at all to the login host; one
  // that has run out gets the login page itself.
  if (LoggedIn(Request)) {
    HttpResponse response = Page(302, "Found", "text/html", "");
    response.Headers.emplace_back("Location", server_.BaseUrl() + "/" + blog_.BlogId);
    return response;
  }
  // Setting bit 0x20 turns "C" into "c", so both spellings of the header name pass. Cookies
  // without "NID_" in them count as no login at all.
  bool cookies = false;
  for (const auto& [name, value] : Request.Headers)
    if (name.size() == 6 && (name[0] | 0x20) == 'c' && value.find("NID_") != std::string::npos) cookies = true;
  // With ExpiredLoginRedirects set, a session that has run out is treated like a missing one.
  if (!cookies || blog_.ExpiredLoginRedirects) {
    HttpResponse response = Page(302, "Found", "text/html", "");
    response.Headers.emplace_back("Location", std::string(LoginUrl));
    return response;
  }
  // Comes with status 200, so a client has to recognise the login form itself to see that its
  // session is over.
  return Page(200, "OK", "text/html;charset=UTF-8",
              "<!DOCTYPE html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\"><title>네이버 : 로그인</title></head>\n"
              "<body><form id=\"frmNIDLogin\" name=\"frmNIDLogin\" action=\"https://nid.naver.com/nidlogin.login\" "
              "method=\"post\"><input type=\"text\" id=\"id\" name=\"id\" placeholder=\"아이디\">"
              "<input type=\"password\" id=\"pw\" name=\"pw\" placeholder=\"비밀번호\"><button type=\"submit\">로그인</button>"
              "</form></body></html>\n");
}

HttpResponse NaverNowSite::HandleMobile(const HttpRequest& Request) {
  const LoggedUntilAnswered logged{*log_, log_->Add(MobileHostName, Request)};
  Delay();
  if (Down(Request)) return ResetAnswer();
  const auto target = RequestTarget::Parse(Request.Target);
  if (target.Path == "/PostView.naver" && target.ParamOr("blogId") == blog_.BlogId) {
    const NowPost* post = Find(target.ParamOr("logNo"));
    // From here on the post is known to exist, so the tests below may read it.
    if (post == nullptr || post->Access == NowAccess::Missing) return NotFound();
    if (unreadablePostPages_.load()) return PageWithoutBody(post->Title, blog_.BlogId);
    // Must stay ahead of the redirect below, which would otherwise catch a logged-in owner as
    // well.
    if (post->Access != NowAccess::Public && LoggedIn(Request))
      return Page(200, "OK", "text/html;charset=UTF-8", MobilePostPage(AsOwnerSees(*post)));
    if (post->Access == NowAccess::PrivateToLogin) {
      HttpResponse response = Page(302, "Found", "text/html", "");
      response.Headers.emplace_back("Location", std::string(LoginUrl));
      return response;
    }
    return Page(200, "OK", "text/html;charset=UTF-8", MobilePostPage(*post));
  }
  // Ends in a slash, so what follows it begins with the post number.
  const std::string postsPath = "/api/blogs/" + blog_.BlogId + "/posts/";
  // 14 is the length of "/comments-info", so a path ending in "/posts/12/comments-info" yields
  // "12". The view points into the local target, which outlives the call. This comes before the
  // Referer test below, which covers the category list alone.
  if (target.Path.starts_with(postsPath) && target.Path.ends_with("/comments-info"))
    return CommentsInfo(Request, std::string_view(target.Path).substr(postsPath.size(), target.Path.size() - postsPath.size() - 14));
  if (target.Path != "/api/blogs/" + blog_.BlogId + "/category-list") return NotFound();
  // The API answers only requests that come from the mobile site's own pages.
  std::string referer;
  // Accepts "Referer" and "referer"; if the header is repeated, the last one counts.
  for (const auto& [name, value] : Request.Headers)
    if (name.size() == 7 && (name[0] == 'R' || name[0] == 'r') && name.substr(1) == "eferer") referer = value;
  // The slash closes the port number: without it a base ending in ":80" would also match a page on
  // ":8080". A request with no Referer leaves the string empty and is refused.
  if (!referer.starts_with(mobile_.BaseUrl() + "/"))
    return Page(403, "Forbidden", "application/json;charset=UTF-8",
                "{\"isSuccess\":false,\"result\":null,\"error\":{\"code\":\"FORBIDDEN\"}}");
  return Page(200, "OK", "application/json;charset=UTF-8", CategoryAnswer());
}

// Does not ask Down, so pictures are still served after the post pages have stopped answering.
HttpResponse NaverNowSite::HandlePicture(const HttpRequest& Request) {
  const LoggedUntilAnswered logged{*log_, log_->Add(PictureHostName, Request)};
  Delay();
  // With no question mark this is npos, and the cut below then keeps the whole target. The path is
  // compared as sent, without decoding.
  const auto query = Request.Target.find('?');
  const auto found = picturesByPath_.find(Request.Target.substr(0, query));
  if (found == picturesByPath_.end()) return NotFound();
  const NowPicture& picture = *found->second;
  if (blog_.TricklePictures) {
    HttpResponse response = Page(200, "OK", PictureContentType(picture.Original), "");
    // Hands out 4 bytes every 20 ms, about 200 bytes a second, and returns true each time, so it
    // never ends the body by itself. The client has to give up.
    response.BodyStream = [](std::string& Piece) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Piece.assign(4, 'x');
      return true;
    };
    return response;
  }
  // Only the presence of a query matters, not its value: a bare address gets the original, any
  // query the reduced copy. A picture without a reduced copy answers 404 to a query.
  if (query == std::string::npos) return Page(200, "OK", PictureContentType(picture.Original), picture.Original);
  if (!picture.Resized.empty()) return Page(200, "OK", PictureContentType(picture.Resized), picture.Resized);
  return NotFound();
}

// Builds the answer in steps: gather the posts of the category, clamp the page number, write that
// page's rows, then the paging links. An unknown category gives an empty list, not an error.
std::string NaverNowSite::ListAnswer(int CategoryNo, int PageNo, int CountPerPage) const {
  // Any other page size silently gives five.
  if (CountPerPage != 5 && CountPerPage != 10 && CountPerPage != 20 && CountPerPage != 30) CountPerPage = 5;
  // Keeps the order of the blog's posts, so they have to be stored newest first for the list to
  // read that way.
  std::vector<const NowPost*> listed;
  for (const auto& post : blog_.Posts) {
    // Category 0 stands for the whole blog. The loop below looks one level up only: with 3 under
    // 2, a post in 3 is listed for 3 and for 2, but not for a parent of 2.
    bool in = CategoryNo == 0 || post.CategoryNo == CategoryNo;
    // A parent category's list holds its sub-categories' posts.
    for (const auto& category : blog_.Categories)
      if (category.No == post.CategoryNo && category.Parent == CategoryNo && CategoryNo != 0) in = true;
    if (in) listed.push_back(&post);
  }
  const int total = static_cast<int>(listed.size());
  // Rounds up: 12 posts at 5 a page give 16 / 5 = 3 pages. An empty list still has one page, so
  // the clamp below has a valid range.
  const int pages = std::max(1, (total + CountPerPage - 1) / CountPerPage);
  // Pages past the end repeat the last one.
  const int page = std::min(std::max(PageNo, 1), pages);
  std::string answer = "{\"resultCode\":\"S\",\"resultMessage\":\"\",\"postList\":[";
  // Page 3 of 12 posts at 5 a page runs from 10 up to min(12, 15) = 12, so it holds two rows.
  for (int i = (page - 1) * CountPerPage; i < std::min(total, page * CountPerPage); ++i) {
    // The title is escaped for HTML first and encoded as a form value second, so a reader has to
    // undo them in the reverse order. Deleted comments are not counted. An OpenType given by the
    // post wins; otherwise both private kinds get "0" and the rest "2".
    const NowPost& post = *listed[static_cast<size_t>(i)];
    // The opening bracket is the last character only before the first row, so no comma comes
    // first.
    if (answer.back() != '[') answer += ",";
    // Stays 0 for a top-level category and for a number the blog doesn't list.
    int parent = 0;
    for (const auto& category : blog_.Categories)
      if (category.No == post.CategoryNo) parent = category.Parent;
    // The site's server sends titles as form values.
    answer += "{\"" + blog_.ListNumberField + "\":\"" + post.LogNo + "\",\"title\":\"" +
              PercentEncode(EscapeMarkup(post.Title, MarkupQuotes), PercentFormValue) + "\",\"categoryNo\":\"" +
              std::to_string(post.CategoryNo) + "\",\"parentCategoryNo\":\"" + std::to_string(parent) +
              "\",\"sourceCode\":\"0\",\"commentCount\":\"" +
              std::to_string(std::count_if(post.Comments.begin(), post.Comments.end(),
                                           [](const NowComment& Comment) { return !Comment.Deleted; })) +
              "\",\"readCount\":\"12\","
              "\"addDate\":" + JsonText(post.AddDate) + ",\"openType\":\"" +
              (!post.OpenType.empty() ? post.OpenType
               : post.Access == NowAccess::Private || post.Access == NowAccess::PrivateToLogin ? "0" : "2") + "\",\"searchYn\":\"true\",\"greenReviewBannerYn\":\"false\","
              "\"thumbnailUrl\":\"\",\"postBlocked\":\"false\"}";
  }
  // The total includes UnlistedPosts, while the number of pages is worked out without them. A
  // client that counts rows can therefore find fewer than the total promises. The paging HTML puts
  // a backslash before single quotes, which JSON does not define as an escape, so strict parsers
  // refuse the answer.
  answer += "],\"countPerPage\":\"" + std::to_string(CountPerPage) + "\",\"totalCount\":\"" + std::to_string(total + blog_.UnlistedPosts) +
            "\",\"pagingHtml\":\"<div class=\\'blog2_paginate\\'>";
  for (int p = 1; p <= pages; ++p)
    answer += p == page ? "<strong class=\\'page pcol2\\'>" + std::to_string(p) + "</strong>"
                        : "<a href=\\'#\\' class=\\'page pcol2\\' onclick=\\\"goPage(" + std::to_string(p) +
                              ")\\\">" + std::to_string(p) + "</a>";
  answer += "</div>\"}";
  return answer;
}

// Writes the same categories in different shapes: flat rows that name their parent, or top-level
// rows that carry their children in a list. The two nested forms differ only in the name of that
// list.
std::string NaverNowSite::CategoryAnswer() const {
  const NowCategoryForm form = blog_.CategoryForm;
  const bool nested = form == NowCategoryForm::NestedChildren || form == NowCategoryForm::NestedSub;
  std::string list = "{\"categoryNo\":0,\"categoryName\":\"전체보기\",\"parentCategoryNo\":null,\"postCnt\":" +
                     std::to_string(blog_.Posts.size()) +
                     ",\"divisionLine\":false,\"openYN\":true,\"categoryType\":\"all\"}";
  // Leaves the row's object open, so that a nested list can still be added; whoever calls it must
  // write the closing brace.
  const auto row = [&](const NowCategory& Category) {
    int count = 0;
    // Adds 1 for each post filed directly under the category. Posts of sub-categories are not
    // included, so a parent's count can be lower than the total its list gives.
    for (const auto& post : blog_.Posts) count += post.CategoryNo == Category.No;
    // Nested rows name no parent: they stand in their parent's own row.
    std::string text = "{\"categoryNo\":" + std::to_string(Category.No) + ",\"categoryName\":" +
                       JsonText(Category.Divider ? "" : Category.Name) +
                       (nested ? std::string()
                               : ",\"parentCategoryNo\":" +
                                     (Category.Parent == 0 ? std::string("null") : std::to_string(Category.Parent))) +
                       ",\"postCnt\":" + std::to_string(count) + ",\"divisionLine\":" + (Category.Divider ? "true" : "false") +
                       ",\"openYN\":true,\"categoryType\":\"" + (Category.Parent == 0 ? "parent" : "child") + "\"";
    return text;
  };
  for (const auto& category : blog_.Categories) {
    // In the nested forms a sub-category is written inside its parent's row, and a row of its own
    // would show it twice. Just one level is nested, so a child of a child would not appear.
    if (nested && category.Parent != 0) continue;
    list += "," + row(category);
    if (nested) {
      std::string children;
      for (const auto& child : blog_.Categories)
        if (child.Parent == category.No) children += (children.empty() ? "" : ",") + row(child) + "}";
      // Written even when there are no children, as an empty list, dividers included.
      list += std::string(",\"") + (form == NowCategoryForm::NestedChildren ? "childCategoryList" : "subCategoryList") +
              "\":[" + children + "]";
    }
    list += "}";
  }
  // Forms other than the flat and the two nested ones leave out isSuccess, though their rows are
  // written flat.
  return std::string(form == NowCategoryForm::Flat || nested ? "{\"isSuccess\":true," : "{") +
         "\"result\":{\"mylogCategoryList\":[" + list + "],\"mylogPostCount\":" + std::to_string(blog_.Posts.size()) +
         ",\"bookCategoryList\":[],\"showMylogCategoryNo\":0}}";
}

// Copies the markup and replaces each placeholder by an address. For picture 0, "{{0}}?type=w2"
// becomes its address followed by "?type=w2", while "{{%0}}" gives the address encoded for use
// inside another one. A number past the post's pictures, or a name that is no number, throws. A
// body must therefore not hold double braces for any other purpose.
std::string NaverNowSite::Expand(const NowPost& Post, const std::string& Markup) const {
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t open = Markup.find("{{", at);
    if (open == std::string::npos) break;
    const size_t close = Markup.find("}}", open);
    // An opening without a closing pair ends the search, and the rest is copied as it stands.
    if (close == std::string::npos) break;
    out += Markup.substr(at, open - at);
    const std::string name = Markup.substr(open + 2, close - open - 2);
    if (name.starts_with("@")) {
      out += pictures_.BaseUrl() + "/" + name.substr(1);  // a picture host's own address
    } else if (name.starts_with("%")) {
      out += PercentEncode(PictureUrl(Post.Pictures.at(std::stoul(name.substr(1)))), PercentUrlName);
    } else {
      out += PictureUrl(Post.Pictures.at(std::stoul(name)));
    }
    // Goes on behind the placeholder in the source text, so an inserted address is never searched
    // itself.
    at = close + 2;
  }
  return out + Markup.substr(at);
}

// Puts the page together from a shared head, a middle that depends on access and editor, and a
// shared end. Missing posts and those that redirect to the login are dealt with by the handler
// before this is called.
std::string NaverNowSite::PostPage(const NowPost& Post) const {
  std::string page = PageHead(Post.Title, blog_.BlogId, blog_.BlogNoInPage ? blog_.BlogNo : std::string());
  page += "<body class=\"post_view\">\n<div id=\"whole-border\"><div id=\"whole-body\">\n";
  // Stays empty if the blog has no category with the post's number, and the page then simply has
  // no category link.
  std::string categoryLink;
  for (const auto& category : blog_.Categories)
    if (category.No == Post.CategoryNo)
      categoryLink = "<div class=\"blog2_series\"><a href=\"/PostList.naver?blogId=" + blog_.BlogId +
                     "&amp;categoryNo=" + std::to_string(category.No) + "&amp;parentCategoryNo=" +
                     std::to_string(category.Parent) + "\" class=\"pcol2\">" + EscapeMarkup(category.Name, MarkupQuotes) +
                     "</a><span class=\"blind\">카테고리 이동</span></div>\n";

  // Access is tested before the editor, so that no editor's branch can write out a private body.
  // The title still stands in the page head.
  if (Post.Access == NowAccess::Private) {
    page += "<div class=\"error_content\"><p class=\"error_desc\">비공개 글 입니다.</p><a href=\"" + EscapeMarkup(LoginUrl, MarkupQuotes) +
            "\" class=\"btn_login\">로그인</a></div>\n";
  } else if (Post.Editor == NowEditor::One) {
    // The title box is a component of its own and stands outside se-main-container, which holds
    // the body alone.
    page += "<div class=\"se-viewer se-theme-default\" lang=\"ko-KR\">\n"
            "<div class=\"se-component se-documentTitle se-l-default\">" + OneCover(Post) + "<div class=\"se-component-content\">"
            "<div class=\"se-section se-section-documentTitle se-l-default se-section-align-left\">\n" +
            categoryLink +
            "<div class=\"pcol1\"><div class=\"se-module se-module-text se-title-text\"><p class=\"se-text-paragraph "
            "se-text-paragraph-align-left\"><span class=\"se-fs- se-ff-\">" + EscapeMarkup(Post.Title, MarkupQuotes) +
            "</span></p></div></div>\n<div class=\"blog2_container\"><span class=\"nick\">" + EscapeMarkup(blog_.Nick, MarkupQuotes) +
            "</span><span class=\"se_publishDate pcol2\">" + EscapeMarkup(Post.PageDate, MarkupQuotes) +
            "</span></div>\n</div></div></div>\n<div class=\"se-main-container\">\n" + Expand(Post, Post.Body) +
            "</div>\n</div>\n";
  } else if (Post.Editor == NowEditor::Three) {
    // Here the category link and date follow the title component inside the same wrapper, and the
    // body has a wrapper of its own.
    page += "<div class=\"se_doc_viewer se_body_wrap se_theme_default\">\n"
            "<div class=\"se_component_wrap sect_title\"><div class=\"se_component se_documentTitle\"><div "
            "class=\"se_title\"><h3 class=\"se_textarea\">" + EscapeMarkup(Post.Title, MarkupQuotes) + "</h3></div>" +
            CoverPicture(Post) + "</div>\n" +
            categoryLink + "<span class=\"se_publishDate pcol2\">" + EscapeMarkup(Post.PageDate, MarkupQuotes) +
            "</span></div>\n<div class=\"se_component_wrap sect_dsc __se_component_area\">\n" +
            Expand(Post, Post.Body) + "</div>\n</div>\n";
  } else {
    // The post number is part of the class name around the body, so that name differs from post to
    // post.
    page += "<div class=\"pcol1\"><div class=\"htitle\"><span class=\"pcol1 itemSubjectBoldfont\">" +
            EscapeMarkup(Post.Title, MarkupQuotes) + "</span></div></div>\n" + categoryLink +
            "<p class=\"date fil5 pcol2 _postAddDate\">" + EscapeMarkup(Post.PageDate, MarkupQuotes) +
            "</p>\n<div id=\"postViewArea\"><div class=\"post-view pcol2 _param(1) _postViewArea" + Post.LogNo +
            "\">\n" + Expand(Post, Post.Body) + "\n</div></div>\n";
  }
  // Closes the two boxes opened right after the head, whichever branch ran, so each branch must
  // close exactly what it opens. The comment count shown is a fixed 0, whatever comments the post
  // has.
  page += "<div id=\"printPost1\"><div class=\"wrap_postcomment\"><a href=\"#\" class=\"btn_comment pcol2\">댓글 "
          "<em>0</em></a></div></div>\n</div></div>\n</body>\n</html>\n";
  return page;
}

// ONE keeps the cover as the title box's background, with an img for browsers without it.
std::string NaverNowSite::OneCover(const NowPost& Post) const {
  // A negative index means no cover; one past the post's pictures throws.
  if (Post.Cover < 0) return {};
  // The query makes the picture server send the reduced copy, so a cover needs one; the original
  // is at the address without it.
  const std::string url = PictureUrl(Post.Pictures.at(static_cast<size_t>(Post.Cover))) + "?type=w800";
  return "<div class=\"se-title-cover\" style=\"background-image:url('" + url + "'); background-position: 50.0% 50.0%;\">"
         "<img src=\"" + url + "\" alt=\"\" class=\"se-title-cover-exception-image\" /></div>\n";
}

std::string NaverNowSite::CoverPicture(const NowPost& Post) const {
  // Uses the same rules for the index and the query as OneCover, but writes SmartEditor 3's class
  // names and leaves the address in the style unquoted.
  if (Post.Cover < 0) return {};
  const std::string url = PictureUrl(Post.Pictures.at(static_cast<size_t>(Post.Cover))) + "?type=w800";
  return "<div class=\"se_background\" style=\"background-image: url(" + url + "); background-position:50% 50%\">"
         "<div class=\"se_background_exception\"><img alt=\"\" class=\"se_background_img\" src=\"" + url +
         "\" /></div><div class=\"se_background_dim\"></div></div>";
}

// The mobile view: the same body markup as the desktop's for the two newer
// editors, the old editor's with its lazy pictures; the header differs.
std::string NaverNowSite::MobilePostPage(const NowPost& Post) const {
  // Passes no blog number, so the mobile head never carries one, whatever the blog's setting.
  std::string page = PageHead(Post.Title, blog_.BlogId);
  std::string category;
  for (const auto& c : blog_.Categories)
    if (c.No == Post.CategoryNo)
      category = "<div class=\"blog_category\"><a href=\"/PostList.naver?blogId=" + blog_.BlogId + "&amp;categoryNo=" +
                 std::to_string(c.No) + "&amp;logCode=0#postlist_block\">" + EscapeMarkup(c.Name, MarkupQuotes) + "</a></div>\n";
  // The date's class depends on the editor: a reader that looks for one class alone would miss the
  // date of the other kind.
  const std::string dateClass = Post.Editor == NowEditor::Two ? "se_date" : "blog_date";
  page += "<body>\n<div id=\"ct\"><div class=\"post_writer\"><div class=\"text_area\"><div class=\"blog_author\"><strong "
          "class=\"ell\">" + EscapeMarkup(blog_.Nick, MarkupQuotes) + "</strong></div>\n<p class=\"" + dateClass + "\">\n            " +
          EscapeMarkup(Post.PageDate, MarkupQuotes) + "\n        </p></div></div>\n";
  // Gives the exact time in milliseconds, where the date shown may be relative, such as "2시간 전".
  // It stands before the access test, so a private post's notice page carries it too.
  if (Post.AddedMillis > 0)
    page += "<div id=\"_post_property\" style=\"display:none\"\ncommentCount=\"0\"\ncategoryNo=\"" +
            std::to_string(Post.CategoryNo) + "\"\naddDate=\"" + std::to_string(Post.AddedMillis) + "\"\n></div>\n";
  // As on the desktop, this goes before the editors so that a private body isn't written.
  if (Post.Access == NowAccess::Private) {
    page += "<div class=\"error_content\"><p class=\"error_desc\">비공개 글입니다.</p></div>\n";
  } else if (Post.Editor == NowEditor::One) {
    page += "<div class=\"post_ct\" id=\"viewTypeSelector\"><div class=\"view\"><div class=\"se-viewer se-theme-default\" "
            "lang=\"ko-KR\">\n<div class=\"se-component se-documentTitle se-l-default\">" + OneCover(Post) + "<div class=\"se-component-content\">"
            "<div class=\"se-section se-section-documentTitle se-l-default se-section-align-left\">\n" + category +
            "<div class=\"se-module se-module-text se-title-text\"><p class=\"se-text-paragraph\"><span>" +
            EscapeMarkup(Post.Title, MarkupQuotes) + "</span></p></div>\n</div></div></div>\n<div class=\"se-main-container\">\n" +
            Expand(Post, Post.Body) + "</div>\n</div></div></div>\n";
  } else if (Post.Editor == NowEditor::Three) {
    // The cover comes before the title here, and the title is wrapped in line breaks and empty
    // HTML comments, which a reader has to strip.
    page += "<div class=\"_postView\"><div class=\"post_ct   se3_view \" id=\"viewTypeSelector\">\n<div class=\"se_doc_viewer "
            "se_body_wrap se_theme_transparent se_m\" data-docversion=\"1.0\">\n<div class=\"se_component_wrap\">\n<div "
            "class=\"se_component se_documentTitle documentTitle_blog\">" + CoverPicture(Post) +
            "<div class=\"se_sectionArea\">" + category + "<div class=\"se_editArea\"><div class=\"se_viewArea\"><div "
            "class=\"se_editView se_title\"><div class=\"se_textView\"><h3 class=\"se_textarea\">\n<!-- -->" +
            EscapeMarkup(Post.Title, MarkupQuotes) + " <!-- -->\n</h3></div></div></div></div></div></div>\n</div>\n"
            "<div class=\"se_component_wrap sect_dsc __se_component_area\">\n" + Expand(Post, Post.Body) +
            "</div>\n</div>\n</div></div>\n";
  } else {
    // A post with a MobileBody shows that in place of its desktop body; an empty one falls back to
    // the desktop body.
    page += category + "<div class=\"post_ct  \" id=\"viewTypeSelector\">\n<div style=\"font-size:12pt;\">" +
            Expand(Post, Post.MobileBody.empty() ? Post.Body : Post.MobileBody) + "</div>\n</div>\n";
  }
  // Closes the outer box opened at the top of the body, so the branches above must leave just that
  // one open.
  page += "<div class=\"_checkVisible\"></div></div>\n</body>\n</html>\n";
  return page;
}

// Each tag is encoded by itself and joined with plain commas, so a reader has to split first and
// decode afterwards. A post without tags still gets its entry, with an empty tagName.
std::string NaverNowSite::TagAnswer(const NowPost& Post) const {
  std::string names;
  for (const auto& tag : Post.Tags) {
    if (!names.empty()) names += ",";
    names += PercentEncode(tag, PercentFormValue);
  }
  return "{\"taglist\":[{\"logno\":\"" + Post.LogNo + "\",\"tagName\":\"" + names + "\",\"tagNameList\":null}]}";
}

}  // namespace tavrin::testsites
