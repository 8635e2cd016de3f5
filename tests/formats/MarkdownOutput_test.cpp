// Markdown folders of the sample blogs, made by the job over real HTTP: the
// layout of each generator, the front matter, the pictures beside the posts,
// each post rendered back by CommonMark to what its HTML shows, the folder's
// own check, and a previous folder kept when a run is given up.
#include "formats/markdown/MarkdownOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "formats/markdown/MarkdownCheck.h"
#include "formats/markdown/MarkdownFrontMatter.h"
#include "platform/FileStream.h"
#include "support/PictureMarker.h"
#include "tests/helpers/MarkdownExport.h"
#include "tests/helpers/MarkdownRun.h"
#include "tests/helpers/MarkdownShape.h"
#include "tests/helpers/TestHome.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::SampleSource;

// One run of the job: a sample blog and the generator its folder is made for. The two counts are
// exact when they are zero or more, and -1 leaves a count unchecked for samples whose numbers are
// not pinned here.
struct FolderCase {
  const char* Name;
  SampleSource Source;
  TMarkdownFlavour Flavour;
  int Posts;          // posts written
  // A value of -1 or 0 also skips the test on kept addresses, which has nothing to look for then.
  int LostPictures;   // pictures the stand-in never serves
};

// Each sample is paired with both generators, as they differ in layout, file names and picture
// addresses. A post added to the Naver or Daum sample changes Posts in both of its rows, and the
// Naver count also stands in the summary line checked further down.
const FolderCase FolderCases[] = {
    {"NaverHugo", SampleSource::Naver, TMarkdownFlavour::Hugo, 11, 1},
    {"NaverJekyll", SampleSource::Naver, TMarkdownFlavour::Jekyll, 11, 1},
    {"DaumHugo", SampleSource::Daum, TMarkdownFlavour::Hugo, 11, 1},
    {"DaumJekyll", SampleSource::Daum, TMarkdownFlavour::Jekyll, 11, 1},
    {"NaverNowHugo", SampleSource::NaverNow, TMarkdownFlavour::Hugo, -1, -1},
    {"NaverNowJekyll", SampleSource::NaverNow, TMarkdownFlavour::Jekyll, -1, -1},
};

void PrintTo(const FolderCase& Case, std::ostream* Out) { *Out << Case.Name; }

class MarkdownFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
  // GoogleTest builds a new fixture for each test, so each starts with a home of its own. The runs
  // are not handed this object, yet their folder is expected under it, so it has to be there
  // before a run starts.
  test::TestHome home;
};

