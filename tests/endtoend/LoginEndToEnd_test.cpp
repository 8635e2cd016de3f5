// Whole backups of a today's-Naver blog with its owner's login cookies: the
// non-public posts come with who may read them, secret comments with their
// text, and the cookies reach the blog's own hosts only and no file, line or
// other host; a file without the login, or a session the site answers with
// its login page, stops the run before any post is read.
#include <gtest/gtest.h>

#include <expat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backup/BackupJob.h"
#include "backup/JobLine.h"
#include "formats/markdown/MarkdownCheck.h"
#include "formats/tattertools/TattertoolsCheck.h"
#include "formats/wordpress/WxrCheck.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "testsites/PictureFiles.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/CommentedBlog.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
namespace m = testsites::markup;
using testsites::NaverNowSite;
using testsites::NowAccess;
using testsites::NowBlog;
using testsites::NowPost;

// The test blog, the job's parameters and the command line all take this one id, and the
// command-line test builds the name of the expected backup file from it.
constexpr const char* BlogId = "owner_blog";
// Post 5's body names the video by this id and OwnersBlog lists the file under it, so both uses
// have to stay the same.
const std::string Vid = "5F0C7D2E9A4B61C3D8E7F0A1B2C3D4E5F6A7";

// Fills the post by position, in category 8, the one category OwnersBlog defines. Date serves
// twice: "2021. 3. 1." is the list's date and "2021. 3. 1. 10:00" the page's, so it is copied and
// not moved. Tags and pictures start empty, and a caller that wants a post kept from the public
// sets Access itself.
NowPost Post(std::string LogNo, std::string Title, std::string Date, std::string Body) {
  return NowPost{std::move(LogNo), std::move(Title), 8, Date, Date + " 10:00", testsites::NowEditor::One,
                 std::move(Body), {}, {}};
}

// A public post with a picture, a video and a conversation (a secret comment
// in it), and one post of each kind its owner keeps from the public.
NowBlog OwnersBlog() {
  // Posts stand newest first, 5 down to 2, while a backup file is written oldest first: the tests
  // find post 2 at index 0 and post 5 at index 3.
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{8, "일상", 0, false}};
  NowPost open = Post("5", "모두의 글", "2021. 3. 1.",
                      m::OneText({"모두 봅니다."}) + m::OneImage(0) + m::OneNaverVideo(Vid, "V12key", "바다"));
  // OneImage(0) in the body stands for entry 0 of this list, so a picture added to the body needs
  // its entry here at the same index.
  open.Pictures = {{"postfiles", "/MjAy/open.png", testsites::MakePng(40, 30), {}}};
  open.Comments = test::Conversation();
  NowPost secret = Post("4", "나만 보는 글", "2021. 2. 1.", m::OneText({"비공개 일기"}) + m::OneImage(0));
  // Private is the owner alone. The two neighbour posts below share another access kind and differ
  // from each other only in OpenType: "1" comes out as "neighbours" and "3" as
  // "mutual-neighbours".
  secret.Access = NowAccess::Private;
  secret.Pictures = {{"postfiles", "/MjAy/secret.png", testsites::MakePng(20, 10), {}}};
  NowPost neighbours = Post("3", "이웃에게 쓴 글", "2021. 1. 1.", m::OneText({"이웃만 봅니다."}));
  neighbours.Access = NowAccess::PrivateToLogin;
  neighbours.OpenType = "1";
  NowPost mutual = Post("2", "서로이웃 글", "2020. 12. 1.", m::OneText({"서로이웃만 봅니다."}));
  mutual.Access = NowAccess::PrivateToLogin;
  mutual.OpenType = "3";
  blog.Posts = {open, secret, neighbours, mutual};
  // The id and the key repeat those given to OneNaverVideo above; the body's video block and this
  // entry belong together through them.
  blog.Videos = {{Vid, "V12key", "바다", {{854, 480, 900, 4001}}}};
  return blog;
}

