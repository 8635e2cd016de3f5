#include "sources/navernow/NaverNowSource.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <functional>
#include <optional>

#include "platform/CodePage.h"
#include "platform/Endpoints.h"
#include "sources/navernow/NaverComments.h"
#include "sources/navernow/NaverDateText.h"
#include "sources/navernow/NaverPostPage.h"
#include "sources/navernow/NaverVideoPlay.h"
#include "support/VideoMarker.h"
#include "support/FormatText.h"
#include "support/HtmlEntities.h"
#include "support/PercentDecode.h"
#include "support/PageText.h"
#include "support/PercentEncode.h"
#include "support/StripTags.h"
#include "support/TagList.h"
#include "support/TolerantJson.h"
#include "support/AsciiText.h"
#include "support/SplitByChar.h"

namespace tavrin {

namespace {

// The site serves browsers; an old or unknown client may be answered differently.
constexpr std::string_view BrowserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
    "Safari/537.36";

// Titles and tag names come URL-encoded ("+" for blanks) and may still hold entities.
std::string DecodeListText(std::string_view Text) {
  return MakeValidUtf8(DecodeHtmlEntities(PercentDecode(Text, true)));
}

int ToInt(std::string_view Text) {
  int value = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), value);
  return value;
}

// The post view names the blog's number in its scripts: var blogNo = '12345';
std::string BlogNumberInPage(std::string_view Page) {
  const size_t name = Page.find("blogNo");
  if (name == std::string_view::npos) return {};
  size_t at = name + 6;
  while (at < Page.size() && (Page[at] == ' ' || Page[at] == '=' || Page[at] == '\'' || Page[at] == '"')) ++at;
  const size_t end = Page.find_first_not_of("0123456789", at);
  const std::string_view digits = Page.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  // A number of the service is at most 18 digits; anything else is no number.
  return digits.empty() || digits.size() > 18 ? std::string() : std::string(digits);
}

// The list marks a post public with openType "2" and none of its blocking flags
// set; the flags come as "1", "true" or 1 (read loosely). Without openType the
// post is taken as the public list always showed it.
TPostVisibility ListVisibility(const TJsonValue& Item) {
  const std::string open = Item["openType"].AsText();
  const auto set = [&Item](std::string_view Flag) {
    const std::string value = Item[Flag].AsText();
    return value == "1" || Item[Flag].IsTrue();
  };
  if (open.empty() || open == "2")
    return set("isPostNotOpen") || set("isPostBlocked") || set("isBlockTmpForced") ? TPostVisibility::Private
                                                                                     : TPostVisibility::Public;
  if (open == "0") return TPostVisibility::Private;
  if (open == "1") return TPostVisibility::Neighbours;
  return TPostVisibility::MutualNeighbours;  // the site's code for it is not known for sure
}

}  // namespace

TNaverNowSource::TNaverNowSource() : RunStart(std::time(nullptr)) {
  for (auto& mask : NaverNowImageMasks()) ImageMasks.push_back(std::move(mask));
  blogBase_ = NaverNowBlogBase();
  mobileBase_ = NaverNowMobileBase();
  videoPlayBase_ = NaverNowVideoPlayBase();
  while (!videoPlayBase_.empty() && videoPlayBase_.back() == '/') videoPlayBase_.pop_back();
  commentBase_ = NaverNowCommentBase();
  Http.UserAgent = BrowserAgent;
  // Hundreds of requests to the same few hosts: each would pay a connection
  // (and on the real site a TLS handshake) of its own.
  Http.Pool = std::make_shared<TConnectionPool>();
  // Its pages are a quarter of a run's bytes and shrink to a fifth compressed.
  Http.Compressed = true;
}

std::vector<std::string> TNaverNowSource::DesktopHeaders() { return {"Referer: " + blogBase_ + "/" + BlogIdInUrl()}; }

