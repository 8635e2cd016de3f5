// Whole backups over HTTP: the job, the Naver and Daum sources and the picture
// step against the stand-in sites, down to the bytes of the backup file.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <sys/wait.h>

#include "backup/JobLine.h"
#include "backup/BackupJob.h"
#include "platform/Clock.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "support/DateTime.h"
#include "support/AsciiText.h"
#include "testsites/DaumSite.h"
#include "testsites/HttpServer.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/ClientHeaders.h"
#include "tests/helpers/ExpectedBackup.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

using testsites::BlogDescription;
using testsites::BlogPicture;
using testsites::BlogPost;
using testsites::DaumSite;
using testsites::NaverSite;
using testsites::PictureAnswer;
using testsites::PicturePlace;
using testsites::RecordedRequest;

using test::Base64;
using test::DecodeBase64;
using test::ExpectedFile;
using test::ReadStamps;
using test::Stamps;
using test::WantAttachment;
using test::WantFile;
using test::WantPost;

// ---- running a job ----

struct Backup {
  // The raw bytes of the backup, unparsed, so that ExpectFile can compare them one by one; tests
  // that need single elements parse them again.
  std::string File;
  // The clock readings test::RunJob took around the job. ExpectFile hands them to ExpectStamps as
  // the bounds for the times found in the file.
  int64_t Started = 0, Ended = 0;
  std::vector<std::string> Problems, Logs;
  // Names of whatever the job left in the home's temp folder. ExpectFile wants none, since
  // pictures must not stay behind once the backup is written.
  std::vector<std::string> TempFiles;
};

// GoogleTest builds a new fixture for each test, so each test starts in a home of its own, while
// several Run calls inside one test share that home. Run starts one job and gathers what it left.
// ExpectFile then judges the result, so a test can also look at the Backup by itself.
class EndToEnd : public ::testing::Test {
protected:
  // A blog with a picture that never comes completes with losses.
  Backup Run(uint8_t SiteId, const std::string& BlogId, const std::function<void(TJobParameters&)>& Prepare = {},
             TJobOutcome Want = TJobOutcome::Completed) {
    // Declared before the job's result, so it is destroyed after it; the job is handed this target
    // by reference.
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteId;
    parameters.BlogId = BlogId;
    parameters.BlogTitle = "옮긴 블로그 & \"백업\"";
    parameters.BlogDescription = "설명 <1>";
    // Runs after the defaults are set, so a test can override each of them, and before the
    // parameters are moved into the job. An empty function is skipped, because calling one would
    // throw.
    if (Prepare) Prepare(parameters);
    const test::JobRun run = test::RunJob(std::move(parameters), target);
    Backup backup;
    backup.Started = run.Started;
    backup.Ended = run.Ended;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a Backup. After a wrong outcome the lines below therefore still run.
    EXPECT_EQ(run.Job->Outcome(), Want) << run.Job->ErrorText();
    backup.File = LoadFileBytes(run.Job->BackupPath());
    backup.Problems = run.Problems;
    backup.Logs = run.Logs;
    // The iterator throws when temp is missing, so the folder itself has to outlive the job even
    // though its contents should not.
    for (const auto& entry : std::filesystem::directory_iterator(home.Path() / "temp"))
      backup.TempFiles.push_back(entry.path().filename().string());
    // Checked on each run, so tests that look for single strings in the file also prove that it is
    // well formed.
    const auto xml = test::ParseXml(backup.File);
    EXPECT_TRUE(xml.Ok) << xml.Error;
    return backup;
  }

  // Checks names and times of the attachments, then the whole file.
  void ExpectFile(const Backup& Got, const WantFile& Want) {
    // Times and attachment names differ from run to run, so they are taken from the file itself,
    // checked against the run's start and end, and then put into the expected text. That order
    // matters: without the check in between, the byte comparison would accept whatever stamps the
    // file holds.
    const Stamps stamps = ReadStamps(Got.File);
    // A fatal failure inside a helper leaves just the helper. The macro makes this method return
    // as well, so the comparison is not made with stamps already known to be wrong.
    ASSERT_NO_FATAL_FAILURE(test::ExpectStamps(stamps, Want, Got.Started, Got.Ended));
    EXPECT_EQ(Got.File, ExpectedFile(Want, stamps));
    // The attachments carry exactly the bytes served.
    ASSERT_NO_FATAL_FAILURE(test::ExpectAttachmentBytes(Got.File, Want));
    EXPECT_TRUE(Got.TempFiles.empty());
  }

  test::TestHome home;
};

// Requests a picture gets: two for one that keeps failing or fails once, else one.
int Attempts(const BlogPicture& Picture) { return Picture.Answer == PictureAnswer::Always200 ? 1 : 2; }

using test::ExpectClientHeaders;
using test::HostOf;

// ---- a Naver blog: seven posts over three list pages of three ----

constexpr const char* NaverBlog = "e2e_naver";
// Holds characters with a meaning in XML or in the importer's markup, next to Korean letters in
// both kinds of quotes. It is shared by the blog and by what is expected of the backup, so the two
// cannot drift apart.
const std::string SpecialTitle = "A&B (1+1) -50% \"따옴표\" 'ㅋ'";
const std::string PostView = "<div id=\"post-view\" class=\"post-view pcol2\">";

