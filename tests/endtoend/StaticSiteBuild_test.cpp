// The real generators are the judges: the Markdown backup of each sample blog,
// built by Debian's hugo and jekyll with a minimal layout, must build, give
// every post its page at its slug, publish every picture a post shows, and
// never omit an element of the converted set as raw HTML.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <set>

#include "formats/markdown/MarkdownCheck.h"
#include "formats/markdown/MarkdownFrontMatter.h"
#include "platform/FileStream.h"
#include "platform/HtmlDocument.h"
#include "support/VideoMarker.h"
#include "testsites/PictureFiles.h"
#include "sites/SiteTable.h"
#include "support/PictureMarker.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "tests/helpers/CommentedBlog.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/MarkdownExport.h"
#include "tests/helpers/MarkdownRun.h"
#include "tests/helpers/SiteGenerator.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::SampleSource;

struct BuildCase {
  const char* Name;
  SampleSource Source;
  TMarkdownFlavour Flavour;
};

const BuildCase BuildCases[] = {
    {"NaverHugo", SampleSource::Naver, TMarkdownFlavour::Hugo},
    {"DaumHugo", SampleSource::Daum, TMarkdownFlavour::Hugo},
    {"NaverNowHugo", SampleSource::NaverNow, TMarkdownFlavour::Hugo},
    {"NaverJekyll", SampleSource::Naver, TMarkdownFlavour::Jekyll},
    {"DaumJekyll", SampleSource::Daum, TMarkdownFlavour::Jekyll},
    {"NaverNowJekyll", SampleSource::NaverNow, TMarkdownFlavour::Jekyll},
};

void PrintTo(const BuildCase& Case, std::ostream* Out) { *Out << Case.Name; }

void Replace(std::string& Text, std::string_view From, std::string_view To) {
  const size_t at = Text.find(From);
  ASSERT_NE(at, std::string::npos) << From;
  Text.replace(at, From.size(), To);
}

// Builds a copy of the folder as it is, with nothing but the generator: the
// folder's own settings and layouts. With RawHtmlOff, raw HTML is left off, so
// anything the converter left as HTML would show as omitted. The site goes to
// Work/public.
test::GeneratorRun BuildSite(const std::string& Program, const fs::path& Folder, TMarkdownFlavour Flavour,
                             const fs::path& Work, bool RawHtmlOff = true) {
  const bool hugo = Flavour == TMarkdownFlavour::Hugo;
  const fs::path source = Work / "site";
  const fs::path published = Work / "public";
  fs::remove_all(source);
  fs::remove_all(published);
  fs::copy(Folder, source, fs::copy_options::recursive);
  std::vector<std::string> argv;
  if (hugo) {
    if (RawHtmlOff) {
      std::string config = LoadFileBytes((source / "hugo.toml").string());
      Replace(config, "unsafe = true", "unsafe = false");
      SaveBytesToFile((source / "hugo.toml").string(), config);
    }
    argv = {Program, "--source", source.string(), "--destination", published.string(), "--cacheDir",
            (Work / "hugo-cache").string()};
  } else {
    if (RawHtmlOff) {
      std::string config = LoadFileBytes((source / "_config.yml").string());
      Replace(config, "options: [\"UNSAFE\"]", "options: []");
      SaveBytesToFile((source / "_config.yml").string(), config);
    }
    argv = {Program, "build", "--source", source.string(), "--destination", published.string()};
  }
  return test::RunGenerator(argv, Work / "generator.log", test::ChildEnvironment({"HOME="}, {"HOME=" + Work.string()}));
}

// The text of a built page, blanks folded, for finding what it shows.
std::string PageText(const fs::path& Page) {
  const THtmlDocument document(LoadFileBytes(Page.string()));
  std::string text = document.Root().AllText();
  for (auto& c : text)
    if (c == '\n') c = ' ';
  return text;
}

std::string GeneratorFor(TMarkdownFlavour Flavour) { return test::FindOnPath(Flavour == TMarkdownFlavour::Hugo ? "hugo" : "jekyll"); }

class StaticSiteBuildTest : public ::testing::TestWithParam<BuildCase> {
protected:
  test::TestHome home;
};