std::string TNaverNowSource::PostViewPath(const std::string& LogNo) {
  return "/PostView.naver?blogId=" + BlogIdInUrl() + "&logNo=" + LogNo +
         "&redirect=Dlog&widgetTypeCall=true&directAccess=false";
}

std::string TNaverNowSource::TagPath(const std::string& LogNo) {
  return "/BlogTagListInfo.naver?blogId=" + BlogIdInUrl() + "&logNoList=" + LogNo + "&logType=mylog";
}

std::vector<TAheadRequest> TNaverNowSource::RequestsAhead(const TSourcePost& Post) {
  const std::string logNo = PercentEncode(Post.PostId, PercentUrlName);
  // A private post's notice is read no further; a page without a body may still be read from the mobile view.
  const auto readOn = [](std::string_view Page) { return NaverPostPageKind(Page) != TPostPageKind::Private; };
  return {{blogBase_ + PostViewPath(logNo), DesktopHeaders(), {}}, {blogBase_ + TagPath(logNo), DesktopHeaders(), readOn}};
}

TEditorContext TNaverNowSource::PostContext(const std::string& LogNo) {
  TEditorContext context;
  context.PostUrl = blogBase_ + "/" + BlogIdInUrl() + "/" + LogNo;
  context.SiteBase = blogBase_;
  context.IsSitePicture = [this](std::string_view Url) { return IsImageUrl(Url); };
  return context;
}

std::vector<std::string> TNaverNowSource::PictureUrlsAhead(const TSourcePost& Post, std::string_view FirstAnswer) {
  // What cannot be read is reported when the post itself is read.
  const TEditorContext context = PostContext(PercentEncode(Post.PostId, PercentUrlName));
  TNaverPostPage page = ReadNaverPostPage(MakeValidUtf8(PageLinesText(FirstAnswer)), context);
  if (page.Kind != TPostPageKind::Post) return {};
  TSourcePost read;
  read.Content = std::move(page.Html);
  ConvertImages(read);
  return read.PictureUrls;
}

std::string TNaverNowSource::FetchDesktop(const std::string& PathAndQuery, TExpected Expected) {
  Http.ExtraHeaders = DesktopHeaders();
  return MakeValidUtf8(FetchPage(blogBase_ + PathAndQuery, std::bind_front(JudgeAnswer, Expected)));
}

// The mobile site's API answers only requests that come from its own pages.
std::string TNaverNowSource::FetchMobile(const std::string& PathAndQuery, TExpected Expected) {
  Http.ExtraHeaders = {"Referer: " + mobileBase_ + "/" + BlogIdInUrl()};
  return MakeValidUtf8(FetchPage(mobileBase_ + PathAndQuery, std::bind_front(JudgeAnswer, Expected)));
}

const std::string& TNaverNowSource::BlogIdInUrl() {
  if (blogIdInUrl_.empty()) blogIdInUrl_ = PercentEncode(BlogId, PercentUrlName);
  return blogIdInUrl_;
}

namespace {

// The answer's category list; none when the answer holds no list at all.
std::optional<TJsonValue> CategoryList(const TJsonValue& Answer) {
  TJsonValue list = Answer["result"]["mylogCategoryList"];
  if (list.Kind != TJsonValue::TKind::Array) return std::nullopt;
  return list;
}

// Sub-categories come flat (each naming its parentCategoryNo) or nested in their parent's entry.
constexpr std::string_view NestedLists[] = {"childCategoryList", "subCategoryList"};

}  // namespace

void TNaverNowSource::AddCategories(const TJsonValue& List, const std::string& Parent, int Depth,
                                    std::vector<TSourceCategory>& Categories) {
  // Deeper than the site's two levels is no category list the site writes.
  if (Depth > 8) return;
  for (const TJsonValue& entry : List.Items) {
    if (entry["divisionLine"].IsTrue()) continue;  // a divider row, no category
    const std::string number = entry["categoryNo"].AsText();
    if (number.empty() || number == "0") continue;  // the all-posts entry
    std::string parent = entry["parentCategoryNo"].AsText();
    if (parent.empty() || parent == "0") parent = Parent;
    if (parent == number) parent.clear();
    Categories.push_back(TSourceCategory{MakeValidUtf8(DecodeHtmlEntities(entry["categoryName"].AsText())), number, parent});
    parentOf_[number] = parent.empty() ? number : parent;
    for (std::string_view nested : NestedLists)
      if (entry[nested].Kind == TJsonValue::TKind::Array) AddCategories(entry[nested], number, Depth + 1, Categories);
  }
}