// Runs a whole backup and then reads the folder from the outside in: its name and top files, each
// post's front matter and text, the pictures the text names, and last the counts the job reports.
// The ASSERT lines guard what later steps read; the EXPECT lines let one run show several
// differences.
TEST_P(MarkdownFolderTest, EveryPostIsRealMarkdownWithItsPicturesBesideIt) {
  const FolderCase& c = GetParam();
  const test::SampleSite site(c.Source);
  test::RecordingTarget target;
  const test::MarkdownRun run = test::RunMarkdownBackup(site, c.Flavour, target);
  const auto outcome = run.Run.Job->Outcome();
  // Losses are an accepted end, since some samples have a picture that is never served. Any other
  // outcome stops the test, with the job's last reported problem as the message.
  ASSERT_TRUE(outcome == TJobOutcome::Completed || outcome == TJobOutcome::CompletedWithLosses)
      << (run.Run.Problems.empty() ? "" : run.Run.Problems.back());
  const bool hugo = c.Flavour == TMarkdownFlavour::Hugo;

  // The folder under its own name in the home's markdown folder, a name safe to
  // type and of its generator, nothing half-written beside it.
  const fs::path folder = run.Run.Job->BackupPath();
  // Whatever is neither Naver nor Daum falls through to "naver-now", so a new SampleSource needs
  // its own branch here.
  const std::string siteName = c.Source == SampleSource::Naver ? "naver" : c.Source == SampleSource::Daum ? "daum" : "naver-now";
  EXPECT_EQ(folder, fs::path(home.Str() + "markdown/" + siteName + "_" + site.BlogId() + (hugo ? "-hugo" : "-jekyll")));
  ASSERT_TRUE(fs::is_directory(folder));
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(home.Path() / "markdown")) {
    EXPECT_EQ(entry.path(), folder);
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
  EXPECT_TRUE(fs::is_regular_file(folder / "README.txt"));
  EXPECT_TRUE(fs::is_regular_file(folder / (hugo ? "hugo.toml" : "_config.yml")));
  // The other generator's folder of posts must be absent: no "_posts" in a Hugo folder, no
  // "content" in a Jekyll one.
  EXPECT_FALSE(fs::exists(folder / (hugo ? "_posts" : "content")));
  if (c.Posts >= 0) {
    EXPECT_EQ(run.Run.Job->PostsWritten(), c.Posts);
  }
  if (c.LostPictures >= 0) {
    EXPECT_EQ(run.Run.Job->PicturesNotReceived(), c.LostPictures);
  }
  // The loop below looks up a file for each of run.Posts, so that list has to match what the job
  // says it wrote.
  ASSERT_EQ(static_cast<int>(run.Posts.size()), run.Run.Job->PostsWritten());
  ASSERT_GT(run.Posts.size(), 3u);

  std::set<std::string> slugs;
  int pictures = 0;
  for (const auto& post : run.Posts) {
    SCOPED_TRACE(post.PostId);
    const fs::path file = test::PostFileOf(folder, c.Flavour, post.PostId);
    // An empty path means no file was found for this post, and there is nothing to read.
    ASSERT_FALSE(file.empty());
    const std::string text = LoadFileBytes(file.string());
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    // On success body is the offset in text where the front matter ends, and the Markdown is cut
    // from there.
    ASSERT_TRUE(ReadFrontMatter(text, matter, body, error)) << error << "\n" << text;
    EXPECT_EQ(matter.Jekyll, !hugo);
    EXPECT_TRUE(matter.Date.ends_with("+09:00"));
    // A Hugo post is an index file in a folder of its own. Jekyll takes a post only from a file
    // whose name begins with its date, so the first ten characters, such as "2024-03-02", must
    // equal those of the front matter's date.
    EXPECT_EQ(file.filename().string().substr(0, hugo ? 5 : 10), hugo ? "index" : matter.Date.substr(0, 10));
    // insert reports false for a slug already in the set, which would mean two posts published at
    // one address.
    EXPECT_TRUE(slugs.insert(matter.Slug).second) << matter.Slug;
    EXPECT_EQ(matter.OriginalUrl.rfind("http://127.0.0.1:", 0), 0u) << matter.OriginalUrl;
    EXPECT_NE(matter.OriginalUrl.find(post.PostId), std::string::npos);
    // This setting keeps Jekyll from running Liquid over the post, so braces typed by the blogger
    // stay text. The newlines on both sides make it a whole line of the file, not part of another
    // value.
    if (!hugo) {
      EXPECT_NE(text.find("\nrender_with_liquid: false\n"), std::string::npos);
    }

    // Rendered back by CommonMark, the post shows what its HTML showed.
    const std::string markdown = text.substr(body);
    const test::TPostShape original = test::ShapeOf(post.Html);
    const std::string rendered = test::RenderMarkdown(markdown);
    const test::TPostShape back = test::ShapeOf(rendered);
    EXPECT_EQ(test::Describe(back), test::Describe(original)) << markdown;
    // A formula's picture keeps its LaTeX, every line of it, as CommonMark reads the alt text back.
    // A sub-category comes after the category it stands under.
    if (post.PostId == "223400000006") {
      EXPECT_EQ(matter.Categories, (std::vector<std::string>{"여행", "제주"}));
    }
    if (post.PostId == "223400000004") {
      EXPECT_NE(rendered.find("alt=\"|x| \\le 1 \\\\ a_{n+1} = a_n * 2\""), std::string::npos) << markdown;
    }
    // Markdown, not HTML pasted in; a table without a header row stays the page's own HTML.
    std::string outsideTables = markdown;
    for (size_t start = outsideTables.find("<table"); start != std::string::npos; start = outsideTables.find("<table")) {
      const size_t end = outsideTables.find("</table>", start);
      // Has to stop the test here: npos + 8 would wrap round to a small number, and the erase
      // below would cut the wrong stretch.
      ASSERT_NE(end, std::string::npos) << markdown;
      // The 8 is the length of "</table>". The next search starts from the beginning again, as the
      // erase has moved everything behind it.
      outsideTables.erase(start, end + 8 - start);
    }
    EXPECT_EQ(outsideTables.find("<p>"), std::string::npos) << markdown;

    // Every picture it names lies where the generator publishes it from.
    for (const std::string& address : MarkdownPictureAddresses(markdown)) {
      // Skipped before the count goes up, because pictures is compared below with the number the
      // job embedded.
      if (address.starts_with("http://")) continue;  // a picture that could not be had keeps its address
      // Hugo resolves the address against the post's own folder. Jekyll's address starts at the
      // site's root, and its leading "/" must go first: joining a path with an absolute one would
      // drop the folder altogether.
      const fs::path picture = hugo ? file.parent_path() / address : folder / address.substr(1);
      EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
      EXPECT_TRUE(hugo || address.starts_with("/assets/posts/")) << address;
      ++pictures;
    }
  }
  // Counts the local pictures named in the posts against the job's own figure, so one embedded but
  // never named, or named twice, would show up here.
  EXPECT_EQ(pictures, run.Run.Job->PicturesEmbedded());
  EXPECT_GT(pictures, 0);
  EXPECT_TRUE(fs::is_empty(home.Path() / "temp"));

  // The job ran the folder's own check, which found it whole.
  const TMarkdownCheck check = CheckMarkdownFolder(folder.string());
  EXPECT_TRUE(check.BuildsWhole());
  EXPECT_EQ(check.Posts, run.Run.Job->PostsWritten());
  EXPECT_EQ(check.Pictures, pictures);
  bool checked = false;
  // The whole log line is compared, so the job's Korean wording must stay exactly as it is here or
  // change in both places.
  for (const auto& line : run.Run.Logs) checked = checked || line == "검사 결과: 사이트로 모두 만들 수 있습니다.";
  EXPECT_TRUE(checked);
}