// Posts are listed newest first, and tests name them by that position: 1 is the sea post, 2 the
// failing pictures, 4 the div post. Adding or moving a post shifts these numbers in NaverWant and
// in the tests below, as well as the ids in the backup.
BlogDescription NaverBlogDescription() {
  BlogDescription blog;
  blog.BlogId = NaverBlog;
  // Seven posts at three a page fill pages of 3, 3 and 1. The list page counts in the tests rest
  // on this number.
  blog.PostsPerPage = 3;
  // Each entry has an id, a name and optionally the menu's own HTML for it. The first carries a
  // badge in a span, yet NaverWant expects the plain name 일기, so the badge must not reach the
  // backup.
  blog.Categories = {{"11", "일기", "일기<span class=\"new\">N</span>"}, {"12", "여행 사진", ""}, {"13", "요리", ""}};
  // Two tags are served here, while NaverWant expects just the first, 특수. The div post below, with
  // 요리 and 굵게, works the same way.
  BlogPost special{"1007", SpecialTitle, "11", "2008/03/21", "<p>특수 제목</p>", {"특수", "문자"}, {}};
  // Each picture marker is replaced by the entry of Pictures with that index. The paragraphs and
  // line breaks around the markers are part of the test: NaverWant expects each opening p tag as a
  // br, with closing tags and newlines gone.
  BlogPost sea{"1006", "바다 사진", "12", "2008/03/20", "<p>바다</p>\n<p>{{picture 0}}</p>\n{{picture 1}}{{picture 2}}",
               {"바다"}, {}};
  // Three ways to name a picture. IMG_01.JPG is expected as img_01.jpg in the attachment, wave.png
  // stays as it is, and the address ending in view?type=w2 gives no file name, so its name is
  // expected empty.
  sea.Pictures = {
      {PicturePlace::Site, "/blogfiles1/20080320_1/IMG_01.JPG", testsites::MakeJpeg(640, 480, 3000), {},
       "width=\"500\" onclick=\"popview(this)\""},
      {PicturePlace::Site, "/blogimgs/sea/wave.png", testsites::MakePng(320, 240), {}, ""},
      {PicturePlace::Site, "/blogfiles2/view?type=w2", testsites::MakeGif(32, 16, false), {}, ""},
  };
  BlogPost failing{"1005", "실패하는 사진들", "12", "2008/03/19", "{{picture 0}}앞{{picture 1}}뒤{{picture 2}}", {}, {}};
  // One picture for each fate: the first fails on both tries and leaves nothing in the text, the
  // second comes on the second try and is embedded, and the third lies on a foreign host and stays
  // a plain tag. The letters between the markers show which one went where.
  failing.Pictures = {
      {PicturePlace::Site, "/blogfiles3/gone.jpg", testsites::MakeJpeg(8, 8), PictureAnswer::Always404, ""},
      {PicturePlace::Site, "/blogfiles3/busy.gif", testsites::MakeGif(44, 21), PictureAnswer::Once500Then200, ""},
      {PicturePlace::Foreign, "/photos/x.png?size=big&v=2", testsites::MakePng(5, 5), {}, "alt=\"남\""},
  };
  // Without a body the post is left out of the backup but still uses up its number, so the ids go
  // from 3 to 5. It also yields a problem line.
  BlogPost hidden{"1004", "비공개 글", "11", "2008/03/18", "", {"숨김"}, {}};
  hidden.HasBody = false;
  BlogPost div{"1003", "div 형식", "13", "2008/03/17", "<b>굵게</b>\n{{picture 0}}", {"요리", "굵게"}, {}};
  div.NaverPostViewDiv = true;
  // A bitmap is fetched and attached, but its type and size are not recognised: NaverWant expects
  // an empty type and extension and 0 by 0, with the name and the bytes kept.
  div.Pictures = {{PicturePlace::Site, "/blogfiles1/odd.bmp", testsites::MakeBmp(4, 4), {}, ""}};
  BlogPost uncategorised{"1002", "분류 없음", "", "2008/03/16", "<p>그냥</p>", {}, {}};
  BlogPost first{"1001", "첫 글", "11", "2008/03/15", "<p>안녕</p>\n<p>둘째 줄</p>", {"인사"}, {}};
  blog.Posts = {special, sea, failing, hidden, div, uncategorised, first};
  return blog;
}

// Calls SetEnvironment as soon as the site exists, so a test has to create this before Run and
// keep it until its last look at the request log.
struct NaverStandIn {
  NaverStandIn() : site(NaverBlogDescription()) { site.SetEnvironment(); }
  // Both numbers count from zero in the order of the blog description, newest post first, and are
  // not range checked.
  const BlogPicture& Picture(size_t Post, size_t Index) const { return site.Blog().Posts[Post].Pictures[Index]; }
  NaverSite site;
};

// A URL as the plain picture tag writes it between its quotes: the query's "&" escaped.
std::string AttributeText(std::string Url) {
  // The step of 5 is the length of the escaped form. It carries the search past the ampersand just
  // written, which would otherwise be found again without end. For example, size=big&v=2 becomes
  // size=big&amp;v=2.
  for (size_t at = 0; (at = Url.find('&', at)) != std::string::npos; at += 5) Url.replace(at, 1, "&amp;");
  return Url;
}