std::vector<TSourceCategory> TNaverNowSource::ReadCategoryList() {
  std::vector<TSourceCategory> categories;
  const auto answer = ReadTolerantJson(FetchMobile("/api/blogs/" + BlogIdInUrl() + "/category-list", TExpected::Categories));
  if (!answer) return categories;
  if (const auto list = CategoryList(*answer)) AddCategories(*list, {}, 0, categories);
  return categories;
}

std::vector<TSourcePost> TNaverNowSource::ReadListPage(int32_t PageNo) {
  std::vector<TSourcePost> posts;
  std::string categoryNo = "0";
  std::string parentNo = "0";
  if (!CategoryFilter.empty()) {
    categoryNo = FindCategoryId();
    if (categoryNo.empty()) return posts;
    const auto parent = parentOf_.find(categoryNo);
    parentNo = parent != parentOf_.end() ? parent->second : categoryNo;
  }
  // Past the last page the site repeats pages; there is nothing more to ask for.
  if (lastPage_ > 0 && PageNo > lastPage_) return posts;

  const std::string path = "/PostTitleListAsync.naver?blogId=" + BlogIdInUrl() + "&viewdate=&currentPage=" +
                           std::to_string(PageNo) + "&categoryNo=" + categoryNo + "&parentCategoryNo=" + parentNo +
                           "&countPerPage=" + std::to_string(CountPerPage);
  // Thirty entries of a list are a few kilobytes: a larger answer is no list,
  // and reading it as JSON would cost many times its size.
  const int64_t pageLimit = Http.MaxBodySize;
  Http.MaxBodySize = pageLimit > 0 ? std::min(pageLimit, MaxListBytes) : MaxListBytes;
  const std::string text = FetchDesktop(path, TExpected::List);
  Http.MaxBodySize = pageLimit;
  const auto answer = ReadTolerantJson(text);
  if (!answer || (*answer)["resultCode"].AsText() != "S") return posts;

  const int total = ToInt((*answer)["totalCount"].AsText());
  int perPage = ToInt((*answer)["countPerPage"].AsText());
  if (perPage <= 0) perPage = CountPerPage;
  if (total > 0) lastPage_ = (total + perPage - 1) / perPage;

  int unreadable = 0;
  for (const TJsonValue& item : (*answer)["postList"].Items) {
    std::string logNo = item["logNo"].AsText();
    // An entry without its number (a field the site renamed) is a post lost, not a post less.
    if (logNo.empty() || logNo.find_first_not_of("0123456789") != std::string::npos) {
      ++unreadable;
      continue;
    }
    // A post seen on an earlier page (the list moved while it was read) is written once.
    if (!seenPosts_.insert(logNo).second) continue;
    TSourcePost post;
    post.Title = DecodeListText(item["title"].AsText());
    double date = 0;
    post.ListDate = item["addDate"].AsText();
    post.PostDate = KoreaDayCountTime(ReadNaverDateText(post.ListDate, RunStart, date) ? date : KoreaDateTime(RunStart));
    postCategory_[logNo] = item["categoryNo"].AsText();
    post.Visibility = ListVisibility(item);
    if (const std::string count = item["commentCount"].AsText(); !count.empty() &&
                                                                 count.find_first_not_of("0123456789") == std::string::npos)
      post.ListCommentCount = ToInt(count);
    post.PostId = std::move(logNo);
    posts.push_back(std::move(post));
  }
  if (unreadable > 0) ReportListLoss(blogBase_ + path, FormatText("읽을 수 없는 글 항목 %d개", {unreadable}));
  // The listing ends on its last page or on a page without new posts; by then
  // every post the list counts should have been found.
  const bool listingEnds = posts.empty() || (lastPage_ > 0 && PageNo >= lastPage_);
  const auto found = static_cast<int64_t>(seenPosts_.size());
  if (listingEnds && !shortfallReported_ && listLosses_ == 0 && total > found) {
    shortfallReported_ = true;
    ReportListLoss(blogBase_ + path,
                   FormatText("글 목록은 %d개라는데 %d개만 찾았습니다", {static_cast<int64_t>(total), found}));
  }
  return posts;
}