// A picture the site never serves must not vanish from its post. Its Markdown goes on naming the
// address it had on the site, and the number of such addresses over all posts has to equal the
// sample's lost pictures.
TEST_P(MarkdownFolderTest, APictureThatCouldNotBeHadKeepsItsAddress) {
  const FolderCase& c = GetParam();
  if (c.LostPictures <= 0) GTEST_SKIP() << "this sample loses no picture";
  const test::SampleSite site(c.Source);
  test::RecordingTarget target;
  const test::MarkdownRun run = test::RunMarkdownBackup(site, c.Flavour, target);
  int kept = 0;
  for (const auto& post : run.Posts) {
    // The whole file is searched, front matter included, since only picture addresses are taken
    // from it.
    const std::string text = LoadFileBytes(test::PostFileOf(run.Run.Job->BackupPath(), c.Flavour, post.PostId).string());
    for (const std::string& address : MarkdownPictureAddresses(text))
      if (address.find("lost.jpg") != std::string::npos && address.starts_with("http://127.0.0.1:")) ++kept;
  }
  EXPECT_EQ(kept, c.LostPictures);
}

// The row names serve as test names unchanged, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SampleBlogs, MarkdownFolderTest, ::testing::ValuesIn(FolderCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// With TSlugRule::PostId the slug is the post's id, written in quotes so that YAML reads it as
// text and not as a number. The last log line must end with the count of posts written as
// Markdown, 11 for this sample, and of parts left as HTML, 0.
TEST(MarkdownOutput, SlugsByIdAndTheSummaryCountsTheMarkdownPosts) {
  test::TestHome home;
  const test::SampleSite site(SampleSource::Naver);
  test::RecordingTarget target;
  const test::MarkdownRun run = test::RunMarkdownBackup(site, TMarkdownFlavour::Hugo, target, TSlugRule::PostId);
  ASSERT_EQ(run.Run.Job->Outcome(), TJobOutcome::CompletedWithLosses);
  for (const auto& post : run.Posts) {
    const std::string text = LoadFileBytes(test::PostFileOf(run.Run.Job->BackupPath(), TMarkdownFlavour::Hugo, post.PostId).string());
    EXPECT_NE(text.find("\nslug: \"" + post.PostId + "\"\n"), std::string::npos) << text;
  }
  ASSERT_FALSE(run.Run.Logs.empty());
  EXPECT_TRUE(run.Run.Logs.back().ends_with(", Markdown 으로 쓴 글 11개, HTML 로 남긴 부분 0개")) << run.Run.Logs.back();
}