// The full backup of the blog above, which tests then trim or rewrite for their own case. Its
// posts run oldest first, the reverse of the description, so index 3 here is the post with id 5:
// the bodiless post has no entry.
WantFile NaverWant(const NaverStandIn& Naver) {
  auto pic = [&](size_t Post, size_t Index) { return Naver.Picture(Post, Index).Data; };
  // Title and description repeat what Run sets. The number beside each category is its place in
  // the menu, counted from 1.
  WantFile want{"옮긴 블로그 & \"백업\"", "설명 <1>", {{"일기", 1}, {"여행 사진", 2}, {"요리", 3}}, {}};
  // Each {A} stands for one attachment, in the order of the post's attachment list, so the sea
  // post needs three of both. A picture that could not be fetched has neither, while a foreign one
  // is written out as a tag.
  want.Posts = {
      {1, "첫 글", "일기", EncodeDateTime(2008, 3, 15), PostView + "<br>안녕<br>둘째 줄</div>", {"인사"}, {}},
      {2, "분류 없음", "", EncodeDateTime(2008, 3, 16), PostView + "<br>그냥</div>", {}, {}},
      {3, "div 형식", "요리", EncodeDateTime(2008, 3, 17), PostView + "<b>굵게</b>{A}</div>", {"요리"},
       {{"", "", 0, 0, "odd.bmp", pic(4, 0)}}},
      // id 4: the post without content
      {5, "실패하는 사진들", "여행 사진", EncodeDateTime(2008, 3, 19),
       PostView + "앞{A}뒤<img src=\"" + AttributeText(Naver.site.PictureUrl(Naver.Picture(2, 2))) + "\" border=\"0\"></div>", {},
       {{"image/gif", ".gif", 44, 21, "busy.gif", pic(2, 1)}}},
      {6, "바다 사진", "여행 사진", EncodeDateTime(2008, 3, 20), PostView + "<br>바다<br>{A}{A}{A}</div>", {"바다"},
       {{"image/jpeg", ".jpg", 640, 480, "img_01.jpg", pic(1, 0)},
        {"image/png", ".png", 320, 240, "wave.png", pic(1, 1)},
        {"image/gif", ".gif", 32, 16, "", pic(1, 2)}}},
      {7, SpecialTitle, "일기", EncodeDateTime(2008, 3, 21), PostView + "<br>특수 제목</div>", {"특수"}, {}},
  };
  return want;
}

TEST_F(EndToEnd, NaverBlogWithEveryKindOfPicture) {
  NaverStandIn naver;
  // The lost picture alone makes this outcome. The post without a body does not count as a loss,
  // as the run without pictures below ends as Completed with the same post in the blog.
  const Backup backup = Run(SiteNaver, NaverBlog, {}, TJobOutcome::CompletedWithLosses);
  ExpectFile(backup, NaverWant(naver));
  // The title's special characters, escaped by hand rather than by the routine under test.
  EXPECT_NE(backup.File.find("<post slogan=\"A&amp;B &#40;1&#43;1&#41; &#45;50&#37; &quot;따옴표&quot; &#39;ㅋ&#39;\""),
            std::string::npos);

  const std::string gone = naver.site.PictureUrl(naver.Picture(2, 0));
  const std::string busy = naver.site.PictureUrl(naver.Picture(2, 1));
  // In writing order, oldest first: the bodiless post has id 4 and the failing one id 5. The busy
  // picture is absent because its second try succeeded; it shows up in the log lines checked next.
  EXPECT_EQ(backup.Problems, (std::vector<std::string>{
                                 "[일기] \"비공개 글\" 내용이 없습니다.",
                                 "[여행 사진] \"실패하는 사진들\" " + gone + " 다운로드 실패.",
                             }));
  EXPECT_NE(std::find(backup.Logs.begin(), backup.Logs.end(),
                      "[여행 사진] \"실패하는 사진들\" " + busy + " 다운로드 실패, 다시 받습니다."),
            backup.Logs.end());
  EXPECT_NE(std::find(backup.Logs.begin(), backup.Logs.end(),
                      "[여행 사진] \"실패하는 사진들\" " + busy + " 다운로드 성공."),
            backup.Logs.end());

  // The requests of the request tables, in order, across the site and its picture host.
  std::vector<std::pair<std::string_view, std::string>> expected = {
      {NaverSite::SiteHostName, "/NBlogMain.nhn?blogId=e2e_naver"}};
  // Four requests for three pages of posts: the third page is not taken as the end, so one more is
  // asked for. The whole list is read before the first post page.
  for (int page = 1; page <= 4; ++page)
    expected.push_back({NaverSite::SiteHostName, "/PostListTop.nhn?blogId=e2e_naver&categoryNo=0&viewdate=&"
                                                 "postListTopCurrentPage=" + std::to_string(page)});
  const auto& posts = naver.site.Blog().Posts;
  // Walks the description backwards because posts are fetched oldest first. Each post costs a page
  // and a tag request, even the one without a body, and its pictures follow before the next post
  // begins.
  for (auto post = posts.rbegin(); post != posts.rend(); ++post) {
    expected.push_back({NaverSite::SiteHostName, "/PostView.nhn?blogId=e2e_naver&logNo=" + post->Id});
    expected.push_back({NaverSite::SiteHostName, "/BlogTagListInfo.nhn?blogId=e2e_naver&logNo=" + post->Id});
    for (const auto& picture : post->Pictures)
      if (picture.Place == PicturePlace::Site)
        for (int i = 0; i < Attempts(picture); ++i) expected.push_back({NaverSite::PictureHostName, picture.Path});
  }
  // The host is mapped to one of the site's constants because a view of request.Host could outlive
  // the request. A host that is neither the site nor its picture server is labelled foreign, which
  // is not in the expected list and so fails the comparison.
  std::vector<std::pair<std::string_view, std::string>> got;
  std::vector<RecordedRequest> pages, pictures;
  for (const auto& request : naver.site.Log().Entries()) {
    got.emplace_back(request.Host == NaverSite::SiteHostName ? NaverSite::SiteHostName
                     : request.Host == NaverSite::PictureHostName ? NaverSite::PictureHostName
                                                                    : NaverSite::ForeignHostName,
                     request.Target);
    (request.Host == NaverSite::SiteHostName ? pages : pictures).push_back(request);
  }
  EXPECT_EQ(got, expected);  // nothing went to the foreign host
  ExpectClientHeaders(pages, NaverSite::SiteCookie, HostOf(naver.site.BaseUrl()));
  // An empty picture will do, since just the host part of its address is used.
  ExpectClientHeaders(pictures, NaverSite::PictureCookie, HostOf(naver.site.PictureUrl(BlogPicture{})));
}