void TNaverNowSource::ReportListLoss(std::string_view Url, std::string_view Reason) {
  ++counters_.PagesFailed;
  ++listLosses_;
  if (FetchEvents.OnFailed) FetchEvents.OnFailed(Url, Reason);
}

TFetchVerdict TNaverNowSource::JudgeAnswer(TExpected Expected, const THttpClient& Answer, std::string& Reason) {
  const TFetchVerdict verdict = JudgeHttpAnswer(Answer, Reason);
  if (verdict != TFetchVerdict::Good) return verdict;
  // The desktop view's body is looked for by the reader, who asks the mobile view when there is none.
  if (Expected == TExpected::DesktopPost) return verdict;
  if (Expected == TExpected::Post) {
    // Every post page holds its editor's body, or says the post is private.
    if (NaverPostPageKind(Answer.Body) != TPostPageKind::NoPost) return verdict;
    Reason = "글 본문을 찾을 수 없는 페이지";
    return TFetchVerdict::Failed;
  }
  if (Expected == TExpected::Comments) {
    const TNaverCommentPage page = ReadNaverCommentPage(Answer.Body, {});
    if (page.Kind == TCommentAnswerKind::Comments || page.Kind == TCommentAnswerKind::Closed) return verdict;
    Reason = page.Kind == TCommentAnswerKind::Refused
                 ? "댓글 목록 code " + MakeValidUtf8(page.Code) + (page.Message.empty() ? "" : ": " + page.Message)
                 : std::string("알아볼 수 없는 댓글 목록");
    return TFetchVerdict::Failed;
  }
  const auto answer = ReadTolerantJson(Answer.Body);
  switch (Expected) {
    case TExpected::List: {
      const std::string code = answer ? (*answer)["resultCode"].AsText() : std::string();
      if (code == "S") return verdict;
      if (code == "E") {
        // The site's "try later" comes inside a 200 answer.
        const std::string message = TrimText((*answer)["resultMessage"].AsText());
        Reason = "resultCode E" + (message.empty() ? std::string() : ": " + MakeValidUtf8(message));
        return TFetchVerdict::Temporary;
      }
      Reason = "알아볼 수 없는 글 목록";
      return TFetchVerdict::Failed;
    }
    case TExpected::Categories:
      // An answer without isSuccess is taken when it holds the list.
      if (answer && ((*answer)["isSuccess"].IsTrue() || (!(*answer).Has("isSuccess") && CategoryList(*answer))))
        return verdict;
      Reason = "알아볼 수 없는 분류 목록";
      return TFetchVerdict::Failed;
    case TExpected::Tags:
      if (answer) return verdict;
      Reason = "알아볼 수 없는 태그 목록";
      return TFetchVerdict::Failed;
    case TExpected::CommentsInfo:
      if (answer && !(*answer)["result"]["blogNo"].AsText().empty()) return verdict;
      Reason = "알아볼 수 없는 댓글 정보";
      return TFetchVerdict::Failed;
    case TExpected::Comments: break;
    case TExpected::Post:
    case TExpected::DesktopPost: break;
  }
  return verdict;
}

std::string TNaverNowSource::CategoryName(const std::string& CategoryNo) const {
  // Cleaned as the run writes the category list, so a post names its category as the list does.
  for (const auto& category : KnownCategories())
    if (category.Id == CategoryNo) return StripTags(category.Name);
  return {};
}