// Three runs share one home. The first makes the folder, the second is cancelled and must leave it
// alone, and the third completes over it. A file put in by hand after the first run tells whether
// the folder was thrown away and made anew.
TEST(MarkdownOutput, AStoppedRunLeavesThePreviousFolderAsItWas) {
  test::TestHome home;
  const test::SampleSite site(SampleSource::Naver);
  test::RecordingTarget first;
  const test::MarkdownRun done = test::RunMarkdownBackup(site, TMarkdownFlavour::Hugo, first);
  ASSERT_TRUE(done.Run.Job->BackupWritten());
  const fs::path folder = done.Run.Job->BackupPath();
  SaveBytesToFile((folder / "mine.txt").string(), "손으로 고친 파일");

  TJobParameters parameters;
  parameters.SiteId = site.SiteId();
  parameters.BlogId = site.BlogId();
  parameters.Format = TBackupFormat::Markdown;
  // Answers yes to deleting on cancel, the harder case: even then the folder of the earlier run
  // has to stay, as only the stopped run's own output may go.
  parameters.DeleteFileOnCancel = [] { return true; };
  test::RecordingTarget second;
  const test::JobRun stopped = test::RunJob(std::move(parameters), second, [](TBackupJob& Job) { Job.Terminate(); });
  EXPECT_EQ(stopped.Job->Outcome(), TJobOutcome::Cancelled);
  EXPECT_EQ(LoadFileBytes((folder / "mine.txt").string()), "손으로 고친 파일");
  // One entry means the cancelled run left no second folder beside the finished one.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home.Path() / "markdown")) ++entries;
  EXPECT_EQ(entries, 1u);

  // A completed run replaces Tavrin's own files and leaves the user's.
  test::RecordingTarget third;
  const test::MarkdownRun again = test::RunMarkdownBackup(site, TMarkdownFlavour::Hugo, third);
  ASSERT_TRUE(again.Run.Job->BackupWritten());
  EXPECT_EQ(LoadFileBytes((folder / "mine.txt").string()), "손으로 고친 파일");
  EXPECT_TRUE(fs::is_directory(folder / "content" / "posts"));
}

// Quoted is the full YAML scalar with its quotation marks. Slug may be empty, when a title has
// nothing in it that a slug keeps.
struct FrontMatterCase {
  const char* Title;
  const char* Quoted;
  const char* Slug;
};