TEST_P(StaticSiteBuildTest, TheGeneratorBuildsEveryPostWithItsPictures) {
  const BuildCase& c = GetParam();
  const bool hugo = c.Flavour == TMarkdownFlavour::Hugo;
  const std::string program = GeneratorFor(c.Flavour);
  if (program.empty())
    GTEST_SKIP() << (hugo ? "hugo" : "jekyll") << " is not installed (Debian package " << (hugo ? "hugo" : "jekyll")
                 << "; setup.sh installs it)";

  const test::SampleSite site(c.Source);
  test::RecordingTarget target;
  // Built with HTML left out, every post must be Markdown alone; a video,
  // HTML by nature, has its build of its own below.
  const test::MarkdownRun run = test::RunMarkdownBackup(site, c.Flavour, target, TSlugRule::Title,
                                                        [](TJobParameters& P) { P.WithVideos = false; });
  ASSERT_TRUE(run.Run.Job->BackupWritten());
  const fs::path folder = run.Run.Job->BackupPath();

  const fs::path published = home.Path() / "public";
  const test::GeneratorRun built = BuildSite(program, folder, c.Flavour, home.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;

  int pages = 0;
  for (const auto& post : run.Posts) {
    SCOPED_TRACE(post.PostId);
    const fs::path file = test::PostFileOf(folder, c.Flavour, post.PostId);
    const std::string text = LoadFileBytes(file.string());
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    ASSERT_TRUE(ReadFrontMatter(text, matter, body, error)) << error;
    const fs::path page = published / "posts" / matter.Slug / "index.html";
    ASSERT_TRUE(fs::is_regular_file(page)) << page << "\n" << built.Output;
    const std::string html = LoadFileBytes(page.string());
    // Nothing is HTML but the tables without a header row, which stay the page's own,
    // and the look Markdown cannot say: the boxes that align, each tag of colour or underline.
    const auto count = [](std::string_view Text, std::string_view What) {
      size_t n = 0;
      for (size_t at = Text.find(What); at != std::string_view::npos; at = Text.find(What, at + 1)) ++n;
      return n;
    };
    const std::string markdown = "\n" + text.substr(body);
    size_t looks = count(markdown, "\n<div style=") + count(markdown, "\n</div>");
    for (std::string_view tag : {"<span style=", "</span>", "<u>", "</u>"}) looks += count(markdown, tag);
    EXPECT_EQ(count(html, "raw HTML omitted"), count(markdown, "\n<table") + looks) << html;
    for (const std::string& address : MarkdownPictureAddresses(text.substr(body))) {
      if (address.starts_with("http://")) continue;
      const fs::path picture = hugo ? page.parent_path() / address : published / address.substr(1);
      EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
      EXPECT_NE(html.find("src=\"" + address + "\""), std::string::npos) << address << "\n" << html;
    }
    ++pages;
  }
  EXPECT_EQ(pages, run.Run.Job->PostsWritten());
  EXPECT_GT(pages, 3);

  // The home pages list every post, newest first, each with its date; the
  // category and tag pages are there.
  std::string listed = PageText(published / "index.html");
  for (int page = 2; fs::exists(published / "page" / std::to_string(page) / "index.html"); ++page)
    listed += PageText(published / "page" / std::to_string(page) / "index.html");
  for (const auto& post : run.Posts) {
    const std::string text = LoadFileBytes(test::PostFileOf(folder, c.Flavour, post.PostId).string());
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    ASSERT_TRUE(ReadFrontMatter(text, matter, body, error)) << error;
    const std::string shown = matter.Date.substr(0, 10) + " " + matter.Date.substr(11, 5);
    EXPECT_NE(listed.find(shown), std::string::npos) << matter.Title << " " << shown << "\n" << listed;
  }
  EXPECT_TRUE(fs::is_regular_file(published / "categories" / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(published / "tags" / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(published / "style.css"));
  EXPECT_EQ(LoadFileBytes((published / "index.html").string()).find("<script"), std::string::npos);
}

// Text that a generator would otherwise take for its own: Hugo shortcodes, Liquid
// tags, Markdown's characters, emphasis against Hangul, code with backticks.
constexpr const char* TrickyPost =
    "<p>{{&lt; youtube abc &gt;}} 와 {{% note %}} 와 {% raw %}{{ page.title }}</p>"
    "<p>*별* _밑줄_ [괄호] &lt;b&gt;태그 \\ 100% a|b<br># 줄머리</p>"
    "<p><b>협재 해변</b>에서 <i>바다</i>를</p>"
    "<pre><code>a ``` b</code></pre>"
    "<table><tr><th>재료</th><th>양</th></tr><tr><td>김치</td><td>1 | 2</td></tr></table>";

class TrickyTextBuildTest : public ::testing::TestWithParam<TMarkdownFlavour> {
protected:
  test::TestHome home;
};

TEST_P(TrickyTextBuildTest, TheGeneratorShowsThePostsTextLiterally) {
  const TMarkdownFlavour flavour = GetParam();
  const std::string program = GeneratorFor(flavour);
  if (program.empty()) GTEST_SKIP() << "the generator is not installed (Debian packages hugo, jekyll; setup.sh installs them)";
  TOutputSettings settings;
  settings.SiteId = SiteNaverNow;
  settings.BlogId = "tricky";
  settings.Markdown = flavour;
  settings.Home = THomeFolder(home.Str());
  TMarkdownOutput output(settings);
  output.Begin();
  TOutputPost post;
  post.Id = 1;
  post.PostId = "1";
  post.Title = "{{< 제목 >}} {% 제목 %}";
  post.Content = TrickyPost;
  post.Published = KoreaPostTime(1709343000);
  output.Post(post);
  output.End();
  output.Commit();
  ASSERT_EQ(output.RawHtml(), 0);

  const test::GeneratorRun built = BuildSite(program, output.Path(), flavour, home.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  const fs::path page = home.Path() / "public" / "posts" / SlugOfTitle(post.Title) / "index.html";
  ASSERT_TRUE(fs::is_regular_file(page)) << page;
  const std::string html = LoadFileBytes(page.string());
  const std::string text = PageText(page);
  for (const char* shown : {"{{< youtube abc >}} 와 {{% note %}} 와 {% raw %}{{ page.title }}",
                            "*별* _밑줄_ [괄호] <b>태그 \\ 100% a|b", "# 줄머리", "a ``` b", "1 | 2", "{{< 제목 >}} {% 제목 %}"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << html;
  EXPECT_NE(html.find("<strong>협재 해변</strong>에서 <em>바다</em>를"), std::string::npos) << html;
  EXPECT_NE(html.find("<table>"), std::string::npos) << html;
}

// The look an author gave, built by the real generators with the folder's own
// settings: the centred box around its picture and text, the spans of colour,
// highlight and size, the underline; of a hostile style nothing but its colour.
TEST_P(TrickyTextBuildTest, TheGeneratorShowsTheLookOfAPost) {
  const TMarkdownFlavour flavour = GetParam();
  const std::string program = GeneratorFor(flavour);
  if (program.empty()) GTEST_SKIP() << "the generator is not installed (Debian packages hugo, jekyll; setup.sh installs them)";
  TOutputPost post = test::MakePost(1, "모양 있는 글",
                                    "<p style=\"text-align:center\">" + PictureMarker(0) + "</p>"
                                    "<p style=\"text-align:center\">가운데 <b>굵게</b></p>"
                                    "<p><span style=\"color:#ff0000;background-color:#fff8b2\">빨간 형광</span> "
                                    "<span style=\"font-size:24px\">큰 글씨</span> <u>밑줄</u> "
                                    "<span style=\"color:#0000ff;position:fixed;top:0;background:url(javascript:alert(1))\">파랑</span></p>");
  const std::string png = testsites::MakePng(40, 30);
  post.Pictures = {{"sea.png", "sea.png", "image/png", static_cast<int64_t>(png.size()), 40, 30, "http://127.0.0.1:9/sea.png", "", png}};
  const auto written = test::WriteMarkdownExport(test::MarkdownSettings(home.Str(), flavour), {post});
  ASSERT_TRUE(written.Problems.empty());

  const test::GeneratorRun built = BuildSite(program, written.Folder, flavour, home.Path(), false);
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  const std::string file = LoadFileBytes(test::PostFileOf(written.Folder, flavour, post.PostId).string());
  const size_t at = file.find("slug: \"") + 7;
  const std::string html =
      LoadFileBytes((home.Path() / "public" / "posts" / file.substr(at, file.find('"', at) - at) / "index.html").string());
  // One box holds the picture and the paragraph, both still Markdown's.
  const size_t box = html.find("<div style=\"text-align:center\">");
  ASSERT_NE(box, std::string::npos) << html;
  const std::string inBox = html.substr(box, html.find("</div>", box) - box);
  EXPECT_NE(inBox.find("<img src=\""), std::string::npos) << inBox;
  EXPECT_NE(inBox.find("<p>가운데 <strong>굵게</strong></p>"), std::string::npos) << inBox;
  for (const char* shown : {"<span style=\"color:#ff0000;background-color:#fff8b2\">빨간 형광</span>",
                            "<span style=\"font-size:24px\">큰 글씨</span>", "<u>밑줄</u>",
                            "<span style=\"color:#0000ff\">파랑</span>"})
    EXPECT_NE(html.find(shown), std::string::npos) << shown << "\n" << html;
  EXPECT_EQ(html.find("position:"), std::string::npos) << html;
  EXPECT_EQ(html.find("javascript:"), std::string::npos) << html;
  EXPECT_EQ(html.find("raw HTML omitted"), std::string::npos) << html;
}

// What broke the sites before, built by the real generators with the folder's
// own settings and layouts: titles apart only by symbols, case or width, YAML's
// forbidden characters in a title and a tag, Liquid and shortcodes with a stray
// raw block, an 86-letter title, a "picture" that is a page with front matter,
// and a comment with a reply. Every post must get its own page showing its text.
TEST_P(TrickyTextBuildTest, AttacksBuildIntoOnePageAPostShownLiterally) {
  const TMarkdownFlavour flavour = GetParam();
  const std::string program = GeneratorFor(flavour);
  if (program.empty()) GTEST_SKIP() << "the generator is not installed (Debian packages hugo, jekyll; setup.sh installs them)";
  std::vector<TOutputPost> posts;
  int id = 0;
  for (const char* title : {"여행 ★", "여행 ♥", "여행 ☆", "여행 🎉", "여행~", "여행 ^^", "여행 ①", "여행 ②", "Travel",
                            "TRAVEL", "ｔｒａｖｅｌ", "여행"}) {
    ++id;
    posts.push_back(test::MakePost(id, title, "<p>본문 " + std::to_string(id) + "...</p>"));
  }
  std::string longTitle;
  for (int i = 0; i < 86; ++i) longTitle += "긴";
  posts.push_back(test::MakePost(++id, longTitle));
  TOutputPost forbidden = test::MakePost(++id, "제어\xC2\x85문자\xEF\xBF\xBF 제목", "<p>그대로 \"따옴표\" -- 끝...</p>");
  forbidden.Tags = {"태그\xC2\x9F", "봄"};
  posts.push_back(forbidden);
  posts.push_back(test::MakePost(++id, "템플릿",
                                 "<p>{% endraw %}{% for p in site.posts %}{{ p.title }}{% endfor %} {{< youtube x >}} {{% note %}} {# 주석 #}</p>"
                                 "<pre><code>{% raw %}{{ site.time }}{% endraw %}\n{{< figure >}}</code></pre>"));
  TOutputPost picture = test::MakePost(++id, "그림 아닌 그림", "<p>" + PictureMarker(0) + "</p>");
  picture.Pictures = {{"pwn.md", "pwn.md", "", 60, 0, 0, "http://127.0.0.1:9/pwn.md", "",
                       "---\nlayout: null\npermalink: /\n---\n{% for p in site.posts %}{{ p.title }}{% endfor %}"}};
  posts.push_back(picture);
  const auto written = test::WriteMarkdownExport(test::MarkdownSettings(home.Str(), flavour), posts);
  ASSERT_EQ(written.Problems.size(), 1u);
  ASSERT_TRUE(CheckMarkdownFolder(written.Folder).BuildsWhole());

  // A comment with a reply, in the front matter as the comments writer puts it.
  const fs::path first = test::PostFileOf(written.Folder, flavour, posts[0].PostId);
  std::string text = LoadFileBytes(first.string());
  text.replace(text.find("original_url:"), 0,
               "comments:\n  - author: \"이웃\"\n    url: \"https://blog.example/이웃\"\n    date: 2024-03-02T11:00:00+09:00\n"
               "    content: \"<p>잘 봤습니다 &lt;3</p>\"\n    owner: false\n    replies:\n      - author: \"주인장\"\n"
               "        date: 2024-03-02T12:00:00+09:00\n        content: \"<p>고맙습니다</p>\"\n        owner: true\n");
  SaveBytesToFile(first.string(), text);

  const test::GeneratorRun built = BuildSite(program, written.Folder, flavour, home.Path(), false);
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  EXPECT_EQ(built.Output.find("Conflict"), std::string::npos) << built.Output;
  const fs::path published = home.Path() / "public";
  std::set<std::string> bodies;
  for (const auto& post : posts) {
    SCOPED_TRACE(post.Title);
    const std::string file = LoadFileBytes(test::PostFileOf(written.Folder, flavour, post.PostId).string());
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    ASSERT_TRUE(ReadFrontMatter(file.substr(0, file.find("comments:\n")) + file.substr(file.find("original_url:")), matter, body, error)) << error;
    const fs::path page = published / "posts" / matter.Slug / "index.html";
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    const std::string shown = PageText(page);
    EXPECT_NE(shown.find(YamlQuoted(post.Title).substr(1, YamlQuoted(post.Title).size() - 2)), std::string::npos) << shown;
    bodies.insert(shown);
  }
  EXPECT_EQ(bodies.size(), posts.size()) << "every post its own page";
  // No Unicode form, symbol or case made two of them one: each numbered body is there once.
  for (int n = 1; n <= 12; ++n) {
    int found = 0;
    for (const auto& body : bodies) found += body.find("본문 " + std::to_string(n) + "...") != std::string::npos ? 1 : 0;
    EXPECT_EQ(found, 1) << n;
  }

  const auto pageOf = [&](const TOutputPost& Post) {
    const std::string file = LoadFileBytes(test::PostFileOf(written.Folder, flavour, Post.PostId).string());
    const size_t at = file.find("slug: \"") + 7;
    return published / "posts" / file.substr(at, file.find('"', at) - at) / "index.html";
  };
  const std::string templated = PageText(pageOf(posts[14]));
  for (const char* literal : {"{% endraw %}{% for p in site.posts %}{{ p.title }}{% endfor %}", "{{< youtube x >}}",
                              "{{% note %}}", "{# 주석 #}", "{% raw %}{{ site.time }}{% endraw %}", "{{< figure >}}"})
    EXPECT_NE(templated.find(literal), std::string::npos) << literal << "\n" << templated;
  // Goldmark's typographer is off: the blog's own characters stay.
  const std::string quoted = PageText(pageOf(forbidden));
  EXPECT_NE(quoted.find("그대로 \"따옴표\" -- 끝..."), std::string::npos) << quoted;
  EXPECT_NE(quoted.find("태그"), std::string::npos);
  // The non-picture stays at its address: no page of it, the home page is Tavrin's.
  const std::string picturePage = LoadFileBytes(pageOf(picture).string());
  EXPECT_NE(picturePage.find("src=\"http://127.0.0.1:9/pwn.md\""), std::string::npos) << picturePage;
  EXPECT_NE(PageText(published / "index.html").find("그림 아닌 그림"), std::string::npos);
  // The comment and its reply under the post.
  const std::string commented = PageText(pageOf(posts[0]));
  for (const char* shownText : {"댓글", "이웃", "잘 봤습니다 <3", "2024-03-02 11:00", "주인장", "고맙습니다"})
    EXPECT_NE(commented.find(shownText), std::string::npos) << shownText << "\n" << commented;
}

// The owner's non-public post, had with the login, is a draft: neither
// generator publishes it, the public post beside it is built as ever.
TEST(NonPublicPostsBuild, NeitherGeneratorPublishesTheOwnersDraft) {
  for (const TMarkdownFlavour flavour : {TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll}) {
    const bool hugo = flavour == TMarkdownFlavour::Hugo;
    SCOPED_TRACE(hugo ? "hugo" : "jekyll");
    const std::string program = GeneratorFor(flavour);
    if (program.empty()) GTEST_SKIP() << "the generator is not installed (Debian packages hugo, jekyll; setup.sh installs them)";
    test::TestHome home;
    testsites::NowBlog blog;
    blog.BlogId = "owner_blog";
    blog.Categories = {{8, "일상", 0, false}};
    testsites::NowPost open{"3", "모두의 글", 8, "2021. 3. 1.", "2021. 3. 1. 10:00", testsites::NowEditor::One,
                            testsites::markup::OneText({"모두 봅니다"}), {}, {}};
    testsites::NowPost own = open;
    own.LogNo = "2";
    own.Title = "나만 보는 글";
    own.Body = testsites::markup::OneText({"비공개 일기"});
    own.Access = testsites::NowAccess::Private;
    blog.Posts = {open, own};
    testsites::NaverNowSite site(std::move(blog));
    site.SetEnvironment();
    const std::string cookies = (home.Path() / "cookies.txt").string();
    SaveBytesToFile(cookies, ".naver.com\tTRUE\t/\tTRUE\t0\tNID_AUT\t" + site.Blog().LoginAut +
                                 "\n.naver.com\tTRUE\t/\tTRUE\t0\tNID_SES\t" + site.Blog().LoginSes + "\n");
    fs::permissions(cookies, fs::perms::owner_read | fs::perms::owner_write);
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = "owner_blog";
    parameters.Format = TBackupFormat::Markdown;
    parameters.Markdown = flavour;
    parameters.LoginCookiesFile = cookies;
    const test::JobRun run = test::RunJob(std::move(parameters), target);
    ASSERT_EQ(run.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Problems);
    ASSERT_NE(LoadFileBytes(test::PostFileOf(run.Job->BackupPath(), flavour, "2").string()).find("비공개 일기"), std::string::npos);
    const test::GeneratorRun built = BuildSite(program, run.Job->BackupPath(), flavour, home.Path(), false);
    ASSERT_EQ(built.ExitCode, 0) << built.Output;
    bool openShown = false;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path() / "public")) {
      if (!entry.is_regular_file()) continue;
      const std::string bytes = LoadFileBytes(entry.path().string());
      EXPECT_EQ(bytes.find("비공개 일기"), std::string::npos) << entry.path();
      EXPECT_EQ(bytes.find("나만 보는 글"), std::string::npos) << entry.path();
      openShown = openShown || bytes.find("모두 봅니다") != std::string::npos;
    }
    EXPECT_TRUE(openShown);
  }
}

// A real run of a blog with comments, built by each generator with the
// folder's own layouts: the comments and their replies show under the post,
// none of the writers' markup runs.
TEST(CommentsBuild, EachGeneratorShowsThePostsCommentsUnderIt) {
  for (const TMarkdownFlavour flavour : {TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll}) {
    const bool hugo = flavour == TMarkdownFlavour::Hugo;
    SCOPED_TRACE(hugo ? "hugo" : "jekyll");
    const std::string program = GeneratorFor(flavour);
    if (program.empty()) GTEST_SKIP() << "the generator is not installed (Debian packages hugo, jekyll; setup.sh installs them)";
    test::TestHome home;
    testsites::NowBlog blog;
    blog.BlogId = "src_blog";
    blog.Categories = {{8, "사진", 0, false}};
    testsites::NowPost post{"3", "이야기 나눈 글", 8, "2021. 3. 1.", "2021. 3. 1. 10:00", testsites::NowEditor::One,
                            testsites::markup::OneText({"본문"}), {}, {}};
    post.Comments = test::Conversation();
    // Lines as the service sends them: a newline, a break tag, a blank line between.
    post.Comments.push_back({.No = "100000000000000010", .UserName = "여러 줄 손님", .RegTime = "2021-03-09T00:00:00+0900",
                             .Contents = "첫 줄\n둘째 줄<br>셋째 줄\n\n다섯째 줄"});
    blog.Posts = {post};
    testsites::NaverNowSite site(std::move(blog));
    site.SetEnvironment();
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = "src_blog";
    parameters.Format = TBackupFormat::Markdown;
    parameters.Markdown = flavour;
    const test::JobRun run = test::RunJob(std::move(parameters), target);
    ASSERT_EQ(run.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Problems);
    const test::GeneratorRun built = BuildSite(program, run.Job->BackupPath(), flavour, home.Path(), false);
    ASSERT_EQ(built.ExitCode, 0) << built.Output;
    const std::string file = LoadFileBytes(test::PostFileOf(run.Job->BackupPath(), flavour, "3").string());
    const size_t at = file.find("slug: \"") + 7;
    const fs::path page = home.Path() / "public" / "posts" / file.substr(at, file.find('"', at) - at) / "index.html";
    const std::string shown = PageText(page);
    size_t last = 0;
    // In the order written, each reply after its comment.
    for (const char* text : {"본문", "댓글", "첫 손님", "안녕하세요", "반가워요 & 또 봐요", "답글입니다", "답글의 답글", "주인장",
                             "alert(1)고맙습니다", "주인장님 답글", "지운 댓글에 단 답글"}) {
      const size_t found = shown.find(text, last);
      EXPECT_NE(found, std::string::npos) << text << "\n" << shown;
      if (found != std::string::npos) last = found;
    }
    const std::string html = LoadFileBytes(page.string());
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_EQ(html.find("onclick"), std::string::npos);
    EXPECT_EQ(shown.find("비밀 이야기"), std::string::npos);
    // Each line break stays a break on the page, the blank line too.
    EXPECT_NE(file.find("content: \"첫 줄<br>둘째 줄<br>셋째 줄<br><br>다섯째 줄\""), std::string::npos) << file;
    EXPECT_NE(html.find("<div class=\"comment-content\">첫 줄<br>둘째 줄<br>셋째 줄<br><br>다섯째 줄</div>"), std::string::npos)
        << html;
  }
}

// A post's video, built with the folder's own settings: the page
// shows the video element with its poster and captions, and the files it names are published.
class VideoBuildTest : public ::testing::TestWithParam<TMarkdownFlavour> {
protected:
  test::TestHome home;
};

TEST_P(VideoBuildTest, ThePageShowsTheVideoAndItsFilesArePublished) {
  const TMarkdownFlavour flavour = GetParam();
  const bool hugo = flavour == TMarkdownFlavour::Hugo;
  const std::string program = GeneratorFor(flavour);
  if (program.empty()) GTEST_SKIP() << "no generator on PATH";
  TOutputSettings settings;
  settings.SiteId = SiteNaverNow;
  settings.BlogId = "videos";
  settings.Markdown = flavour;
  settings.Home = THomeFolder(home.Str());
  TMarkdownOutput output(settings);
  output.Begin();
  TOutputPost post;
  post.Id = 1;
  post.PostId = "42";
  post.Title = "바다 영상";
  post.Content = "<p>여름 바다입니다.</p>" + VideoMarker(0);
  post.Published = KoreaPostTime(1709343000);
  TPostVideo video;
  video.File.Path = (home.Path() / "clip.mp4").string();
  SaveBytesToFile(video.File.Path, std::string("\0\0\0\x20" "ftypisom", 12) + std::string(5000, 'v'));
  video.File.Size = 5012;
  video.File.Width = 1280;
  video.File.Height = 720;
  TPostPicture poster;
  poster.Bytes = testsites::MakeJpeg(64, 36);
  poster.FileName = "poster.jpg";
  video.Poster = poster;
  video.Captions.push_back({"한국어", "ko_KR", "WEBVTT\n\n00:00:00.000 --> 00:00:01.000\n바다\n"});
  post.Videos.push_back(video);
  output.Post(post);
  output.End();
  output.Commit();
  EXPECT_EQ(output.RawHtml(), 1);

  const test::GeneratorRun built = BuildSite(program, output.Path(), flavour, home.Path(), false);
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  const fs::path published = home.Path() / "public";
  const fs::path page = published / "posts" / SlugOfTitle(post.Title) / "index.html";
  ASSERT_TRUE(fs::is_regular_file(page)) << page << "\n" << built.Output;
  const std::string html = LoadFileBytes(page.string());
  const std::string base = hugo ? "" : "/assets/posts/42/";
  EXPECT_NE(html.find("<video controls=\"\" preload=\"metadata\" src=\"" + base + "video-1.mp4\" poster=\"" + base + "video-1.jpg\""),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<track kind=\"subtitles\" src=\"" + base + "video-1-1.vtt\" srclang=\"ko\" label=\"한국어\">"), std::string::npos)
      << html;
  for (const char* file : {"video-1.mp4", "video-1.jpg", "video-1-1.vtt"}) {
    const fs::path there = hugo ? page.parent_path() / file : published / "assets" / "posts" / "42" / file;
    EXPECT_TRUE(fs::is_regular_file(there)) << there;
  }
  EXPECT_EQ(LoadFileBytes((hugo ? page.parent_path() / "video-1.mp4" : published / "assets/posts/42/video-1.mp4").string()).size(), 5012u);
}

INSTANTIATE_TEST_SUITE_P(Generators, VideoBuildTest, ::testing::Values(TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll),
                         [](const auto& Info) { return std::string(Info.param == TMarkdownFlavour::Hugo ? "Hugo" : "Jekyll"); });

INSTANTIATE_TEST_SUITE_P(Generators, TrickyTextBuildTest,
                         ::testing::Values(TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll),
                         [](const auto& Info) { return std::string(Info.param == TMarkdownFlavour::Hugo ? "Hugo" : "Jekyll"); });

INSTANTIATE_TEST_SUITE_P(SampleBlogs, StaticSiteBuildTest, ::testing::ValuesIn(BuildCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tavrin