TSourcePost TNaverNowSource::ReadPost(TSourcePost Post) {
  // The list named the post's category; a post that cannot be read is reported under it.
  const auto listed = postCategory_.find(Post.PostId);
  if (listed != postCategory_.end())
    if (std::string name = CategoryName(listed->second); !name.empty()) Post.Category = std::move(name);

  const std::string logNo = PercentEncode(Post.PostId, PercentUrlName);
  std::string page = FetchDesktop(PostViewPath(logNo), TExpected::DesktopPost);
  TEditorContext context = PostContext(logNo);
  std::vector<std::string> unreadable;
  context.OnUnreadable = [&](std::string_view What) { unreadable.emplace_back(What); };
  // Read anew for each view of the page: only the one that is kept counts.
  std::vector<TSourceVideo> videos;
  if (WithVideos)
    context.OnSiteVideo = [&videos](TSourceVideo Video) {
      videos.push_back(std::move(Video));
      return VideoMarker(videos.size() - 1);
    };

  // A missing post answers 404, a private one a notice or a way to the login: no content.
  if (Http.Status != 200) return Post;
  if (blogNo_.empty()) blogNo_ = BlogNumberInPage(page);
  TNaverPostPage postPage = ReadNaverPostPage(page, context);
  if (postPage.Kind == TPostPageKind::NoPost) {
    // A changed page or a frame shell: the mobile view shows the same post's body.
    const std::string path = "/PostView.naver?blogId=" + BlogIdInUrl() + "&logNo=" + logNo;
    if (FetchEvents.OnNote) FetchEvents.OnNote("글 본문이 없어 모바일 화면으로 읽습니다: " + mobileBase_ + path);
    page = FetchMobile(path, TExpected::Post);
    if (Http.Status != 200) return Post;
    videos.clear();
    postPage = ReadNaverPostPage(page, context);
  }
  if (postPage.Kind != TPostPageKind::Post) return Post;

  if (listed == postCategory_.end() || Post.Category.empty()) {
    std::string category = postPage.CategoryNo.empty() ? std::string() : CategoryName(postPage.CategoryNo);
    if (category.empty()) category = postPage.CategoryName;
    if (!category.empty()) Post.Category = std::move(category);
  }

  // The page's date carries the time of day the list leaves out.
  double date = 0;
  if (ReadNaverDateText(postPage.DateText, RunStart, date)) Post.PostDate = KoreaDayCountTime(date);
  // and the property block its seconds.
  if (postPage.AddedUnixSeconds > 0) Post.PostDate = KoreaPostTime(postPage.AddedUnixSeconds);

  Post.Content = std::move(postPage.Html);
  Post.Videos = std::move(videos);
  ConvertImages(Post);
  for (const auto& what : unreadable) {
    ++counters_.PartsLost;
    if (FetchEvents.OnPartLost) FetchEvents.OnPartLost("[" + Post.Category + "] \"" + Post.Title + "\" " + what);
  }

  const auto tags = ReadTolerantJson(
      FetchDesktop(TagPath(logNo), TExpected::Tags));
  if (!tags) return Post;
  for (const TJsonValue& entry : (*tags)["taglist"].Items) {
    const std::string number = entry["logno"].AsText().empty() ? entry["logNo"].AsText() : entry["logno"].AsText();
    if (!number.empty() && number != Post.PostId) continue;
    std::vector<std::string> names;
    SplitByChar(entry["tagName"].AsText(), names, ',');
    Post.Tags.clear();
    // Split before decoding: an encoded "," is part of its tag's name.
    for (const auto& name : names) {
      std::string tag = TrimText(DecodeListText(name));
      if (!tag.empty()) Post.Tags.push_back(std::move(tag));
    }
    break;
  }
  return Post;
}

TLoginNeeds TNaverNowSource::LoginNeeds() const {
  return {{"NID_AUT", "NID_SES"}, "naver.com", NaverNowLoginOrigins()};
}