// The two results treat the same character differently. In the title with a newline, a tab and
// \x01, the quoted form drops all three, while the slug turns the newline and the tab into "-". A
// backslash is doubled when quoted and dropped from the slug. The last row splits its literal
// after the byte escapes because a hex escape would swallow a following letter such as "b" as one
// more digit.
const FrontMatterCase FrontMatterCases[] = {
    {"봄맞이 대청소", "\"봄맞이 대청소\"", "봄맞이-대청소"},
    {"제주도 여행 (3일차) - 우도", "\"제주도 여행 (3일차) - 우도\"", "제주도-여행-3일차-우도"},
    {"\"맛있는\" 계란말이 & 간단 반찬", "\"\\\"맛있는\\\" 계란말이 & 간단 반찬\"", "맛있는-계란말이-간단-반찬"},
    {"C:\\temp\\글", "\"C:\\\\temp\\\\글\"", "ctemp글"},
    {"줄\n바꿈\t탭\x01", "\"줄바꿈탭\"", "줄-바꿈-탭"},
    {"Hello/World 100%!", "\"Hello/World 100%!\"", "hello-world-100"},
    {"「책」 읽기 · 정리…", "\"「책」 읽기 · 정리…\"", "책-읽기-정리"},
    {"!!!", "\"!!!\"", ""},
    // Symbols and emoji go: Hugo drops them, Jekyll makes them "-".
    {"여행★ 🎉일기 ①", "\"여행★ 🎉일기 ①\"", "여행-일기"},
    {"~^^~", "\"~^^~\"", ""},
    // Case and width fold, as Hugo folds case and a Windows disk both.
    {"ＡＢＣ Abc", "\"ＡＢＣ Abc\"", "abc-abc"},
    // Conjoining Hangul letters compose: "한글" either way is one page.
    {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xE1\x84\x80\xE1\x85\xB3\xE1\x86\xAF", "\"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xE1\x84\x80\xE1\x85\xB3\xE1\x86\xAF\"", "한글"},
    {"ㅋㅋㅋ 漢字 かな", "\"ㅋㅋㅋ 漢字 かな\"", "ㅋㅋㅋ-漢字-かな"},
    // What YAML forbids goes from the front matter: C1 controls, U+FFFE/U+FFFF,
    // line separators, bytes that are no UTF-8.
    {"a\xC2\x85" "b\xC2\x9F" "c\xEF\xBF\xBE" "d\xEF\xBF\xBF" "e\xE2\x80\xA8" "f\xFF\xC0\xAF" "g", "\"abcdefg\"", "abcdefg"},
};

TEST(MarkdownFrontMatter, TitlesAreQuotedAndSlugsKeepKorean) {
  for (const auto& c : FrontMatterCases) {
    SCOPED_TRACE(c.Title);
    EXPECT_EQ(YamlQuoted(c.Title), c.Quoted);
    EXPECT_EQ(YamlForbiddenCharacter(YamlQuoted(c.Title)), "");
    EXPECT_EQ(SlugOfTitle(c.Title), c.Slug);
    // A slug put through SlugOfTitle again must not change. The tests below rely on this when they
    // fold written slugs to see whether two share a page.
    EXPECT_EQ(SlugOfTitle(c.Slug), c.Slug) << "a slug is its own slug";
  }
  // The function names the character it finds as a code point, or as a byte where the text is not
  // UTF-8, and gives an empty string when there is none. Tab and newline are allowed by YAML,
  // though YamlQuoted leaves them out.
  EXPECT_EQ(YamlForbiddenCharacter("제목\xC2\x85"), "U+0085");
  EXPECT_EQ(YamlForbiddenCharacter("\xEF\xBF\xBF"), "U+FFFF");
  EXPECT_EQ(YamlForbiddenCharacter("a\xFF" "b"), "byte 0xFF");
  EXPECT_EQ(YamlForbiddenCharacter("탭\t줄\n"), "");

  // A long Korean title: the slug stays within its bytes, cut at a letter.
  std::string title;
  // Each letter takes 3 bytes in UTF-8, 270 in all. The slug must be a multiple of 3 bytes, so no
  // letter is cut in half, and lie within 2 bytes of the limit, so no more is lost than needed. A
  // limit of 200 would give 66 letters, 198 bytes.
  for (int i = 0; i < 90; ++i) title += "가";
  const std::string slug = SlugOfTitle(title);
  EXPECT_LE(slug.size(), MaxSlugBytes);
  EXPECT_EQ(slug.size() % 3, 0u);
  EXPECT_GT(slug.size(), MaxSlugBytes - 3);
}