// A folder outside the home for the cookies file, as a browser's download folder would be.
class CookiesFolder {
public:
  // The process id and a random number keep test processes that run side by side out of each
  // other's folder.
  CookiesFolder() {
    std::random_device device;
    path_ = fs::temp_directory_path() / ("tavrin-cookies-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    fs::create_directories(path_);
  }
  // The overload with an error code does not throw when the removal fails, which matters in a
  // destructor: an exception leaving it would end the whole test program.
  ~CookiesFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, while the other object may still need it.
  CookiesFolder(const CookiesFolder&) = delete;
  CookiesFolder& operator=(const CookiesFolder&) = delete;

  // Every call writes to the same path, so a path returned earlier names the latest text. A test
  // that needs two different files has to use them one after the other.
  std::string Write(const std::string& Text, fs::perms Permissions = fs::perms::owner_read | fs::perms::owner_write) {
    const fs::path file = path_ / "cookies.txt";
    SaveBytesToFile(file.string(), Text);
    // Sets the whole mode, so that neither the process's umask nor an earlier call decides what
    // the job finds. Owner read and write, the default, is the mode that brings no warning.
    fs::permissions(file, Permissions);
    return file.string();
  }

private:
  fs::path path_;
};

// Makes a cookie file as a browser export would look: the two login cookies between one of the
// same site and one of another. Lines that begin with #HttpOnly_ are cookies, not comments, and a
// reader that skips every # line would miss the login. An Expiry of 0 marks a session cookie,
// which has no end date; 1000000 is a moment in January 1970 and so long past.
std::string CookiesText(const std::string& Aut, const std::string& Ses, int64_t Expiry = 0) {
  return "# Netscape HTTP Cookie File\n"
         ".naver.com\tTRUE\t/\tTRUE\t1893456000\tNNB\tBROWSER01\n"
         "#HttpOnly_.naver.com\tTRUE\t/\tTRUE\t" + std::to_string(Expiry) + "\tNID_AUT\t" + Aut + "\n"
         "#HttpOnly_.naver.com\tTRUE\t/\tTRUE\t" + std::to_string(Expiry) + "\tNID_SES\t" + Ses + "\n"
         ".example.org\tTRUE\t/\tFALSE\t0\tother\tsomewhere-else\n";
}

// Each test gets a fresh home, cookies folder and site. Backup and Run leave their traces in home,
// target and the site's log, and ExpectNoCookieOutside searches all three afterwards.
class LoginEndToEnd : public ::testing::Test {
protected:
  // The job finds the test site through the environment, so this has to happen before the first
  // run.
  LoginEndToEnd() : site(OwnersBlog()) { site.SetEnvironment(); }

  test::JobRun Backup(TBackupFormat Format, const std::string& CookiesFile) {
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = BlogId;
    parameters.Format = Format;
    // The host lies in a range reserved for documentation and can be no real server.
    parameters.MediaUrl = "http://203.0.113.5:8080";
    // All that the run writes falls below this folder, which is what lets ExpectNoCookieOutside
    // find every file by walking it.
    parameters.Home = THomeFolder(home.Path().string());
    parameters.LoginCookiesFile = CookiesFile;
    return Run(std::move(parameters));
  }

  // Each run's lines on their own.
  test::JobRun Run(TJobParameters Parameters) {
    // A new target drops the status lines of the run before. ExpectNoCookieOutside reads them from
    // here, so call it for one run before starting the next.
    target = std::make_unique<test::RecordingTarget>();
    return test::RunJob(std::move(Parameters), *target);
  }

