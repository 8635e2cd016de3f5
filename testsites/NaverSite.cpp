#include "testsites/NaverSite.h"
#include "testsites/EnvironmentVariable.h"

#include <cstdlib>
#include <exception>

#include "testsites/Cp949Text.h"
#include "testsites/MixedLineEnds.h"
#include "testsites/PostBody.h"
#include "testsites/RequestTarget.h"

namespace tavrin::testsites {

namespace {

// Differs from SiteCookie and PictureCookie, so a cookie sent to the wrong host can be recognised
// by its value.
constexpr std::string_view ForeignCookie = "FID=TAVRINFOREIGN";

// Script is copied unchanged between the script tags with no newline added, so callers end their
// text with one themselves. An empty Script still leaves an empty script element in the head.
std::string PageHead(std::string_view Title, std::string_view Script) {
  std::string head;
  head += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n";
  head += "<html>\n<head>\n";
  head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ks_c_5601-1987\">\n";
  head += "<title>";
  head += Title;
  head += " : 네이버 블로그</title>\n";
  head += "<link rel=\"stylesheet\" type=\"text/css\" href=\"/nblog/style/blog.css\">\n";
  head += "<script type=\"text/javascript\">\n";
  head += Script;
  head += "</script>\n</head>\n";
  return head;
}

std::string NoSuchBlogPage() {
  return PageHead("네이버 블로그", "") +
         "<body>\n<div class=\"error\">\n<p>존재하지 않는 블로그입니다.</p>\n</div>\n</body>\n</html>\n";
}

// Line ends are mixed while the text is still UTF-8 and the encoding comes last, so the page
// builders can use ordinary source literals. A ContentType of "text/html" goes out as
// "text/html;charset=MS949".
HttpResponse Cp949Page(std::string_view Utf8Text, std::string_view ContentType) {
  HttpResponse response;
  response.Headers.emplace_back("Content-Type", std::string(ContentType) + ";charset=MS949");
  response.Body = Utf8ToCp949(MixLineEnds(Utf8Text));
  return response;
}

}  // namespace

// Members are set up in the order of their declaration, so log_ and faults_ exist before the
// picture hosts receive them. foreign_ gets the log but not the fault plan. The loop below reads
// blog_ because Blog has been moved from by then.
NaverSite::NaverSite(BlogDescription Blog)
    : blog_(std::move(Blog)),
      log_(std::make_shared<RequestLog>()),
      faults_(std::make_shared<FaultPlan>()),
      pictures_(std::string(PictureHostName), log_, std::string(PictureCookie), true, faults_),
      foreign_(std::string(ForeignHostName), log_, std::string(ForeignCookie)),
      server_([this](const HttpRequest& Request) { return Handle(Request); }) {
  // The choice by Place must stay the same as in PictureUrl, or a page would link a picture at the
  // host that does not hold it.
  for (const auto& post : blog_.Posts)
    for (const auto& picture : post.Pictures)
      (picture.Place == PicturePlace::Site ? pictures_ : foreign_).Add(picture);
}

NaverSite::~NaverSite() = default;

std::string NaverSite::BaseUrl() const { return server_.BaseUrl(); }

// Both masks start with the address of pictures_, so pictures on foreign_ match neither of them.
std::string NaverSite::ImageMasks() const {
  return pictures_.BaseUrl() + "/blogfiles*/*;" + pictures_.BaseUrl() + "/blogimgs/*";
}

void NaverSite::SetEnvironment() const {
  // The last argument makes setenv replace a value that is already there, so with several sites in
  // one process the latest call wins.
  setenv("TAVRIN_NAVER_BLOG_BASE", BaseUrl().c_str(), 1);
  setenv("TAVRIN_NAVER_IMAGE_MASKS", ImageMasks().c_str(), 1);
}

std::string NaverSite::PictureUrl(const BlogPicture& Picture) const {
  return (Picture.Place == PicturePlace::Site ? pictures_ : foreign_).BaseUrl() + Picture.Path;
}

// PostPage embeds this same text, but the result here is still without the mixed line ends and the
// CP949 encoding that Cp949Page applies. A comparison with served bytes has to allow for both.
std::string NaverSite::BodyHtml(const BlogPost& Post) const {
  return ExpandBody(Post, [this](const BlogPicture& Picture) { return PictureUrl(Picture); });
}

HttpResponse NaverSite::Handle(const HttpRequest& Request) {
  // Logged before the fault plan is asked, so requests that get a planned fault are in the log
  // too.
  log_->Add(SiteHostName, Request);
  // A planned fault goes out as it is, without the site cookie added at the end of this method.
  if (auto fault = faults_->Answer(Request)) return *fault;
  HttpResponse response;
  try {
    const auto target = RequestTarget::Parse(Request.Target);
    // Another blogId does not lead to the 404 branch: the page paths answer with the error page
    // and leave the response's default status alone.
    const bool ourBlog = target.ParamOr("blogId") == blog_.BlogId;
    if (target.Path == "/NBlogMain.nhn") {
      response = Cp949Page(ourBlog ? CategoryPage() : NoSuchBlogPage(), "text/html");
    } else if (target.Path == "/PostListTop.nhn") {
      response = Cp949Page(ourBlog ? ListPage(target.ParamOr("categoryNo", "0"),
                                              target.IntParam("postListTopCurrentPage", 1))
                                   : NoSuchBlogPage(),
                           "text/html");
    } else if (target.Path == "/PostView.nhn" || target.Path == "/BlogTagListInfo.nhn") {
      // Null covers both a foreign blogId and a logNo without a post. PostView then shows the
      // error page, while the tag listing stays well-formed JSON with an empty list.
      const BlogPost* post = ourBlog ? FindPost(blog_, target.ParamOr("logNo")) : nullptr;
      if (target.Path == "/PostView.nhn")
        response = Cp949Page(post ? PostPage(*post) : NoSuchBlogPage(), "text/html");
      else
        response = Cp949Page(post ? TagListing(*post) : "{\"taglist\":[]}", "text/plain");
    } else {
      response.Status = 404;
      response.Reason = "Not Found";
      response.Headers.emplace_back("Content-Type", "text/html");
      response.Body = "<html><body><h1>404 Not Found</h1></body></html>";
    }
  } catch (const std::exception& error) {
    // Starting from a fresh response keeps headers or body of a half-built page out of the 500
    // answer.
    response = HttpResponse{};
    response.Status = 500;
    response.Reason = "Internal Server Error";
    response.Body = std::string("stand-in failed: ") + error.what();
  }
  // Set after the try block, so the 404 and 500 answers carry the cookie as well.
  response.Headers.emplace_back("Set-Cookie", std::string(SiteCookie) + "; Path=/; HttpOnly");
  return response;
}

std::string NaverSite::CategoryPage() const {
  std::string page = PageHead(blog_.Title,
                              "var category = {\n"
                              "  viewPostList : function(blogId, categoryNo, parentNo, isFolder) {\n"
                              "    parent.mainFrame.location.href = '/PostList.nhn?blogId=' + blogId"
                              " + '&categoryNo=' + categoryNo;\n"
                              "  }\n"
                              "};\n");
  page += "<body class=\"bg\">\n<div id=\"blog-menu\">\n";
  page += "<h1 class=\"blog-title\"><a href=\"/" + blog_.BlogId + "\">" + blog_.Title + "</a></h1>\n";
  page += "<div id=\"category-list\">\n<h2 class=\"pcol1\">카테고리</h2>\n<ul>\n";
  // The total is the size of the whole post list, so it need not equal the sum of the category
  // counts below.
  page += "<li class=\"allview\"><a href=\"javascript:category.viewPostList('" + blog_.BlogId +
          "', '0', '', 'false');\" class=\"itemfont\">전체보기</a> <span class=\"num pcol2\">(" +
          std::to_string(blog_.Posts.size()) + ")</span></li>\n";
  for (const auto& category : blog_.Categories) {
    page += "<li><a href=\"javascript:category.viewPostList('" + blog_.BlogId + "', '" + category.Id +
            "', '', 'false');\" class=\"itemfont\">";
    // LinkHtml goes in as raw markup and affects this menu only; PostPage shows the plain Name.
    page += category.LinkHtml.empty() ? category.Name : category.LinkHtml;
    page += "</a> <span class=\"num\">(" + std::to_string(PostsInCategory(blog_, category.Id).size()) +
            ")</span></li>\n";
  }
  page += "</ul>\n</div>\n</div>\n";
  page += "<div id=\"footer\"><address>Copyright &copy; NAVER Corp.</address></div>\n</body>\n</html>\n";
  return page;
}

std::string NaverSite::ListPage(std::string_view CategoryNo, int PageNo) const {
  // "0" is the number the menu gives its entry for the whole blog; the free ListPage takes an
  // empty category in its place.
  const std::string_view category = CategoryNo == "0" ? std::string_view() : CategoryNo;
  std::string page = PageHead(blog_.Title,
                              "function goPostView(logNo, blogId) {\n"
                              "  parent.location.href = '/PostView.nhn?blogId=' + blogId + '&logNo=' + logNo;\n"
                              "}\n");
  page += "<body>\n<div id=\"postListTop\">\n<table class=\"post-list\" summary=\"글 목록\">\n";
  page += "<caption>글 목록</caption>\n<col width=\"*\"><col width=\"90\">\n";
  page += "<tr>\n<th scope=\"col\">글 제목</th>\n<th scope=\"col\">작성일</th>\n</tr>\n";
  // The namespace is spelled out because this member hides the free function of the same name. If
  // RepeatLastListPage is set, an empty page makes the loop step back to the nearest filled one:
  // with three filled pages, a request for page 9 tries 8, 7 and so on, and shows the posts of
  // page 3. With no posts at all it stops after page 1 and the table stays empty.
  auto posts = tavrin::testsites::ListPage(blog_, category, PageNo);
  // Some sites answer a number past the end with the last page again.
  for (int last = PageNo - 1; posts.empty() && faults_->RepeatLastListPage.load() && last >= 1; --last)
    posts = tavrin::testsites::ListPage(blog_, category, last);
  for (const BlogPost* post : posts) {
    page += "<tr>\n<td class=\"title\"><a href=\"javascript:goPostView('" + post->Id + "', '" +
            blog_.BlogId + "');\" class=\"pcol2\">" + post->Title + "</a></td>\n";
    // Without ListDate the row has the title cell alone, and the client has to get the date from
    // the post page.
    if (post->ListDate)
      page += "<td class=\"t5\"><input type=\"hidden\" name=\"date\" value=\"" + post->DateText + "\">" +
              post->DateText + "</td>\n";
    page += "</tr>\n";
  }
  // Shows the number asked for even when the rows were repeated from an earlier page.
  page += "</table>\n<div class=\"paginate\"><strong>" + std::to_string(PageNo) + "</strong></div>\n";
  page += "</div>\n</body>\n</html>\n";
  return page;
}

std::string NaverSite::PostPage(const BlogPost& Post) const {
  std::string page = PageHead(Post.Title,
                              "function PostList(blogId, categoryNo, parentNo) {\n"
                              "  location.href = '/PostList.nhn?blogId=' + blogId + '&categoryNo=' + categoryNo;\n"
                              "}\n");
  page += "<body>\n<div id=\"post-area\">\n";
  page += "<div class=\"htitle\"><span class=\"pcol1 itemSubjectBoldfont\">" + Post.Title + "</span></div>\n";
  // A post whose category is not found simply has no category line.
  if (const BlogCategory* category = FindCategory(blog_, Post.CategoryId))
    page += "<div class=\"cate pcol2\"><a href=\"javascript:PostList('" + blog_.BlogId + "', '" +
            category->Id + "', '');\" class=\"pcol2\">" + category->Name + "</a></div>\n";
  page += "<p class=\"date fil5 pcol2\">" + Post.DateText + "</p>\n";
  static constexpr std::string_view div = "<div id=\"post-view\" class=\"post-view pcol2\">";
  // A post without a body gets the private notice in place of the post-view div, so that div is
  // missing from the page altogether.
  if (!Post.HasBody) {
    page += "<div class=\"private\">이 글은 비공개 글입니다.</div>\n";
  } else if (Post.NaverPostViewDiv) {
    // The two layouts hold the same div and body; here it stands without the comment markers that
    // surround it in the other branch.
    page += std::string(div) + "\n" + BodyHtml(Post) + "\n</div>\n";
  } else {
    page += "<!-- 포스팅 -->\n" + std::string(div) + "\n" + BodyHtml(Post) + "\n</div>\n<!-- //포스팅 -->\n";
  }
  // Left empty on purpose of the page format: the tags are served separately by
  // /BlogTagListInfo.nhn.
  page += "<!-- 태그 -->\n<div class=\"post-tag\" id=\"tagList_" + Post.Id + "\"></div>\n";
  page += "<!-- //태그 -->\n</div>\n</body>\n</html>\n";
  return page;
}

// Tags "a" and "b" of post 7 give
// {"taglist":[{"logNo":"7","tagName":"a"},{"logNo":"7","tagName":"b"}]}. A post without tags gives
// the same empty list as an unknown post.
std::string NaverSite::TagListing(const BlogPost& Post) const {
  std::string listing = "{\"taglist\":[";
  for (size_t i = 0; i < Post.Tags.size(); ++i) {
    if (i > 0) listing += ",";
    listing += "{\"logNo\":\"" + Post.Id + "\",\"tagName\":\"" + Post.Tags[i] + "\"}";
  }
  listing += "]}";
  return listing;
}

}  // namespace tavrin::testsites