// Titles apart only by what the generators fold give a page each.
const char* const LookalikeTitles[] = {"여행 ★", "여행 ♥", "여행 ☆", "여행 🎉", "여행~", "여행 ^^",
                                       "여행 ①", "여행 ②", "TRAVEL", "travel", "ｔｒａｖｅｌ", "여행"};

// Writes posts whose titles come down to a few slugs and checks that each still gets a page. The
// two long titles, 86 letters or 258 bytes, differ only in a "!" that slugs drop, so telling them
// apart must also keep the slug within MaxSlugBytes.
TEST(MarkdownOutput, TitlesTheGeneratorsFoldTogetherGetSlugsOfTheirOwn) {
  test::TestHome home;
  std::vector<TOutputPost> posts;
  std::string longTitle;
  for (int i = 0; i < 86; ++i) longTitle += "한";
  int id = 0;
  for (const char* title : LookalikeTitles) posts.push_back(test::MakePost(++id, title));
  posts.push_back(test::MakePost(++id, longTitle));
  posts.push_back(test::MakePost(++id, longTitle + "!"));
  const auto written = test::WriteMarkdownExport(test::MarkdownSettings(home.Str(), TMarkdownFlavour::Hugo), posts);
  std::set<std::string> pages;
  for (const auto& entry : fs::directory_iterator(fs::path(written.Folder) / "content" / "posts")) {
    const std::string text = LoadFileBytes((entry.path() / "index.md").string());
    TFrontMatter matter;
    size_t body = 0;
    std::string error;
    ASSERT_TRUE(ReadFrontMatter(text, matter, body, error)) << error;
    EXPECT_LE(matter.Slug.size(), MaxSlugBytes);
    // The slug is folded once more before it goes into the set, so two that look different but
    // fold to one address count as the same page.
    EXPECT_TRUE(pages.insert(SlugOfTitle(matter.Slug)).second) << matter.Slug;
    // Counts bytes, not letters: 64 bytes hold at most 21 Hangul letters.
    EXPECT_LE(entry.path().filename().string().size(), 64u);
  }
  EXPECT_EQ(pages.size(), posts.size());
  EXPECT_TRUE(pages.contains("여행-2")) << "the second of one address is numbered";
  const TMarkdownCheck check = CheckMarkdownFolder(written.Folder);
  EXPECT_TRUE(check.BuildsWhole()) << (check.Issues.empty() ? "" : check.Issues.front());
}