TEST_F(EndToEnd, NaverCategoryFilterBacksUpOneCategoryAtItsPlace) {
  NaverStandIn naver;
  const Backup backup = Run(SiteNaver, NaverBlog, [](TJobParameters& Job) { Job.CategoryFilter = "여행 사진"; },
                            TJobOutcome::CompletedWithLosses);
  WantFile want = NaverWant(naver);
  // The category keeps its menu number 2 although it is the sole one in the file, so a filtered
  // backup orders it as a full one would.
  want.Categories = {{"여행 사진", 2}};
  // The two elements are copied into the list before the assignment replaces the vector. They had
  // ids 5 and 6 in the full backup and are numbered afresh from 1, because the filter is applied
  // before posts are counted.
  want.Posts = {want.Posts[3], want.Posts[4]};
  want.Posts[0].Id = 1;
  want.Posts[1].Id = 2;
  ExpectFile(backup, want);
  const auto lists = naver.site.Log().Targets(NaverSite::SiteHostName);
  // The category's two posts fit on one page, and again one further page is asked for. The
  // trailing ampersand keeps a longer number that begins with 12 from matching.
  EXPECT_EQ(std::count_if(lists.begin(), lists.end(), [](const std::string& T) { return T.find("categoryNo=12&") != std::string::npos; }), 2);
}

TEST_F(EndToEnd, NaverWithoutPicturesKeepsPlainTagsAndFetchesNoPicture) {
  NaverStandIn naver;
  const Backup backup = Run(SiteNaver, NaverBlog, [](TJobParameters& Job) { Job.WithImages = false; });
  WantFile want = NaverWant(naver);
  // Replaces just the first ampersand, which is enough here: the foreign picture's address has one
  // and the others have none.
  auto url = [&](size_t Post, size_t Index) {
    std::string u = naver.site.PictureUrl(naver.Picture(Post, Index));
    if (const auto amp = u.find('&'); amp != std::string::npos) u.replace(amp, 1, "&amp;");
    return u;
  };
  // With pictures off, the tags keep their own attributes and get no border attribute, unlike the
  // foreign picture in NaverWant. The onclick of the first sea picture is expected split into two
  // words, which leaves the browser no event handler.
  want.Posts[2].Content = PostView + "<b>굵게</b><img src=\"" + url(4, 0) + "\"></div>";
  want.Posts[3].Content = PostView + "<img src=\"" + url(2, 0) + "\">앞<img src=\"" + url(2, 1) + "\">뒤<img src=\"" +
                          url(2, 2) + "\" alt=\"남\"></div>";
  want.Posts[4].Content = PostView + "<br>바다<br><img src=\"" + url(1, 0) + "\" width=\"500\" on click=\"popview(this)\">" +
                          "<img src=\"" + url(1, 1) + "\"><img src=\"" + url(1, 2) + "\"></div>";
  // The contents above no longer hold an {A}, so the attachments have to go too, or the expected
  // file would still list them.
  for (auto& post : want.Posts) post.Attachments.clear();
  ExpectFile(backup, want);
  EXPECT_TRUE(naver.site.Log().Targets(NaverSite::PictureHostName).empty());
  // The picture that is always missing is not reported, because it was not asked for.
  EXPECT_EQ(backup.Problems, std::vector<std::string>{"[일기] \"비공개 글\" 내용이 없습니다."});
}

TEST_F(EndToEnd, NaverMaxCountStopsDiscoveryAndWriting) {
  struct Case {
    // Both limits come from this number. With 2, the first page of three already exceeds it, so
    // one page is read. With 3, that page just meets it, so a second is needed to exceed it. With
    // 7, nothing exceeds it and the list is read to its end, four requests in all.
    int maxCount;
    int listPages;
    // Ids count from the oldest post that was kept, not from the oldest in the blog: with a limit
    // of 2 the sea post gets 1, with 7 it gets 6.
    std::vector<std::pair<int, std::string>> written;  // id, title
    bool discoveryStopped, writingStopped;
  };
  const Case cases[] = {
      // The newest posts, written oldest first.
      {2, 1, {{1, "바다 사진"}, {2, SpecialTitle}}, true, true},
      {3, 2, {{1, "실패하는 사진들"}, {2, "바다 사진"}, {3, SpecialTitle}}, true, true},
      {7, 4, {{1, "첫 글"}, {2, "분류 없음"}, {3, "div 형식"}, {5, "실패하는 사진들"}, {6, "바다 사진"}, {7, SpecialTitle}},
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxCount);
    // A new site for each case, so that the list requests of earlier cases are not counted again.
    NaverStandIn naver;
    const Backup backup = Run(SiteNaver, NaverBlog, [&](TJobParameters& Job) {
      Job.MaxCount = c.maxCount;
      Job.WithImages = false;
    });
    const auto xml = test::ParseXml(backup.File);
    std::vector<std::pair<int, std::string>> written;
    // Elements are read by position in document order: the second after a post is its id and the
    // fourth its title. The bound keeps i + 4 inside the list. A new element placed before the
    // title would break this reading.
    for (size_t i = 0; i + 4 < xml.Elements.size(); ++i)
      if (xml.Elements[i].Name == "post") written.emplace_back(std::stoi(xml.Elements[i + 2].Text), xml.Elements[i + 4].Text);
    EXPECT_EQ(written, c.written);
    const auto targets = naver.site.Log().Targets(NaverSite::SiteHostName);
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [](const std::string& T) { return T.starts_with("/PostListTop.nhn"); }),
              c.listPages);
    auto logged = [&](const char* Line) { return std::find(backup.Logs.begin(), backup.Logs.end(), Line) != backup.Logs.end(); };
    // Compared with a flag rather than just searched for, so the case with 7 also proves that the
    // line is absent when nothing was cut off.
    EXPECT_EQ(logged("최대받을갯수를 넘어 찾는 것을 중지했습니다."), c.discoveryStopped);
    EXPECT_EQ(logged("최대받을갯수를 넘어 완료했습니다."), c.writingStopped);
  }
}

// ---- a Daum blog: seven posts over three list pages of three ----

constexpr const char* DaumBlog = "e2e_daum";

