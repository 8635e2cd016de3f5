// Links between a blog's own posts, over HTTP against the stand-in: a post
// linking to the others in every address form the site and its readers use
// leads to each one's new place in every output, checked by a real XML parser
// and by the real generators building the Markdown site; links to posts the
// run leaves out, and to other blogs, stay as they were; redirects.csv beside
// each output names every post written.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backup/BackupJob.h"
#include "formats/RedirectList.h"
#include "formats/markdown/MarkdownFrontMatter.h"
#include "platform/FileStream.h"
#include "platform/HtmlDocument.h"
#include "sites/SiteTable.h"
#include "support/PercentDecode.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "tests/helpers/ChildProcess.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/MarkdownRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/SiteGenerator.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/WxrRead.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
namespace m = testsites::markup;
using testsites::NaverNowSite;
using testsites::NowBlog;
using testsites::NowEditor;
using testsites::NowPost;

constexpr const char* BlogId = "link_blog";
const std::string Index = "223600000005";   // links to all the others
const std::string Jeju = "223600000004";    // links back to the index
const std::string Busan = "223600000003";   // the old editor's raw HTML
const std::string Seoul = "223600000002";
const std::string First = "223600000001";
const std::string Daily = "223600000006";   // another category, newest of all

std::string Link(std::string_view Url, std::string_view Text) {
  return "<a href=\"" + std::string(Url) + "\" class=\"se-link\" target=\"_blank\">" + std::string(Text) + "</a>";
}

// Every form an address of a post takes, each to another post; a post of
// another blog, a post the blog does not have and one of another category.
NowBlog LinkedBlog() {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{1, "여행", 0, false}, {2, "일상", 0, false}};
  const std::string index =
      m::OneText({"여행 글 목차입니다.",
                  Link("https://blog.naver.com/link_blog/" + Jeju, "제주 (주소)"),
                  Link("https://blog.naver.com/PostView.naver?blogId=link_blog&amp;logNo=" + Busan, "부산 (PostView)"),
                  Link("http://m.blog.naver.com/PostView.naver?logNo=" + Seoul + "&amp;blogId=link_blog&amp;navType=tl",
                       "서울 (모바일 PostView)"),
                  Link("https://m.blog.naver.com/link_blog/" + First, "첫 글 (모바일)"),
                  Link("https://blog.naver.com/PostView.nhn?blogId=link_blog&amp;logNo=" + Daily + "&amp;redirect=Dlog",
                       "일상 (PostView.nhn)"),
                  Link("https://blog.naver.com/other_blog/" + Jeju, "다른 블로그"),
                  Link("https://blog.naver.com/link_blog/223699999999", "없는 글")});
  const std::string jeju = m::OneText(
      {"제주 바다.", Link("https://blog.naver.com/link_blog?Redirect=Log&amp;logNo=" + Index, "목차로")});
  const std::string busan = "<p>부산 여행. <a href='https://blog.naver.com/link_blog/" + Jeju + "'>제주도 보기</a></p>";
  NowPost daily{Daily, "일상 글", 2, "2025. 1. 6.", "2025. 1. 6. 10:00", NowEditor::One, m::OneText({"일상."}), {}, {}};
  NowPost indexPost{Index, "여행 목차", 1, "2025. 1. 5.", "2025. 1. 5. 10:00", NowEditor::One, index, {}, {}};
  NowPost jejuPost{Jeju, "제주 여행", 1, "2025. 1. 4.", "2025. 1. 4. 10:00", NowEditor::One, jeju, {}, {}};
  NowPost busanPost{Busan, "부산 여행", 1, "2012. 1. 3.", "2012. 1. 3. 10:00", NowEditor::Two, busan, {}, {}};
  NowPost seoulPost{Seoul, "서울 여행", 1, "2025. 1. 2.", "2025. 1. 2. 10:00", NowEditor::One, m::OneText({"서울."}), {}, {}};
  NowPost firstPost{First, "첫 여행", 1, "2025. 1. 1.", "2025. 1. 1. 10:00", NowEditor::One, m::OneText({"첫 글."}), {}, {}};
  blog.Posts = {daily, indexPost, jejuPost, busanPost, seoulPost, firstPost};
  return blog;
}

// The hrefs of the links in a post's HTML, in order.
std::vector<std::string> Hrefs(const std::string& Html) {
  std::vector<std::string> hrefs;
  const THtmlDocument document("<html><body>" + Html + "</body></html>");
  document.Root().ForEach([](const THtmlNode& Node) { return Node.Is("a"); },
                          [&](const THtmlNode& Node) { hrefs.emplace_back(Node.Attr("href")); });
  return hrefs;
}

std::string Original(const std::string& Base, const std::string& PostId) { return Base + "/" + BlogId + "/" + PostId; }

