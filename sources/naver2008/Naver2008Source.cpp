#include "sources/naver2008/Naver2008Source.h"

#include <algorithm>
#include <string_view>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Endpoints.h"
#include "sources/StepPast.h"
#include "support/PercentEncode.h"
#include "support/PostHtml.h"
#include "support/TagList.h"
#include "support/TextCut.h"

namespace tavrin {

namespace {

constexpr std::string_view CategoryMark = "javascript:category.viewPostList(";
constexpr std::string_view AllPostsName = "전체보기";
constexpr std::string_view PostMark = "javascript:goPostView(";
constexpr std::string_view DateCellMark = "<td class=\"t5\">";
constexpr std::string_view PostCategoryMark = "javascript:PostList(";
constexpr std::string_view PostingStart = "<!-- 포스팅 -->";
constexpr std::string_view PostingEnd = "<!-- //포스팅 -->";
constexpr std::string_view PostViewStart = "<div id=\"post-view\" class=\"post-view pcol2\">";
constexpr std::string_view TagsMark = "<!-- 태그 -->";
constexpr std::string_view TagNameMark = "tagName\":\"";

}  // namespace

TNaver2008Source::TNaver2008Source() {
  for (auto& mask : NaverImageMasks()) ImageMasks.push_back(std::move(mask));
}

std::string TNaver2008Source::FetchSitePage(std::string_view Path) {
  // The site serves CP949; everything after this reads UTF-8.
  return Cp949ToUtf8(FetchPage(RequestUrl(NaverBlogBase() + std::string(Path))));
}

std::string TNaver2008Source::RequestUrl(std::string_view Url) const {
  // Each run of non-ASCII characters is encoded as a whole, and every byte of it
  // escaped: a CP949 trail byte may be an ASCII letter.
  return PercentEncodeNonAscii(Url, Utf8ToCp949Bytes);
}

std::string TNaver2008Source::BlogIdQuery() const { return "?blogId=" + BlogId; }

std::vector<TSourceCategory> TNaver2008Source::ReadCategoryList() {
  std::vector<TSourceCategory> categories;
  const std::string text = FetchSitePage("/NBlogMain.nhn" + BlogIdQuery());
  const std::string idMark = BlogId + "', '";
  std::string_view rest = text;
  while (StepPast(rest, CategoryMark)) {
    std::string name = GetBetween(rest, ">", "<");
    if (name == AllPostsName) continue;
    categories.push_back(TSourceCategory{std::move(name), GetBetween(rest, idMark, "'")});
  }
  return categories;
}

std::vector<TSourcePost> TNaver2008Source::ReadListPage(int32_t PageNo) {
  std::vector<TSourcePost> posts;
  std::string categoryNo = "0";
  if (!CategoryFilter.empty()) {
    categoryNo = FindCategoryId();
    if (categoryNo.empty()) return posts;
  }
  const std::string text = FetchSitePage("/PostListTop.nhn" + BlogIdQuery() + "&categoryNo=" + categoryNo +
                                         "&viewdate=&postListTopCurrentPage=" + std::to_string(PageNo));
  std::string_view rest = text;
  while (StepPast(rest, PostMark)) {
    TSourcePost post;
    post.PostId = GetBetween(rest, "'", "'");
    post.Title = GetBetween(rest, ">", "<");
    // No date cell in the rest: this entry and every later one go without one.
    if (!StepPast(rest, DateCellMark)) break;
    std::string date = GetBetween(rest, "value=\"", "\"");
    std::replace(date.begin(), date.end(), '/', '-');
    post.PostDate = KoreaDayCountTime(DateTextToDateTime(date));
    posts.push_back(std::move(post));
  }
  return posts;
}

TSourcePost TNaver2008Source::ReadPost(TSourcePost Post) {
  const std::string postQuery = BlogIdQuery() + "&logNo=" + Post.PostId;
  const std::string text = FetchSitePage("/PostView.nhn" + postQuery);

  std::string_view rest = text;
  if (StepPast(rest, PostCategoryMark)) Post.Category = GetBetween(rest, ">", "<");

  std::string body = GetSection(text, PostingStart, PostingEnd);
  if (body.empty()) {
    body = GetSection(text, PostViewStart, TagsMark);
    if (!body.empty()) body.insert(0, PostViewStart);
  }
  Post.Content = CleanPostHtml(body);
  ConvertImages(Post);

  const std::string tags = FetchSitePage("/BlogTagListInfo.nhn" + postQuery);
  Post.Tags = SplitTagList(GetBetween(tags, TagNameMark, "\""));
  return Post;
}

}  // namespace tavrin