// Newest first, like the Naver blog, and again named by position: 0 is the emoji post, 1 the
// failing one, 3 the one with the broken letter.
BlogDescription DaumBlogDescription() {
  BlogDescription blog;
  blog.BlogId = DaumBlog;
  // The key, not the blog's name, identifies the blog in the requests after the first, as the
  // expected targets show.
  blog.DaumKey = "0E2eD";
  blog.PostsPerPage = 3;
  // The menu writes one name with a post count in a span and one with spaces around it. The backup
  // is expected to hold the bare names 여행 and 음악.
  blog.Categories = {{"301", "여행", "여행 <span class=\"cnt\">(3)</span>"}, {"302", "일상", ""}, {"303", "음악", " 음악 "}};
  // The one post with a time of day: 09:30 must survive, while dates alone are expected as
  // midnight. Of its four tags, the one with spaces is expected trimmed and the empty one dropped,
  // leaving three.
  BlogPost emoji{"707", "파도 🌊 & 바람 (2) +1 -1 100% \"q\"", "301", "2008.05.07 09:30",
                 "<p>파도 🌊 소리</p>\n{{picture 0}}\n{{picture 1}}", {"바다", " 여름 ", "", "🌊"}, {}};
  // The second address has its file name inside the query, and the attachment is still expected to
  // be called wave.png.
  emoji.Pictures = {
      {PicturePlace::Site, "/image/2008/05/07/IMG_7.JPG", testsites::MakeJpeg(1024, 768, 5000), {}, "width=\"600\""},
      {PicturePlace::Site, "/upload_control/download.blog?fhandle=MEk4&filename=wave.png", testsites::MakePng(64, 32), {}, ""},
  };
  BlogPost failing{"706", "실패", "302", "2008.05.06", "{{picture 0}}|{{picture 1}}|{{picture 2}}", {}, {}};
  failing.Pictures = {
      {PicturePlace::Site, "/image/gone.gif", testsites::MakeGif(2, 2), PictureAnswer::Always404, ""},
      {PicturePlace::Site, "/image/busy.gif", testsites::MakeGif(300, 200, true, 9000), PictureAnswer::Once500Then200, ""},
      {PicturePlace::Foreign, "/image/elsewhere.jpg", testsites::MakeJpeg(3, 3), {}, ""},
  };
  BlogPost bare{"705", "본문 없음", "302", "2008.05.05", "", {"x"}, {}};
  bare.HasBody = false;
  // The byte FF cannot occur in UTF-8. The backup is expected to hold the replacement character,
  // bytes EF BF BD, in its place, with the letters on both sides intact.
  BlogPost broken{"704", "깨진 글자", "303", "2008.05.04", "앞\xFF뒤 {{picture 0}}", {}, {}};
  broken.Pictures = {{PicturePlace::Site, "/image/raw.bin", testsites::MakeBmp(2, 2), {}, ""}};
  BlogPost plain{"703", "평범", "302", "2008.05.03", "<p>한 줄</p>", {"일상"}, {}};
  BlogPost nocat{"702", "  앞뒤 공백  ", "", "2008.05.02", "<p>분류 없음</p>", {}, {}};
  BlogPost first{"701", "처음", "301", "2008.05.01", "<p>시작</p>\n<p>끝</p>", {"처음", "시작"}, {}};
  blog.Posts = {emoji, failing, bare, broken, plain, nocat, first};
  return blog;
}

TEST_F(EndToEnd, DaumBlogKeepsEmojiAndEmbedsItsPictures) {
  DaumSite site(DaumBlogDescription());
  site.SetEnvironment();
  const Backup backup = Run(SiteDaum, DaumBlog, {}, TJobOutcome::CompletedWithLosses);
  const auto& posts = site.Blog().Posts;
  // The menu names each category as its posts do, without the menu's post count.
  WantFile want{"옮긴 블로그 & \"백업\"", "설명 <1>", {{"여행", 1}, {"일상", 2}, {"음악", 3}}, {}};
  // Unlike Naver's, these bodies have no div around them. Positions in posts run the other way
  // from the ids here, so id 4 takes its picture from posts[3] and id 7 from posts[0].
  want.Posts = {
      {1, "처음", "여행", EncodeDateTime(2008, 5, 1), "<br>시작<br>끝", {"처음", "시작"}, {}},
      {2, "앞뒤 공백", "", EncodeDateTime(2008, 5, 2), "<br>분류 없음", {}, {}},
      {3, "평범", "일상", EncodeDateTime(2008, 5, 3), "<br>한 줄", {"일상"}, {}},
      {4, "깨진 글자", "음악", EncodeDateTime(2008, 5, 4), "앞\xEF\xBF\xBD뒤 {A}", {},
       {{"", "", 0, 0, "raw.bin", posts[3].Pictures[0].Data}}},
      // id 5: the post without content
      {6, "실패", "일상", EncodeDateTime(2008, 5, 6),
       "|{A}|<img src=\"" + site.PictureUrl(posts[1].Pictures[2]) + "\" border=\"0\">", {},
       {{"image/gif", ".gif", 300, 200, "busy.gif", posts[1].Pictures[1].Data}}},
      {7, "파도 🌊 & 바람 (2) +1 -1 100% \"q\"", "여행", EncodeDateTime(2008, 5, 7, 9, 30), "<br>파도 🌊 소리{A}{A}",
       {"바다", "여름", "🌊"},
       {{"image/jpeg", ".jpg", 1024, 768, "img_7.jpg", posts[0].Pictures[0].Data},
        {"image/png", ".png", 64, 32, "wave.png", posts[0].Pictures[1].Data}}},
  };
  ExpectFile(backup, want);
  EXPECT_NE(backup.File.find("<title>파도 🌊 &amp; 바람 &#40;2&#41; &#43;1 &#45;1 100&#37; &quot;q&quot;</title>"),
            std::string::npos);
  const std::string gone = site.PictureUrl(posts[1].Pictures[0]), busy = site.PictureUrl(posts[1].Pictures[1]);
  EXPECT_EQ(backup.Problems, (std::vector<std::string>{"[일상] \"본문 없음\" 내용이 없습니다.",
                                                       "[일상] \"실패\" " + gone + " 다운로드 실패."}));

  // Pages and pictures share the blog host; each client brings its own cookie back.
  std::vector<std::string> expected = {"/e2e_daum", "/_blog/blogMain.do?blogid=0E2eD"};
  for (int page = 1; page <= 4; ++page)
    expected.push_back("/_blog/blogMain.ajax?blogid=0E2eD&beforePage=0&currentPage=" + std::to_string(page) +
                       "&maxarticleno=99999999&minarticleno=99999999&listScale=3&viewKind=B0802&alllist=Y&totalcnt=14");
  std::vector<std::string> pictureTargets;
  // One request for each post, since there is no separate tag page as with Naver. Site pictures
  // follow directly after the page that shows them, the failing and the busy one twice each.
  for (auto post = posts.rbegin(); post != posts.rend(); ++post) {
    expected.push_back("/_blog/BlogView.do?blogid=0E2eD&articleno=" + post->Id);
    for (const auto& picture : post->Pictures)
      if (picture.Place == PicturePlace::Site)
        for (int i = 0; i < Attempts(picture); ++i) {
          expected.push_back(picture.Path);
          pictureTargets.push_back(picture.Path);
        }
  }
  EXPECT_EQ(site.Log().Targets(DaumSite::SiteHostName), expected);
  EXPECT_TRUE(site.Log().Targets(DaumSite::ForeignHostName).empty());
  // Pages and pictures come to the same host, so they are told apart by their target: whatever is
  // on the list of expected picture paths is a picture request.
  std::vector<RecordedRequest> pages, pictures;
  for (const auto& request : site.Log().Entries())
    (std::find(pictureTargets.begin(), pictureTargets.end(), request.Target) != pictureTargets.end() ? pictures : pages)
        .push_back(request);
  ExpectClientHeaders(pages, DaumSite::SiteCookie, HostOf(site.BaseUrl()));
  ExpectClientHeaders(pictures, DaumSite::SiteCookie, HostOf(site.BaseUrl()));
}

