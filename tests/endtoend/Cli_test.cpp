// tavrin-cli as its users meet it: a separate process with its own home
// folder, talking to a stand-in blog over HTTP on 127.0.0.1.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileStream.h"
#include "support/FormatThousands.h"
#include "testsites/Cp949Text.h"
#include "testsites/DaumSite.h"
#include "testsites/HttpServer.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"
#include "formats/RedirectList.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::CliProcess;
using test::CliResult;
using test::Lines;

// A small Naver-style blog: one category, a few posts on list page 1, each
// post page optionally slow so that a run can be stopped in its post loop.
struct StandInBlog {
  static constexpr const char* BlogId = "cli_sample";
  // Expected texts such as "찾은 글 6개" and "1/6" further down depend on this number.
  static constexpr int PostCount = 6;
  // Read by the server's threads while the test sets them.
  std::atomic<int> ListedPosts{PostCount};
  // Post pages after the first PromptPosts wait this long, or until Released.
  std::atomic<std::chrono::milliseconds> PostDelay{std::chrono::milliseconds(0)};
  // Measured against PostPagesAsked. With PromptPosts at 1 and a long PostDelay, the first post
  // page comes at once and the second one hangs, which parks a run in its post loop after exactly
  // one finished post.
  std::atomic<int> PromptPosts{0};
  // Ends waits under way as well as later ones: a handler looks at it every 10 ms.
  std::atomic<bool> Released{false};
  // Counts over all runs within one test and is not reset between them, so tests compare it with
  // an earlier reading or set PromptPosts relative to it.
  std::atomic<int> PostPagesAsked{0};

  // The site's pages are CP949 text.
  const std::string PostStart = testsites::Utf8ToCp949("<!-- 포스팅 -->");
  const std::string PostEnd = testsites::Utf8ToCp949("<!-- //포스팅 -->");

  // Post 1 has the id 1001, which is the number in the pasted address used further down.
  static std::string PostId(int I) { return std::to_string(1000 + I); }

  // Chooses the page by how the request target begins. It is called from the server's threads, so
  // it reads nothing but constants and atomics. Targets it does not know get a 404, and the Daum
  // test depends on that.
  testsites::HttpResponse Answer(const testsites::HttpRequest& Request) {
    testsites::HttpResponse response;
    const std::string& target = Request.Target;
    if (target.starts_with("/NBlogMain.nhn")) {
      // Diary, with number 7, is the blog's single category. The tests of unknown categories
      // expect just this name in the message that lists what the blog has.
      response.Body = std::string("<a href=\"javascript:category.viewPostList('") + BlogId +
                      "', '7')\">Diary</a>\r\n";
    } else if (target.starts_with("/PostListTop.nhn")) {
      // Later list pages are answered with status 200 and an empty body, so they add no posts. The
      // parameter name is part of the match, which keeps page 11 from passing for page 1.
      if (target.ends_with("postListTopCurrentPage=1")) {
        // The number is read once, so a page keeps its length even if the test changes ListedPosts
        // while it is being built.
        for (int i = 1, listed = ListedPosts.load(); i <= listed; ++i)
          response.Body += "<a href=\"javascript:goPostView('" + PostId(i) + "')\">Post " + std::to_string(i) +
                           "</a></td><td class=\"t5\"><input type=\"hidden\" value=\"2008/03/15\"></td>\r\n";
      }
    } else if (target.starts_with("/PostView.nhn")) {
      // The atomic increment gives each request a number of its own, even when two arrive
      // together. With PromptPosts at 1 and PostDelay at 30 seconds, request 1 waits 0 ms and
      // request 2 up to 30 seconds.
      const int asked = ++PostPagesAsked;
      const auto until = std::chrono::steady_clock::now() +
                         (asked <= PromptPosts.load() ? std::chrono::milliseconds(0) : PostDelay.load());
      while (!Released.load() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
      // Takes what follows the last equals sign as the post's id, so a target ending in =1001
      // gives "Body of post 1001". This needs the id to be the last parameter.
      response.Body = "<a href=\"javascript:PostList('7')\">Diary</a>\r\n" + PostStart + "<p>Body of post " +
                      target.substr(target.rfind('=') + 1) + "</p>" + PostEnd + "\r\n";
    } else if (target.starts_with("/BlogTagListInfo.nhn")) {
      response.Body = "{\"tagName\":\"sample\"}";
    } else {
      response.Status = 404;
      response.Reason = "Not Found";
    }
    return response;
  }
};

class CliTest : public ::testing::Test {
protected:
  CliTest() : server_([this](const testsites::HttpRequest& Request) { return blog_.Answer(Request); }) {}
  // The destructor body runs before the members are destroyed, so handlers still asleep in Answer
  // are let go before server_ comes down. Otherwise a test that set a delay of minutes could leave
  // them sleeping.
  ~CliTest() override { blog_.Released = true; }

  std::vector<std::string> Env() const {
    // Daum points here too, so no run ever leaves 127.0.0.1; this stand-in has no Daum pages.
    return {"TAVRIN_HOME=" + home_.Str(), "TAVRIN_NAVER_BLOG_BASE=" + server_.BaseUrl(),
            "TAVRIN_NAVER_IMAGE_MASKS=" + server_.BaseUrl() + "/pictures/*",
            "TAVRIN_DAUM_BLOG_BASE=" + server_.BaseUrl()};
  }
  // Blocks until the program has ended. Tests that signal a run, or start a second one beside it,
  // create the CliProcess themselves.
  CliResult Run(const std::vector<std::string>& Args) { return CliProcess(Args, Env()).Finish(); }

  // Extra is appended after the fixed arguments, so a test names just the options it is about.
  std::vector<std::string> Backup(std::vector<std::string> Extra = {}) const {
    std::vector<std::string> args{"backup", "--site", "naver", "--blog", StandInBlog::BlogId};
    args.insert(args.end(), Extra.begin(), Extra.end());
    return args;
  }
  // Where a run without --output puts its XML backup. Tests also write to this path beforehand to
  // stand for an earlier backup.
  fs::path BackupFile() const {
    return home_.Path() / "webroot" / "blog" / (std::string("네이버블로그_") + StandInBlog::BlogId + ".xml");
  }
  void WriteConfig(std::string_view Text) const { SaveBytesToFile(home_.Str() + "config.ini", Text); }

