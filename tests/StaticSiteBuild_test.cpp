// The real generators are the judges: the Markdown backup of each sample blog,
// built by Debian's hugo and jekyll with a minimal layout, must build, give
// every post its page at its slug, publish every picture a post shows, and
// never omit an element of the converted set as raw HTML.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

#include "backup/MarkdownCheck.h"
#include "backup/MarkdownFrontMatter.h"
#include "platform/FileStream.h"
#include "tests/support/MarkdownRun.h"
#include "tests/support/SiteGenerator.h"
#include "tests/support/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::SampleSource;

// Runs a Markdown backup of a sample blog, has hugo or jekyll build the folder, and checks the
// published pages against the posts. The flavour decides the program, the settings file, the
// layout folder and how a picture's address maps to a published file. The order is fixed: backup,
// copy, settings and layouts, build, then checks. Settings and layouts go into the copy, while
// slugs and picture addresses are read from the backup folder as the job wrote it.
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

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name
// instead of its raw bytes.
void PrintTo(const BuildCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Replaces the first match only. When From is absent the assertion fails the test and leaves Text
// unchanged, but it returns from this function alone, so the caller goes on.
void Replace(std::string& Text, std::string_view From, std::string_view To) {
  const size_t at = Text.find(From);
  ASSERT_NE(at, std::string::npos) << From;
  Text.replace(at, From.size(), To);
}

class StaticSiteBuildTest : public ::testing::TestWithParam<BuildCase> {
protected:
  test::TestHome home;
};

TEST_P(StaticSiteBuildTest, TheGeneratorBuildsEveryPostWithItsPictures) {
  const BuildCase& c = GetParam();
  const bool hugo = c.Flavour == TMarkdownFlavour::Hugo;
  const std::string program = test::FindOnPath(hugo ? "hugo" : "jekyll");
  // A machine without the generator skips the case instead of failing it.
  if (program.empty())
    GTEST_SKIP() << (hugo ? "hugo" : "jekyll") << " is not installed (Debian package " << (hugo ? "hugo" : "jekyll")
                 << "; setup.sh installs it)";

  const test::SampleSite site(c.Source);
  test::RecordingTarget target;
  const test::MarkdownRun run = test::RunMarkdownBackup(site, c.Flavour, target);
  ASSERT_TRUE(run.Run.Job->BackupWritten());
  const fs::path folder = run.Run.Job->BackupPath();

  // The folder as a user would use it: the settings example taken as it is, but
  // with raw HTML left off, so anything the converter left as HTML would show.
  const fs::path source = home.Path() / "site";
  const fs::path published = home.Path() / "public";
  fs::copy(folder, source, fs::copy_options::recursive);
  std::vector<std::string> argv;
  if (hugo) {
    std::string config = LoadFileBytes((folder / "hugo.toml.example").string());
    // With unsafe off, Hugo leaves a "raw HTML omitted" comment wherever it drops an element; the
    // page check below searches for those words.
    Replace(config, "unsafe = true", "unsafe = false");
    SaveBytesToFile((source / "hugo.toml").string(), config);
    fs::create_directories(source / "layouts" / "_default");
    SaveBytesToFile((source / "layouts/_default/single.html").string(),
                    "<html><body><h1>{{ .Title }}</h1>{{ .Content }}</body></html>\n");
    SaveBytesToFile((source / "layouts/_default/list.html").string(),
                    "<html><body>{{ range .Pages }}<a href=\"{{ .RelPermalink }}\">{{ .Title }}</a>{{ end }}</body></html>\n");
    // Cache and HOME both point into the test's own folder, which keeps the build apart from the
    // user's files.
    argv = {program, "--source", source.string(), "--destination", published.string(), "--cacheDir",
            (home.Path() / "hugo-cache").string()};
  } else {
    std::string config = LoadFileBytes((folder / "_config.yml.example").string());
    Replace(config, "options: [\"UNSAFE\"]", "options: []");
    // The sample's newest post may be dated a moment ahead of the build.
    config += "future: true\n";
    SaveBytesToFile((source / "_config.yml").string(), config);
    fs::create_directories(source / "_layouts");
    SaveBytesToFile((source / "_layouts/post.html").string(), "<html><body><h1>{{ page.title }}</h1>{{ content }}</body></html>\n");
    argv = {program, "build", "--source", source.string(), "--destination", published.string()};
  }
  const test::GeneratorRun built =
      test::RunGenerator(argv, home.Path() / "generator.log", test::ChildEnvironment({"HOME="}, {"HOME=" + home.Str()}));
  ASSERT_EQ(built.ExitCode, 0) << built.Output;

  int pages = 0;
  for (const auto& post : run.Posts) {
    SCOPED_TRACE(post.PostId);
    const fs::path file = test::PostFileOf(folder, c.Flavour, post.PostId);
    const std::string text = LoadFileBytes(file.string());
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    // On success body is the offset where the text after the front matter starts, so the picture
    // search below never sees the header.
    ASSERT_TRUE(ReadFrontMatter(text, matter, body, error)) << error;
    // The slug comes from the post's own front matter: "my-post" must be published as
    // posts/my-post/index.html.
    const fs::path page = published / "posts" / matter.Slug / "index.html";
    ASSERT_TRUE(fs::is_regular_file(page)) << page << "\n" << built.Output;
    const std::string html = LoadFileBytes(page.string());
    EXPECT_EQ(html.find("raw HTML omitted"), std::string::npos) << html;
    for (const std::string& address : MarkdownPictureAddresses(text.substr(body))) {
      if (address.starts_with("http://")) continue;
      // Hugo addresses are relative to the page's folder, Jekyll ones start at the site root. The
      // leading slash has to go, because joining a path with an absolute one discards the left
      // side: "/a/b.png" becomes published/a/b.png.
      const fs::path picture = hugo ? page.parent_path() / address : published / address.substr(1);
      EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
      // The file alone is not enough; the page must also show it under the very address the
      // Markdown gives.
      EXPECT_NE(html.find("src=\"" + address + "\""), std::string::npos) << address << "\n" << html;
    }
    ++pages;
  }
  // Ties the posts looked at to the job's own count, so a post missing from run.Posts is noticed.
  EXPECT_EQ(pages, run.Run.Job->PostsWritten());
  // At least four pages, so that an empty or tiny sample cannot pass.
  EXPECT_GT(pages, 3);
}

INSTANTIATE_TEST_SUITE_P(SampleBlogs, StaticSiteBuildTest, ::testing::ValuesIn(BuildCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tavrin