TEST_F(EndToEnd, DaumFilterNamesTheCategoryAsTheSiteWritesIt) {
  DaumSite site(DaumBlogDescription());
  site.SetEnvironment();
  // However the filter is spelled, the menu's line and every post's category are the post pages' name.
  for (const char* filter : {"여행", "여행 (3)", "여행 <span class=\"cnt\">(3)</span>"}) {
    SCOPED_TRACE(filter);
    const Backup backup = Run(SiteDaum, DaumBlog, [filter](TJobParameters& Job) {
      Job.CategoryFilter = filter;
      Job.WithImages = false;
    });
    const auto xml = test::ParseXml(backup.File);
    EXPECT_NE(backup.File.find("<category><name>여행</name><priority>1</priority></category>"), std::string::npos);
    EXPECT_EQ(test::ElementTexts(xml, "priority"), std::vector<std::string>{"1"});
    // The category's two posts are the oldest and the newest of the blog, numbered 1 and 2 as if
    // there were no others between them.
    EXPECT_EQ(test::ElementTexts(xml, "id"), (std::vector<std::string>{"1", "2"}));
    // The blog's own title is an element of the same name and comes first.
    EXPECT_EQ(test::ElementTexts(xml, "title"),
              (std::vector<std::string>{"옮긴 블로그 & \"백업\"", "처음", "파도 🌊 & 바람 (2) +1 -1 100% \"q\""}));
    EXPECT_EQ(backup.File.find("<category>여행 (3)</category>"), std::string::npos);
  }
  // The second category shows that the number is its menu place and not its place in the file: it
  // stands alone here and still gets 2.
  const Backup plain = Run(SiteDaum, DaumBlog, [](TJobParameters& Job) {
    Job.CategoryFilter = "일상";
    Job.WithImages = false;
  });
  const auto xml = test::ParseXml(plain.File);
  EXPECT_EQ(test::ElementTexts(xml, "priority"), std::vector<std::string>{"2"});
  EXPECT_EQ(test::ElementTexts(xml, "id"), (std::vector<std::string>{"1", "3"}));  // id 2: no content
}