// The redirect list's lines after its header, old address to new path.
std::map<std::string, std::string> ReadRedirects(const std::string& Path) {
  const std::string text = LoadFileBytes(Path);
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF" "old_url,new_path\r\n")) << text;
  std::map<std::string, std::string> lines;
  size_t at = text.find("\r\n") + 2;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    const size_t comma = line.find(',');
    EXPECT_TRUE(lines.emplace(line.substr(0, comma), line.substr(comma + 1)).second) << line;
    at = end + 2;
  }
  return lines;
}

class PostLinksEndToEnd : public ::testing::Test {
protected:
  PostLinksEndToEnd() : blog(LinkedBlog()), site(blog) { site.SetEnvironment(); }

  test::JobRun Run(const std::function<void(TJobParameters&)>& Prepare) {
    TJobParameters parameters = test::NaverNowTestJob(BlogId);
    if (Prepare) Prepare(parameters);
    test::JobRun run = test::RunJob(std::move(parameters), target);
    EXPECT_EQ(run.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Problems);
    return run;
  }

  // What the index's links say, given each post's new place.
  std::vector<std::string> IndexLinks(const std::map<std::string, std::string>& Places) const {
    const auto placed = [&](const std::string& PostId, const std::string& Original) {
      const auto found = Places.find(PostId);
      return found != Places.end() ? found->second : Original;
    };
    return {placed(Jeju, "https://blog.naver.com/link_blog/" + Jeju),
            placed(Busan, "https://blog.naver.com/PostView.naver?blogId=link_blog&logNo=" + Busan),
            placed(Seoul, "http://m.blog.naver.com/PostView.naver?logNo=" + Seoul + "&blogId=link_blog&navType=tl"),
            placed(First, "https://m.blog.naver.com/link_blog/" + First),
            placed(Daily, "https://blog.naver.com/PostView.nhn?blogId=link_blog&logNo=" + Daily + "&redirect=Dlog"),
            "https://blog.naver.com/other_blog/" + Jeju,
            "https://blog.naver.com/link_blog/223699999999"};
  }

  test::TestHome home;
  NowBlog blog;
  NaverNowSite site;
  test::RecordingTarget target;
};