  // No file under the home (the output, the store, the temp folder, the
  // settings), no line of the run and no request to any host but the blog's
  // own holds a value of the login.
  void ExpectNoCookieOutside(const test::JobRun& Run) {
    // The search is for the cookies' values, since messages may well name NID_AUT and NID_SES, as
    // the one about a missing login does.
    const std::string secrets[] = {site.Blog().LoginAut, site.Blog().LoginSes};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path())) {
      if (!entry.is_regular_file()) continue;
      ++files;
      const std::string bytes = LoadFileBytes(entry.path().string());
      for (const auto& secret : secrets) EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
    }
    // Without this an empty or wrong home folder would pass, the loop having looked at nothing.
    EXPECT_GT(files, 0);
    for (const auto* lines : {&Run.Logs, &Run.Problems})
      for (const auto& line : *lines)
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Status lines are not among the run's Logs and Problems, so they are taken from the target.
    for (const auto& line : target->Texts(TJobLine::Status))
      for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Only these three may receive the login. A host that is not listed counts as foreign, so a
    // new host of the blog's own has to be added here.
    const std::vector<std::string_view> ownHosts = {NaverNowSite::SiteHostName, NaverNowSite::MobileHostName,
                                                    NaverNowSite::CommentHostName};
    int others = 0;
    // The log grows over runs until a test clears it, so the check also covers the requests of
    // earlier runs.
    for (const auto& request : site.Log().Entries()) {
      if (std::find(ownHosts.begin(), ownHosts.end(), request.Host) != ownHosts.end()) continue;
      ++others;
      // Every header is searched and not just Cookie, as a value could also travel in another one.
      for (const auto& [name, value] : request.Headers)
        for (const auto& secret : secrets) EXPECT_EQ(value.find(secret), std::string::npos) << request.Host << " " << name;
      // The common start of both cookie names, so one search covers a query that carries either of
      // them.
      EXPECT_EQ(request.Target.find("NID_"), std::string::npos) << request.Target;
    }
    EXPECT_GT(others, 0);  // the picture and video hosts were asked, without the login
  }

  test::TestHome home;
  // Has to stay outside home: the search there would otherwise find the login in the cookies file
  // itself.
  CookiesFolder cookies;
  NaverNowSite site;
  std::unique_ptr<test::RecordingTarget> target;
};

// Each post's <visibility> and <password>, and each comment's text and secret flag, read with expat.
struct TattertoolsRead {
  std::vector<std::pair<std::string, std::string>> Posts;  // visibility, password
  std::vector<std::pair<std::string, std::string>> Comments;  // content, secret
  // Empty when the whole text was well formed.
  std::string Error;
};

// Reads the file in one pass. The start handler pushes each element's name and empties Text, the
// character handler fills Text, and the end handler files it by the element's name and its
// parent's. For <post><visibility>private</visibility> the closing tag finds the name "visibility"
// with "post" below it, and "private" goes to the last post.
TattertoolsRead ReadTattertools(const std::string& Bytes) {
  struct State {
    TattertoolsRead Read;
    // The elements open at the moment, outermost first.
    std::vector<std::string> Names;
    // Content holds a comment's text until its secret element closes, when the two are stored as a
    // pair.
    std::string Text, Content;
  } state;
  // The parser is freed by XML_ParserFree on leaving the function, whether or not the parse
  // succeeded.
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                      XML_ParserFree);
  // Expat takes plain C functions, so the handlers cannot capture anything and reach the state
  // through this pointer.
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(
      parser.get(),
      [](void* Data, const XML_Char* Name, const XML_Char**) {
        auto* s = static_cast<State*>(Data);
        // The pair is added at the opening tag, so a post without a visibility or password element
        // still counts and shows an empty string.
        if (std::string(Name) == "post") s->Read.Posts.emplace_back();
        s->Names.emplace_back(Name);
        s->Text.clear();
      },
      [](void* Data, const XML_Char*) {
        auto* s = static_cast<State*>(Data);
        const std::string name = s->Names.back();
        // The element's own name has to go first; only then is the last name left its parent.
        s->Names.pop_back();
        const std::string parent = s->Names.empty() ? std::string() : s->Names.back();
        if (parent == "post" && name == "visibility") s->Read.Posts.back().first = s->Text;
        if (parent == "post" && name == "password") s->Read.Posts.back().second = s->Text;
        // The parent tells a comment's content from the post's own element of the same name.
        if (parent == "comment" && name == "content") s->Content = s->Text;
        if (parent == "comment" && name == "secret") s->Read.Comments.emplace_back(s->Content, s->Text);
        s->Text.clear();
      });
  XML_SetCharacterDataHandler(parser.get(), [](void* Data, const XML_Char* Text, int Length) {
    // Expat may hand over one text in several pieces, for instance around an entity, so they are
    // appended. Text does not end in a zero byte, hence the length.
    static_cast<State*>(Data)->Text.append(Text, static_cast<size_t>(Length));
  });
  // The final 1 says that no more input follows, so a file cut off in the middle is an error too.
  if (XML_Parse(parser.get(), Bytes.data(), static_cast<int>(Bytes.size()), 1) == XML_STATUS_ERROR)
    state.Read.Error = XML_ErrorString(XML_GetErrorCode(parser.get()));
  return state.Read;
}

