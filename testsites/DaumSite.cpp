/*
 * Answers the requests of a blog reader from a BlogDescription held in memory. The server hands
 * each request to Handle, which logs it, tries the site's pictures and then picks a page builder
 * by path. A client can walk it as a chain: the start page gives the blog's key, the main page the
 * categories, the list pages the article numbers, and the post page the body. Apart from the start
 * page, every page wants that key in blogid. Pictures placed elsewhere are served by a second host
 * that writes to the same log.
 */
#include "testsites/DaumSite.h"

#include <cstdlib>

#include "testsites/EnvironmentVariable.h"
#include "testsites/MixedLineEnds.h"
#include "testsites/PostBody.h"
#include "testsites/RequestTarget.h"

namespace tavrin::testsites {

namespace {

constexpr std::string_view ForeignCookie = "FID=TAVRINFOREIGN";

// Title and MoreHead go in as they are, without HTML escaping. MoreHead lands before the title and
// has to bring its own line end.
std::string PageHead(std::string_view Title, std::string_view MoreHead = {}) {
  std::string head = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\n";
  head += "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n";
  head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n";
  head += MoreHead;
  head += "<title>";
  head += Title;
  head += "</title>\n";
  head += "<link rel=\"stylesheet\" type=\"text/css\" href=\"/_blog/css/blog.css\" />\n";
  head += "<script type=\"text/javascript\" src=\"/_blog/js/blog.js\"></script>\n";
  head += "</head>\n";
  return head;
}

std::string NotFoundPage() {
  return PageHead("Daum 블로그") +
         "<body>\n<div class=\"error\">요청하신 페이지를 찾을 수 없습니다.</div>\n</body>\n</html>\n";
}

// Leaves the status as HttpResponse starts it, also for NotFoundPage, so a wrong key or article
// number is told by the page text and not by a 404.
HttpResponse Utf8Page(std::string_view Text) {
  HttpResponse response;
  response.Headers.emplace_back("Content-Type", "text/html; charset=utf-8");
  response.Body = MixLineEnds(Text);
  return response;
}

std::string CategoryLink(std::string_view Key, const BlogCategory& Category) {
  return "<li class=\"cate\"><a href=\"#\" onclick=\"viewAjaxCateArticle('" + std::string(Key) +
         "', '/_blog/ArticleCateList.do?blogid=" + std::string(Key) + "&CATEGORYID=" + Category.Id +
         "&dispkind=B2201'); return false;\">" +
         (Category.LinkHtml.empty() ? Category.Name : Category.LinkHtml) + "</a></li>\n";
}

}  // namespace

// Members are set up in the order the class declares them: log_ has to exist before foreign_,
// which shares it. The handler captures this, so the object has to stay where it was built.
DaumSite::DaumSite(BlogDescription Blog)
    : blog_(std::move(Blog)),
      log_(std::make_shared<RequestLog>()),
      foreign_(std::string(ForeignHostName), log_, std::string(ForeignCookie)),
      server_([this](const HttpRequest& Request) { return Handle(Request); }) {
  for (const auto& post : blog_.Posts)
    for (const auto& picture : post.Pictures) {
      if (picture.Place == PicturePlace::Site)
        pictures_.Add(picture);
      else
        foreign_.Add(picture);
    }
}

DaumSite::~DaumSite() = default;

std::string DaumSite::BaseUrl() const { return server_.BaseUrl(); }

// Replaces any earlier value, and the destructor doesn't remove it.
void DaumSite::SetEnvironment() const { setenv("TAVRIN_DAUM_BLOG_BASE", BaseUrl().c_str(), 1); }

// The path is appended directly to the base address, so it has to start with a slash.
std::string DaumSite::PictureUrl(const BlogPicture& Picture) const {
  return (Picture.Place == PicturePlace::Site ? server_.BaseUrl() : foreign_.BaseUrl()) + Picture.Path;
}

// PostPage embeds this same text, so a test can compare what it extracted with it.
std::string DaumSite::BodyHtml(const BlogPost& Post) const {
  return ExpandBody(Post, [this](const BlogPicture& Picture) { return PictureUrl(Picture); });
}

HttpResponse DaumSite::Handle(const HttpRequest& Request) {
  // Logged before any routing, so requests that end in a 404 are recorded too.
  log_->Add(SiteHostName, Request);
  HttpResponse response;
  const auto target = RequestTarget::Parse(Request.Target);
  const bool ourKey = target.ParamOr("blogid") == blog_.DaumKey;
  // Pictures are matched on the raw target with its query, before the page paths, so a picture
  // whose target equals a page's address would win.
  if (auto picture = pictures_.Answer(Request.Target)) {
    response = std::move(*picture);
  } else if (target.Path == "/" + blog_.BlogId) {
    response = Utf8Page(StartPage());
  } else if (target.Path == "/_blog/blogMain.do") {
    response = Utf8Page(ourKey ? MainPage() : NotFoundPage());
  } else if (target.Path == "/_blog/blogMain.ajax") {
    response = Utf8Page(ourKey ? ListPage({}, target.IntParam("currentPage")) : NotFoundPage());
  } else if (target.Path == "/_blog/ArticleCateList.ajax") {
    const auto category = target.ParamOr("CATEGORYID");
    // The category has to exist: an empty id passed on to ListPage would select the posts of all
    // categories.
    response = Utf8Page(ourKey && FindCategory(blog_, category)
                            ? ListPage(category, target.IntParam("currentPage"))
                            : NotFoundPage());
  } else if (target.Path == "/_blog/BlogView.do") {
    const BlogPost* post = ourKey ? FindPost(blog_, target.ParamOr("articleno")) : nullptr;
    response = Utf8Page(post ? PostPage(*post) : NotFoundPage());
  } else {
    response.Status = 404;
    response.Reason = "Not Found";
    response.Headers.emplace_back("Content-Type", "text/html");
    response.Body = "<html><body><h1>404 Not Found</h1></body></html>";
  }
  // Added after the branches, so pictures and error answers carry the cookie as well.
  response.Headers.emplace_back("Set-Cookie", std::string(SiteCookie) + "; path=/; HttpOnly");
  return response;
}

std::string DaumSite::StartPage() const {
  std::string page = PageHead(blog_.Title);
  page += "<frameset rows=\"0,*\" border=\"0\" frameborder=\"0\">\n";
  page += "<frame name=\"hiddenFrame\" src=\"about:blank\" noresize=\"noresize\" />\n";
  // The only place where a client that knows just the blog's name learns its key. The ampersand is
  // escaped here, so the client has to decode &amp; before it requests the frame.
  page += "<frame name=\"BlogMain\" src=\"/_blog/blogMain.do?blogid=" + blog_.DaumKey +
          "&amp;alllist=Y\" marginwidth=\"0\" marginheight=\"0\" />\n";
  page += "</frameset>\n</html>\n";
  return page;
}

std::string DaumSite::MainPage() const {
  // Blank lines and spaces around the page: the source trims them away.
  std::string page = "\n  \n" + PageHead(blog_.Title);
  page += "<body>\n<div id=\"blogTitle\"><h1>" + blog_.Title + "</h1></div>\n";
  page += "<div id=\"cateList\" class=\"menuBox\">\n<h3>카테고리</h3>\n<ul>\n";
  page += "<li class=\"cateAll\"><a href=\"/_blog/ArticleList.do?blogid=" + blog_.DaumKey +
          "\">전체보기 (" + std::to_string(blog_.Posts.size()) + ")</a></li>\n";
  for (const auto& category : blog_.Categories) page += CategoryLink(blog_.DaumKey, category);
  // A category the owner hid: the site leaves it in a comment.
  page += "<!--\n" +
          CategoryLink(blog_.DaumKey, BlogCategory{"99999", "숨긴 카테고리", {}}) + "-->\n";
  page += "</ul>\n</div>\n";
  // Has the same markup as a real category link but sits outside cateList, so a reader that
  // collects links over the whole page would take this one for a category.
  page += "<div id=\"menuFooter1\" class=\"menuFooter\">\n<ul>\n" +
          CategoryLink(blog_.DaumKey, BlogCategory{"0", "방명록", {}}) + "</ul>\n</div>\n";
  page += "</body>\n</html>\n   \n";
  return page;
}

std::string DaumSite::ListPage(std::string_view CategoryId, int PageNo) const {
  std::string page = "<div class=\"articleList\">\n";
  // The qualified name is needed because the member ListPage hides the free function of the same
  // name, which does the paging.
  for (const BlogPost* post : tavrin::testsites::ListPage(blog_, CategoryId, PageNo)) {
    const std::string view = "/_blog/BlogView.do?blogid=" + blog_.DaumKey + "&articleno=" + post->Id;
    page += "<dl class=\"article\">\n<dt class=\"title\"><a href=\"" + view + "&categoryId=" +
            post->CategoryId + "&regdt=20080315\" class=\"link_title\">\n  " + post->Title + "  \n</a></dt>\n";
    // A second link with the same articleno in each entry: counting BlogView links would find
    // every post twice. Only the title link has the class link_title.
    page += "<dd class=\"info\"><a href=\"" + view + "&_comment=Y#comment\" class=\"comment\">댓글 <span>0</span></a>\n";
    // Without a date the entry still keeps its info block and comment link.
    if (post->ListDate)
      page += "<span class=\"date\"><span class=\"number\">" + post->DateText + "</span></span>\n";
    page += "</dd>\n</dl>\n";
  }
  // A page past the last one is still a normal answer: an empty articleList with the requested
  // number echoed, so a client sees the end by finding no entries.
  page += "</div>\n<div class=\"paging\"><span class=\"current\">" + std::to_string(PageNo) +
          "</span></div>\n";
  return page;
}

std::string DaumSite::PostPage(const BlogPost& Post) const {
  std::string meta;
  if (!Post.Tags.empty()) {
    meta = "<meta name=\"keywords\" content=\"";
    // Joins the tags with commas and no blanks: "a" and "b" give content="a,b". A post without
    // tags has no keywords element at all.
    for (size_t i = 0; i < Post.Tags.size(); ++i) {
      if (i > 0) meta += ",";
      meta += Post.Tags[i];
    }
    meta += "\" />\n";
  }
  std::string page = PageHead(Post.Title, meta);
  page += "<body>\n<div id=\"sideMenu\">\n<ul class=\"cateList\">\n";
  // These links name every category on every post page, ahead of the Article View mark. The post's
  // own category is the one after that mark, with the cB_Folder span.
  for (const auto& category : blog_.Categories)
    page += "<li><a href=\"/_blog/ArticleCateList.do?blogid=" + blog_.DaumKey + "&CATEGORYID=" +
            category.Id + "\">" + category.Name + "</a></li>\n";
  page += "</ul>\n</div>\n";
  page += "<!-- [ Article View ] -->\n<div id=\"articleView\">\n";
  if (const BlogCategory* category = FindCategory(blog_, Post.CategoryId))
    page += "<div class=\"cate\"><a href=\"/_blog/ArticleCateList.do?blogid=" + blog_.DaumKey +
            "&CATEGORYID=" + category->Id + "&dispkind=B2201\"><span class=\"cB_Folder\">" +
            category->Name + "</span></a></div>\n";
  page += "<h3 class=\"cB_Title\">" + Post.Title + "</h3>\n";
  page += "<span class=\"cB_Tdate\">" + Post.DateText + "</span>\n";
  if (Post.HasBody) {
    // The body stands unescaped in the hidden textarea, while contentDiv stays empty. A body
    // holding "</textarea end>" itself would end the block early for a reader searching for that
    // mark.
    page += "<textarea style=\"display:none\" start>" + BodyHtml(Post) + "</textarea end>\n";
    page += "<div id=\"contentDiv\" class=\"article\"></div>\n";
  } else {
    page += "<div class=\"private\">비공개 글입니다.</div>\n";
  }
  page += "</div>\n<!-- [ //Article View ] -->\n</body>\n</html>\n";
  return page;
}

}  // namespace tavrin::testsites