  test::TestHome home_;
  StandInBlog blog_;
  // Declared after blog_ so that it is destroyed first: its handler uses blog_ from other threads
  // and must not outlive it.
  testsites::HttpServer server_;
};

test::XmlResult ParseBackupFile(const fs::path& Path) { return test::ParseXml(LoadFileBytes(Path.string())); }

// A missing attribute and an empty one both give an empty string. The callers compare with True or
// False, so either would fail the test.
std::string Attribute(const test::XmlElement& Element, std::string_view Name) {
  for (const auto& [name, value] : Element.Attributes)
    if (name == Name) return value;
  return {};
}

// --- what the user typed wrong ---

struct UsageCase {
  const char* Label;
  std::vector<std::string> Args;
  // The bare message; the loop adds the program's name in front and the line end behind.
  std::string Message;
};

TEST_F(CliTest, BadInputGetsOneLineAndStatusTwoWithoutTouchingTheHome) {
  // Several rows sit just outside a limit: 0 and 17 for a range of 1 to 16, -1 for a minimum of 0,
  // and 99999999999, which is beyond a 32-bit integer. An id of two blanks counts as empty, while
  // a blank inside an id is reported as a character that is not allowed.
  const std::vector<UsageCase> cases = {
      {"no command", {}, "명령이 없습니다. 사용법은 tavrin-cli --help"},
      {"unknown command", {"restore"}, "알 수 없는 명령: restore"},
      {"unknown site", {"backup", "--site", "tistory", "--blog", "a"}, "알 수 없는 사이트: tistory (naver, daum 또는 naver-now)"},
      {"site missing", {"backup", "--blog", "a"}, "사이트를 지정해야 합니다: --site naver|daum|naver-now"},
      {"no blog", {"backup", "--site", "naver"}, "블로그아이디를 입력해야 합니다: --blog ID"},
      {"empty blog", {"backup", "--site", "daum", "--blog", ""}, "블로그 아이디가 비어 있습니다: --blog"},
      {"blank blog", {"backup", "--site", "daum", "--blog", "  "}, "블로그 아이디가 비어 있습니다: --blog"},
      {"blog id with a blank", {"backup", "--site", "naver", "--blog", "my blog"},
       "블로그 아이디에는 영문자, 숫자, -, _ 만 쓸 수 있습니다: my blog (블로그 주소 https://blog.naver.com/아이디 의 "
       "아이디 부분이나 주소 전체를 입력하세요.)"},
      {"address of the other site", {"backup", "--site", "daum", "--blog", "https://blog.naver.com/a"},
       "고른 사이트의 블로그 주소가 아닙니다: https://blog.naver.com/a (https://blog.daum.net/아이디 꼴의 주소나 아이디를 입력하세요.)"},
      {"max not a number", {"backup", "--site", "naver", "--blog", "a", "--max", "ten"},
       "--max 는 0 이상의 정수여야 합니다: ten"},
      {"max with a tail", {"backup", "--site", "naver", "--blog", "a", "--max", "5x"},
       "--max 는 0 이상의 정수여야 합니다: 5x"},
      {"max negative", {"backup", "--site", "naver", "--blog", "a", "--max", "-1"},
       "--max 는 0 이상의 정수여야 합니다: -1"},
      {"max too large", {"backup", "--site", "naver", "--blog", "a", "--max", "99999999999"},
       "--max 는 0 이상의 정수여야 합니다: 99999999999"},
      {"parallel zero", {"backup", "--site", "naver-now", "--blog", "a", "--parallel", "0"},
       "--parallel 은 1 부터 16 까지의 정수여야 합니다: 0"},
      {"parallel too many", {"backup", "--site", "naver-now", "--blog", "a", "--parallel", "17"},
       "--parallel 은 1 부터 16 까지의 정수여야 합니다: 17"},
      {"parallel not a number", {"backup", "--site", "naver-now", "--blog", "a", "--parallel=four"},
       "--parallel 은 1 부터 16 까지의 정수여야 합니다: four"},
      {"parallel without its number", {"backup", "--site", "naver-now", "--blog", "a", "--parallel"},
       "옵션에 값이 없습니다: --parallel"},
      {"cookies without a file", {"backup", "--site", "naver-now", "--blog", "a", "--cookies"},
       "옵션에 값이 없습니다: --cookies"},
      {"cookies file empty", {"backup", "--site", "naver-now", "--blog", "a", "--cookies="},
       "--cookies 에 쿠키 파일의 경로가 없습니다"},
      {"unknown option", {"backup", "--site", "naver", "--blog", "a", "--images"}, "알 수 없는 옵션: --images"},
      {"unknown option before command", {"--verbose"}, "알 수 없는 옵션: --verbose"},
      {"value missing at the end", {"backup", "--site", "naver", "--blog"}, "옵션에 값이 없습니다: --blog"},
      {"value given to a flag", {"backup", "--site", "naver", "--blog", "a", "--add=yes"},
       "값을 받지 않는 옵션입니다: --add"},
      {"stray argument", {"backup", "--site", "naver", "--blog", "a", "extra"}, "알 수 없는 인자: extra"},
      {"unknown format", {"backup", "--site", "naver", "--blog", "a", "--format", "pdf"},
       "알 수 없는 백업 형식: pdf (ttxml, wxr 또는 markdown)"},
      {"unknown generator", {"backup", "--site", "naver", "--blog", "a", "--format", "markdown", "--markdown", "zola"},
       "알 수 없는 Markdown 구성: zola (hugo 또는 jekyll)"},
      {"generator without the format", {"backup", "--site", "naver", "--blog", "a", "--markdown", "hugo"},
       "--markdown 과 --slug 는 --format markdown 과 함께 씁니다"},
      {"unknown slug rule", {"backup", "--site", "naver", "--blog", "a", "--format", "markdown", "--slug", "date"},
       "--slug 는 title 또는 id 입니다: date"},
      {"a static site has nothing to add to", {"backup", "--site", "naver", "--blog", "a", "--format=markdown", "--add"},
       "--add 는 --format markdown 과 함께 쓸 수 없습니다"},
      {"check without a file", {"check"}, "검사할 백업파일을 지정해야 합니다: tavrin-cli check FILE"},
      {"check with two files", {"check", "a.xml", "b.xml"}, "검사할 파일은 하나만 지정합니다: b.xml"},
      {"check with an option", {"check", "--fast", "a.xml"}, "알 수 없는 옵션: --fast"},
  };
  // A usage error must be found before the home folder is readied.
  fs::create_directories(home_.Path() / "temp");
  // Readying the home deletes files lying directly in temp, so this file's survival shows that the
  // arguments were judged first.
  SaveBytesToFile(home_.Str() + "temp/left.jpg", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const CliResult result = Run(c.Args);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    // Comparing the whole stream also proves that a single line is printed, with no usage text
    // after it.
    EXPECT_EQ(result.Err, "tavrin-cli: " + c.Message + "\n");
    EXPECT_TRUE(fs::exists(home_.Path() / "temp" / "left.jpg"));
  }
  EXPECT_FALSE(fs::exists(BackupFile()));
}

TEST_F(CliTest, HelpAndVersionGoToStdoutWithStatusZero) {
  // "backup --help" lacks the required --site and --blog, yet it must print the help and not be
  // refused as bad input.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"backup", "--help"}, {"-h"}}) {
    const CliResult help = Run(args);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("tavrin-cli backup --site naver|daum|naver-now --blog ID"), std::string::npos) << help.Out;
    // The user learns where config.ini and the backups are.
    EXPECT_NE(help.Out.find("작업 폴더 (config.ini, temp, webroot): " + home_.Str() + "\n"), std::string::npos)
        << help.Out;
    EXPECT_EQ(help.Err, "");
  }
  const CliResult version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, std::string("tavrin-cli ") + TAVRIN_VERSION + "\n");
  EXPECT_EQ(version.Err, "");
}

// The window and the command line of one build share their home: without
// TAVRIN_HOME it is the user's data folder, or the programs' own folder when a
// "tavrin-portable" file stands beside them.
TEST(CliHome, WithoutTheHomeVariableTheDataFolderOrAPortableFolderIsTheHome) {
  const test::TestHome scratch;  // removed afterwards; the program does not see TAVRIN_HOME
  // Named here but not created: the program has to report this place before it exists.
  const fs::path data = scratch.Path() / "data";
  const fs::path unpacked = scratch.Path() / "unpacked";
  fs::create_directories(unpacked);
  // A copy, because the marker file must lie beside the program, and putting it next to the built
  // one would change other runs from that folder.
  fs::copy_file(TAVRIN_CLI_PATH, unpacked / "tavrin-cli");
  // The order matters: the marker is written in the second case and stays, so the unmarked case
  // has to come first.
  const struct {
    const char* Label;
    bool Portable;
    std::string Home;
  } cases[] = {
      {"an unpacked copy the user may write to", false, (data / "tavrin").string() + "/"},
      {"the same copy marked portable", true, unpacked.string() + "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    if (c.Portable) SaveBytesToFile((unpacked / "tavrin-portable").string(), "");
    // The last argument starts the copy instead of the built program. XDG_DATA_HOME is passed in
    // both cases, so the second one also shows that the marker takes precedence over it.
    const CliResult help =
        CliProcess({"--help"}, {"XDG_DATA_HOME=" + data.string()}, false, 0, (unpacked / "tavrin-cli").string()).Finish();
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("작업 폴더 (config.ini, temp, webroot): " + c.Home + "\n"), std::string::npos) << help.Out;
  }
}