namespace {

// The site's login page, or a way to it: the login host's address or its form.
bool IsLoginAnswer(const THttpClient& Answer) {
  const auto toLogin = [](std::string_view Text) {
    return Text.find("nid.naver.com") != std::string_view::npos || Text.find("nidlogin") != std::string_view::npos;
  };
  if (Answer.Status >= 300 && Answer.Status < 400) {
    for (const auto& line : Answer.Headers)
      if (StartsWithNoCase(line, "Location:")) return toLogin(line);
    return false;
  }
  return Answer.Body.find("nidlogin.login") != std::string::npos || Answer.Body.find("frmNIDLogin") != std::string::npos;
}

}  // namespace

TLoginState TNaverNowSource::CheckLogin() {
  // Asked outside the pages' counts: the blog's first page still tells whether the blog exists.
  const std::string url = blogBase_ + "/MyBlog.naver";
  for (size_t retry = 0;; ++retry) {
    Http.Clear();
    Http.ExtraHeaders = {"Referer: " + blogBase_ + "/"};
    Http.Send("GET", RequestUrl(url));
    // A redirect is the answer itself here: a live session is sent on to its blog.
    if (Http.Failure == THttpFailure::None && Http.Status >= 200 && Http.Status < 400) break;
    std::string reason;
    if (JudgeHttpAnswer(Http, reason) != TFetchVerdict::Temporary || retry >= Retry.Pauses.size()) {
      if (FetchEvents.OnFailed) FetchEvents.OnFailed(url, reason);
      return TLoginState::Unanswered;
    }
    const auto pause = RetryPause(Http, Retry, retry);
    if (FetchEvents.OnRetry) FetchEvents.OnRetry(url, reason, static_cast<int>(retry + 1), pause);
    if (!PauseUnlessAborted(Http, pause)) return TLoginState::Unanswered;
  }
  const TLoginState state = IsLoginAnswer(Http) ? TLoginState::Expired : TLoginState::LoggedIn;
  std::string().swap(Http.Body);
  return state;
}

const std::string& TNaverNowSource::BlogNumber(const std::string& LogNo) {
  if (!blogNo_.empty() || blogNoAsked_) return blogNo_;
  blogNoAsked_ = true;
  Http.ExtraHeaders = {"Referer: " + mobileBase_ + "/" + BlogIdInUrl() + "/" + LogNo};
  const auto answer = ReadTolerantJson(MakeValidUtf8(FetchPage(
      mobileBase_ + "/api/blogs/" + BlogIdInUrl() + "/posts/" + LogNo + "/comments-info",
      std::bind_front(JudgeAnswer, TExpected::CommentsInfo))));
  if (Http.Status == 200 && answer) {
    const std::string number = (*answer)["result"]["blogNo"].AsText();
    if (!number.empty() && number.size() <= 18 && number.find_first_not_of("0123456789") == std::string::npos)
      blogNo_ = number;
  }
  return blogNo_;
}

std::string TNaverNowSource::CommentPagePath(const std::string& LogNo, int PageNo) {
  // "201" is the service's fixed kind of a blog post; pool "blogid" (an older
  // "cbox9" is refused) and the answer as a script call, as the site's pages ask.
  return "/commentBox/cbox/web_naver_list_jsonp.json?ticket=blog&templateId=default&pool=blogid&lang=ko&country="
         "&objectId=" + blogNo_ + "_201_" + LogNo + "&categoryId=&pageSize=" + std::to_string(CommentsPerPage) +
         "&indexSize=10&groupId=" + blogNo_ + "&listType=OBJECT&pageType=more&page=" + std::to_string(PageNo) +
         "&initialize=true&useAltSort=true&replyPageSize=10&showReply=true&_callback=tavrinComments";
}

