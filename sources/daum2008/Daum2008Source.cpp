#include "sources/daum2008/Daum2008Source.h"

#include <algorithm>
#include <string_view>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Endpoints.h"
#include "sources/StepPast.h"
#include "support/AsciiText.h"
#include "support/PostHtml.h"
#include "support/StripTags.h"
#include "support/TagList.h"
#include "support/TextCut.h"

namespace tavrin {

namespace {

constexpr std::string_view MenuEndMark = "menuFooter1";
constexpr std::string_view CategoryMark = "viewAjaxCateArticle";
constexpr std::string_view PostMark = "\"/_blog/BlogView.do";
constexpr std::string_view DateMark = "class=\"date\"><span class=\"number\">";
constexpr std::string_view ArticleViewMark = "[ Article View ]";
constexpr std::string_view PostCategoryMark = "_blog/ArticleCateList.do";
constexpr std::string_view BodyStart = "<textarea style=\"display:none\" start>";
constexpr std::string_view BodyEnd = "</textarea end>";
constexpr std::string_view KeywordsMark = "<meta name=\"keywords\" content=\"";

}  // namespace

std::string DaumCategoryName(std::string_view LinkText) {
  std::string text = StripTags(LinkText);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  if (text.size() < 4 || text.back() != ')') return std::string(LinkText);
  size_t open = text.size() - 1;
  while (open > 0 && text[open - 1] >= '0' && text[open - 1] <= '9') --open;
  // At least one digit, then the bracket, then a blank before it.
  if (open == text.size() - 1 || open < 2 || text[open - 1] != '(' || (text[open - 2] != ' ' && text[open - 2] != '\t'))
    return std::string(LinkText);
  text.resize(open - 2);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text.empty() ? std::string(LinkText) : text;
}

TDaum2008Source::TDaum2008Source() {
  for (auto& mask : DaumImageMasks()) ImageMasks.push_back(std::move(mask));
}

std::string TDaum2008Source::FetchSitePage(std::string_view Path) {
  // The site serves UTF-8: repaired, not converted, so characters outside the
  // Korean code page (emoji, rare Hanja) survive.
  return MakeValidUtf8(FetchPage(DaumBlogBase() + std::string(Path)));
}

std::string TDaum2008Source::BlogKeyQuery() const { return "?blogid=" + DaumBlogKey; }

std::vector<TSourceCategory> TDaum2008Source::ReadCategoryList() {
  const std::string start = FetchPage(DaumBlogBase() + "/" + BlogId);  // used as received
  std::string key = GetBetween(start, "blogid=", "\"");
  if (const auto amp = key.find('&'); amp != std::string::npos) key.resize(amp);
  DaumBlogKey = std::move(key);

  std::string text = MakeValidUtf8(TrimText(FetchPage(DaumBlogBase() + "/_blog/blogMain.do" + BlogKeyQuery())));
  if (const auto footer = text.find(MenuEndMark); footer != std::string::npos) text.resize(footer);
  RemoveBlocks(text, "<!--", "-->");

  std::vector<TSourceCategory> categories;
  std::string_view rest = text;
  while (StepPast(rest, CategoryMark))
    categories.push_back(TSourceCategory{DaumCategoryName(GetBetween(rest, ">", "</a>")), GetBetween(rest, "CATEGORYID=", "&")});
  // The filter is compared the same way: typed as the menu shows it, count and all, it still names the category.
  if (!CategoryFilter.empty()) CategoryFilter = DaumCategoryName(CategoryFilter);
  return categories;
}

std::vector<TSourcePost> TDaum2008Source::ReadListPage(int32_t PageNo) {
  std::vector<TSourcePost> posts;
  std::string path;
  if (CategoryFilter.empty()) {
    path = "/_blog/blogMain.ajax" + BlogKeyQuery() + "&beforePage=0&currentPage=" + std::to_string(PageNo) +
           "&maxarticleno=99999999&minarticleno=99999999&listScale=3&viewKind=B0802&alllist=Y&totalcnt=14";
  } else {
    const std::string categoryId = FindCategoryId();
    if (categoryId.empty()) return posts;
    path = "/_blog/ArticleCateList.ajax" + BlogKeyQuery() + "&beforePage=0&currentPage=" +
           std::to_string(PageNo) + "&dispkind=B2202&CATEGORYID=" + categoryId +
           "&maxarticleno=99999999&minarticleno=99999999&totalcnt=1";
  }
  const std::string text = FetchSitePage(path);

  std::string_view rest = text;
  while (StepPast(rest, PostMark)) {
    TSourcePost post;
    post.PostId = TrimText(GetBetween(rest, "articleno=", "&"));
    post.Title = TrimText(GetBetween(rest, ">", "<"));
    // No date mark in the rest: this entry and every later one go without one.
    if (rest.find(DateMark) == std::string_view::npos) break;
    std::string date = GetBetween(rest, DateMark, "<");
    std::replace(date.begin(), date.end(), '.', '-');
    post.PostDate = KoreaDayCountTime(DateTextToDateTime(date));
    posts.push_back(std::move(post));
    StepPast(rest, DateMark);
  }
  return posts;
}

TSourcePost TDaum2008Source::ReadPost(TSourcePost Post) {
  const std::string text = FetchSitePage("/_blog/BlogView.do" + BlogKeyQuery() + "&articleno=" + Post.PostId);

  if (const auto view = text.find(ArticleViewMark); view != std::string::npos) {
    std::string_view rest = std::string_view(text).substr(view + 1);
    if (StepPast(rest, PostCategoryMark)) Post.Category = StripTags(GetBetween(rest, ">", "</a>"));
  }
  Post.Content = CleanPostHtml(GetSection(text, BodyStart, BodyEnd));
  ConvertImages(Post);
  Post.Tags = SplitTagList(GetBetween(text, KeywordsMark, "\""));
  return Post;
}

}  // namespace tavrin