// The Tattertools file: each post's place is "/<its id>", as Textcube answers it.
TEST_F(PostLinksEndToEnd, TattertoolsLinksLeadToThePostsIds) {
  const test::JobRun run = Run({});
  const auto xml = test::ParseXml(LoadFileBytes(run.Job->BackupPath()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  std::map<std::string, std::string> idOfTitle, contentOfTitle;
  std::string id, title;
  bool inPost = false;
  for (const auto& element : xml.Elements) {
    if (element.Name == "post") {
      inPost = true;
      id.clear();
      title.clear();
    } else if (inPost && element.Name == "id" && id.empty()) {
      id = element.Text;
    } else if (inPost && element.Name == "title" && title.empty()) {
      title = element.Text;
      idOfTitle[title] = id;
    } else if (inPost && element.Name == "content" && !contentOfTitle.contains(title)) {
      contentOfTitle[title] = element.Text;
    }
  }
  ASSERT_EQ(idOfTitle.size(), 6u);
  const std::map<std::string, std::string> places = {
      {Jeju, "/" + idOfTitle["제주 여행"]}, {Busan, "/" + idOfTitle["부산 여행"]}, {Seoul, "/" + idOfTitle["서울 여행"]},
      {First, "/" + idOfTitle["첫 여행"]}, {Daily, "/" + idOfTitle["일상 글"]}, {Index, "/" + idOfTitle["여행 목차"]}};
  EXPECT_EQ(Hrefs(contentOfTitle["여행 목차"]), IndexLinks(places));
  EXPECT_EQ(Hrefs(contentOfTitle["제주 여행"]), std::vector<std::string>{places.at(Index)});
  EXPECT_EQ(Hrefs(contentOfTitle["부산 여행"]), std::vector<std::string>{places.at(Jeju)});
  // Beside the file, the same places for every post written.
  const auto redirects = ReadRedirects(RedirectListPath(run.Job->BackupPath()));
  EXPECT_EQ(redirects.size(), 6u);
  for (const auto& [postId, place] : places) EXPECT_EQ(redirects.at(Original(site.BaseUrl(), postId)), place) << postId;
}

// WordPress: "/?p=<id>", the post's own wp:post_id; the export still checks whole.
TEST_F(PostLinksEndToEnd, WordPressLinksLeadToThePostsIds) {
  const test::JobRun run = Run([](TJobParameters& P) {
    P.Format = TBackupFormat::WordPress;
    P.MediaUrl = "http://203.0.113.7:8080";
  });
  const test::Wxr wxr = test::ReadWxr(LoadFileBytes(run.Job->BackupPath()));
  ASSERT_TRUE(wxr.Ok) << wxr.Error;
  std::map<std::string, const test::WxrItem*> byTitle;
  for (const auto* post : wxr.OfType("post")) byTitle[post->Field("title")] = post;
  ASSERT_EQ(byTitle.size(), 6u);
  const auto place = [&](const char* Title) { return "/?p=" + byTitle.at(Title)->Field("wp:post_id"); };
  const std::map<std::string, std::string> places = {{Jeju, place("제주 여행")}, {Busan, place("부산 여행")},
                                                     {Seoul, place("서울 여행")}, {First, place("첫 여행")},
                                                     {Daily, place("일상 글")},   {Index, place("여행 목차")}};
  EXPECT_EQ(Hrefs(byTitle.at("여행 목차")->Field("content:encoded")), IndexLinks(places));
  EXPECT_EQ(Hrefs(byTitle.at("제주 여행")->Field("content:encoded")), std::vector<std::string>{places.at(Index)});
  // No two items share an id: each link leads to one post.
  std::vector<std::string> ids;
  for (const auto& item : wxr.Items) ids.push_back(item.Field("wp:post_id"));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  const auto redirects = ReadRedirects(RedirectListPath(run.Job->BackupPath()));
  EXPECT_EQ(redirects.size(), 6u);
  for (const auto& [postId, path] : places) EXPECT_EQ(redirects.at(Original(site.BaseUrl(), postId)), path) << postId;
  EXPECT_EQ(CreateBackupOutput(run.Job->Parameters())->Check({}).Problems, 0);
}

// A post left out by --category or --max has no new place: links to it stay.
TEST_F(PostLinksEndToEnd, LinksToPostsTheRunLeavesOutStayAsTheyWere) {
  struct Case {
    const char* Label;
    std::function<void(TJobParameters&)> Prepare;
    std::vector<std::string> Written;
  };
  const std::vector<Case> cases = {
      {"--category", [](TJobParameters& P) { P.CategoryFilter = "여행"; }, {Index, Jeju, Busan, Seoul, First}},
      {"--max 3", [](TJobParameters& P) { P.MaxCount = 3; }, {Daily, Index, Jeju}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const test::JobRun run = Run(c.Prepare);
    const auto redirects = ReadRedirects(RedirectListPath(run.Job->BackupPath()));
    EXPECT_EQ(redirects.size(), c.Written.size());
    std::map<std::string, std::string> places;
    for (const auto& postId : c.Written) places[postId] = redirects.at(Original(site.BaseUrl(), postId));
    const auto xml = test::ParseXml(LoadFileBytes(run.Job->BackupPath()));
    ASSERT_TRUE(xml.Ok) << xml.Error;
    std::string indexContent;
    for (size_t i = 0; i + 1 < xml.Elements.size(); ++i)
      if (xml.Elements[i].Name == "title" && xml.Elements[i].Text == "여행 목차")
        for (size_t k = i; k < xml.Elements.size(); ++k)
          if (xml.Elements[k].Name == "content") {
            indexContent = xml.Elements[k].Text;
            break;
          }
    EXPECT_EQ(Hrefs(indexContent), IndexLinks(places));
  }
}

// Added to a blog that has posts, the file's ids are not the posts' new ones:
// the links stay as they were, and no list names places nobody knows.
TEST_F(PostLinksEndToEnd, TattertoolsAddedToABlogKeepsTheLinksAndWritesNoList) {
  const test::JobRun run = Run([](TJobParameters& P) { P.AddToTargetBlog = true; });
  const std::string file = LoadFileBytes(run.Job->BackupPath());
  const auto xml = test::ParseXml(file);
  ASSERT_TRUE(xml.Ok) << xml.Error;
  std::vector<std::string> hrefs;
  for (const auto& element : xml.Elements)
    if (element.Name == "content")
      for (const auto& href : Hrefs(element.Text)) hrefs.push_back(href);
  EXPECT_EQ(hrefs.size(), 9u);
  for (const auto& href : hrefs) EXPECT_TRUE(href.starts_with("http")) << href;
  EXPECT_FALSE(fs::exists(RedirectListPath(run.Job->BackupPath())));
}

std::string GeneratorFor(TMarkdownFlavour Flavour) { return test::FindOnPath(Flavour == TMarkdownFlavour::Hugo ? "hugo" : "jekyll"); }

class PostLinksSiteBuild : public PostLinksEndToEnd, public ::testing::WithParamInterface<TMarkdownFlavour> {};

// The real generator builds the folder as it is; each link to another post,
// read from its built page as a browser resolves it, is that post's page, under
// the root and under a base path alike.
TEST_P(PostLinksSiteBuild, LinksLeadToTheOtherPostsBuiltPages) {
  const TMarkdownFlavour flavour = GetParam();
  const bool hugo = flavour == TMarkdownFlavour::Hugo;
  const std::string program = GeneratorFor(flavour);
  if (program.empty()) GTEST_SKIP() << "the generator is not installed (Debian packages hugo, jekyll; setup.sh installs them)";
  const test::JobRun run = Run([flavour](TJobParameters& P) {
    P.Format = TBackupFormat::Markdown;
    P.Markdown = flavour;
  });
  const fs::path folder = run.Job->BackupPath();
  std::map<std::string, std::string> slugOf, titleOfSlug;
  for (const auto& post : blog.Posts) {
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    ASSERT_TRUE(ReadFrontMatter(LoadFileBytes(test::PostFileOf(folder, flavour, post.LogNo).string()), matter, body, error))
        << error;
    slugOf[post.LogNo] = matter.Slug;
    titleOfSlug[matter.Slug] = post.Title;
  }
  const auto redirects = ReadRedirects((folder / "redirects.csv").string());
  EXPECT_EQ(redirects.size(), 6u);
  for (const auto& [postId, slug] : slugOf) EXPECT_EQ(redirects.at(Original(site.BaseUrl(), postId)), "/posts/" + slug + "/");

  for (const char* base : {"/", "/blog/"}) {
    SCOPED_TRACE(base);
    const fs::path source = home.Path() / "site";
    const fs::path published = home.Path() / "public";
    fs::remove_all(source);
    fs::remove_all(published);
    fs::copy(folder, source, fs::copy_options::recursive);
    if (std::string_view(base) != "/") {
      const fs::path settings = source / (hugo ? "hugo.toml" : "_config.yml");
      std::string text = LoadFileBytes(settings.string());
      if (hugo) {
        const size_t at = text.find("baseURL = \"/\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 13, "baseURL = \"/blog/\"");
      } else {
        const size_t at = text.find("baseurl: \"\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 11, "baseurl: \"/blog\"");
      }
      SaveBytesToFile(settings.string(), text);
    }
    std::vector<std::string> argv =
        hugo ? std::vector<std::string>{program, "--source", source.string(), "--destination", published.string(), "--cacheDir",
                                        (home.Path() / "hugo-cache").string()}
             : std::vector<std::string>{program, "build", "--source", source.string(), "--destination", published.string()};
    const test::GeneratorRun built = test::RunGenerator(
        argv, home.Path() / "generator.log", test::ChildEnvironment({"HOME="}, {"HOME=" + home.Path().string()}));
    ASSERT_EQ(built.ExitCode, 0) << built.Output;

    // The pages stand below the base as the site serves them: "/blog/posts/x/" is public/posts/x/.
    const auto linksOf = [&](const std::string& PostId) {
      const fs::path page = published / "posts" / slugOf.at(PostId) / "index.html";
      EXPECT_TRUE(fs::is_regular_file(page)) << page;
      std::vector<std::string> targets;
      for (const std::string& href : Hrefs(LoadFileBytes(page.string()))) {
        if (!href.starts_with("../")) {
          if (href.starts_with("https://blog.naver.com/") || href.starts_with("http://m.blog.naver.com/") ||
              href.starts_with("https://m.blog.naver.com/"))
            targets.push_back(href);
          continue;
        }
        // As a browser resolves it from the page's address, below the base.
        const std::string slug = PercentDecode(href.substr(3, href.size() - 4), false);
        EXPECT_TRUE(href.ends_with("/")) << href;
        const fs::path linked = published / "posts" / slug / "index.html";
        EXPECT_TRUE(fs::is_regular_file(linked)) << href;
        EXPECT_NE(LoadFileBytes(linked.string()).find(titleOfSlug[slug]), std::string::npos) << href;
        targets.push_back("../" + slug + "/");
      }
      return targets;
    };
    std::map<std::string, std::string> places;
    for (const auto& [postId, slug] : slugOf) places[postId] = "../" + slug + "/";
    EXPECT_EQ(linksOf(Index), IndexLinks(places));
    EXPECT_EQ(linksOf(Jeju), std::vector<std::string>{places.at(Index)});
    EXPECT_EQ(linksOf(Busan), std::vector<std::string>{places.at(Jeju)});
  }
}

INSTANTIATE_TEST_SUITE_P(Generators, PostLinksSiteBuild, ::testing::Values(TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll),
                         [](const ::testing::TestParamInfo<TMarkdownFlavour>& Info) {
                           return Info.param == TMarkdownFlavour::Hugo ? std::string("Hugo") : std::string("Jekyll");
                         });

}  // namespace
}  // namespace tavrin