// The bundled sample's menu counts its posts ("일상 (5)"): its backup still imports
// whole, every post under a category of the menu, and the menu's name is a filter.
TEST_F(EndToEnd, DaumSampleBlogImportsWholeAndItsCategoryFilters) {
  DaumSite site(testsites::MakeSampleBlog(testsites::SampleFlavour::Daum));
  site.SetEnvironment();
  const auto& blog = site.Blog();
  // The path is spelled out, so each run in this test has to leave its backup under this very
  // name: the command line reads the file from disk, not the bytes in Backup.
  const std::string file = (home.Path() / "webroot" / "blog" / "다음블로그_tavrin_sample.xml").string();
  const auto check = [&file] {
    const std::string out = file + ".check.txt";
    // The single quotes keep the shell from splitting the paths, which therefore must not contain
    // one themselves. Error output is redirected after standard output so that both end up in the
    // file shown on failure.
    const int status = std::system(("'" + std::string(TAVRIN_CLI_PATH) + "' check '" + file + "' >'" + out + "' 2>&1").c_str());
    const std::string text = LoadFileBytes(out);
    std::filesystem::remove(out);
    // The exit code has a meaning only when the process ended by itself, so that is tested first.
    // The output is read before its file is removed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return text;
  };
  struct FilterCase {
    const char* Filter;
    const char* CategoryId;  // empty: every category
  } cases[] = {{"", ""}, {"일상", "1"}, {"일상 (5)", "1"}, {"여행", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    const Backup backup = Run(SiteDaum, blog.BlogId, [&c](TJobParameters& Job) {
      Job.CategoryFilter = c.Filter;
      Job.WithImages = false;
    });
    const auto xml = test::ParseXml(backup.File);
    size_t posts = 0;
    // Counts the posts the backup should hold straight from the description: they need a body, a
    // list date and, when the case names a category, its id. Each true condition adds one.
    for (const auto& post : blog.Posts)
      posts += post.HasBody && post.ListDate && (*c.CategoryId == 0 || post.CategoryId == c.CategoryId);
    // Guards the comparison below, which would also hold for an empty backup if the filter matched
    // no post in the sample.
    EXPECT_GT(posts, 0u);
    EXPECT_EQ(test::ElementTexts(xml, "post").size(), posts);
    EXPECT_EQ(backup.File.find("(5)</name>"), std::string::npos);
    EXPECT_NE(check().find("검사 결과: 모두 가져올 수 있습니다."), std::string::npos);
  }
}

// ---- picture requests: the site's own encoding, and only the site's pictures ----

TEST_F(EndToEnd, NaverPictureWithKoreanLettersIsAskedForInCp949AndLoggedAsText) {
  BlogDescription blog;
  blog.BlogId = "e2e_hangul";
  BlogPost post{"2001", "한글 사진", "", "2008/04/01", "<p>{{picture 0}}</p>", {}, {}};
  // The name has Korean letters and a space. The request must carry them percent-coded in CP949,
  // where 바 is B9 D9, while the log and the attachment's label keep the readable text.
  post.Pictures = {{PicturePlace::Site, "/blogfiles1/20080401_1/바다 사진.jpg", testsites::MakeJpeg(16, 8), {}, ""}};
  blog.Posts = {post};
  NaverSite site(blog);
  site.SetEnvironment();
  const Backup backup = Run(SiteNaver, blog.BlogId);

  // The stand-in knows the picture only by its CP949 bytes.
  EXPECT_EQ(site.Log().Targets(NaverSite::PictureHostName),
            std::vector<std::string>{"/blogfiles1/20080401_1/%B9%D9%B4%D9%20%BB%E7%C1%F8.jpg"});
  EXPECT_TRUE(backup.Problems.empty());
  const std::string url = site.PictureUrl(post.Pictures[0]);
  // The empty brackets stand for the category, which this post lacks.
  EXPECT_NE(std::find(backup.Logs.begin(), backup.Logs.end(), "[] \"한글 사진\" " + url + " 다운로드 성공."),
            backup.Logs.end());
  const auto xml = test::ParseXml(backup.File);
  EXPECT_EQ(test::ElementTexts(xml, "label"), std::vector<std::string>{"바다 사진.jpg"});
  const auto contents = test::ElementTexts(xml, "content");
  // Fatal, because the lines below index into the list. The order is that of the file, so the
  // attachment comes last.
  ASSERT_EQ(contents.size(), 3u);  // banner, post, attachment
  EXPECT_EQ(DecodeBase64(contents[2]), post.Pictures[0].Data);
}

TEST_F(EndToEnd, DaumPictureWithKoreanLettersIsAskedForInUtf8) {
  BlogDescription blog;
  blog.BlogId = "e2e_daum_hangul";
  blog.DaumKey = "0Hg1";
  BlogPost post{"9", "사진", "", "2008.04.01", "{{picture 0}}", {}, {}};
  post.Pictures = {{PicturePlace::Site, "/image/2008/바다.png", testsites::MakePng(4, 4), {}, ""}};
  blog.Posts = {post};
  DaumSite site(blog);
  site.SetEnvironment();
  const Backup backup = Run(SiteDaum, blog.BlogId);
  const auto targets = site.Log().Targets(DaumSite::SiteHostName);
  // Fatal, as back() on an empty list is undefined. The picture belongs to the sole post, so its
  // request is the last one.
  ASSERT_FALSE(targets.empty());
  // Lowered first, since percent codes mean the same in either case. In UTF-8, 바 is EB B0 94,
  // three bytes where CP949 has two.
  EXPECT_EQ(LowerAscii(targets.back()), "/image/2008/%eb%b0%94%eb%8b%a4.png");
  EXPECT_TRUE(backup.Problems.empty());
  EXPECT_EQ(test::ElementTexts(test::ParseXml(backup.File), "label"), std::vector<std::string>{"바다.png"});
}

TEST_F(EndToEnd, AMarkerWrittenInThePostsTextFetchesNothing) {
  // A second local server stands for any address a post's text might point us at.
  std::atomic<int> asked{0};
  // Answers with a real picture, so a fetch by mistake would succeed and show in the count instead
  // of passing for a failed download.
  testsites::HttpServer elsewhere([&](const testsites::HttpRequest&) {
    ++asked;
    testsites::HttpResponse response;
    response.Body = testsites::MakePng(2, 2);
    return response;
  });
  // Has the very shape of the marker used for pictures inside a post, with a full address in it.
  // The post also holds a genuine picture, which proves that real pictures are still fetched
  // beside it.
  const std::string literal = "[##_CC|" + elsewhere.BaseUrl() + "/secret.png|_##]";
  BlogDescription blog;
  blog.BlogId = "e2e_literal";
  BlogPost post{"3001", "표시 글", "", "2008/04/02", "<p>" + literal + "</p>{{picture 0}}", {}, {}};
  post.Pictures = {{PicturePlace::Site, "/blogfiles1/ok.png", testsites::MakePng(3, 3), {}, ""}};
  blog.Posts = {post};
  NaverSite site(blog);
  site.SetEnvironment();
  for (const bool images : {true, false}) {
    SCOPED_TRACE(images);
    // One site serves both runs, so without this the second count would still include the picture
    // fetched in the first.
    site.Log().Clear();
    const Backup backup = Run(SiteNaver, blog.BlogId, [&](TJobParameters& Job) { Job.WithImages = images; });
    EXPECT_EQ(site.Log().Targets(NaverSite::PictureHostName).size(), images ? 1u : 0u);
    const auto contents = test::ElementTexts(test::ParseXml(backup.File), "content");
    ASSERT_GE(contents.size(), 2u);
    // It stays text, escaped so that the importer does not take it for a marker either.
    EXPECT_NE(contents[1].find("<br>[##&#95;CC|" + elsewhere.BaseUrl() + "/secret.png|_##]"), std::string::npos)
        << contents[1];
  }
  // Read after both runs, so it covers the post with pictures and without.
  EXPECT_EQ(asked.load(), 0);
}
TEST_F(EndToEnd, APictureTagCannotBreakOutOfItsSourceAttribute) {
  BlogDescription blog;
  blog.BlogId = "e2e_breakout";
  // The first address is in single quotes and holds a double quote followed by an event attribute;
  // the second is unquoted and ends in a double quote. Copied as they stand into a double-quoted
  // src, either would end the attribute early.
  BlogPost post{"4001", "그림 글", "", "2008/04/03",
                "<p><img src='http://127.0.0.1:9/a.png\" onmouseenter=\"alert(1)' alt=x>"
                "<img src=http://127.0.0.1:9/b.png\"><script>x()</script></p>",
                {}, {}};
  blog.Posts = {post};
  NaverSite site(blog);
  site.SetEnvironment();
  const Backup backup = Run(SiteNaver, blog.BlogId);
  const auto contents = test::ElementTexts(test::ParseXml(backup.File), "content");
  // Banner and post, with no attachment: neither address belongs to the site, so both stay plain
  // tags.
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_NE(contents[1].find("<img src=\"http://127.0.0.1:9/a.png&quot; onmouseenter=&quot;alert(1)\" border=\"0\">"),
            std::string::npos)
      << contents[1];
  EXPECT_NE(contents[1].find("<img src=\"http://127.0.0.1:9/b.png&quot;\" border=\"0\">"), std::string::npos)
      << contents[1];
  // The words themselves remain as part of the address, so the search includes the raw quote: the
  // escaped form has &quot; after the equals sign and does not match.
  EXPECT_EQ(contents[1].find("onmouseenter=\""), std::string::npos) << contents[1];
}

// ---- the sizes a run names ----

// The number in "... 1,234 byte" or "[백업파일사이즈:1,234 byte]" before Suffix.
int64_t NamedSize(const std::string& Line, std::string_view Before, std::string_view Suffix) {
  const size_t start = Line.find(Before);
  const size_t end = Line.rfind(Suffix);
  // The last test keeps the length below from going negative, which as an unsigned number would
  // take in the rest of the line.
  if (start == std::string::npos || end == std::string::npos || end < start + Before.size()) return -1;
  std::string digits;
  for (const char c : Line.substr(start + Before.size(), end - start - Before.size()))
    if (c != ',') digits += c;
  return digits.empty() ? -1 : std::stoll(digits);
}

TEST_F(EndToEnd, TheLastStatusAndTheSizeLineNameTheSizeOfTheFileOnDisk) {
  struct Case {
    const char* What;
    uint8_t SiteId;
    TBackupFormat Format;
  };
  const Case cases[] = {
      {"Naver 2008, Tattertools", SiteNaver, TBackupFormat::Tattertools},
      {"Daum, Tattertools", SiteDaum, TBackupFormat::Tattertools},
      {"today's Naver, Tattertools", SiteNaverNow, TBackupFormat::Tattertools},
      {"today's Naver, WordPress", SiteNaverNow, TBackupFormat::WordPress},
      {"Naver 2008, WordPress", SiteNaver, TBackupFormat::WordPress},
  };
  // The three sites run side by side for the whole test, and each case picks its own through
  // SiteId. They share one blog id, so the parameters need no further choice.
  NaverSite naver(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  DaumSite daum(testsites::MakeSampleBlog(testsites::SampleFlavour::Daum));
  testsites::NaverNowSite now(testsites::MakeNaverNowSampleBlog());
  naver.SetEnvironment();
  daum.SetEnvironment();
  now.SetEnvironment();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = c.SiteId;
    parameters.BlogId = std::string(testsites::SampleBlogId);
    parameters.Format = c.Format;
    parameters.MediaUrl = "http://203.0.113.7:8080";
    const test::JobRun run = test::RunJob(std::move(parameters), target);
    // Asks just whether a file was written, not how complete it is, because the size is what
    // matters here. Fatal, since file_size throws when there is no file.
    ASSERT_TRUE(run.Job->BackupWritten()) << run.Job->ErrorText();
    const auto onDisk = static_cast<int64_t>(std::filesystem::file_size(run.Job->BackupPath()));
    EXPECT_EQ(test::ParseXml(LoadFileBytes(run.Job->BackupPath())).Ok, true);

    const auto statuses = target.Texts(TJobLine::Status);
    ASSERT_FALSE(statuses.empty());
    // The last status is the one left standing after a run, so it has to give the size after the
    // final byte was written, not one taken midway.
    EXPECT_EQ(NamedSize(statuses.back(), "[백업파일사이즈:", " byte]"), onDisk) << statuses.back();
    // The space at the end belongs to the match: it keeps a log line about a longer name with the
    // same beginning from being taken for the size line.
    const std::string name = std::filesystem::path(run.Job->BackupPath()).filename().string() + " ";
    const auto sizeLine = std::find_if(run.Logs.begin(), run.Logs.end(),
                                       [&](const std::string& Line) { return Line.starts_with(name); });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(sizeLine, run.Logs.end());
    EXPECT_EQ(NamedSize(*sizeLine, name, " byte"), onDisk) << *sizeLine;
  }
}

}  // namespace
}  // namespace tavrin
