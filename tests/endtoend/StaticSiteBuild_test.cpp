// The real generators are the judges: the Markdown backup of each sample blog,
// built by Debian's hugo and jekyll with a minimal layout, must build, give
// every post its page at its slug, publish every picture a post shows, and
// never omit an element of the converted set as raw HTML.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

#include "formats/markdown/MarkdownCheck.h"
#include "formats/markdown/MarkdownFrontMatter.h"
#include "platform/FileStream.h"
#include "platform/HtmlDocument.h"
#include "support/VideoMarker.h"
#include "testsites/PictureFiles.h"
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

// Builds a copy of the folder as a user would use it: the settings example taken
// as it is, but with raw HTML left off, so anything the converter left as HTML
// would show as omitted. The site goes to Work/public.
test::GeneratorRun BuildSite(const std::string& Program, const fs::path& Folder, TMarkdownFlavour Flavour, bool WithHtml,
                             const fs::path& Work) {
  const bool hugo = Flavour == TMarkdownFlavour::Hugo;
  const fs::path source = Work / "site";
  const fs::path published = Work / "public";
  fs::copy(Folder, source, fs::copy_options::recursive);
  std::vector<std::string> argv;
  if (hugo) {
    std::string config = LoadFileBytes((Folder / "hugo.toml.example").string());
    if (!WithHtml) Replace(config, "unsafe = true", "unsafe = false");
    SaveBytesToFile((source / "hugo.toml").string(), config);
    fs::create_directories(source / "layouts" / "_default");
    SaveBytesToFile((source / "layouts/_default/single.html").string(),
                    "<html><body><h1>{{ .Title }}</h1>{{ .Content }}</body></html>\n");
    SaveBytesToFile((source / "layouts/_default/list.html").string(),
                    "<html><body>{{ range .Pages }}<a href=\"{{ .RelPermalink }}\">{{ .Title }}</a>{{ end }}</body></html>\n");
    argv = {Program, "--source", source.string(), "--destination", published.string(), "--cacheDir",
            (Work / "hugo-cache").string()};
  } else {
    std::string config = LoadFileBytes((Folder / "_config.yml.example").string());
    if (!WithHtml) Replace(config, "options: [\"UNSAFE\"]", "options: []");
    // The sample's newest post may be dated a moment ahead of the build.
    config += "future: true\n";
    SaveBytesToFile((source / "_config.yml").string(), config);
    fs::create_directories(source / "_layouts");
    SaveBytesToFile((source / "_layouts/post.html").string(), "<html><body><h1>{{ page.title }}</h1>{{ content }}</body></html>\n");
    argv = {Program, "build", "--source", source.string(), "--destination", published.string()};
  }
  return test::RunGenerator(argv, Work / "generator.log", test::ChildEnvironment({"HOME="}, {"HOME=" + Work.string()}));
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
  const test::GeneratorRun built = BuildSite(program, folder, c.Flavour, false, home.Path());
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
    EXPECT_EQ(html.find("raw HTML omitted"), std::string::npos) << html;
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

  const test::GeneratorRun built = BuildSite(program, output.Path(), flavour, false, home.Path());
  ASSERT_EQ(built.ExitCode, 0) << built.Output;
  const fs::path page = home.Path() / "public" / "posts" / SlugOfTitle(post.Title) / "index.html";
  ASSERT_TRUE(fs::is_regular_file(page)) << page;
  const std::string html = LoadFileBytes(page.string());
  const THtmlDocument document(html);
  std::string text = document.Root().AllText();
  for (auto& c : text)
    if (c == '\n') c = ' ';
  for (const char* shown : {"{{< youtube abc >}} 와 {{% note %}} 와 {% raw %}{{ page.title }}",
                            "*별* _밑줄_ [괄호] <b>태그 \\ 100% a|b", "# 줄머리", "a ``` b", "1 | 2", "{{< 제목 >}} {% 제목 %}"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << html;
  EXPECT_NE(html.find("<strong>협재 해변</strong>에서 <em>바다</em>를"), std::string::npos) << html;
  EXPECT_NE(html.find("<table>"), std::string::npos) << html;
}

// A post's video, built with the example's settings as they are: the page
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

  const test::GeneratorRun built = BuildSite(program, output.Path(), flavour, true, home.Path());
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