// --- a run to its end ---

TEST_F(CliTest, FullBackupEndsWithStatusZeroAndAParsableFile) {
  // The angle brackets would break the XML if they were written as typed. Parsing the file must
  // give the same text back.
  const CliResult result = Run(Backup({"--title", "My blog", "--description", "About <things>"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  ASSERT_TRUE(fs::exists(BackupFile()));
  const auto xml = ParseBackupFile(BackupFile());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  // The blog's own title comes ahead of the posts' titles, so front() picks it.
  EXPECT_EQ(test::ElementTexts(xml, "title").front(), "My blog");
  EXPECT_EQ(test::ElementTexts(xml, "description"), std::vector<std::string>{"About <things>"});
  EXPECT_EQ(Attribute(xml.Elements.front(), "migrational"), "False");

  const auto out = Lines(result.Out);
  // The checks below count back from the end as far as size() - 8. With fewer lines that unsigned
  // subtraction would wrap round and index far outside the vector.
  ASSERT_GE(out.size(), 8u);
  // The file just written is read back as the importer will.
  EXPECT_EQ(out[out.size() - 6], "백업파일 검사: 글 " + std::to_string(test::ElementTexts(xml, "post").size()) +
                                     "개, 분류 " + std::to_string(test::ElementTexts(xml, "priority").size()) +
                                     "개, 태그 " + std::to_string(test::ElementTexts(xml, "tag").size()) +
                                     "개, 첨부 파일 " + std::to_string(test::ElementTexts(xml, "attachment").size()) + "개");
  EXPECT_EQ(out[out.size() - 5], "검사 결과: 모두 가져올 수 있습니다.");
  EXPECT_EQ(out[out.size() - 4], "찾은 글 6개, 백업한 글 6개, 내용 없는 글 0개, 받지 못한 페이지 0개, 넣은 그림 0개, 받지 못한 그림 0개");
  EXPECT_EQ(out[out.size() - 3], "작업이 종료되었습니다.");
  EXPECT_EQ(out[out.size() - 2], "백업파일: " + BackupFile().string());
  const auto size = static_cast<int64_t>(fs::file_size(BackupFile()));
  const auto count = [&](std::string_view Name) { return std::to_string(test::ElementTexts(xml, Name).size()); };
  EXPECT_EQ(out.back(), "글 " + count("post") + "개, 그림 " + count("attachment") + "개, 파일 크기 " +
                            FormatThousands(size) + " byte");
  EXPECT_EQ(out[out.size() - 7], "백업파일을 검사합니다.");
  EXPECT_EQ(out[out.size() - 8], "네이버블로그_cli_sample.xml " + FormatThousands(size) + " byte");
}

TEST_F(CliTest, NoCheckLeavesTheReportOut) {
  const CliResult result = Run(Backup({"--no-check"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // All three lines of the report contain this word, as the full run above shows, so one search
  // covers them.
  EXPECT_EQ(result.Out.find("검사"), std::string::npos) << result.Out;
}

TEST_F(CliTest, CheckSaysWhetherTheFileImportsWholeByItsStatus) {
  ASSERT_EQ(Run(Backup({"--no-check"})).ExitCode, 0);
  const std::string written = LoadFileBytes(BackupFile().string());
  const CliResult good = Run({"check", BackupFile().string()});
  EXPECT_EQ(good.ExitCode, 0) << good.Out;
  EXPECT_TRUE(good.Out.ends_with("검사 결과: 모두 가져올 수 있습니다.\n")) << good.Out;
  EXPECT_TRUE(good.Out.starts_with("백업파일 검사: 글 ")) << good.Out;
  EXPECT_EQ(good.Err, "");

  const std::string cut = home_.Str() + "cut.xml";
  // The closing tag </blog> and its CR LF make 7 + 2 = 9 bytes, so the cut file lacks just its
  // end.
  SaveBytesToFile(cut, written.substr(0, written.size() - 9));
  const CliResult broken = Run({"check", cut});
  EXPECT_EQ(broken.ExitCode, 1);
  EXPECT_NE(broken.Out.find("문제: 파일이 중간에 끊겼습니다("), std::string::npos) << broken.Out;
  EXPECT_NE(broken.Out.find("검사 결과: 가져오면 잃는 것이 있습니다. 문제 1건, 경고 0건.\n"), std::string::npos)
      << broken.Out;

  const CliResult missing = Run({"check", home_.Str() + "none.xml"});
  // A missing file is a failed check with status 1. Status 2 is kept for command lines that are
  // wrong in themselves.
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err, "파일이 없습니다: " + home_.Str() + "none.xml\n");
  EXPECT_EQ(missing.Out, "");
}

TEST_F(CliTest, MarkdownFolderIsWrittenAndCheckedByItsStatus) {
  const CliResult result = Run(Backup({"--format", "markdown", "--markdown", "jekyll", "--slug", "id"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // The folder's name is put together from the site, the blog id and the generator, here
  // naver_cli_sample-jekyll.
  const fs::path folder = home_.Path() / "markdown" / (std::string("naver_") + StandInBlog::BlogId + "-jekyll");
  ASSERT_TRUE(fs::is_directory(folder / "_posts"));
  // The Markdown format takes the place of the XML backup and does not come in addition to it.
  EXPECT_FALSE(fs::exists(BackupFile()));
  const auto out = Lines(result.Out);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[out.size() - 2], "백업파일: " + folder.string());
  EXPECT_NE(result.Out.find("검사 결과: 사이트로 모두 만들 수 있습니다.\n"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find(", Markdown 으로 쓴 글 6개, HTML 로 남긴 부분 0개\n"), std::string::npos) << result.Out;

  const CliResult good = Run({"check", folder.string()});
  EXPECT_EQ(good.ExitCode, 0) << good.Out;
  EXPECT_EQ(Lines(good.Out).front(), "Markdown 폴더 검사 (Jekyll): 글 6개, 그림 0개");

  // A second post at the first one's address, and a post whose front matter does not parse.
  std::vector<fs::path> posts;
  for (const auto& entry : fs::directory_iterator(folder / "_posts")) posts.push_back(entry.path());
  ASSERT_EQ(posts.size(), 6u);
  // A directory is listed in no fixed order. Sorting makes posts[0] and posts[1] the same two
  // files on every machine, so the two kinds of damage hit known and different posts.
  std::sort(posts.begin(), posts.end());
  // The file name is new, but the copied front matter still gives the first post's address, and
  // that is what collides.
  fs::copy_file(posts[0], folder / "_posts" / "2000-01-01-copy.md");
  std::string text = LoadFileBytes(posts[1].string());
  // The searched text is 8 characters long and is put back with a backslash and x behind it. That
  // escape needs two hexadecimal digits, and the title's own text follows instead, so the value
  // cannot be read.
  text.replace(text.find("title: \""), 8, "title: \"\\x");
  SaveBytesToFile(posts[1].string(), text);
  SaveBytesToFile((folder / "_posts" / "2000-01-02-picture.md").string(),
                  "---\ntitle: \"t\"\ndate: 2000-01-02T00:00:00+09:00\nslug: \"p\"\ncategories: []\ntags: []\n"
                  "original_url: \"\"\n---\n\n![](/assets/posts/none/1.jpg)\n");
  const CliResult bad = Run({"check", folder.string()});
  EXPECT_EQ(bad.ExitCode, 1);
  EXPECT_NE(bad.Out.find("\" 를 _posts/2000-01-01-copy.md 도 씁니다\n"), std::string::npos) << bad.Out;
  EXPECT_NE(bad.Out.find("머리말의 값을 읽을 수 없습니다: title: "), std::string::npos) << bad.Out;
  EXPECT_NE(bad.Out.find("2000-01-02-picture.md: 그림이 없습니다: /assets/posts/none/1.jpg"), std::string::npos) << bad.Out;
  // The count of 3 matches the three kinds of damage done above, so none is reported twice and no
  // sound post is blamed.
  EXPECT_TRUE(bad.Out.ends_with("검사 결과: 사이트를 만들면 잃는 것이 있습니다. 문제 3건.\n")) << bad.Out;
}

TEST_F(CliTest, ReadiesTheHomeFolderAndTakesItsSettingsFromConfigIni) {
  // Removed so that the run has to create the folders for its backup again.
  fs::remove_all(home_.Path() / "webroot");
  // Readying temp deletes the files directly in it but leaves subfolders and what they hold alone.
  // One file on each level shows the difference.
  fs::create_directories(home_.Path() / "temp" / "keep");
  SaveBytesToFile(home_.Str() + "temp/old-picture.jpg", "x");
  SaveBytesToFile(home_.Str() + "temp/keep/inner.jpg", "x");
  // Both values are the opposite of the defaults, so a run that wrote defaults back would be
  // noticed.
  WriteConfig("[Config]\r\nc_withimage=0\r\nc_postdatefixtoday=1\r\n");

  const CliResult result = Run(Backup());
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(fs::is_regular_file(BackupFile()));
  EXPECT_FALSE(fs::exists(home_.Path() / "temp" / "old-picture.jpg"));
  EXPECT_TRUE(fs::exists(home_.Path() / "temp" / "keep" / "inner.jpg"));
  // Nothing writes the settings back.
  EXPECT_EQ(LoadFileBytes(home_.Str() + "config.ini"), "[Config]\r\nc_withimage=0\r\nc_postdatefixtoday=1\r\n");
}

struct HeaderCase {
  const char* Label;
  std::vector<std::string> Extra;
  // The expected text of the root element's migrational attribute: True with --add, False without
  // it.
  std::string AddToTargetBlog;
  std::string Title;
};

TEST_F(CliTest, OptionsReachTheBackupFile) {
  // The byte 0xFF is never valid in UTF-8 and is replaced by U+FFFD, the bytes EF BF BD. The
  // literals are split before b because a hexadecimal escape takes in all the hexadecimal digits
  // that follow. In --title=x=y the first equals sign ends the option's name and the second
  // belongs to the title.
  const std::vector<HeaderCase> cases = {
      {"overwrite by default", {}, "False", ""},
      {"--add", {"--add"}, "True", ""},
      {"Korean title", {"--title", "나의 일기"}, "False", "나의 일기"},
      {"invalid byte mended", {"--title", "a\xFF" "b"}, "False", "a\xEF\xBF\xBD" "b"},
      {"--title=", {"--title=x=y"}, "False", "x=y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const CliResult result = Run(Backup(c.Extra));
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const auto xml = ParseBackupFile(BackupFile());
    ASSERT_TRUE(xml.Ok) << xml.Error;
    EXPECT_EQ(Attribute(xml.Elements.front(), "migrational"), c.AddToTargetBlog);
    EXPECT_EQ(test::ElementTexts(xml, "title").front(), c.Title);
  }
}

TEST_F(CliTest, SiteNamesTheSourceAndTheFile) {
  // This stand-in has no Daum pages: the Daum source asks for its blog's page and gets none.
  const CliResult daum = Run({"backup", "--site", "daum", "--blog", "someone"});
  EXPECT_EQ(daum.ExitCode, 1) << daum.Err;
  // The whole list is compared, so the order counts too: first the two pages that failed, then
  // what follows from them, then that no backup was made.
  EXPECT_EQ(Lines(daum.Err), (std::vector<std::string>{"페이지를 받지 못했습니다: " + server_.BaseUrl() + "/someone (HTTP 404)",
                                                       "페이지를 받지 못했습니다: " + server_.BaseUrl() + "/_blog/blogMain.do?blogid= (HTTP 404)",
                                                       "블로그를 찾지 못했습니다: ID someone (블로그 아이디가 맞는지 확인하세요)",
                                                       "블로그를 읽지 못해 백업파일을 만들지 않았습니다."}));
  EXPECT_FALSE(fs::exists(home_.Path() / "webroot" / "blog" / "다음블로그_someone.xml"));
  EXPECT_FALSE(fs::exists(BackupFile()));

  const CliResult naver = Run(Backup());
  ASSERT_EQ(naver.ExitCode, 0) << naver.Err;
  const auto xml = ParseBackupFile(BackupFile());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), static_cast<size_t>(StandInBlog::PostCount));
}

TEST_F(CliTest, PastedAddressBacksUpTheBlogItNames) {
  // The blanks around the address and the post number after the id are dropped. The number does
  // not narrow the run to post 1001: all six posts are expected.
  const CliResult result = Run(
      {"backup", "--site", "naver", "--blog", std::string(" https://blog.naver.com/") + StandInBlog::BlogId + "/1001 "});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  const auto xml = ParseBackupFile(BackupFile());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), static_cast<size_t>(StandInBlog::PostCount));
  // The backup and, beside it, its posts' old addresses and new places.
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(BackupFile().parent_path())) names.push_back(item.path().string());
  std::sort(names.begin(), names.end());
  // After sorting, the redirect list comes ahead of the backup. Comparing the full list also shows
  // that no working file is left over.
  EXPECT_EQ(names, (std::vector<std::string>{RedirectListPath(BackupFile().string()), BackupFile().string()}));
}

// --- a run that finds nothing keeps the backup from before ---

TEST_F(CliTest, RunThatFindsNoPostFailsWithoutReplacingTheBackupFromBefore) {
  ASSERT_EQ(Run(Backup({"--no-check"})).ExitCode, 0);
  const std::string before = LoadFileBytes(BackupFile().string());
  // The redirect list belongs to the backup, so a failed run must leave both as they were.
  const std::string beforeList = LoadFileBytes(RedirectListPath(BackupFile().string()));
  struct Case {
    const char* Label;
    int Listed;
    std::vector<std::string> Extra;
    std::vector<std::string> Problems;
  };
  // Dia is the start of Diary, and its refusal shows that a category must be named in full. The
  // last row lets the site list no post, which is reported as possibly a wrong id.
  const std::vector<Case> cases = {
      {"unknown category", StandInBlog::PostCount, {"--category", "없는카테고리"},
       {"분류를 찾지 못했습니다: 없는카테고리", "이 블로그의 분류: Diary (백업파일을 만들지 않았습니다.)"}},
      {"part of a category's name", StandInBlog::PostCount, {"--category", "Dia"},
       {"분류를 찾지 못했습니다: Dia", "이 블로그의 분류: Diary (백업파일을 만들지 않았습니다.)"}},
      {"a blog id the site lists nothing for", 0, {},
       {std::string("찾은 글이 없어 백업파일을 만들지 않았습니다. 블로그에 공개된 글이 없거나 블로그 아이디가 틀렸습니다: ") +
        StandInBlog::BlogId}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    blog_.ListedPosts = c.Listed;
    const CliResult result = Run(Backup(c.Extra));
    EXPECT_EQ(result.ExitCode, 1) << result.Err;
    EXPECT_EQ(Lines(result.Err), c.Problems);
    EXPECT_EQ(result.Out.find("백업파일:"), std::string::npos) << result.Out;
    EXPECT_EQ(LoadFileBytes(BackupFile().string()), before);
    EXPECT_EQ(LoadFileBytes(RedirectListPath(BackupFile().string())), beforeList);
    // The two entries are the earlier backup and its redirect list, so the failed run has left
    // nothing of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(BackupFile().parent_path()), fs::directory_iterator()), 2);
  }
}

// Part of the line printed for a finished post. Waiting for it places a run inside its post loop,
// with at least one post done.
constexpr std::string_view PostDoneMark = "완료하였습니다.";

// --- runs that would overwrite each other ---

TEST_F(CliTest, OutputPutsTheBackupElsewhereAndLeavesTheUsualOneAlone) {
  ASSERT_EQ(Run(Backup({"--no-check"})).ExitCode, 0);
  const std::string full = LoadFileBytes(BackupFile().string());
  const fs::path mine = home_.Path() / "three.xml";
  const CliResult result = Run(Backup({"--no-check", "--max", "3", "--output", mine.string()}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // The usual backup holds six posts and this one three, but the comparison with an earlier backup
  // concerns the file being written to, so nothing is said.
  EXPECT_EQ(result.Err, "");
  EXPECT_NE(result.Out.find("백업파일: " + mine.string() + "\n"), std::string::npos) << result.Out;
  const auto xml = ParseBackupFile(mine);
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), 3u);
  EXPECT_EQ(LoadFileBytes(BackupFile().string()), full);
}

// A run of fewer posts leaves the larger backup as it was and takes a name
// beside it that says what it holds; --replace replaces, saying so.
TEST_F(CliTest, ASmallerRunGoesBesideTheLargerBackupUnlessToldToReplaceIt) {
  ASSERT_EQ(Run(Backup({"--no-check"})).ExitCode, 0);
  const std::string full = LoadFileBytes(BackupFile().string());
  const fs::path folder = BackupFile().parent_path();
  const std::string name = std::string("네이버블로그_") + StandInBlog::BlogId;
  struct Case {
    const char* Label;
    std::vector<std::string> Extra;
    std::string BesidePrefix;
    size_t Posts;
  } const cases[] = {
      {"--max", {"--max", "3"}, name + ".partial-", 3},
      // The list lost posts this time, as a failing site's would.
      {"a shorter list", {}, name + ".partial-", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    std::vector<std::string> extra{"--no-check"};
    extra.insert(extra.end(), c.Extra.begin(), c.Extra.end());
    // No extra options marks the second case, in which the site lists 4 posts instead of 6. The
    // full number is restored right after the run, so that the other runs see all six.
    blog_.ListedPosts = c.Extra.empty() ? 4 : StandInBlog::PostCount;
    const CliResult result = Run(Backup(extra));
    blog_.ListedPosts = StandInBlog::PostCount;
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(LoadFileBytes(BackupFile().string()), full);
    fs::path beside;
    // What follows .partial- in the name is left open, so the file is found by its prefix. The
    // .xml extension keeps the redirect list of the same run from being taken for it.
    for (const auto& item : fs::directory_iterator(folder))
      if (item.path().filename().string().starts_with(c.BesidePrefix) && item.path().extension() == ".xml")
        beside = item.path();
    ASSERT_FALSE(beside.empty()) << result.Out;
    // Its redirect list goes with it; the larger backup's stays as it was.
    EXPECT_TRUE(fs::is_regular_file(RedirectListPath(beside.string()))) << beside;
    const auto xml = ParseBackupFile(beside);
    ASSERT_TRUE(xml.Ok) << xml.Error;
    EXPECT_EQ(test::ElementTexts(xml, "post").size(), c.Posts);
    // The summary names both files.
    EXPECT_NE(result.Out.find("백업파일: " + beside.string() + "\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("이미 있던 백업파일(글 6개)은 그대로 두었습니다: " + BackupFile().string() + " (바꾸려면 --replace)"),
              std::string::npos)
        << result.Out;
    // Clears both files away, so the next case finds just its own and the count of two at the end
    // holds.
    fs::remove(beside);
    fs::remove(RedirectListPath(beside.string()));
  }
  const CliResult replaced = Run(Backup({"--no-check", "--max", "3", "--replace"}));
  ASSERT_EQ(replaced.ExitCode, 0) << replaced.Err;
  // Replacing the larger backup was asked for, so the run succeeds, but it still says on stderr
  // what is given up.
  EXPECT_EQ(Lines(replaced.Err), std::vector<std::string>{"이미 있던 백업파일(글 6개)을 글 3개인 이번 백업으로 바꿉니다: " +
                                                          BackupFile().string() + " (--replace)"});
  EXPECT_EQ(test::ElementTexts(ParseBackupFile(BackupFile()), "post").size(), 3u);
  // The backup and its redirect list.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  // As many posts again: nothing to say, nothing beside.
  ASSERT_EQ(Run(Backup({"--no-check", "--max", "3"})).Err, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(CliTest, SecondRunOfTheSameBackupIsRefusedAtOnce) {
  // Post pages after the first take 30 seconds, which keeps the first run busy with its backup
  // file while the others are tried.
  blog_.PostDelay = 30s;
  blog_.PromptPosts = 1;
  CliProcess first(Backup(), Env());
  ASSERT_TRUE(first.WaitForStdout(PostDoneMark)) << "no post was written";
  const int asked = blog_.PostPagesAsked.load();
  const CliResult second = Run(Backup());
  EXPECT_EQ(second.ExitCode, 1) << second.Err;
  EXPECT_EQ(Lines(second.Err), std::vector<std::string>{"같은 백업파일을 다른 작업이 만들고 있습니다: " +
                                                        BackupFile().string() +
                                                        " (그 작업이 끝난 뒤에 다시 하거나 다른 저장 위치를 고르세요)"});
  // The allowance of one is for the first run, whose request for its second post may arrive after
  // the count was taken.
  EXPECT_LE(blog_.PostPagesAsked.load(), asked + 1) << "the second run read no post";
  // Another name is free meanwhile; its one post page comes at once.
  blog_.PromptPosts = blog_.PostPagesAsked.load() + 1;
  const CliResult elsewhere = Run(Backup({"--no-check", "--max", "1", "--output", home_.Str() + "other.xml"}));
  EXPECT_EQ(elsewhere.ExitCode, 0) << elsewhere.Err;
  // Lets the first run's waiting page through, and its later ones too, so it can finish without
  // sitting out the delays.
  blog_.Released = true;
  const CliResult result = first.Finish();
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(ParseBackupFile(BackupFile()).Ok);
}

// --- a run that cannot write its file ---

TEST_F(CliTest, RunThatCannotWriteItsFileEndsWithStatusOne) {
  // Root ignores permissions, so the folder is blocked by a plain file in its place.
  fs::remove_all(home_.Path() / "webroot");
  SaveBytesToFile(home_.Str() + "webroot", "not a folder");

  const CliResult result = Run(Backup());
  EXPECT_EQ(result.ExitCode, 1);
  const auto err = Lines(result.Err);
  // One line, though several steps depend on the folder: the first failure ends the run and is
  // reported once.
  ASSERT_EQ(err.size(), 1u) << result.Err;
  EXPECT_TRUE(err[0].starts_with("오류로 백업을 중단했습니다: ")) << err[0];
  // Some reason has to follow the fixed text. Its wording is left open.
  EXPECT_GT(err[0].size(), std::string_view("오류로 백업을 중단했습니다: ").size());
  EXPECT_EQ(result.Out.find("백업파일:"), std::string::npos);
  // The closing line is printed for a failed run as well, so it says that the work is over and not
  // that it succeeded.
  EXPECT_NE(result.Out.find("작업이 종료되었습니다."), std::string::npos);
}

// A pipe or a device named for the backup would hold the run for ever: it is
// refused at once, before the blog is asked for anything.
TEST_F(CliTest, AnOutputThatIsNeitherAFileNorAFolderIsRefusedBeforeTheRun) {
  const fs::path fifo = home_.Path() / "pipe.xml";
  // Asserted because, without the pipe, the name would be free and the run would write an ordinary
  // file there.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path plain = home_.Path() / "plain";
  SaveBytesToFile(plain.string(), "a file");
  struct Case {
    std::vector<std::string> Extra;
    std::string Problem;
  } const cases[] = {
      {{"--output", fifo.string()}, "백업파일을 만들 수 없는 곳입니다 (보통 파일이 아닙니다): " + fifo.string()},
      {{"--output", "/dev/null"}, "백업파일을 만들 수 없는 곳입니다 (보통 파일이 아닙니다): /dev/null"},
      {{"--format", "markdown", "--output", plain.string()}, "백업 폴더를 만들 수 없는 곳입니다 (폴더가 아닙니다): " + plain.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Problem);
    const CliResult result = Run(Backup(c.Extra));
    EXPECT_EQ(result.ExitCode, 1) << result.Err;
    EXPECT_EQ(Lines(result.Err), std::vector<std::string>{c.Problem});
    // The server counts over the whole test, so zero after each case means that none of the
    // refused runs has reached the blog.
    EXPECT_EQ(server_.RequestsServed(), 0);
  }
  // The pipe must still be a pipe: a refused run may not swap it for a file.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(LoadFileBytes(plain.string()), "a file");
}

// --- stopping a run ---

struct CancelCase {
  const char* Label;
  std::string ConfigIni;
  // True when the cancelled run's posts take the backup's name, false when they are dropped and
  // the earlier backup stays.
  bool FileKept;
};

TEST_F(CliTest, CtrlCInThePostLoopCancelsWithStatus130AndHonoursDeleteFileOnCancel) {
  const std::vector<CancelCase> cases = {
      {"DeleteFileOnCancel off", "[Config]\r\nc_deletefilecancel=0\r\n", true},
      {"DeleteFileOnCancel on", "[Config]\r\nc_deletefilecancel=1\r\n", false},
      {"no config.ini: deleting is the default", "", false},
  };
  // Slow enough that a signal sent after the first finished post arrives while others are still to
  // come.
  blog_.PostDelay = 200ms;
  const std::string before = "the backup from before";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    fs::remove(home_.Str() + "config.ini");
    if (!c.ConfigIni.empty()) WriteConfig(c.ConfigIni);
    // Written afresh in each pass, because the case that keeps its file replaces this text.
    SaveBytesToFile(BackupFile().string(), before);
    // The first case leaves a redirect list behind, which would spoil the checks of the cases
    // after it. Removing a file that does not exist is no error here.
    fs::remove(RedirectListPath(BackupFile().string()));
    CliProcess process(Backup(), Env());
    ASSERT_TRUE(process.WaitForStdout(PostDoneMark)) << "no post was written";
    process.Signal(SIGINT);
    const CliResult result = process.Finish();
    EXPECT_EQ(result.ExitCode, 130) << result.Err;
    EXPECT_EQ(Lines(result.Err), (std::vector<std::string>{"백업을 중지하는 중입니다... (한 번 더 누르면 바로 끝냅니다)",
                                                           "취소되었습니다."}));
    EXPECT_NE(result.Out.find("작업이 종료되었습니다."), std::string::npos);
    // A deleted cancellation leaves the backup from before as it was, and nothing beside it.
    EXPECT_EQ(LoadFileBytes(BackupFile().string()) == before, !c.FileKept);
    // The redirect list shares the fate of the run's file: both appear or neither does.
    EXPECT_EQ(fs::exists(RedirectListPath(BackupFile().string())), c.FileKept);
    EXPECT_EQ(std::distance(fs::directory_iterator(BackupFile().parent_path()), fs::directory_iterator()), c.FileKept ? 2 : 1);
    EXPECT_EQ(result.Out.find("백업파일: ") != std::string::npos, c.FileKept) << result.Out;
    if (c.FileKept) {
      const std::string bytes = LoadFileBytes(BackupFile().string());
      // A cancelled file that is kept is still closed properly. The conditional merely limits the
      // failure message to the last 40 bytes, without running past the start of a shorter file.
      EXPECT_TRUE(bytes.ends_with("</blog>\r\n")) << bytes.substr(bytes.size() > 40 ? bytes.size() - 40 : 0);
      const auto xml = test::ParseXml(bytes);
      ASSERT_TRUE(xml.Ok) << xml.Error;
      const auto posts = test::ElementTexts(xml, "post").size();
      EXPECT_GE(posts, 1u);
      // Fewer than all six, otherwise the run had finished before the signal and the test would
      // say nothing about cancelling.
      EXPECT_LT(posts, static_cast<size_t>(StandInBlog::PostCount));
    }
  }
}

TEST_F(CliTest, CtrlCAbandonsAPageUnderWay) {
  // The next post page would take minutes: only abandoning it ends the run.
  blog_.PostDelay = 600s;
  blog_.PromptPosts = 1;
  // Keeping the file on cancel lets the end of the test count what had been written before the
  // page was abandoned.
  WriteConfig("[Config]\r\nc_deletefilecancel=0\r\n");
  CliProcess process(Backup(), Env());
  ASSERT_TRUE(process.WaitForStdout(PostDoneMark)) << "no post was written";
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The signal is meant to hit a page under way, so it waits until the server has received the
  // second request. The deadline keeps a run that never asks from hanging the test.
  while (blog_.PostPagesAsked.load() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_GE(blog_.PostPagesAsked.load(), 2);
  const auto signalled = std::chrono::steady_clock::now();
  process.Signal(SIGINT);
  const CliResult result = process.Finish();
  // Records the stopping time with the test's results. No limit is asserted on it, so a slow
  // machine does not fail the test here.
  RecordProperty("stop_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - signalled)
                                                 .count()));
  EXPECT_EQ(result.ExitCode, 130) << result.Err;
  EXPECT_NE(result.Err.find("취소되었습니다."), std::string::npos) << result.Err;
  EXPECT_NE(result.Out.find("작업이 종료되었습니다."), std::string::npos) << result.Out;
  const auto xml = ParseBackupFile(BackupFile());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  // The one prompt post. The page that was abandoned must not leave a partial post behind.
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), 1u);
}

TEST_F(CliTest, SecondCtrlCEndsTheProgramAtOnce) {
  // A reader that stops reading blocks the job's next line, which no stop
  // request can reach: only the second signal ends the program.
  blog_.ListedPosts = 400;
  SaveBytesToFile(BackupFile().string(), "the backup from before");
  CliProcess process(Backup(), Env(), /*StderrOnTerminal=*/false, /*StdoutPipeSize=*/4096);
  // Full means less room left than one line takes; it stays so while the program waits.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  // No reading can equal -1, so the first poll never counts as steady. After that three polls in a
  // row, 200 ms apart, must show the same fill of at least 4000 bytes, which leaves at most 96
  // free. Any change starts the count again.
  int pending = -1;
  int steady = 0;
  while (steady < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(200ms);
    const int now = process.StdoutPending();
    // A steady pipe alone may be a slow page: the program must wait in its write.
    steady = now >= 4000 && now == pending && process.WaitsWritingStdout() ? steady + 1 : 0;
    pending = now;
  }
  ASSERT_EQ(steady, 3) << "the program's output never filled the pipe: " << pending;
  process.Signal(SIGINT);
  // Two signals pending at once arrive as one.
  ASSERT_TRUE(process.WaitSignalTaken(SIGINT)) << "the program never took the first signal";
  process.Signal(SIGINT);
  const CliResult result = process.Finish();
  EXPECT_EQ(result.ExitCode, 130);
  // Neither closing message appears, because the second signal ends the program where it stands
  // and the normal way out of a cancelled run is not taken.
  EXPECT_EQ(result.Out.find("작업이 종료되었습니다."), std::string::npos);
  EXPECT_EQ(result.Err.find("취소되었습니다."), std::string::npos) << result.Err;
  // The run's unfinished file never took the backup's name.
  EXPECT_EQ(LoadFileBytes(BackupFile().string()), "the backup from before");
}

// --- on a terminal ---

TEST_F(CliTest, StatusLineIsRewrittenInPlaceWhenStderrIsATerminal) {
  CliProcess process(Backup(), Env(), /*StderrOnTerminal=*/true);
  const CliResult result = process.Finish();
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // The escape sequence clears from the cursor to the end of the line, so a shorter status leaves
  // nothing of a longer one behind it.
  EXPECT_NE(result.Err.find(" 개의 글을 찾았습니다.\x1b[K"), std::string::npos) << result.Err;
  // In the post loop: posts done of those to do and the pictures so far.
  EXPECT_NE(result.Err.find("\r1/6 글, 그림 0개\x1b[K"), std::string::npos) << result.Err;
  // The last post is shown as well, so the line reaches its full count and does not stop at 5/6.
  EXPECT_NE(result.Err.find("\r6/6 글, 그림 0개\x1b[K"), std::string::npos) << result.Err;
  // A carriage return comes first, so the status is written from the left edge over whatever the
  // line held.
  EXPECT_TRUE(result.Err.starts_with("\r")) << result.Err;
  // Log lines still go to stdout only.
  EXPECT_EQ(result.Err.find("작업이 종료되었습니다."), std::string::npos);
  EXPECT_NE(result.Out.find("작업이 종료되었습니다."), std::string::npos);
}

// --- against the Naver stand-in site: Korean pages in CP949, pictures on their own host ---

testsites::BlogDescription TravelBlog() {
  using namespace testsites;
  // Built so that the counts differ: three posts, of which two have a body, and two pictures, of
  // which the one on a foreign host is not fetched. A full backup therefore holds 2 posts and 1
  // attachment.
  BlogDescription blog;
  blog.BlogId = "travel_notes";
  blog.Categories = {{"11", "일기", ""}, {"12", "여행", ""}};
  BlogPost withPictures{"301", "제주도 첫날", "12", "2008/03/15", "<p>바다 {{picture 0}} 그리고 {{picture 1}}</p>",
                        {"제주"}, {}};
  withPictures.Pictures = {{PicturePlace::Site, "/blogfiles3/20080315_1/sea.png", MakePng(40, 30), PictureAnswer::Always200, ""},
                           {PicturePlace::Foreign, "/elsewhere/cloud.gif", MakeGif(10, 10), PictureAnswer::Always200, ""}};
  BlogPost noBody{"302", "빈 글", "11", "2008/03/16", "", {}, {}};
  // An empty text alone is not enough for this case; the flag makes the page one without a body,
  // which the run reports and leaves out of the file.
  noBody.HasBody = false;
  BlogPost plain{"303", "둘째 날", "12", "2008/03/17", "<p>비가 왔다</p>", {"비", "제주"}, {}};
  // Newest first. A run with --max 1 therefore takes post 303, which has no picture.
  blog.Posts = {plain, noBody, withPictures};
  return blog;
}

class CliSiteTest : public ::testing::Test {
protected:
  CliSiteTest() : site_(TravelBlog()) {}
  // Works as the method of the same name in CliTest does, but passes the picture hosts of this
  // site, and its extra arguments follow a complete backup command.
  CliResult Run(std::vector<std::string> Extra = {}) {
    std::vector<std::string> args{"backup", "--site", "naver", "--blog", site_.Blog().BlogId};
    args.insert(args.end(), Extra.begin(), Extra.end());
    return CliProcess(args, {"TAVRIN_HOME=" + home_.Str(), "TAVRIN_NAVER_BLOG_BASE=" + site_.BaseUrl(),
                             "TAVRIN_NAVER_IMAGE_MASKS=" + site_.ImageMasks()})
        .Finish();
  }
  fs::path BackupFile() const { return home_.Path() / "webroot" / "blog" / "네이버블로그_travel_notes.xml"; }

  test::TestHome home_;
  testsites::NaverSite site_;
};

TEST_F(CliSiteTest, LogLinesGoToStdoutProblemLinesToStderrAndTheSummaryCountsWhatTheFileHolds) {
  const CliResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // A post without a body is worth a line on stderr but is no failure: the run still ends with
  // status 0.
  EXPECT_EQ(Lines(result.Err), std::vector<std::string>{"[일기] \"빈 글\" 내용이 없습니다."});
  const auto out = Lines(result.Out);
  EXPECT_EQ(std::count(out.begin(), out.end(), "[여행] \"제주도 첫날\" 완료하였습니다."), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), "[여행] \"둘째 날\" 완료하였습니다."), 1);
  // Stderr is not a terminal here, so neither stream may contain the progress text or the carriage
  // returns that redraw it.
  for (const auto& stream : {result.Out, result.Err}) {
    EXPECT_EQ(stream.find("글을 진행하였습니다."), std::string::npos);
    EXPECT_EQ(stream.find('\r'), std::string::npos);
  }

  const auto xml = ParseBackupFile(BackupFile());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), 2u);
  EXPECT_EQ(test::ElementTexts(xml, "attachment").size(), 1u);
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was printed.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "글 2개, 그림 1개, 파일 크기 " +
                            FormatThousands(static_cast<int64_t>(fs::file_size(BackupFile()))) + " byte");
}

// The 2008 Naver layout answers an unknown blog id with a page of no post.
TEST_F(CliSiteTest, UnknownBlogIdOnThe2008LayoutFailsAndKeepsTheBackupFromBefore) {
  const fs::path other = home_.Path() / "webroot" / "blog" / "네이버블로그_nobody_here.xml";
  // No run has readied this home yet, so the folder for the earlier backup is made by hand.
  fs::create_directories(other.parent_path());
  SaveBytesToFile(other.string(), "the backup from before");
  const CliResult result =
      CliProcess({"backup", "--site", "naver", "--blog", "nobody_here"},
                 {"TAVRIN_HOME=" + home_.Str(), "TAVRIN_NAVER_BLOG_BASE=" + site_.BaseUrl(),
                  "TAVRIN_NAVER_IMAGE_MASKS=" + site_.ImageMasks()})
          .Finish();
  EXPECT_EQ(result.ExitCode, 1) << result.Err;
  // Just the last line is compared; what the run may report before it is left open.
  EXPECT_EQ(Lines(result.Err).back(),
            "찾은 글이 없어 백업파일을 만들지 않았습니다. 블로그에 공개된 글이 없거나 블로그 아이디가 틀렸습니다: nobody_here");
  EXPECT_EQ(LoadFileBytes(other.string()), "the backup from before");
}

TEST(CliControlCharacters, TitlesFromThePageCannotDriveTheTerminal) {
  using namespace testsites;
  BlogDescription blog;
  blog.BlogId = "ctl";
  blog.Categories = {{"11", "일기", ""}};
  // The title begins with the sequence that clears a terminal's screen and ends with the bell
  // character.
  blog.Posts = {{"401", "\x1b[2J지움\x07", "11", "2008/03/15", "<p>본문</p>", {}, {}}};
  const NaverSite site(blog);
  test::TestHome home;
  const CliResult result = CliProcess({"backup", "--site", "naver", "--blog", "ctl"},
                                      {"TAVRIN_HOME=" + home.Str(), "TAVRIN_NAVER_BLOG_BASE=" + site.BaseUrl(),
                                       "TAVRIN_NAVER_IMAGE_MASKS=" + site.ImageMasks()})
                               .Finish();
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Out.find('\x1b'), std::string::npos);
  EXPECT_EQ(result.Out.find('\x07'), std::string::npos);
  const auto out = Lines(result.Out);
  // Both control characters are shown as one question mark each, and the harmless rest of the
  // sequence stays readable.
  EXPECT_EQ(std::count(out.begin(), out.end(), "[일기] \"?[2J지움?\" 완료하였습니다."), 1) << result.Out;
  // The backup file keeps the title without the characters XML cannot hold.
  const auto xml = ParseBackupFile(home.Path() / "webroot" / "blog" / "네이버블로그_ctl.xml");
  ASSERT_TRUE(xml.Ok) << xml.Error;
  // The first title is the blog's, empty because no --title was given. In the post's title the two
  // control characters are dropped, not replaced as they are in the log.
  EXPECT_EQ(test::ElementTexts(xml, "title"), (std::vector<std::string>{"", "[2J지움"}));
}