TEST_F(LoginEndToEnd, TattertoolsKeepsEachNonPublicPostFromThePublicAndTheCookiesFromEveryFile) {
  const std::string file = cookies.Write(CookiesText(site.Blog().LoginAut, site.Blog().LoginSes));
  const test::JobRun run = Backup(TBackupFormat::Tattertools, file);
  // Completed, and not CompletedWithLosses: with the login no post may be missing.
  ASSERT_EQ(run.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Problems);
  const std::string bytes = LoadFileBytes(run.Job->BackupPath());
  const TattertoolsRead read = ReadTattertools(bytes);
  ASSERT_EQ(read.Error, "");
  // Oldest first: 서로이웃공개, 이웃공개, 비공개, 전체공개.
  ASSERT_EQ(read.Posts.size(), 4u);
  EXPECT_EQ(read.Posts[0].first, "protected");
  EXPECT_EQ(read.Posts[1].first, "protected");
  // The pair is compared whole: a private post carries no password, unlike the two protected ones.
  EXPECT_EQ(read.Posts[2], (std::pair<std::string, std::string>{"private", ""}));
  EXPECT_EQ(read.Posts[3], (std::pair<std::string, std::string>{"public", ""}));
  // A protected post is kept behind a password no reader can guess, each its own.
  EXPECT_EQ(read.Posts[0].second.size(), 12u);
  EXPECT_EQ(read.Posts[1].second.size(), 12u);
  EXPECT_NE(read.Posts[0].second, read.Posts[1].second);
  // The texts of the non-public posts have to be in the file as well; the right visibility on an
  // empty post would not be enough.
  EXPECT_NE(bytes.find("비공개 일기"), std::string::npos);
  EXPECT_NE(bytes.find("서로이웃만 봅니다."), std::string::npos);
  // The login gave the secret comment its text: it stands, as a secret one.
  EXPECT_NE(std::find(read.Comments.begin(), read.Comments.end(), std::pair<std::string, std::string>{"비밀 이야기", "1"}),
            read.Comments.end());
  EXPECT_TRUE(CheckTattertoolsFile(run.Job->BackupPath()).ImportsWhole());
  ExpectNoCookieOutside(run);
  // The blog's own hosts were sent the login; the list, the posts and the comments came with it.
  bool sent = false;
  for (const auto& request : site.Log().Entries())
    if (request.Host == NaverNowSite::SiteHostName && request.Header("Cookie").value_or("").find(site.Blog().LoginSes) != std::string::npos)
      sent = true;
  EXPECT_TRUE(sent);

  // A weekly run takes the posts from the store and keeps who may read them.
  site.Log().Clear();
  // No Refresh is set, so the posts can come from the store the first run filled in the same home.
  const test::JobRun again = Backup(TBackupFormat::Tattertools, file);
  ASSERT_EQ(again.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(again.Problems);
  const TattertoolsRead reread = ReadTattertools(LoadFileBytes(again.Job->BackupPath()));
  ASSERT_EQ(reread.Posts.size(), 4u);
  // Index 2 is post 4, the owner's own, and index 1 is post 3, the one for neighbours, as in the
  // first file.
  EXPECT_EQ(reread.Posts[2].first, "private");
  EXPECT_EQ(reread.Posts[1].first, "protected");
  ExpectNoCookieOutside(again);
}

// WordPress has no status for neighbours, so all three kinds of non-public post are expected as
// "private", which keeps them from visitors.
TEST_F(LoginEndToEnd, WordPressWritesNonPublicPostsAsPrivate) {
  const test::JobRun run =
      Backup(TBackupFormat::WordPress, cookies.Write(CookiesText(site.Blog().LoginAut, site.Blog().LoginSes)));
  ASSERT_EQ(run.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Problems);
  const test::XmlResult xml = test::ParseXml(LoadFileBytes(run.Job->BackupPath()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  std::vector<std::pair<std::string, std::string>> posts;  // title, status
  std::string title, type;
  // The elements come as one flat list in document order. The last title seen is kept until a
  // status follows, so the pairs are right as long as an item's title stands before its wp:status.
  for (const auto& element : xml.Elements) {
    if (element.Name == "title") title = element.Text;
    if (element.Name == "wp:post_type") type = element.Text;
    if (element.Name == "wp:status" && !title.empty()) posts.emplace_back(title, element.Text);
    // The posts are held back by their status alone, so no item may carry a password.
    if (element.Name == "wp:post_password") {
      EXPECT_EQ(element.Text, "");
    }
  }
  // The pictures' attachment items follow their post's status; the posts are what counts here.
  const auto status = [&posts](std::string_view Title) {
    // The first pair with the title wins. A missing post gives "(none)", which a failing
    // comparison then shows.
    for (const auto& [name, value] : posts)
      if (name == Title) return value;
    return std::string("(none)");
  };
  EXPECT_EQ(status("모두의 글"), "publish");
  EXPECT_EQ(status("나만 보는 글"), "private");
  EXPECT_EQ(status("이웃에게 쓴 글"), "private");
  EXPECT_EQ(status("서로이웃 글"), "private");
  EXPECT_TRUE(CheckWxrFile(run.Job->BackupPath()).ImportsWhole());
  ExpectNoCookieOutside(run);
}

TEST_F(LoginEndToEnd, MarkdownMakesNonPublicPostsDraftsThatSayWhoMayReadThem) {
  // Builds its own parameters instead of calling Backup, as the flavour and Refresh have to be
  // set.
  for (const bool jekyll : {false, true}) {
    SCOPED_TRACE(jekyll ? "jekyll" : "hugo");
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = BlogId;
    parameters.Format = TBackupFormat::Markdown;
    parameters.Markdown = jekyll ? TMarkdownFlavour::Jekyll : TMarkdownFlavour::Hugo;
    parameters.Home = THomeFolder(home.Path().string());
    // Both flavours share one home and with it one store. Refresh makes the second run fetch the
    // posts anew and not take what the first one stored.
    parameters.Refresh = true;
    parameters.LoginCookiesFile = cookies.Write(CookiesText(site.Blog().LoginAut, site.Blog().LoginSes));
    const test::JobRun run = Run(std::move(parameters));
    ASSERT_EQ(run.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(run.Problems);
    std::map<std::string, std::string> matter;  // the post's page by its number, up to the end of its front matter
    for (const auto& entry : fs::recursive_directory_iterator(run.Job->BackupPath())) {
      if (entry.path().extension() != ".md") continue;
      const std::string text = LoadFileBytes(entry.path().string());
      const size_t number = text.find("original_url: ");
      // The opening --- is at the very start of the page with no line break before it, so the
      // first match is the line that closes the front matter.
      const size_t end = text.find("\n---\n");
      // Pages without an original address, or without front matter, are no posts and are passed
      // over.
      if (number == std::string::npos || end == std::string::npos) continue;
      const size_t line = text.find('\n', number);
      const std::string url = text.substr(number, line - number);
      // The address line ends in a closing quote. For one ending in /4" the last slash is three
      // characters from the end, and the length works out as 3 - 2 = 1, which leaves "4" as the
      // key.
      matter[url.substr(url.find_last_of('/') + 1, url.size() - url.find_last_of('/') - 2)] = text.substr(0, end);
    }
    ASSERT_EQ(matter.size(), 4u);
    // The strings are joined below, so the visibility line has to follow directly on these.
    // Jekyll's pages need the published line between the two.
    const std::string draft = jekyll ? "draft: true\npublished: false\n" : "draft: true\n";
    EXPECT_NE(matter["4"].find(draft + "visibility: \"private\""), std::string::npos) << matter["4"];
    EXPECT_NE(matter["3"].find(draft + "visibility: \"neighbours\""), std::string::npos) << matter["3"];
    EXPECT_NE(matter["2"].find(draft + "visibility: \"mutual-neighbours\""), std::string::npos) << matter["2"];
    EXPECT_EQ(matter["5"].find("draft:"), std::string::npos) << matter["5"];
    EXPECT_EQ(matter["5"].find("visibility:"), std::string::npos);
    // A static site is public: the secret comment stays out of it, login or not.
    EXPECT_EQ(matter["5"].find("비밀 이야기"), std::string::npos);
    const TMarkdownCheck check = CheckMarkdownFolder(run.Job->BackupPath());
    EXPECT_TRUE(check.BuildsWhole()) << ::testing::PrintToString(check.Issues);
    ExpectNoCookieOutside(run);
  }
}

TEST_F(LoginEndToEnd, AFileWithoutALiveLoginStopsTheRunBeforeAnyPostIsRead) {
  const struct {
    const char* What;
    // A function and not a ready path: all cases write the same cookies.txt, so each file may be
    // made only when its case's turn comes.
    std::function<std::string(CookiesFolder&, const NowBlog&)> File;
    // Looked for inside the first problem line, which may say more.
    std::string Problem;
    bool SiteAsked;  // whether the site was asked to confirm the session
  } cases[] = {
      {"no such file", [](CookiesFolder&, const NowBlog&) { return std::string("/nonexistent/cookies.txt"); },
       "로그인 쿠키 파일을 읽지 못했습니다: /nonexistent/cookies.txt", false},
      {"without the login",
       [](CookiesFolder& Folder, const NowBlog&) {
         return Folder.Write("# Netscape HTTP Cookie File\n.naver.com\tTRUE\t/\tTRUE\t0\tNNB\tBROWSER01\n");
       },
       "로그인 쿠키 파일에 네이버 로그인 쿠키(NID_AUT, NID_SES)가 없습니다", false},
      {"another site's login",
       [](CookiesFolder& Folder, const NowBlog& Blog) {
         // Names and values are right and only the domain is another's, so the file has to count
         // as one without a login, with the same message as above.
         return Folder.Write(".example.org\tTRUE\t/\tTRUE\t0\tNID_AUT\t" + Blog.LoginAut + "\n.example.org\tTRUE\t/\tTRUE\t0\tNID_SES\t" +
                             Blog.LoginSes + "\n");
       },
       "로그인 쿠키 파일에 네이버 로그인 쿠키(NID_AUT, NID_SES)가 없습니다", false},
      {"past its expiry",
       [](CookiesFolder& Folder, const NowBlog& Blog) { return Folder.Write(CookiesText(Blog.LoginAut, Blog.LoginSes, 1000000)); },
       "로그인 쿠키 파일의 로그인이 만료되었습니다 (NID_AUT, NID_SES)", false},
      {"a session the site has ended",
       [](CookiesFolder& Folder, const NowBlog&) { return Folder.Write(CookiesText("old-aut", "old-ses")); },
       "네이버 로그인이 만료되었습니다: 사이트가 로그인 쿠키에 로그인 페이지로 답했습니다.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The requests checked below are then those of this case alone.
    site.Log().Clear();
    const test::JobRun run = Backup(TBackupFormat::Tattertools, c.File(cookies, site.Blog()));
    EXPECT_EQ(run.Job->Outcome(), TJobOutcome::Failed);
    // Has to end the test when the list is empty, as front() and back() below need at least one
    // line.
    ASSERT_FALSE(run.Problems.empty());
    EXPECT_NE(run.Problems.front().find(c.Problem), std::string::npos) << run.Problems.front();
    EXPECT_EQ(run.Problems.back(), "글을 하나도 받지 않고 백업을 멈췄습니다.");
    const auto asked = site.Log().Targets(NaverNowSite::SiteHostName);
    // A session is confirmed by this single request. The other cases are settled from the file
    // alone, without asking the site at all.
    EXPECT_EQ(asked, c.SiteAsked ? std::vector<std::string>{"/MyBlog.naver"} : std::vector<std::string>{});
    // The category list comes from the mobile host, so no request there shows that the run ended
    // before it began on the blog.
    EXPECT_TRUE(site.Log().Targets(NaverNowSite::MobileHostName).empty());
    EXPECT_FALSE(fs::exists(run.Job->BackupPath()));
    for (const auto& line : run.Problems) {
      EXPECT_EQ(line.find("old-ses"), std::string::npos);
      EXPECT_EQ(line.find(site.Blog().LoginSes), std::string::npos);
    }
  }
}

// The other way the site ends a session: a redirect to its login host.
TEST_F(LoginEndToEnd, ASessionSentToTheLoginHostStopsTheRunToo) {
  NowBlog blog = OwnersBlog();
  blog.ExpiredLoginRedirects = true;
  NaverNowSite redirecting(std::move(blog));
  // Points the job at this site instead of the fixture's own, whose log therefore stays out of the
  // checks below.
  redirecting.SetEnvironment();
  const test::JobRun ended = Backup(TBackupFormat::Tattertools, cookies.Write(CookiesText("old-aut", "old-ses")));
  EXPECT_EQ(ended.Job->Outcome(), TJobOutcome::Failed);
  ASSERT_FALSE(ended.Problems.empty());
  EXPECT_NE(ended.Problems.front().find("네이버 로그인이 만료되었습니다"), std::string::npos) << ended.Problems.front();
  EXPECT_EQ(redirecting.Log().Targets(NaverNowSite::SiteHostName), std::vector<std::string>{"/MyBlog.naver"});
  // A live session is sent on to its blog by the same kind of answer: that is no login page.
  const test::JobRun live = Backup(TBackupFormat::Tattertools,
                                   cookies.Write(CookiesText(redirecting.Blog().LoginAut, redirecting.Blog().LoginSes)));
  // Takes the same redirecting site with the cookies it accepts, so only the place it redirects to
  // can tell the two runs apart.
  EXPECT_EQ(live.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(live.Problems);
}

TEST_F(LoginEndToEnd, ACookiesFileOthersMayReadIsWarnedOf) {
  // The login is a live one in every run here, so only the file's permissions differ.
  const std::string text = CookiesText(site.Blog().LoginAut, site.Blog().LoginSes);
  const std::string warning = "경고: 로그인 쿠키 파일을 이 컴퓨터의 다른 사용자도 읽을 수 있습니다";
  const auto warned = [&](const test::JobRun& Run) {
    return std::any_of(Run.Problems.begin(), Run.Problems.end(),
                       [&](const std::string& Line) { return Line.find(warning) != std::string::npos; });
  };
#ifdef _WIN32
  // The file's access list is not read there: the log says so, and what to do.
  const test::JobRun unchecked = Backup(TBackupFormat::Tattertools, cookies.Write(text));
  EXPECT_FALSE(warned(unchecked));
  EXPECT_TRUE(std::any_of(unchecked.Logs.begin(), unchecked.Logs.end(), [](const std::string& Line) {
    return Line.find("로그인 쿠키 파일을 누가 읽을 수 있는지 확인하지 않습니다") != std::string::npos;
  }));
  // The rest expects warnings drawn from the permission bits, which do not apply on this platform.
  return;
#endif
  const test::JobRun shared = Backup(TBackupFormat::Tattertools,
                                     cookies.Write(text, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read));
  EXPECT_TRUE(warned(shared));
  // A warning, not a failure: the backup is made.
  EXPECT_EQ(shared.Job->Outcome(), TJobOutcome::Completed) << ::testing::PrintToString(shared.Problems);
  // Reading by the group alone is enough for the warning; the case before had only the others' bit
  // set.
  const test::JobRun group = Backup(TBackupFormat::Tattertools,
                                    cookies.Write(text, fs::perms::owner_read | fs::perms::group_read));
  EXPECT_TRUE(warned(group));
  const test::JobRun own = Backup(TBackupFormat::Tattertools, cookies.Write(text));
  EXPECT_FALSE(warned(own));
  // Not just without this warning: a file only its owner can read adds no problem line of any
  // kind.
  EXPECT_TRUE(own.Problems.empty()) << ::testing::PrintToString(own.Problems);
}

// The command line's --cookies: the owner's posts come, stdout and stderr
// name the file but never what it holds, and an ended session is status 1.
TEST_F(LoginEndToEnd, TheCommandLineTakesTheFileAndNeverShowsItsCookies) {
  // The program runs as a process of its own and gets its home and each of the test site's
  // addresses by name. Its output lands in the test's home, where the file is read further down.
  const std::vector<std::string> env = {"TAVRIN_HOME=" + home.Str(),
                                        "TAVRIN_NAVERNOW_BLOG_BASE=" + site.BaseUrl(),
                                        "TAVRIN_NAVERNOW_MOBILE_BASE=" + site.MobileBaseUrl(),
                                        "TAVRIN_NAVERNOW_COMMENT_BASE=" + site.CommentBaseUrl(),
                                        "TAVRIN_NAVERNOW_IMAGE_MASKS=" + site.ImageMasks(),
                                        "TAVRIN_NAVERNOW_VIDEO_PLAY_BASE=" + site.VideoPlayBase(),
                                        "TAVRIN_NAVERNOW_LOGIN_ORIGINS=" + site.LoginOrigins()};
  const std::string file = cookies.Write(CookiesText(site.Blog().LoginAut, site.Blog().LoginSes));
  const test::CliResult run = test::CliProcess({"backup", "--site", "naver-now", "--blog", BlogId, "--cookies", file}, env).Finish();
  // Status 0 also rules out losses, since a backup that lacks something ends with 3.
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("로그인을 확인했습니다: 블로그 주인의 비공개 글도 받습니다."), std::string::npos) << run.Out;
  // These words begin the reason given for a private post that could not be had without the
  // owner's login.
  EXPECT_EQ(run.Err.find("비공개 글이라"), std::string::npos) << run.Err;
  for (const auto& stream : {run.Out, run.Err}) {
    EXPECT_EQ(stream.find(site.Blog().LoginAut), std::string::npos);
    EXPECT_EQ(stream.find(site.Blog().LoginSes), std::string::npos);
  }
  const std::string bytes = LoadFileBytes((home.Path() / "webroot" / "blog" / ("naver-now_" + std::string(BlogId) + ".xml")).string());
  // Visibility and title are searched as one piece, so that "private" is shown to belong to this
  // very post.
  EXPECT_NE(bytes.find("<visibility>private</visibility><title>나만 보는 글</title>"), std::string::npos);

  const test::CliResult ended =
      test::CliProcess({"backup", "--site", "naver-now", "--blog", BlogId, "--cookies", cookies.Write(CookiesText("old", "gone"))},
                       env)
          .Finish();
  // Status 1 is a run that failed, as opposed to 3, where a file was made but something is
  // missing.
  EXPECT_EQ(ended.ExitCode, 1);
  EXPECT_NE(ended.Err.find("네이버 로그인이 만료되었습니다"), std::string::npos) << ended.Err;
}

}  // namespace
}  // namespace tavrin