// The content decides what a file is, not its name or stated type. Of three pictures, only the one
// with PNG bytes is saved, as 1.png although it was called a.html. The Markdown text and the
// script each give a problem and are not written beside the post, x.jpg included.
TEST(MarkdownOutput, PicturesAreNamedByTheirBytesAndANonPictureKeepsItsAddress) {
  for (const TMarkdownFlavour flavour : {TMarkdownFlavour::Hugo, TMarkdownFlavour::Jekyll}) {
    test::TestHome home;
    TOutputPost post = test::MakePost(1, "그림", "<p>" + PictureMarker(0) + PictureMarker(1) + PictureMarker(2) + "</p>");
    // The 8 bytes of the PNG signature followed by 24 zeros. It is no complete picture, but the
    // start is enough for it to be recognised.
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(24, '\0');
    post.Pictures = {{"pwn.md", "pwn.md", "", 40, 0, 0, "http://pics.test/pwn.md", "",
                      "---\nlayout: null\n---\n{% for p in site.posts %}{{ p.title }}{% endfor %}"},
                     {"a.html", "a.html", "image/png", static_cast<int32_t>(png.size()), 1, 1, "http://pics.test/a.html", "", png},
                     {"x.jpg", "x.jpg", "", 30, 0, 0, "http://pics.test/x.jpg", "", "<script>alert(1)</script>"}};
    const auto written = test::WriteMarkdownExport(test::MarkdownSettings(home.Str(), flavour), {post});
    // Must hold before Problems[0] is read below.
    ASSERT_EQ(written.Problems.size(), 2u);
    EXPECT_NE(written.Problems[0].find("http://pics.test/pwn.md 그림 형식을 알 수 없어 원래 주소에 둡니다."), std::string::npos);
    std::vector<std::string> files;
    // Keeps the files two levels below a folder called "posts". For Hugo that takes in the post
    // itself, index.md; a Jekyll post lies under "_posts" and is not listed, so its expected list
    // holds the picture alone.
    for (const auto& entry : fs::recursive_directory_iterator(written.Folder))
      if (entry.is_regular_file() && entry.path().parent_path().parent_path().filename() == "posts")
        files.push_back(entry.path().filename().string());
    // A directory is walked in no set order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    const bool hugo = flavour == TMarkdownFlavour::Hugo;
    EXPECT_EQ(files, (hugo ? std::vector<std::string>{"1.png", "index.md"} : std::vector<std::string>{"1.png"}));
    const TMarkdownCheck check = CheckMarkdownFolder(written.Folder);
    EXPECT_TRUE(check.BuildsWhole()) << (check.Issues.empty() ? "" : check.Issues.front());
  }
}

// The folder's check finds what would break a site or a copy to Windows.
TEST(MarkdownCheck, FindsSharedPagesBadNamesForbiddenCharactersAndTemplateText) {
  test::TestHome home;
  const auto written = test::WriteMarkdownExport(test::MarkdownSettings(home.Str(), TMarkdownFlavour::Hugo),
                                                 {test::MakePost(1, "하나"), test::MakePost(2, "둘")});
  const fs::path posts = fs::path(written.Folder) / "content" / "posts";
  // The folder must be whole to begin with, so that each problem counted later comes from the
  // pages added by hand.
  ASSERT_TRUE(CheckMarkdownFolder(written.Folder).BuildsWhole());
  // Writes a page straight to disk, past the exporter, which would have cleaned the slug or
  // changed the folder name. Apart from the flaw passed in, the front matter is complete, so a
  // page gives one problem and not several.
  const auto add = [&](const std::string& Name, const std::string& Slug, const std::string& Body) {
    fs::create_directories(posts / Name);
    SaveBytesToFile((posts / Name / "index.md").string(),
                    "---\ntitle: \"t\"\ndate: 2024-01-01T00:00:00+09:00\nslug: \"" + Slug +
                        "\"\ncategories: []\ntags: []\noriginal_url: \"\"\n---\n\n" + Body + "\n");
  };
  // The star is dropped in a slug, so this one folds to "하나", the address the first post's title
  // gives.
  add("a", "하나★", "글");
  add("b", "c", "{% for p in site.posts %}");
  add("c", "d\xC2\x85", "글");
  // CON is a device name on Windows, where no folder can be called that in the usual way.
  add("CON", "e", "글");
  std::string longSlug;
  // 70 letters of 3 bytes each make 210 bytes, above the 200 that the expected message names.
  for (int i = 0; i < 70; ++i) longSlug += "긴";
  add("e", longSlug, "글");
  SaveBytesToFile((posts / "b" / "pwn.html").string(), "<script></script>");
  const TMarkdownCheck check = CheckMarkdownFolder(written.Folder);
  // Five pages and one stray file, each reported once. A flaw added above raises this number and
  // needs its message in the list below.
  EXPECT_EQ(check.Problems, 6);
  std::string all;
  for (const auto& issue : check.Issues) all += issue + "\n";
  // Only fragments are matched, each with the file or folder it belongs to, so a message under the
  // wrong name fails.
  for (const char* found : {"a/index.md: 주소(slug) \"하나★\" 를", "b/index.md: 본문에 Liquid", "c/index.md: 머리말에 YAML 이 받지 않는 글자가 있습니다 (U+0085)",
                            "content/posts/CON: Windows", "e/index.md: 주소(slug)가 200바이트보다 깁니다", "b/pwn.html: 글 옆에 페이지로 읽힐 파일이 있습니다"})
    EXPECT_NE(all.find(found), std::string::npos) << found << "\n" << all;
}

