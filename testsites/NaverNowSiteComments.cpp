// The stand-in's comment service, with the quirks of the real one: JSONP or
// JSON, a Referer required (403 with an empty body without it), code 3300 for
// a wrong ticket or pool, newest first, replies nested in replyList or flat at
// replyLevel 2, comment numbers as bare 18-digit numbers, secret comments
// without their text unless the owner's login comes, deleted and blinded ones
// by their flags, and success:false for a post that takes no comments.
#include <algorithm>

#include "testsites/JsonText.h"
#include "testsites/NaverNowSite.h"
#include "testsites/RequestTarget.h"

namespace tavrin::testsites {

namespace {

constexpr auto Answer = TypedAnswer;

// The service's entry of one comment or reply.
std::string CommentEntry(const NowComment& Comment, const std::string& ParentNo, int ReplyCount, bool LoggedIn,
                         const std::string& ReplyList) {
  const bool hidden = Comment.Deleted || Comment.Blind || (Comment.Secret && !LoggedIn);
  std::string images;
  for (const auto& path : Comment.ImagePaths) images += (images.empty() ? "" : ",") + JsonText(path);
  const bool reply = ParentNo != Comment.No;
  return "{\"commentNo\":" + Comment.No + ",\"parentCommentNo\":" + ParentNo + ",\"replyLevel\":" + (reply ? "2" : "1") +
         ",\"replyCount\":" + std::to_string(ReplyCount) + ",\"replyAllCount\":" + std::to_string(ReplyCount) +
         ",\"contents\":" + JsonText(hidden ? std::string() : Comment.Contents) +
         ",\"userName\":" + JsonText(Comment.UserName) + ",\"maskedUserName\":" +
         JsonText(Comment.ProfileUserId.empty() ? "****" : Comment.ProfileUserId.substr(0, 2) + "****") +
         ",\"profileUserId\":" + JsonText(Comment.ProfileUserId) + ",\"userProfileImage\":\"\",\"userHomepageUrl\":" +
         (Comment.Homepage.empty() ? std::string("null") : JsonText(Comment.Homepage)) +
         ",\"regTime\":" + JsonText(Comment.RegTime) + ",\"modTime\":" + JsonText(Comment.RegTime) +
         ",\"sympathyCount\":0,\"commentType\":\"" + (images.empty() ? "txt" : "img") + "\",\"imagePathList\":" +
         (images.empty() ? std::string("null") : "[" + images + "]") + ",\"deleted\":" + (Comment.Deleted ? "true" : "false") +
         ",\"blind\":" + (Comment.Blind ? "true" : "false") + ",\"secret\":" + (Comment.Secret ? "true" : "false") +
         ",\"visible\":" + (hidden ? "false" : "true") + ",\"expose\":true,\"hiddenByCleanbot\":false,\"mine\":false,"
         "\"manager\":" + (Comment.Manager ? "true" : "false") + ",\"replyList\":" +
         (ReplyList.empty() ? std::string("null") : "[" + ReplyList + "]") + "}";
}

}  // namespace

bool NaverNowSite::LoggedIn(const HttpRequest& Request) const {
  const std::string cookies = "; " + Request.Header("Cookie") + ";";
  return cookies.find("; NID_AUT=" + blog_.LoginAut + ";") != std::string::npos &&
         cookies.find("; NID_SES=" + blog_.LoginSes + ";") != std::string::npos;
}

HttpResponse NaverNowSite::CommentsInfo(const HttpRequest& Request, std::string_view LogNo) const {
  if (Request.Header("Referer").empty()) return Answer(403, "Forbidden", "application/json;charset=UTF-8", "");
  const NowPost* post = Find(LogNo);
  if (post == nullptr || post->Access == NowAccess::Missing)
    return Answer(404, "Not Found", "application/json;charset=UTF-8",
                  "{\"isSuccess\":false,\"result\":{\"errorCode\":\"not_exist_post\"}}");
  return Answer(200, "OK", "application/json;charset=UTF-8",
                "{\"isSuccess\":true,\"result\":{\"blogNo\":" + blog_.BlogNo + ",\"logNo\":" + post->LogNo +
                    ",\"totalCount\":" + std::to_string(post->Comments.size()) + "}}");
}

HttpResponse NaverNowSite::HandleComments(const HttpRequest& Request) {
  const LoggedUntilAnswered logged{*log_, log_->Add(CommentHostName, Request)};
  Delay();
  const auto target = RequestTarget::Parse(Request.Target);
  const bool jsonp = target.Path == "/commentBox/cbox/web_naver_list_jsonp.json";
  if (!jsonp && target.Path != "/commentBox/cbox/web_naver_list_json.json")
    return Answer(404, "Not Found", "text/html", "<html><body>Not Found</body></html>");
  if (Request.Header("Referer").empty()) return Answer(403, "Forbidden", "text/html", "");
  std::string body;
  const std::string objectId = target.ParamOr("objectId");
  const std::string prefix = blog_.BlogNo + "_201_";
  const NowPost* post = objectId.starts_with(prefix) ? Find(std::string_view(objectId).substr(prefix.size())) : nullptr;
  if (target.ParamOr("ticket") != "blog" || target.ParamOr("pool") != "blogid") {
    body = "{\"success\":false,\"code\":\"3300\",\"message\":\"서비스 정책에 의해 사용이 제한되었습니다.\",\"lang\":\"ko\","
           "\"country\":\"KR\",\"result\":{},\"date\":\"2026-05-17T02:55:02+0000\"}";
  } else if (post != nullptr && post->CommentsClosed) {
    body = "{\"success\":false,\"code\":\"3999\",\"message\":\"댓글을 허용하지 않는 포스트입니다.\",\"lang\":\"ko\","
           "\"result\":{}}";
  } else {
    static const NowPost none;
    const int pageSize = std::clamp(target.IntParam("pageSize", 20), 1, 100);
    body = CommentPage(post != nullptr ? *post : none, std::max(1, target.IntParam("page", 1)), pageSize, LoggedIn(Request));
  }
  if (jsonp) body = "/**/" + target.ParamOr("_callback", "callback") + "(" + body + ");";
  return Answer(200, "OK", jsonp ? "application/javascript;charset=UTF-8" : "application/json;charset=UTF-8", body);
}

std::string NaverNowSite::CommentPage(const NowPost& Post, int PageNo, int PageSize, bool LoggedIn) const {
  // The top-level comment each entry stands under, following replies to replies.
  const auto topOf = [&Post](const NowComment& Comment) {
    const NowComment* at = &Comment;
    for (int step = 0; step < 8 && !at->ParentNo.empty(); ++step) {
      const auto parent = std::find_if(Post.Comments.begin(), Post.Comments.end(),
                                       [&](const NowComment& Other) { return Other.No == at->ParentNo; });
      if (parent == Post.Comments.end()) break;
      at = &*parent;
    }
    return at->No;
  };
  // Newest first: the service lists in the reverse of the order written.
  std::vector<const NowComment*> listed;
  int comments = 0, replies = 0;
  for (auto entry = Post.Comments.rbegin(); entry != Post.Comments.rend(); ++entry) {
    const bool reply = !entry->ParentNo.empty();
    (reply ? replies : comments) += 1;
    if (!reply || blog_.FlatReplies) listed.push_back(&*entry);
  }
  const auto repliesOf = [&](const NowComment& Comment) {
    std::vector<const NowComment*> found;
    for (const auto& entry : Post.Comments)
      if (!entry.ParentNo.empty() && topOf(entry) == Comment.No) found.push_back(&entry);
    return found;
  };
  const int total = static_cast<int>(listed.size());
  const int pages = std::max(1, (total + PageSize - 1) / PageSize);
  // Past the last page the service answers the last one, and says so in its page model.
  const int page = std::min(PageNo, pages);
  std::string list;
  for (int i = (page - 1) * PageSize; i < std::min(total, page * PageSize); ++i) {
    const NowComment& entry = *listed[static_cast<size_t>(i)];
    const std::vector<const NowComment*> under = entry.ParentNo.empty() ? repliesOf(entry) : std::vector<const NowComment*>{};
    std::string nested;
    if (!blog_.FlatReplies)
      for (const NowComment* reply : under)
        nested += (nested.empty() ? "" : ",") + CommentEntry(*reply, reply->ParentNo, 0, LoggedIn, "");
    const std::string parent = entry.ParentNo.empty() ? entry.No : entry.ParentNo;
    list += (list.empty() ? "" : ",") + CommentEntry(entry, parent, static_cast<int>(under.size()), LoggedIn, nested);
  }
  return "{\"success\":true,\"code\":\"1000\",\"message\":\"요청을 성공적으로 처리하였습니다.\",\"lang\":\"ko\",\"country\":\"KR\","
         "\"result\":{\"commentList\":[" + list + "],\"count\":{\"comment\":" + std::to_string(comments) +
         ",\"reply\":" + std::to_string(replies) + ",\"total\":" + std::to_string(comments + replies) +
         "},\"pageModel\":{\"page\":" + std::to_string(page) + ",\"pageSize\":" + std::to_string(PageSize) +
         ",\"totalPages\":" + std::to_string(pages) + ",\"lastPage\":" + std::to_string(pages) + ",\"nextPage\":" +
         std::to_string(std::min(page + 1, pages)) + ",\"totalRows\":" + std::to_string(total) +
         "},\"sort\":\"NEW\"},\"date\":\"2026-05-17T02:55:02+0000\"}";
}

}  // namespace tavrin::testsites