struct SiteOptionCase {
  const char* Label;
  std::vector<std::string> Extra;
  size_t Categories, Posts, Attachments;
  bool DatedToday;
};

TEST_F(CliSiteTest, OptionsChooseWhatIsBackedUp) {
  // All cases write to the same file. The run with --max 1 needs --replace because it holds fewer
  // posts than the backup before it; otherwise its result would go beside that file and the old
  // one would be parsed. The category 여행 holds both posts that have a body, so its post count
  // stays at 2.
  const std::vector<SiteOptionCase> cases = {
      {"everything", {}, 2, 2, 1, false},
      {"--no-images", {"--no-images"}, 2, 2, 0, false},
      {"--category", {"--category", "여행"}, 1, 2, 1, false},
      {"--max 1", {"--max", "1", "--replace"}, 2, 1, 0, false},  // the newest post, which has no picture
      {"--date-today", {"--date-today"}, 2, 2, 1, true},
      {"--parallel 4", {"--parallel", "4"}, 2, 2, 1, false},
  };
  // The window's remembered check boxes do not steer the command line: its flags do.
  SaveBytesToFile(home_.Str() + "config.ini", "[Config]\r\nc_withimage=0\r\nc_postdatefixtoday=1\r\n");
  // The posts are from March 2008; a run dated today gives them the time of the run.
  const int64_t startedAt =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const CliResult result = Run(c.Extra);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const auto xml = ParseBackupFile(BackupFile());
    ASSERT_TRUE(xml.Ok) << xml.Error;
    // Only the blog's own category elements carry a priority.
    EXPECT_EQ(test::ElementTexts(xml, "priority").size(), c.Categories);
    EXPECT_EQ(test::ElementTexts(xml, "post").size(), c.Posts);
    EXPECT_EQ(test::ElementTexts(xml, "attachment").size(), c.Attachments);
    // Times are in seconds since 1970. The limit lies 86400 seconds, one day, before the start,
    // which leaves room for a date without an exact time and is still far from March 2008.
    for (const auto& published : test::ElementTexts(xml, "published"))
      EXPECT_EQ(std::stoll(published) >= startedAt - 86400, c.DatedToday) << published;
  }
}