TEST(MarkdownFrontMatter, DatesAreKoreaTimeAndWhatIsWrittenReadsBack) {
  // 1709343000 is 01:30 UTC on 2 March, and nine hours more give 10:30. The other moments try the
  // edges: midnight in Korea while it is still the day before in UTC, a time before 1970, where
  // -32401 + 32400 leaves one second before midnight, and 29 February 2000.
  EXPECT_EQ(PostDateText(KoreaPostTime(1709343000)), "2024-03-02T10:30:00+09:00");
  EXPECT_EQ(PostDateText(KoreaPostTime(1204470000)), "2008-03-03T00:00:00+09:00");
  EXPECT_EQ(PostDateText(KoreaPostTime(-32401)), "1969-12-31T23:59:59+09:00");
  EXPECT_EQ(PostDateText(KoreaPostTime(951750000)), "2000-02-29T00:00:00+09:00");
  // Another clock's moment is written with its own offset.
  using std::chrono::seconds;
  // The offset is -12600 seconds. Its sign stands once in front, and hours and minutes are both
  // written without one. A zero offset is written "+00:00", not "Z".
  EXPECT_EQ(PostDateText({std::chrono::sys_seconds(seconds(0)), seconds(-(3 * 3600 + 30 * 60))}),
            "1969-12-31T20:30:00-03:30");
  EXPECT_EQ(PostDateText({std::chrono::sys_seconds(seconds(0)), seconds(0)}), "1970-01-01T00:00:00+00:00");

  // The title holds quotation marks and a backslash at its end, where a missing escape would
  // swallow the closing quote.
  TFrontMatter matter{"\"제목\" \\", "2024-03-02T10:30:00+09:00", "제목", {"일상"}, {"봄", "청소"}, "http://x.test/1", true};
  const std::string text = WriteFrontMatter(matter) + "\n본문\n";
  TFrontMatter back;
  size_t body = 0;
  std::string error;
  ASSERT_TRUE(ReadFrontMatter(text, back, body, error)) << error;
  EXPECT_EQ(back.Title, matter.Title);
  EXPECT_EQ(back.Date, matter.Date);
  EXPECT_EQ(back.Slug, matter.Slug);
  EXPECT_EQ(back.Categories, matter.Categories);
  EXPECT_EQ(back.Tags, matter.Tags);
  EXPECT_EQ(back.OriginalUrl, matter.OriginalUrl);
  EXPECT_TRUE(back.Jekyll);
  // The body starts right after the closing line of the front matter, so the blank line between
  // the two belongs to the body.
  EXPECT_EQ(text.substr(body), "\n본문\n");

  // In turn: no opening line, a title whose quote never closes, a date with only a year, no slug,
  // and no closing line. Each must be refused with a message.
  for (const char* broken : {"title: \"x\"\n---\n", "---\ntitle: \"x\n---\n", "---\ntitle: \"x\"\ndate: 2024\nslug: \"x\"\n---\n",
                             "---\ntitle: \"x\"\ndate: 2024-03-02T10:30:00+09:00\n---\n", "---\ntitle: \"x\"\n"}) {
    EXPECT_FALSE(ReadFrontMatter(broken, back, body, error)) << broken;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tavrin