void TNaverNowSource::ReadComments(TSourcePost& Post) {
  Post.Comments.clear();
  Post.CommentsLeftOut = 0;
  Post.CommentsRead = false;
  // The list says the post has none: nothing to ask.
  if (Post.ListCommentCount == 0) {
    Post.CommentsRead = true;
    return;
  }
  const std::string logNo = PercentEncode(Post.PostId, PercentUrlName);
  if (BlogNumber(logNo).empty()) {
    ++counters_.PagesFailed;
    if (FetchEvents.OnFailed)
      FetchEvents.OnFailed(mobileBase_ + "/api/blogs/" + BlogIdInUrl() + "/posts/" + logNo + "/comments-info",
                           "블로그 번호를 알 수 없어 댓글을 받지 못했습니다");
    return;
  }
  const TCommentContext context{BlogId, blogBase_};
  TNaverCommentTree tree;
  for (int pageNo = 1; pageNo <= MaxCommentPages; ++pageNo) {
    // The service answers only requests that come from the post's own page.
    Http.ExtraHeaders = {"Referer: " + mobileBase_ + "/" + BlogIdInUrl() + "/" + logNo};
    const std::string answer =
        MakeValidUtf8(FetchPage(commentBase_ + CommentPagePath(logNo, pageNo), std::bind_front(JudgeAnswer, TExpected::Comments)));
    if (Http.Status != 200) return;
    TNaverCommentPage page = ReadNaverCommentPage(answer, context);
    if (page.Kind == TCommentAnswerKind::Closed) break;
    if (page.Kind != TCommentAnswerKind::Comments) return;
    // A service that answers a page past its last with another page has no more.
    if (page.Page > 0 && page.Page != pageNo) break;
    const bool last = page.Entries.empty() || page.TotalPages <= pageNo;
    tree.Add(std::move(page.Entries));
    if (last) break;
  }
  Post.Comments = tree.Comments();
  Post.CommentsLeftOut = tree.LeftOut();
  Post.CommentsRead = true;
  if (const int missing = tree.MissingReplies(); missing > 0 && FetchEvents.OnNote)
    FetchEvents.OnNote(FormatText("[%s] \"%s\" 답글 %d개는 댓글 서비스가 보내지 않았습니다.", {Post.Category, Post.Title, missing}));
}

}  // namespace tavrin

namespace tavrin {

TVideoPlay TNaverNowSource::ReadVideoPlay(const TSourceVideo& Video) {
  // The id and key are the page's text: encoded, they change nothing of the request but their own values.
  const std::string url = videoPlayBase_ + "/" + PercentEncode(Video.VideoId, PercentUrlName) +
                          "?key=" + PercentEncode(Video.Key, PercentUrlName);
  const std::vector<std::string> headers = {"Referer: " + blogBase_ + "/"};
  for (size_t attempt = 0;; ++attempt) {
    Http.Clear();
    Http.ExtraHeaders = headers;
    Http.Send("GET", RequestUrl(url));
    if (Http.Failure == THttpFailure::Aborted) return {.Problem = "중지했습니다"};
    std::string reason;
    const TFetchVerdict verdict = JudgeHttpAnswer(Http, reason);
    // An error answer (an expired key's 403 too) says why in its body.
    if (Http.Failure == THttpFailure::None && !Http.Body.empty() && (verdict == TFetchVerdict::Good || Http.Status < 500)) {
      TVideoPlay play = ReadNaverVideoPlay(Http.Body);
      if (!play.Playable && verdict != TFetchVerdict::Good && play.Problem.empty()) play.Problem = reason;
      return play;
    }
    if (verdict != TFetchVerdict::Temporary || attempt >= Retry.Pauses.size())
      return {.Problem = "재생 정보를 받지 못했습니다 (" + reason + ")"};
    const auto pause = RetryPause(Http, Retry, attempt);
    if (FetchEvents.OnRetry) FetchEvents.OnRetry(url, reason, static_cast<int>(attempt + 1), pause);
    if (!PauseUnlessAborted(Http, pause)) return {.Problem = "중지했습니다"};
  }
}

}  // namespace tavrin