// --- the bundled sample blog, as the demo backs it up ---

struct SampleSiteCase {
  const char* Site;
  testsites::SampleFlavour Flavour;
  const char* FileName;
};

TEST(CliSampleBlog, BacksUpTheBundledSampleBlogFromEitherSite) {
  const SampleSiteCase cases[] = {
      {"naver", testsites::SampleFlavour::Naver, "네이버블로그_tavrin_sample.xml"},
      {"daum", testsites::SampleFlavour::Daum, "다음블로그_tavrin_sample.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Site);
    test::TestHome home;
    const testsites::BlogDescription blog = testsites::MakeSampleBlog(c.Flavour);
    // Both sites run in both cases, so the environment can name a local address for each of them,
    // whichever the command line chooses.
    const testsites::NaverSite naver(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
    const testsites::DaumSite daum(testsites::MakeSampleBlog(testsites::SampleFlavour::Daum));
    const CliResult result =
        CliProcess({"backup", "--site", c.Site, "--blog", blog.BlogId, "--title", blog.Title},
                   {"TAVRIN_HOME=" + home.Str(), "TAVRIN_NAVER_BLOG_BASE=" + naver.BaseUrl(),
                    "TAVRIN_NAVER_IMAGE_MASKS=" + naver.ImageMasks(), "TAVRIN_DAUM_BLOG_BASE=" + daum.BaseUrl()})
            .Finish();
    // The sample holds a picture that is never there: the run completes with that loss.
    ASSERT_EQ(result.ExitCode, 3) << result.Err;
    // The two kinds of line must not stray: finished posts belong on stdout, posts without content
    // on stderr.
    EXPECT_EQ(result.Err.find("완료하였습니다."), std::string::npos);
    EXPECT_EQ(result.Out.find("내용이 없습니다."), std::string::npos);

    const fs::path file = home.Path() / "webroot" / "blog" / c.FileName;
    const auto xml = ParseBackupFile(file);
    ASSERT_TRUE(xml.Ok) << xml.Error;
    // The expected number is worked out from the sample itself, so it can grow without a change
    // here. Posts lacking a body or a list date are not expected in the file.
    const auto withBody = std::count_if(blog.Posts.begin(), blog.Posts.end(),
                                        [](const testsites::BlogPost& Post) { return Post.HasBody && Post.ListDate; });
    const auto posts = test::ElementTexts(xml, "post").size();
    const auto attachments = test::ElementTexts(xml, "attachment").size();
    EXPECT_EQ(posts, static_cast<size_t>(withBody));
    // With no pictures at all, the comparison of the summary line would still hold at zero, so at
    // least one has to have arrived.
    EXPECT_GT(attachments, 0u);
    const auto out = Lines(result.Out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "글 " + std::to_string(posts) + "개, 그림 " + std::to_string(attachments) +
                              "개, 파일 크기 " + FormatThousands(static_cast<int64_t>(fs::file_size(file))) + " byte");
  }
}

}  // namespace
}  // namespace tavrin
