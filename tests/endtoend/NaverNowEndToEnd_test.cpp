// Whole backups of a today's-Naver blog over HTTP: the job, the source and the
// picture step against the stand-in, down to the bytes of the backup file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "backup/JobLine.h"
#include "backup/BackupJob.h"
#include "platform/Clock.h"
#include "platform/FileStream.h"
#include "sites/SiteTable.h"
#include "sources/navernow/NaverDateText.h"
#include "sources/navernow/NaverNowSource.h"
#include "support/DateTime.h"
#include "testsites/EnvironmentVariable.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/HttpServer.h"
#include "testsites/NaverNowSite.h"
#include "testsites/PictureFiles.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/ExpectedBackup.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/WxrRead.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace m = testsites::markup;
using testsites::NaverNowSite;
using testsites::NowAccess;
using testsites::NowBlog;
using testsites::NowEditor;
using testsites::NowPicture;
using testsites::NowPost;
using test::WantAttachment;
using test::WantFile;
using test::WantPost;

// 2026-12-21 12:20 in Korea.
constexpr int64_t RunStart = 1797823200;
constexpr const char* BlogId = "now_blog";
const std::string SpecialTitle = "\"제주\" & '바다' <여름> 1+1 100%";
constexpr int Fillers = 58;  // with the eight below: three list pages of 30, 30 and 6

NowPicture Pic(std::string Host, std::string Path, std::string Original, std::string Resized) {
  return NowPicture{std::move(Host), std::move(Path), std::move(Original), std::move(Resized)};
}

NowBlog Blog() {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{11, "일상", 0, false}, {12, "여행", 0, false}, {13, "제주", 12, false},
                     {14, "", 0, true},      {15, "요리 & 맛집", 0, false}};
  const std::string blurred = testsites::MakeJpeg(80, 60);

  NowPost blocks{"223300000007", "모든 블록", 12, "3시간 전", "3시간 전", NowEditor::One, "", {"여행", "블록 모음"}, {}};
  blocks.Body =
      m::OneText({"안녕하세요 <b>굵게</b> <i>기울임</i> <u>밑줄</u> <s>취소</s> "
                  "<a href=\"https://example.com/a?b=1&amp;c=2\" class=\"se-link\" target=\"_blank\">링크</a>",
                  "", "두&nbsp;칸 &lt;태그&gt; 아님", std::string(m::BoldBlankLine), "<b>굵은</b> 끝"}) +
      m::OneText({"가운데"}, "center") +
      // The look an author gives: a size class, colour and highlight; of a hostile style only the colour.
      m::OneText({"<span class=\"se-fs-fs24 se-ff-\" style=\"color:#000000;\">큰 글씨</span> "
                  "<span class=\"se-fs- se-ff-\" style=\"color:#ff5a5a;background-color:#fff8b2;\">빨간 형광</span> "
                  "<span style=\"color:red;background:url(javascript:alert(1));position:fixed\">위험</span>"},
                 "right") +
      m::OneList({"하나", "둘"}) + m::OneSectionTitle("소제목") +
      m::OneQuotation("인용한 말", "누군가") + m::OneLine() +
      m::OneCode("int main() {\n  return a < b && c;\n}") +
      m::OneTable({{"이름", "값"}, {"사과", ""}}) + m::OneSticker(0) +
      m::OneLinkCard("https://news.example/a?id=1&x=2", "뉴스 제목", "뉴스 요약 <3>", 2) +
      m::OneVideo("여름 바다 영상") + m::OneOembed("https://www.youtube.com/watch?v=abc", "유튜브 영상") +
      m::OneOembed("https://www.youtube.com/watch?v=def", "새 유튜브 영상", true) +
      m::OneMap({{"11591562", "서울역", "서울특별시 중구 한강대로 405"}}) +
      m::OneMap({{"", "남산", "서울 중구"}, {"1234", "시청", "서울 중구 세종대로 110"}}) +
      m::OneFile("여행 계획", ".pdf", "https://blogattach.example/f.pdf") +
      m::OneFormula("x^2 + y^2 < z", 1) + m::OneFormula("\\frac{a}{b}", -1, true) +
      m::OneOther("material", "재료: 밀가루") + m::OneOther("schedule", "5월 1일 출발") +
      m::OneFolded("더보기", {"접힌 내용 하나", "접힌 내용 둘"});
  blocks.Pictures = {Pic("storep-phinf", "/ogq_58c5/original_3.gif", testsites::MakeGif(185, 160),
                         testsites::MakeGif(50, 50)),
                     // The formula's ready picture, on the site's file host.
                     Pic("blogfiles", "/MjAyMzAzMDRf/image.png", testsites::MakePng(367, 60), ""),
                     Pic("dthumb-phinf", "/src/news.jpg", testsites::MakeJpeg(500, 300), testsites::MakeJpeg(50, 30))};


  NowPost pictures{"223300000006", "사진 모음", 12, "2023. 5. 2.", "2023. 5. 2. 18:05", NowEditor::One, "", {}, {}};
  pictures.Body = m::OneImage(0, "바다 사진") + m::OneImageWithoutLinkData(1) + m::OneImageStrip({2, 3}) +
                  m::OneImageGroup({4, 5}, "묶음 사진") + m::OneText({"끝"});
  pictures.Pictures = {
      Pic("postfiles", "/MjAyMzA1MDJf/sea.jpg", testsites::MakeJpeg(1080, 810, 5000), blurred),
      // Only its original address answers.
      Pic("blogfiles", "/MjAyMzA1MDJf/only_original.png", testsites::MakePng(640, 480), ""),
      Pic("postfiles", "/MjAyMzA1MDJf/left.png", testsites::MakePng(300, 200), blurred),
      Pic("postfiles", "/MjAyMzA1MDJf/right.gif", testsites::MakeGif(300, 200), blurred),
      Pic("mblogthumb-phinf", "/MjAyMzA1MDJf/group1.jpg", testsites::MakeJpeg(400, 300), blurred),
      Pic("mblogthumb-phinf", "/MjAyMzA1MDJf/group2.jpg", testsites::MakeJpeg(300, 400), blurred)};

  NowPost three{"223300000005", "스마트에디터 3 글", 15, "2018. 3. 4.", "2018. 3. 4. 9:15", NowEditor::Three, "",
                {"요리"}, {}};
  three.Body = m::ThreeText({"세 번째 <b>편집기</b>", "둘째 줄<br>같은 문단"}) +
               m::ThreeText({"<span style=\"color:rgb(241,047,034);\" class=\"se_fs_T2 \">가운데 빨강</span>"}, "center") +
               m::ThreeImage(1) +
               m::ThreeQuotation("오래된 인용") + m::ThreeVideo("AbC_12-x", "여름 노래 (뮤직비디오)") +
               m::ThreeLinkCard("https://link.example/post/1?a=1&b=2", "카드 제목", "카드 요약 <요약>", 1);
  three.Cover = 0;
  three.Pictures = {Pic("mblogthumb-phinf", "/20180304_1/cover.jpg", testsites::MakeJpeg(800, 400), blurred),
                    Pic("postfiles", "/20180304_1/cake.jpg", testsites::MakeJpeg(966, 600), blurred)};

  NowPost two{"223300000004", "옛날 글", 11, "2012. 3. 15.", "2012. 3. 15. 10:20", NowEditor::Two, "", {}, {}};
  two.Body = "<p>옛날 <span style=\"font-weight: bold\">편집기</span> 글<script>alert(1)</script></p>\n"
             "<p><img src=\"{{0}}?type=w2\" width=\"500\" onclick=\"popview(this)\"></p>\n"
             "<div>둘째 줄 <a href=\"javascript:alert(1)\">나쁜 링크</a> <font color=\"red\">빨강</font></div>\n"
             "<p><img src=\"https://foreign.example/cat.png\" alt=\"남의 그림\"></p>\n"
             "<p>" + m::TwoGifVideo(1) + "</p>" + m::TwoLinkCard("https://link.example/old", "옛 카드", "옛 요약", 2) +
             m::TwoSpacer();
  two.Pictures = {Pic("blogfiles", "/20120315_1/old.gif", testsites::MakeGif(120, 90, false), ""),
                  Pic("mblogthumb-phinf", "/20120315_1/moving.gif", testsites::MakeGif(64, 48), testsites::MakeJpeg(64, 48)),
                  // Wrapped by the outside link's thumbnail host; its sized copy is no original.
                  Pic("postfiles", "/20120315_1/card.jpg", testsites::MakeJpeg(560, 336), blurred)};

  NowPost hidden{"223300000003", "비공개 글", 11, "2012. 3. 14.", "", NowEditor::One, "", {}, {}};
  hidden.Access = NowAccess::Private;
  NowPost gone{"223300000002", "지워진 글", 11, "2012. 3. 13.", "", NowEditor::One, "", {}, {}};
  gone.Access = NowAccess::Missing;
  NowPost sub{"223300000001", SpecialTitle, 13, "2011. 1. 1.", "2011. 1. 1. 0:05", NowEditor::One,
              m::OneText({"하위 분류의 글"}), {"제주", "여름, 바다"}, {}};

  // The desktop view of this one holds no body: the mobile view is asked for.
  NowPost mobile{"223300000008", "모바일로만 읽는 글", 11, "1시간 전", "2026. 12. 21. 11:05", NowEditor::Two,
                 "<p>데스크톱</p>", {"모바일"}, {}};
  mobile.DesktopWithoutBody = true;
  // The hidden property block has the seconds the date line leaves out.
  mobile.AddedMillis = 1797818737412;
  mobile.MobileBody = "<p>모바일 <span style=\"font-weight:bold\">본문</span></p><p>" + m::TwoLazyPicture(0) + "</p>";
  mobile.Pictures = {Pic("mblogthumb-phinf", "/20261221_1/phone.png", testsites::MakePng(360, 640), blurred)};

  blog.Posts = {mobile, blocks, pictures, three, two, hidden, gone, sub};
  for (int i = 0; i < Fillers; ++i) {
    const std::string n = std::to_string(i + 1);
    blog.Posts.push_back(NowPost{std::to_string(223200000000 + Fillers - i), "채운 글 " + n, 11,
                                 "2010. 1. " + std::to_string(i % 28 + 1) + ".", "", NowEditor::One,
                                 m::OneText({"내용 " + n}), {}, {}});
  }
  return blog;
}

WantFile Want(const NaverNowSite& Site) {
  auto bytes = [&](size_t Post, size_t Index, bool Resized = false) {
    const auto& picture = Site.Blog().Posts[Post].Pictures[Index];
    return Resized ? picture.Resized : picture.Original;
  };
  // A sub-category inside its parent, known as "PARENT/CHILD".
  WantFile want{"옮긴 블로그", "설명", {{"일상", 1}, {"여행", 2}, {"여행/제주", 3}, {"요리 & 맛집", 4}}, {}};
  // Oldest first, as the job writes them.
  for (int i = Fillers; i >= 1; --i)
    want.Posts.push_back(WantPost{0, "채운 글 " + std::to_string(i), "일상",
                                  EncodeDateTime(2010, 1, (i - 1) % 28 + 1), "<p>내용 " + std::to_string(i) + "</p>",
                                  {}, {}});
  want.Posts.push_back({0, SpecialTitle, "여행/제주", EncodeDateTime(2011, 1, 1, 0, 5), "<p>하위 분류의 글</p>",
                        {"제주", "여름, 바다"}, {}});
  // The missing and the private post take a number each but are not written.
  want.Posts.push_back(
      {0, "옛날 글", "일상", EncodeDateTime(2012, 3, 15, 10, 20),
       "<p>옛날 <b>편집기</b> 글</p><p>{A}</p><div>둘째 줄 나쁜 링크 <span style=\"color:#ff0000\">빨강</span></div>"
       "<p><img src=\"https://foreign.example/cat.png\" border=\"0\"></p>"
       "<p>{A}</p><div><div><div><a href=\"https://link.example/old\">{A}</a></div><div><a href=\"https://link.example/old\">"
       "<div><div>옛 카드</div><div>옛 요약</div><div>link.example</div></div></a></div></div></div>",
       {},
       {{"image/gif", ".gif", 120, 90, "old.gif", bytes(4, 0)},
        // The GIF itself, not its video; the card's thumbnail at the original it wraps.
        {"image/gif", ".gif", 64, 48, "moving.gif", bytes(4, 1)},
        {"image/jpeg", ".jpg", 560, 336, "card.jpg", bytes(4, 2)}}});
  want.Posts.push_back({0, "스마트에디터 3 글", "요리 & 맛집", EncodeDateTime(2018, 3, 4, 9, 15),
                        "<p>{A}</p><p>세 번째 <b>편집기</b></p><p>둘째 줄<br>같은 문단</p>"
                        "<p style=\"text-align:center\"><span style=\"color:#f12f22\">가운데 빨강</span></p>"
                        "<p style=\"text-align:center\">{A}</p>"
                        "<blockquote><p>오래된 인용</p></blockquote>"
                        "<p><a href=\"https://www.youtube.com/watch?v=AbC_12-x\">[동영상] 여름 노래 (뮤직비디오)</a></p>"
                        "<p>{A}<br><a href=\"https://link.example/post/1?a=1&amp;b=2\"><b>카드 제목</b></a><br>카드 요약 &lt;요약&gt;"
                        "<br>link.example</p>",
                        {"요리"},
                        // The title's cover comes first.
                        {{"image/jpeg", ".jpg", 800, 400, "cover.jpg", bytes(3, 0)},
                         {"image/jpeg", ".jpg", 966, 600, "cake.jpg", bytes(3, 1)},
                         // The card's thumbnail wraps the same picture.
                         {"image/jpeg", ".jpg", 966, 600, "cake.jpg", bytes(3, 1)}}});
  want.Posts.push_back(
      {0, "사진 모음", "여행", EncodeDateTime(2023, 5, 2, 18, 5),
       "<p style=\"text-align:center\">{A}</p><p style=\"text-align:center\">바다 사진</p><p style=\"text-align:center\">{A}</p>"
       "<p style=\"text-align:center\">{A}{A}</p><p style=\"text-align:center\">{A}{A}</p>"
       "<p style=\"text-align:center\">묶음 사진</p><p>끝</p>",
       {},
       {{"image/jpeg", ".jpg", 1080, 810, "sea.jpg", bytes(2, 0)},
        {"image/png", ".png", 640, 480, "only_original.png", bytes(2, 1)},
        {"image/png", ".png", 300, 200, "left.png", bytes(2, 2)},
        {"image/gif", ".gif", 300, 200, "right.gif", bytes(2, 3)},
        {"image/jpeg", ".jpg", 400, 300, "group1.jpg", bytes(2, 4)},
        {"image/jpeg", ".jpg", 300, 400, "group2.jpg", bytes(2, 5)}}});
  const std::string postUrl = Site.BaseUrl() + "/" + BlogId + "/223300000007";
  const std::string mapSearch = "https://map.naver.com/p/search/%EB%82%A8%EC%82%B0%20%EC%84%9C%EC%9A%B8%20%EC%A4%91%EA%B5%AC";
  want.Posts.push_back(
      {0, "모든 블록", "여행", KoreaDateTime(RunStart - 3 * 3600),
       "<p>안녕하세요 <b>굵게</b> <i>기울임</i> <u>밑줄</u> <s>취소</s> "
       "<a href=\"https://example.com/a?b=1&amp;c=2\">링크</a></p><p>&nbsp;</p><p>두&nbsp;칸 &lt;태그&gt; 아님</p>"
       "<p>&nbsp;</p><p><b>굵은</b> 끝</p>"
       "<p style=\"text-align:center\">가운데</p>"
       "<p style=\"text-align:right\"><span style=\"font-size:24px\">큰 글씨</span> "
       "<span style=\"color:#ff5a5a;background-color:#fff8b2\">빨간 형광</span> <span style=\"color:#ff0000\">위험</span></p><ul><li>하나</li><li>둘</li></ul><h3>소제목</h3>"
       "<blockquote><p>인용한 말</p><p>&mdash; 누군가</p></blockquote><hr>"
       "<pre><code class=\"language-javascript\">int main() {<br>  return a &lt; b &amp;&amp; c;<br>}</code></pre>"
       "<table border=\"1\"><tbody><tr><td><p>이름</p></td><td><p>값</p></td></tr>"
       "<tr><td><p>사과</p></td><td><p>&nbsp;</p></td></tr></tbody></table>"
       "<p>{A}</p><p>{A}<br><a href=\"https://news.example/a?id=1&amp;x=2\"><b>뉴스 제목</b></a><br>뉴스 요약 &lt;3&gt;"
       "<br>news.example</p>"
       "<p><a href=\"" + postUrl + "\">[동영상] 여름 바다 영상</a></p>"
       "<p><a href=\"https://www.youtube.com/watch?v=abc\">[동영상] 유튜브 영상</a></p>"
       "<p><a href=\"https://www.youtube.com/watch?v=def\">[동영상] 새 유튜브 영상</a></p>"
       "<p><a href=\"https://map.naver.com/p/entry/place/11591562\">[지도] 서울역</a> 서울특별시 중구 한강대로 405</p>"
       "<p><a href=\"" + mapSearch + "\">[지도] 남산</a> 서울 중구</p>"
       "<p><a href=\"https://map.naver.com/p/entry/place/1234\">[지도] 시청</a> 서울 중구 세종대로 110</p>"
       "<p><a href=\"https://blogattach.example/f.pdf\">[첨부파일] 여행 계획.pdf</a></p>"
       "<p>{A}</p><p><code>\\frac{a}{b}</code></p>"
       "<p>재료: 밀가루</p><p>5월 1일 출발</p><p>접힌 내용 하나</p><p>접힌 내용 둘</p>",
       {"여행", "블록 모음"},
       // The sticker keeps its small size; its address has a query, so its label is the saved name.
       {{"image/gif", ".gif", 50, 50, "", bytes(1, 0, true)},
        // The card's thumbnail, at its original.
        {"image/jpeg", ".jpg", 500, 300, "news.jpg", bytes(1, 2)},
        {"image/png", ".png", 367, 60, "image.png", bytes(1, 1), "x^2 + y^2 &lt; z"}}});
  want.Posts.push_back({0, "모바일로만 읽는 글", "일상", EncodeDateTime(2026, 12, 21, 11, 5, 37),
                        "<p>모바일 <b>본문</b></p><p>{A}</p>", {"모바일"},
                        {{"image/png", ".png", 360, 640, "phone.png", bytes(0, 0)}}});
  for (size_t i = 0; i < want.Posts.size(); ++i) want.Posts[i].Id = static_cast<int>(i + 1) + (i > Fillers ? 2 : 0);
  return want;
}

void SplitLines(const std::string& Text, std::vector<std::string>& Lines) {
  for (size_t at = 0; at < Text.size();) {
    const size_t end = std::min(Text.find("\r\n", at), Text.size());
    Lines.push_back(Text.substr(at, end - at));
    at = end + 2;
  }
}

// Today's exact sequence of requests, one at a time.
void OneAtATime(TJobParameters& Job) { Job.Parallel = 1; }

struct CliRun {
  int ExitCode = -1;
  std::string Output;  // stdout and stderr together
};

// The real command-line program, with this process's settings and home folder.
// The blog's video is no video the stand-in hosts: a backup keeps it as its
// link, as the job's runs here do (NaverVideoEndToEnd_test has the videos).
CliRun RunCli(const std::string& Given) {
  const std::string Arguments =
      Given.starts_with("backup ") && Given.find("--no-videos") == std::string::npos ? Given + " --no-videos" : Given;
  const std::string out = std::filesystem::temp_directory_path() /
                          ("tavrin-navernow-cli-" + std::to_string(::getpid()) + ".txt");
  const int status = std::system((std::string("'") + TAVRIN_CLI_PATH + "' " + Arguments + " >'" + out + "' 2>&1").c_str());
  CliRun run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Output = LoadFileBytes(out);
  std::filesystem::remove(out);
  return run;
}

struct Backup {
  std::string File;
  int64_t Started = 0, Ended = 0;
  std::vector<std::string> Problems, Logs;
  TJobOutcome Outcome = TJobOutcome::NotFinished;
};

class NaverNowEndToEnd : public ::testing::Test {
protected:
  NaverNowEndToEnd() : site(Blog()) {
    site.SetEnvironment();
  }

  // Watch sees each of the job's lines as it comes, with the job.
  Backup Run(const std::function<void(TJobParameters&)>& Prepare = {},
             const std::function<void(TBackupJob&, TJobLine, std::string_view)>& Watch = {}) {
    test::RecordingTarget target;
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = BlogId;
    parameters.BlogTitle = "옮긴 블로그";
    parameters.BlogDescription = "설명";
    // The blog's video is no video the stand-in hosts: its link stays as
    // without videos (NaverVideoEndToEnd_test has the videos as files).
    parameters.WithVideos = false;
    parameters.SourceFactory = [](uint8_t SiteId) {
      auto source = CreateBlogSource(SiteId);
      if (auto* now = dynamic_cast<TNaverNowSource*>(source.get())) now->RunStart = RunStart;
      return source;
    };
    if (Prepare) Prepare(parameters);
    const test::JobRun run = test::RunJob(std::move(parameters), target, [&](TBackupJob& Job) {
      if (Watch) target.OnLine = [&Job, &Watch](TJobLine Line, std::string_view Text) { Watch(Job, Line, Text); };
    });
    Backup backup;
    backup.Started = run.Started;
    backup.Ended = run.Ended;
    backup.Outcome = run.Job->Outcome();
    backup.Problems = run.Problems;
    backup.Logs = run.Logs;
    if (backup.Outcome == TJobOutcome::Failed) return backup;  // no file
    backup.File = LoadFileBytes(run.Job->BackupPath());
    const auto xml = test::ParseXml(backup.File);
    EXPECT_TRUE(xml.Ok) << xml.Error;
    return backup;
  }

  void ExpectFile(const Backup& Got, const WantFile& Want) {
    const test::Stamps stamps = test::ReadStamps(Got.File);
    ASSERT_NO_FATAL_FAILURE(test::ExpectStamps(stamps, Want, Got.Started, Got.Ended));
    const std::string expected = test::ExpectedFile(Want, stamps);
    EXPECT_EQ(Got.File.size(), expected.size());
    // Line by line, so a difference shows where it is without the pictures' Base64.
    std::vector<std::string> got, want;
    SplitLines(Got.File, got);
    SplitLines(expected, want);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i]) ADD_FAILURE() << "line " << i << "\n got: " << got[i].substr(0, 1500) << "\nwant: " << want[i].substr(0, 1500);
    EXPECT_TRUE(Got.File == expected);
    // Every attachment holds exactly the bytes of the picture's original.
    test::ExpectAttachmentBytes(Got.File, Want);
  }

  test::TestHome home;
  NaverNowSite site;
};

TEST_F(NaverNowEndToEnd, WholeBlogOfEveryEditorAndBlock) {
  // The second list page is busy once (429 with Retry-After); its retry brings it.
  NowBlog blog = Blog();
  blog.BusyListPages = {2};
  NaverNowSite busy(std::move(blog));
  busy.SetEnvironment();
  const Backup backup = Run();
  // The missing post's page could not be had: the run says so.
  EXPECT_EQ(backup.Outcome, TJobOutcome::CompletedWithLosses);
  ExpectFile(backup, Want(busy));
  EXPECT_EQ(backup.Problems,
            (std::vector<std::string>{"페이지를 받지 못했습니다: " + busy.BaseUrl() +
                                          "/PostView.naver?blogId=now_blog&logNo=223300000002&redirect=Dlog&"
                                          "widgetTypeCall=true&directAccess=false (HTTP 404)",
                                      "[일상] \"지워진 글\" 내용이 없습니다.",
                                      "[일상] \"비공개 글\" 비공개 글이라 받지 못했습니다 (블로그 주인의 로그인이 있어야 받을 수 있습니다)."}));
  // The post whose desktop view held no body was read from the mobile view, and the log says so.
  std::vector<std::string> mobileReads;
  for (const auto& line : backup.Logs)
    if (line.starts_with("글 본문이 없어 모바일 화면으로 읽습니다: ")) mobileReads.push_back(line);
  EXPECT_EQ(mobileReads, std::vector<std::string>{"글 본문이 없어 모바일 화면으로 읽습니다: " + busy.MobileBaseUrl() +
                                                  "/PostView.naver?blogId=now_blog&logNo=223300000008"});
  // The file is named after the site's entry, and the importer's check takes it whole.
  const auto file = home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml";
  ASSERT_TRUE(std::filesystem::exists(file));
  const CliRun check = RunCli("check '" + file.string() + "'");
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
  EXPECT_TRUE(check.Output.ends_with("검사 결과: 모두 가져올 수 있습니다.\n")) << check.Output;
  const auto lists = busy.Log().Targets(NaverNowSite::SiteHostName);
  EXPECT_EQ(std::count_if(lists.begin(), lists.end(),
                          [](const std::string& T) { return T.find("&currentPage=2&") != std::string::npos; }),
            2);
}

TEST_F(NaverNowEndToEnd, CommandLineBacksUpTheBlogAndChecksItsFile) {
  const CliRun run = RunCli("backup --site naver-now --blog now_blog --no-videos");
  EXPECT_EQ(run.ExitCode, 3) << run.Output;  // the missing post's page could not be had
  EXPECT_NE(run.Output.find("검사 결과: 모두 가져올 수 있습니다."), std::string::npos) << run.Output;
  const auto xml = test::ParseXml(
      LoadFileBytes((home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml").string()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), site.Blog().Posts.size() - 2);
  EXPECT_EQ(test::ElementTexts(xml, "attachment").size(), 16u);
}

// A list that has changed under the reader: never a complete backup, and an
// empty one never replaces the backup from before.
TEST(NaverNowCommandLine, AListThatLosesPostsNeverPassesAsComplete) {
  test::TestHome home;
  const auto small = [](std::string Field, int Unlisted) {
    NowBlog blog;
    blog.BlogId = BlogId;
    blog.Categories = {{8, "사진", 0, false}};
    for (int i = 0; i < 3; ++i)
      blog.Posts.push_back(NowPost{std::to_string(500 - i), "글 " + std::to_string(i), 8, "2020. 2. 3.",
                                   "2020. 2. 3. 10:00", testsites::NowEditor::One,
                                   testsites::markup::OneText({"본문 " + std::to_string(i)}), {}, {}});
    blog.ListNumberField = std::move(Field);
    blog.UnlistedPosts = Unlisted;
    return blog;
  };
  const auto file = home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml";
  {
    NaverNowSite good(small("logNo", 0));
    good.SetEnvironment();
    const CliRun run = RunCli("backup --site naver-now --blog now_blog --no-videos");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
  }
  const std::string before = LoadFileBytes(file.string());
  ASSERT_EQ(test::ElementTexts(test::ParseXml(before), "post").size(), 3u);
  {
    // The number's field renamed: every entry unreadable, the list page not had.
    NaverNowSite renamed(small("logno", 0));
    renamed.SetEnvironment();
    const CliRun run = RunCli("backup --site naver-now --blog now_blog --no-videos");
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("페이지를 받지 못했습니다: " + renamed.BaseUrl() +
                              "/PostTitleListAsync.naver?blogId=now_blog&viewdate=&currentPage=1&"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("(읽을 수 없는 글 항목 3개)"), std::string::npos) << run.Output;
    EXPECT_EQ(LoadFileBytes(file.string()), before);
  }
  {
    // Fewer posts listed than the list counts.
    NaverNowSite shortList(small("logNo", 2));
    shortList.SetEnvironment();
    const CliRun run = RunCli("backup --site naver-now --blog now_blog --no-videos");
    EXPECT_EQ(run.ExitCode, 3) << run.Output;
    EXPECT_NE(run.Output.find("(글 목록은 5개라는데 3개만 찾았습니다)"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("받지 못한 페이지 1개"), std::string::npos) << run.Output;
    const auto xml = test::ParseXml(LoadFileBytes(file.string()));
    ASSERT_TRUE(xml.Ok) << xml.Error;
    EXPECT_EQ(test::ElementTexts(xml, "post").size(), 3u);
  }
}

// A post page whose parse the HTML5 rules would make cost gigabytes: read
// flat, text kept, the run completes and leaves no working file behind.
TEST(NaverNowCommandLine, APostPageTooCostlyToParseIsReadFlat) {
  test::TestHome home;
  std::string body;
  for (int i = 0; i < 3000; ++i) body += "<b id=" + std::to_string(i) + "></zz>";
  for (int i = 0; i < 3000; ++i) body += "<p>x</p></zz>";
  body += "<p>끝 문단</p>";
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{8, "사진", 0, false}};
  blog.Posts.push_back(NowPost{"500", "무거운 글", 8, "2020. 2. 3.", "2020. 2. 3. 10:00", testsites::NowEditor::One,
                               body, {}, {}});
  NaverNowSite site(std::move(blog));
  site.SetEnvironment();
  const CliRun run = RunCli("backup --site naver-now --blog now_blog --no-videos");
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  const auto folder = home.Path() / "webroot" / "blog";
  const auto xml = test::ParseXml(LoadFileBytes((folder / "naver-now_now_blog.xml").string()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  ASSERT_EQ(test::ElementTexts(xml, "post").size(), 1u);
  const auto contents = test::ElementTexts(xml, "content");
  const auto post = std::find_if(contents.begin(), contents.end(),
                                 [](const std::string& Text) { return Text.find("끝 문단") != std::string::npos; });
  ASSERT_NE(post, contents.end());
  EXPECT_NE(post->find("x<br>x<br>"), std::string::npos) << post->substr(0, 300);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

// Text of a post that looks like an attachment marker stays text: the file
// imports whole and the run has lost nothing.
TEST(NaverNowCommandLine, MarkerLookalikesInAPostStayText) {
  test::TestHome home;
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{8, "사진", 0, false}};
  blog.Posts.push_back(NowPost{"500", "표시 같은 글", 8, "2020. 2. 3.", "2020. 2. 3. 10:00", testsites::NowEditor::One,
                               testsites::markup::OneText({"보기: [##_1C|abc.jpg|width=\"1\"|_##] 끝"}), {}, {}});
  NaverNowSite site(std::move(blog));
  site.SetEnvironment();
  const CliRun run = RunCli("backup --site naver-now --blog now_blog --no-videos");
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("검사 결과: 모두 가져올 수 있습니다."), std::string::npos) << run.Output;
  const auto xml = test::ParseXml(
      LoadFileBytes((home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml").string()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  const auto contents = test::ElementTexts(xml, "content");
  const auto post = std::find_if(contents.begin(), contents.end(),
                                 [](const std::string& Text) { return Text.find("보기: ") != std::string::npos; });
  ASSERT_NE(post, contents.end());
  EXPECT_NE(post->find("[##&#95;1C|abc.jpg|"), std::string::npos) << *post;
  EXPECT_EQ(post->find("[##_"), std::string::npos) << *post;
}

TEST_F(NaverNowEndToEnd, RequestsAreThoseOfABrowserReadingTheBlog) {
  Run(OneAtATime);
  const std::string base = "blogId=now_blog";
  std::vector<std::pair<std::string, std::string>> want = {
      {"naver-now-mobile", "/api/blogs/now_blog/category-list"}};
  for (int page = 1; page <= 3; ++page)
    want.push_back({"naver-now", "/PostTitleListAsync.naver?" + base + "&viewdate=&currentPage=" + std::to_string(page) +
                                     "&categoryNo=0&parentCategoryNo=0&countPerPage=30"});
  const auto& posts = site.Blog().Posts;
  for (auto post = posts.rbegin(); post != posts.rend(); ++post) {
    want.push_back({"naver-now", "/PostView.naver?" + base + "&logNo=" + post->LogNo +
                                     "&redirect=Dlog&widgetTypeCall=true&directAccess=false"});
    // Only a desktop view without the post's body sends the reader to the mobile view, once.
    if (post->DesktopWithoutBody) want.push_back({"naver-now-mobile", "/PostView.naver?" + base + "&logNo=" + post->LogNo});
    if (post->Access != NowAccess::Public) continue;
    want.push_back({"naver-now", "/BlogTagListInfo.naver?" + base + "&logNoList=" + post->LogNo + "&logType=mylog"});
    // In the order the body names them: a link card's thumbnail stands between the sticker and the formula,
    // and SmartEditor 3's card shows that post's second picture once more.
    std::vector<size_t> order;
    for (size_t i = 0; i < post->Pictures.size(); ++i) order.push_back(i);
    if (post->LogNo == "223300000007") order = {0, 2, 1};
    if (post->LogNo == "223300000005") order = {0, 1, 1};
    for (const size_t i : order) {
      const auto& picture = post->Pictures[i];
      const bool sticker = picture.Host == "storep-phinf";
      want.push_back({"naver-now-pictures", "/" + picture.Host + picture.Path + (sticker ? "?type=pa50_50" : "")});
    }
  }
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& request : site.Log().Entries()) {
    got.emplace_back(request.Host, request.Target);
    SCOPED_TRACE(request.Target);
    // Pages, lists and tags come compressed; pictures as they are.
    const std::string encodings = request.Header("Accept-Encoding").value_or("");
    if (request.Host == NaverNowSite::PictureHostName) {
      EXPECT_EQ(request.Header("Accept-Encoding"), std::nullopt);
      continue;
    }
    EXPECT_NE(encodings.find("gzip"), std::string::npos);
    EXPECT_EQ(request.Header("User-Agent").value_or("").rfind("Mozilla/5.0 (Windows NT 10.0", 0), 0u);
    const std::string origin = request.Host == NaverNowSite::MobileHostName ? site.MobileBaseUrl() : site.BaseUrl();
    EXPECT_EQ(request.Header("Referer"), origin + "/now_blog");
  }
  EXPECT_EQ(got, want);  // never a placeholder or a resized copy
}

// The site's two ways of saying "later": 429 with Retry-After, and resultCode "E" in a 200 answer.
TEST_F(NaverNowEndToEnd, BusyAndFailingListPagesAreAskedAgain) {
  NowBlog blog = Blog();
  blog.BusyListPages = {2};
  blog.FailingListPages = {1, 3};
  NaverNowSite busy(std::move(blog));
  busy.SetEnvironment();
  const Backup backup = Run([](TJobParameters& Job) {
    Job.WithImages = false;
    Job.Retry.Pauses = {std::chrono::milliseconds(10)};
  });
  EXPECT_EQ(backup.Outcome, TJobOutcome::CompletedWithLosses);  // the missing post only
  const auto lists = busy.Log().Targets(NaverNowSite::SiteHostName);
  EXPECT_EQ(std::count_if(lists.begin(), lists.end(),
                          [](const std::string& T) { return T.starts_with("/PostTitleListAsync.naver?"); }),
            6);
  std::vector<std::string> retries;
  for (const auto& line : backup.Logs)
    if (line.starts_with("다시 시도합니다")) retries.push_back(line.substr(0, line.find(':')) + line.substr(line.rfind(" (")));
  EXPECT_EQ(retries, (std::vector<std::string>{
                         "다시 시도합니다 (1/1, 1초 뒤) (resultCode E: 일시적으로 목록보기 기능에 장애가 발생하였습니다)",
                         "다시 시도합니다 (1/1, 1초 뒤) (HTTP 429)",
                         "다시 시도합니다 (1/1, 1초 뒤) (resultCode E: 일시적으로 목록보기 기능에 장애가 발생하였습니다)"}));
  const auto xml = test::ParseXml(backup.File);
  EXPECT_EQ(test::ElementTexts(xml, "post").size(), site.Blog().Posts.size() - 2);
}

// A site that has changed its answers: each is a page not had, never a quietly empty result.
TEST_F(NaverNowEndToEnd, AnswersTheReaderCannotReadAreReported) {
  testsites::HttpServer changed([](const testsites::HttpRequest&) {
    testsites::HttpResponse response;
    response.Headers.emplace_back("Content-Type", "text/html;charset=UTF-8");
    response.Body = "<html><body><div id=\"new-layout\">새 화면</div></body></html>";
    return response;
  });
  struct Case {
    const char* Label;
    const char* Setting;
    std::string Path;
    std::string Reason;
    std::string JobProblem;
  } cases[] = {
      {"category list", "TAVRIN_NAVERNOW_MOBILE_BASE", "/api/blogs/now_blog/category-list", "알아볼 수 없는 분류 목록",
       "블로그를 읽지 못해 백업파일을 만들지 않았습니다."},
      {"post list", "TAVRIN_NAVERNOW_BLOG_BASE",
       "/PostTitleListAsync.naver?blogId=now_blog&viewdate=&currentPage=1&categoryNo=0&parentCategoryNo=0&countPerPage=30",
       "알아볼 수 없는 글 목록", "글 목록을 읽지 못해 백업파일을 만들지 않았습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    site.SetEnvironment();
    setenv(c.Setting, changed.BaseUrl().c_str(), 1);
    const Backup backup = Run([](TJobParameters& Job) { Job.Retry.Pauses = {}; });
    EXPECT_EQ(backup.Outcome, TJobOutcome::Failed);
    EXPECT_EQ(backup.Problems, (std::vector<std::string>{
                                   "페이지를 받지 못했습니다: " + changed.BaseUrl() + c.Path + " (" + c.Reason + ")",
                                   c.JobProblem}));
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml"));
  }
}

TEST_F(NaverNowEndToEnd, CategoryFilterTakesTheParentsListWithItsSubCategory) {
  const Backup backup = Run([](TJobParameters& Job) {
    Job.CategoryFilter = "여행";
    Job.WithImages = false;
  });
  const auto xml = test::ParseXml(backup.File);
  // Only the filter's category at its place in the menu, with the sub-category its list holds inside it.
  EXPECT_NE(backup.File.find("\r\n<category><name>여행</name><priority>2</priority><category><name>제주</name>"
                             "<priority>3</priority></category></category>\r\n<post "),
            std::string::npos);
  EXPECT_EQ(backup.File.find("<category><name>일상"), std::string::npos);
  std::vector<std::string> titles = test::ElementTexts(xml, "title");
  titles.erase(titles.begin());  // the blog's own
  EXPECT_EQ(titles, (std::vector<std::string>{SpecialTitle, "사진 모음", "모든 블록"}));
  const auto lists = site.Log().Targets(NaverNowSite::SiteHostName);
  EXPECT_EQ(lists.front(), "/PostTitleListAsync.naver?blogId=now_blog&viewdate=&currentPage=1&categoryNo=12"
                           "&parentCategoryNo=12&countPerPage=30");
  // The sub-category's post names it by its parent's name: the importer finds it.
  EXPECT_NE(backup.File.find("<category>여행/제주</category>"), std::string::npos);
  EXPECT_EQ(backup.Outcome, TJobOutcome::Completed);
  EXPECT_TRUE(backup.Problems.empty()) << backup.Problems.front();
}

TEST_F(NaverNowEndToEnd, WithoutPicturesTheOriginalAddressesStayInPlainTags) {
  const Backup backup = Run([](TJobParameters& Job) {
    Job.CategoryFilter = "요리 & 맛집";
    Job.WithImages = false;
  });
  const auto xml = test::ParseXml(backup.File);
  const auto contents = test::ElementTexts(xml, "content");
  ASSERT_EQ(contents.size(), 2u);  // the banner's and the post's
  const std::string cake = site.PictureUrl(site.Blog().Posts[3].Pictures[1]);
  EXPECT_NE(contents[1].find("<img src=\"" + cake + "\">"), std::string::npos) << contents[1];
  EXPECT_EQ(contents[1].find("type="), std::string::npos) << contents[1];
  EXPECT_TRUE(site.Log().Targets(NaverNowSite::PictureHostName).empty());
}

// A formula that cannot be read: the post is written with what it shows, and the run names the loss.
TEST_F(NaverNowEndToEnd, AnUnreadableFormulaIsALossOfTheRun) {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{11, "일상", 0, false}};
  blog.Posts = {NowPost{"5", "수식 글", 11, "2020. 1. 1.", "2020. 1. 1. 10:00", NowEditor::One,
                        m::OneOther("formula", "보이는 글") + m::OneFormula("a^2", -1), {}, {}}};
  NaverNowSite formula(std::move(blog));
  formula.SetEnvironment();
  const Backup backup = Run();
  EXPECT_EQ(backup.Outcome, TJobOutcome::CompletedWithLosses);
  EXPECT_EQ(backup.Problems, std::vector<std::string>{"[일상] \"수식 글\" 수식을 읽지 못했습니다"});
  const auto contents = test::ElementTexts(test::ParseXml(backup.File), "content");
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_EQ(contents[1], "<p>보이는 글</p><p><code>a^2</code></p>");
}

// The marker's caption is split by the importer at every "|" and ends at "_##]": the LaTeX holds
// neither as such, and reads back as it was.
TEST_F(NaverNowEndToEnd, AFormulasLatexIsItsPicturesCaption) {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{11, "일상", 0, false}};
  NowPost post{"5", "수식 글", 11, "2020. 1. 1.", "2020. 1. 1. 10:00", NowEditor::One,
               m::OneFormulaOfLines({"|x| < 1", "y_##]"}, 0), {}, {}};
  post.Pictures = {Pic("blogfiles", "/MjAyMDAxMDFf/image.png", testsites::MakePng(200, 40), "")};
  blog.Posts = {post};
  NaverNowSite formula(std::move(blog));
  formula.SetEnvironment();
  const Backup backup = Run();
  EXPECT_EQ(backup.Outcome, TJobOutcome::Completed);
  const auto contents = test::ElementTexts(test::ParseXml(backup.File), "content");
  ASSERT_EQ(contents.size(), 3u);  // the blog's banner, the post, its picture
  const std::string& content = contents[1];
  const size_t caption = content.find("|width=\"200\" height=\"40\"|");
  ASSERT_NE(caption, std::string::npos) << content;
  EXPECT_EQ(content.substr(caption), "|width=\"200\" height=\"40\"|&#124;x&#124; &lt; 1 \\\\ y&#95;##]_##]</p>");
}

// ONE keeps a title's cover as the title box's background: it is the post's first picture, at its original.
TEST_F(NaverNowEndToEnd, AnEditorOneCoverIsThePostsFirstPicture) {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{11, "일상", 0, false}};
  NowPost post{"5", "표지 글", 11, "2020. 1. 1.", "2020. 1. 1. 10:00", NowEditor::One, m::OneText({"본문"}), {}, {}};
  post.Pictures = {Pic("mblogthumb-phinf", "/MjAyMDAxMDFf/bg.png", testsites::MakePng(800, 300), testsites::MakeJpeg(80, 30))};
  post.Cover = 0;
  blog.Posts = {post};
  NaverNowSite covered(std::move(blog));
  covered.SetEnvironment();
  const Backup backup = Run();
  EXPECT_EQ(backup.Outcome, TJobOutcome::Completed);
  const auto contents = test::ElementTexts(test::ParseXml(backup.File), "content");
  ASSERT_EQ(contents.size(), 3u);  // the blog's banner, the post, its picture
  EXPECT_TRUE(contents[1].starts_with("<p>[##_1C|")) << contents[1];
  EXPECT_NE(contents[1].find("|width=\"800\" height=\"300\"|_##]</p><p>본문</p>"), std::string::npos) << contents[1];
  EXPECT_EQ(test::DecodeBase64(contents[2]), covered.Blog().Posts[0].Pictures[0].Original);
}

// One pool for the run: the pages and the pictures each keep one connection
// to their host open for every request, as HTTP/1.1 allows.
TEST_F(NaverNowEndToEnd, EachHostIsConnectedToOnceForTheWholeRun) {
  Run(OneAtATime);
  const auto entries = site.Log().Entries();
  ASSERT_GT(entries.size(), 100u);
  for (const auto& request : entries) EXPECT_TRUE(request.RequestLine.ends_with(" HTTP/1.1")) << request.RequestLine;
  EXPECT_EQ(site.RequestsServed(), static_cast<int>(entries.size()));
  EXPECT_EQ(site.AcceptedConnections(), 3);  // the mobile host, the desktop host, the pictures
}

// What the second run asked for: the post pages, tag answers and pictures.
struct PostRequests {
  std::vector<std::string> Pages, Tags, Pictures, Lists;
};

PostRequests RequestsOf(const NaverNowSite& Site) {
  PostRequests got;
  for (const auto& request : Site.Log().Entries()) {
    const std::string& target = request.Target;
    if (request.Host == NaverNowSite::PictureHostName) got.Pictures.push_back(target);
    // A post page the desktop view gives without its body is asked of the mobile view too: one post.
    else if (target.starts_with("/PostView.naver?") && request.Host == NaverNowSite::SiteHostName)
      got.Pages.push_back(target.substr(target.find("logNo=") + 6, 12));
    else if (target.starts_with("/PostView.naver?")) continue;
    else if (target.starts_with("/BlogTagListInfo.naver?")) got.Tags.push_back(target);
    else got.Lists.push_back(target);
  }
  return got;
}

const std::vector<std::string> NoContentPosts = {"223300000002", "223300000003"};  // asked again every run

std::vector<std::string> StoreEntries(const test::TestHome& Home) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(Home.Path() / "store" / "네이버블로그(현재)_now_blog", ec))
    names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A weekly backup of a blog that has not changed asks only for its lists (and
// the posts that had nothing to keep) and writes the same file.
TEST_F(NaverNowEndToEnd, SecondRunTakesEveryPostFromTheStore) {
  const Backup first = Run();
  ExpectFile(first, Want(site));
  EXPECT_EQ(StoreEntries(home).size(), site.Blog().Posts.size() - 2);
  site.Log().Clear();

  const Backup second = Run(OneAtATime);
  ExpectFile(second, Want(site));
  const PostRequests got = RequestsOf(site);
  EXPECT_EQ(got.Pages, (std::vector<std::string>{"223300000002", "223300000003"}));
  EXPECT_TRUE(got.Tags.empty());
  EXPECT_TRUE(got.Pictures.empty());
  EXPECT_EQ(got.Lists.size(), 4u);  // the category list and three list pages
  EXPECT_NE(std::find(second.Logs.begin(), second.Logs.end(),
                      "찾은 글 66개, 백업한 글 64개, 내용 없는 글 2개, 받지 못한 페이지 1개, 넣은 그림 16개, "
                      "받지 못한 그림 0개, 저장해 둔 것을 쓴 글 64개"),
            second.Logs.end());
  // The store is the home's own: nothing of it in the run's temp folder or below the web root.
  EXPECT_TRUE(std::filesystem::is_empty(home.Path() / "temp"));
  for (const auto& item : std::filesystem::recursive_directory_iterator(home.Path() / "webroot"))
    EXPECT_TRUE(item.is_directory() || item.path().extension() == ".xml" || item.path().string().ends_with(".redirects.csv"))
        << item.path();
}

TEST_F(NaverNowEndToEnd, StoppedRunIsResumedWhereItStopped) {
  constexpr int StopAfter = 10;
  int done = 0;
  const Backup stopped = Run({}, [&](TBackupJob& Job, TJobLine Line, std::string_view Text) {
    if (Line == TJobLine::Log && Text.ends_with("완료하였습니다.") && ++done == StopAfter) Job.Terminate();
  });
  EXPECT_EQ(stopped.Outcome, TJobOutcome::Cancelled);
  EXPECT_EQ(StoreEntries(home).size(), static_cast<size_t>(StopAfter));
  site.Log().Clear();

  const Backup resumed = Run(OneAtATime);
  ExpectFile(resumed, Want(site));
  // Oldest first: the ten oldest fillers came from the store, every other post from the site.
  std::vector<std::string> want;
  const auto& posts = site.Blog().Posts;
  for (auto post = posts.rbegin() + StopAfter; post != posts.rend(); ++post) want.push_back(post->LogNo);
  EXPECT_EQ(RequestsOf(site).Pages, want);
}

// --refresh asks for everything again; without it only what lacks is asked
// for. The command line's run counts "3시간 전" from its own start, so that
// post's date reads as another moment than it was stored with, but the list
// wrote it as before: the post is taken from the store.
TEST_F(NaverNowEndToEnd, RefreshFetchesEveryPostAndTheSameRelativeListDateKeepsItsPost) {
  Run();
  struct Case {
    const char* Options;
    size_t Pages;
    size_t Pictures;
  } const cases[] = {
      {"", 2, 0},  // the two without content
      {" --refresh", 66, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    site.Log().Clear();
    const CliRun run = RunCli(std::string("backup --site naver-now --blog now_blog --no-videos") + c.Options);
    EXPECT_EQ(run.ExitCode, 3) << run.Output;  // the missing post
    const PostRequests got = RequestsOf(site);
    EXPECT_EQ(got.Pages.size(), c.Pages);
    EXPECT_EQ(got.Pictures.size(), c.Pictures);
  }
}

TEST_F(NaverNowEndToEnd, APostWhoseListDateChangedIsFetchedAgain) {
  const auto noImages = [](TJobParameters& Job) { Job.WithImages = false; };
  struct Case {
    size_t Post;
    const char* AddDate;
  } const cases[] = {
      {20, "2010. 2. 1."},   // an absolute date for another
      {1, "4시간 전"},       // "3시간 전" before: another relative date
      {0, "2026. 12. 21."},  // "1시간 전" before: the date itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AddDate);
    site.SetEnvironment();
    Run(noImages);
    NowBlog blog = Blog();
    ASSERT_NE(blog.Posts[c.Post].AddDate, c.AddDate);
    blog.Posts[c.Post].AddDate = c.AddDate;
    NaverNowSite changed(std::move(blog));
    changed.SetEnvironment();
    Run(noImages);
    std::vector<std::string> want{changed.Blog().Posts[c.Post].LogNo};
    want.insert(want.end(), NoContentPosts.begin(), NoContentPosts.end());
    std::vector<std::string> got = RequestsOf(changed).Pages;
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
}

TEST_F(NaverNowEndToEnd, EntriesOfPostsNoLongerListedGoAfterAWholeRun) {
  Run();
  const size_t before = StoreEntries(home).size();
  NowBlog blog = Blog();
  blog.Posts.erase(blog.Posts.begin() + 20, blog.Posts.begin() + 25);
  NaverNowSite shrunk(std::move(blog));
  shrunk.SetEnvironment();
  // A run that sees only part of the list removes nothing.
  Run([](TJobParameters& Job) { Job.CategoryFilter = "여행"; });
  EXPECT_EQ(StoreEntries(home).size(), before);
  Run([](TJobParameters& Job) { Job.MaxCount = 5; });
  EXPECT_EQ(StoreEntries(home).size(), before);
  Run();
  EXPECT_EQ(StoreEntries(home).size(), before - 5);
}

// A run killed anywhere leaves no entry that a later run takes half.
TEST_F(NaverNowEndToEnd, KilledRunLeavesNothingHalfForTheNextRun) {
  NowBlog blog = Blog();
  blog.AnswerDelay = std::chrono::milliseconds(3);
  NaverNowSite slow(std::move(blog));
  slow.SetEnvironment();
  {
    test::CliProcess cli({"backup", "--site", "naver-now", "--blog", BlogId, "--no-videos"},
                         {"TAVRIN_HOME=" + home.Str(), "TAVRIN_NAVERNOW_BLOG_BASE=" + slow.BaseUrl(),
                          "TAVRIN_NAVERNOW_MOBILE_BASE=" + slow.MobileBaseUrl(),
                          "TAVRIN_NAVERNOW_IMAGE_MASKS=" + slow.ImageMasks()});
    ASSERT_TRUE(cli.WaitForStdout("\"채운 글 40\" 완료하였습니다.")) << cli.StdoutSoFar();
    cli.Signal(SIGKILL);
    EXPECT_EQ(cli.Finish().Signal, SIGKILL);
  }
  // The entry of the post last logged may or may not have taken its name; the
  // post under way may have left its working file.
  const auto names = StoreEntries(home);
  const auto kept = static_cast<size_t>(
      std::count_if(names.begin(), names.end(), [](const std::string& Name) { return Name.ends_with(".entry"); }));
  EXPECT_GE(kept, 18u);
  EXPECT_LE(names.size(), kept + 1);
  slow.Log().Clear();
  const Backup next = Run();
  ExpectFile(next, Want(slow));
  // Exactly the posts not kept are asked for: every entry there was whole.
  EXPECT_EQ(RequestsOf(slow).Pages.size(), site.Blog().Posts.size() - kept) << kept;
  for (const auto& name : StoreEntries(home)) EXPECT_TRUE(name.ends_with(".entry")) << name;
}


// Fetching ahead: several transfers at once, the same file, log and problems.

using testsites::RecordedRequest;

// The most requests of those Pick takes whose handling overlapped.
int MostAtOnce(const std::vector<RecordedRequest>& Entries, const std::function<bool(const RecordedRequest&)>& Pick) {
  std::vector<std::pair<std::chrono::steady_clock::time_point, int>> edges;
  for (const auto& entry : Entries)
    if (Pick(entry)) {
      edges.emplace_back(entry.Started, 1);
      edges.emplace_back(entry.Ended, -1);
    }
  std::sort(edges.begin(), edges.end());  // an end before a start at the same instant
  int now = 0, most = 0;
  for (const auto& edge : edges) most = std::max(most, now += edge.second);
  return most;
}

bool OnHost(const RecordedRequest& Request, std::string_view Host) { return Request.Host == Host; }

TEST_F(NaverNowEndToEnd, ManyTransfersAtOnceWriteTheFileOfOneAtATime) {
  // Every post fetched afresh each time; the first run's log and problems are the measure.
  const Backup one = Run([](TJobParameters& Job) {
    Job.Parallel = 1;
    Job.Refresh = true;
  });
  ExpectFile(one, Want(site));
  for (const int parallel : {2, 4, 16}) {
    SCOPED_TRACE(parallel);
    const Backup many = Run([parallel](TJobParameters& Job) {
      Job.Parallel = parallel;
      Job.Refresh = true;
    });
    EXPECT_EQ(many.Outcome, one.Outcome);
    ExpectFile(many, Want(site));
    EXPECT_EQ(many.Logs, one.Logs);
    EXPECT_EQ(many.Problems, one.Problems);
    EXPECT_TRUE(std::filesystem::is_empty(home.Path() / "temp"));
  }
}

// The source's default for today's Naver is four at once: the same requests
// as one at a time, only not in the same order, each with its own headers.
TEST_F(NaverNowEndToEnd, FetchedAheadTheRequestsAreThoseOfOneAtATime) {
  const auto requests = [this] {
    std::vector<std::string> got;
    for (const auto& request : site.Log().Entries()) {
      std::string line = request.Host + " " + request.RequestLine;
      for (const auto& [name, value] : request.Headers) line += "\n" + name + ": " + value;
      got.push_back(std::move(line));
    }
    std::sort(got.begin(), got.end());
    site.Log().Clear();
    return got;
  };
  Run([](TJobParameters& Job) {
    Job.Parallel = 1;
    Job.Refresh = true;
  });
  const auto one = requests();
  ASSERT_GT(one.size(), 100u);
  Run([](TJobParameters& Job) { Job.Refresh = true; });
  EXPECT_EQ(requests(), one);
}

TEST_F(NaverNowEndToEnd, TransfersAtOnceStayWithinTheLimits) {
  // The pictures on the pages' address and, as on the real site, on one of their own.
  for (const char* pictureAddress : {"127.0.0.1", "127.0.0.2"}) {
    SCOPED_TRACE(pictureAddress);
    NowBlog blog = Blog();
    blog.AnswerDelay = std::chrono::milliseconds(25);
    blog.PictureAddress = pictureAddress;
    NaverNowSite slow(std::move(blog));
    slow.SetEnvironment();
    const Backup backup = Run([](TJobParameters& Job) {
      Job.Parallel = 4;
      Job.Refresh = true;
    });
    ExpectFile(backup, Want(slow));
    const auto entries = slow.Log().Entries();
    const int all = MostAtOnce(entries, [](const RecordedRequest&) { return true; });
    EXPECT_LE(all, 4);
    EXPECT_GE(all, 2);  // it did fetch ahead
    EXPECT_LE(MostAtOnce(entries, [](const RecordedRequest& R) { return OnHost(R, NaverNowSite::SiteHostName); }), 2);
    EXPECT_LE(MostAtOnce(entries, [](const RecordedRequest& R) { return OnHost(R, NaverNowSite::MobileHostName); }), 2);
    // Connections are kept: a few for the whole run, at most one per transfer at once.
    EXPECT_LE(slow.AcceptedConnections(), 2 + 2 + 4);
    EXPECT_EQ(slow.RequestsServed(), static_cast<int>(entries.size()));
  }
}

TEST_F(NaverNowEndToEnd, AHostThatAnswers429IsAskedOneAtATimeAfterIt) {
  NowBlog blog = Blog();
  blog.AnswerDelay = std::chrono::milliseconds(15);
  const std::string busyPost = blog.Posts[30].LogNo;
  blog.BusyPosts = {busyPost};
  NaverNowSite busy(std::move(blog));
  busy.SetEnvironment();
  const Backup backup = Run([](TJobParameters& Job) { Job.Parallel = 4; });
  ExpectFile(backup, Want(busy));
  // The page was asked again once, after the wait the site named.
  const std::string url = busy.BaseUrl() + "/PostView.naver?blogId=now_blog&logNo=" + busyPost +
                          "&redirect=Dlog&widgetTypeCall=true&directAccess=false";
  EXPECT_EQ(std::count(backup.Logs.begin(), backup.Logs.end(), "다시 시도합니다 (1/2, 1초 뒤): " + url + " (HTTP 429)"), 1);
  const auto entries = busy.Log().Entries();
  const auto answered = std::find_if(entries.begin(), entries.end(), [&](const RecordedRequest& R) {
    return R.Target.find("&logNo=" + busyPost + "&") != std::string::npos;
  });
  ASSERT_NE(answered, entries.end());
  const auto when = answered->Ended;
  const auto desktop = [](const RecordedRequest& R) { return OnHost(R, NaverNowSite::SiteHostName); };
  // Two at once before, one at a time after.
  EXPECT_EQ(MostAtOnce(entries, [&](const RecordedRequest& R) { return desktop(R) && R.Ended <= when; }), 2);
  EXPECT_EQ(MostAtOnce(entries, [&](const RecordedRequest& R) { return desktop(R) && R.Started > when; }), 1);
}

// The second run of an unchanged blog asks for no stored post, however many at once.
TEST_F(NaverNowEndToEnd, FetchingAheadAsksForNoStoredPost) {
  ExpectFile(Run(), Want(site));
  site.Log().Clear();
  const Backup second = Run([](TJobParameters& Job) { Job.Parallel = 4; });
  ExpectFile(second, Want(site));
  PostRequests got = RequestsOf(site);
  std::sort(got.Pages.begin(), got.Pages.end());
  EXPECT_EQ(got.Pages, NoContentPosts);
  EXPECT_TRUE(got.Tags.empty());
  EXPECT_TRUE(got.Pictures.empty());
  EXPECT_NE(std::find(second.Logs.begin(), second.Logs.end(),
                      "찾은 글 66개, 백업한 글 64개, 내용 없는 글 2개, 받지 못한 페이지 1개, 넣은 그림 16개, "
                      "받지 못한 그림 0개, 저장해 둔 것을 쓴 글 64개"),
            second.Logs.end());
}

// Ctrl-C while four pictures trickle in: every transfer is given up at once,
// the program ends as cancelled, and the backup from before is as it was.
TEST_F(NaverNowEndToEnd, CtrlCDuringTricklingTransfersKeepsThePreviousBackup) {
  const CliRun first = RunCli("backup --site naver-now --blog now_blog --no-videos");
  ASSERT_EQ(first.ExitCode, 3) << first.Output;
  const std::string file = (home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml").string();
  const std::string before = LoadFileBytes(file);
  ASSERT_FALSE(before.empty());

  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{11, "일상", 0, false}};
  const std::string jpeg = testsites::MakeJpeg(64, 48, 2000);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    NowPost post{"22340000000" + n, "그림 많은 글 " + n, 11, "2024. 1. " + std::to_string(i + 1) + ".",
                 "2024. 1. " + std::to_string(i + 1) + ". 10:00", NowEditor::One, {}, {}, {}};
    for (int k = 0; k < 6; ++k) {
      post.Body += m::OneImage(k);
      post.Pictures.push_back(Pic("postfiles", "/2024_" + n + "/photo" + std::to_string(k) + ".jpg", jpeg, ""));
    }
    blog.Posts.push_back(std::move(post));
  }
  blog.TricklePictures = true;
  NaverNowSite trickling(std::move(blog));
  test::CliProcess cli({"backup", "--site", "naver-now", "--blog", BlogId, "--parallel", "4", "--refresh", "--no-videos"},
                       {"TAVRIN_HOME=" + home.Str(), "TAVRIN_NAVERNOW_BLOG_BASE=" + trickling.BaseUrl(),
                        "TAVRIN_NAVERNOW_MOBILE_BASE=" + trickling.MobileBaseUrl(),
                        "TAVRIN_NAVERNOW_IMAGE_MASKS=" + trickling.ImageMasks()});
  // Until four pictures are under way at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (trickling.Log().Targets(NaverNowSite::PictureHostName).size() < 4 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(trickling.Log().Targets(NaverNowSite::PictureHostName).size(), 4u) << cli.StdoutSoFar();
  cli.Signal(SIGINT);
  const test::CliResult result = cli.Finish(std::chrono::seconds(30));
  EXPECT_EQ(result.ExitCode, 130) << result.Out << result.Err;
  EXPECT_EQ(LoadFileBytes(file), before);
  // Nothing was written of the post under way.
  EXPECT_NE(result.Out.find("찾은 글 3개, 백업한 글 0개, 내용 없는 글 0개, 받지 못한 페이지 0개, 넣은 그림 0개,"),
            std::string::npos)
      << result.Out;
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// Pauses short enough for a test, the retries as many as usual.
void QuickRetries(TJobParameters& Job) {
  Job.Retry.Pauses = {std::chrono::milliseconds(10), std::chrono::milliseconds(10)};
}

std::set<std::string> PostPagesAsked(const NaverNowSite& Site) {
  const PostRequests got = RequestsOf(Site);
  return {got.Pages.begin(), got.Pages.end()};
}

// The site goes down after three posts of a run that asks for every post
// again: it is asked for five more, then no more, and every post the store
// holds is written from it, not lost.
TEST_F(NaverNowEndToEnd, ASiteThatStopsAnsweringStopsBeingAskedAndTheStoreFillsIn) {
  const Backup first = Run();
  ExpectFile(first, Want(site));
  site.Log().Clear();
  site.StopAnsweringAfter(3);
  const Backup down = Run([](TJobParameters& Job) {
    OneAtATime(Job);
    QuickRetries(Job);
    Job.Refresh = true;
  });
  EXPECT_EQ(PostPagesAsked(site).size(), static_cast<size_t>(3 + TBackupJob::SilentPostsToStop));
  EXPECT_NE(std::find(down.Problems.begin(), down.Problems.end(),
                      "사이트가 응답하지 않습니다: 글 5개의 페이지를 잇달아 받지 못해 더 묻지 않습니다. 남은 글은 저장해 둔 것만 씁니다."),
            down.Problems.end());
  ExpectFile(down, Want(site));
  // The two posts the store never held are the run's only losses.
  EXPECT_EQ(down.Outcome, TJobOutcome::CompletedWithLosses);
  EXPECT_NE(std::find(down.Logs.begin(), down.Logs.end(),
                      "찾은 글 66개, 백업한 글 64개, 내용 없는 글 0개, 받지 못한 페이지 2개, 넣은 그림 16개, "
                      "받지 못한 그림 0개, 저장해 둔 것을 쓴 글 61개"),
            down.Logs.end());
}

// Down from the first post page on, a refreshing run gets nothing new: it
// fails without a file and the backup from before stays as it was.
TEST_F(NaverNowEndToEnd, ASiteDownForEveryPostLeavesThePreviousBackup) {
  const CliRun first = RunCli("backup --site naver-now --blog now_blog");
  ASSERT_EQ(first.ExitCode, 3) << first.Output;
  const std::string file = (home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml").string();
  const std::string before = LoadFileBytes(file);
  site.Log().Clear();
  site.StopAnsweringAfter(0);
  setenv("TAVRIN_RETRY_PAUSES_MS", "10,10", 1);
  const CliRun down = RunCli("backup --site naver-now --blog now_blog --refresh --parallel 1");
  unsetenv("TAVRIN_RETRY_PAUSES_MS");
  EXPECT_EQ(down.ExitCode, 1) << down.Output;
  EXPECT_EQ(PostPagesAsked(site).size(), static_cast<size_t>(TBackupJob::SilentPostsToStop));
  EXPECT_NE(down.Output.find("사이트가 응답하지 않아 백업파일을 만들지 않았습니다. 이전 백업파일은 그대로 둡니다."), std::string::npos)
      << down.Output;
  EXPECT_EQ(LoadFileBytes(file), before);
}

// A changed site whose every post page is unreadable, with nothing stored to
// fall back on: no format makes a file, and the one from before stays.
TEST_F(NaverNowEndToEnd, EveryPostPageUnreadableMakesNoFileInAnyFormat) {
  struct Case {
    const char* Options;
    const char* Path;  // below the home
  } const cases[] = {
      {"", "webroot/blog/naver-now_now_blog.xml"},
      {" --format wxr --media-url original", "webroot/blog/naver-now_now_blog.wordpress.xml"},
      {" --format markdown", "markdown/naver-now_now_blog-hugo/README.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    site.MakePostPagesUnreadable(false);
    const CliRun first = RunCli(std::string("backup --site naver-now --blog now_blog") + c.Options);
    ASSERT_EQ(first.ExitCode, 3) << first.Output;
    const std::string path = (home.Path() / c.Path).string();
    const std::string before = LoadFileBytes(path);
    ASSERT_FALSE(before.empty());
    site.MakePostPagesUnreadable(true);
    const CliRun changed = RunCli(std::string("backup --site naver-now --blog now_blog --refresh") + c.Options);
    EXPECT_EQ(changed.ExitCode, 1) << changed.Output;
    EXPECT_EQ(LoadFileBytes(path), before);
    // Without the store the run had nothing at all to write.
    std::filesystem::remove_all(home.Path() / "store");
    const CliRun bare = RunCli(std::string("backup --site naver-now --blog now_blog") + c.Options);
    EXPECT_EQ(bare.ExitCode, 1) << bare.Output;
    EXPECT_NE(bare.Output.find("백업한 글이 없어 백업파일을 만들지 않았습니다."), std::string::npos) << bare.Output;
    EXPECT_EQ(LoadFileBytes(path), before);
  }
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// Each attachment's file below the home's media folder, by URL.
std::map<std::string, std::string> MediaFilesOf(const test::TestHome& Home, const std::string& ExportPath) {
  const test::Wxr wxr = test::ReadWxr(LoadFileBytes(ExportPath));
  EXPECT_TRUE(wxr.Ok) << wxr.Error;
  std::map<std::string, std::string> files;
  constexpr std::string_view base = "http://203.0.113.7:8080/media/";
  for (const auto* attachment : wxr.OfType("attachment")) {
    const std::string url = attachment->Field("wp:attachment_url");
    EXPECT_TRUE(url.starts_with(base)) << url;
    files[url] = LoadFileBytes((Home.Path() / "webroot" / "media" / url.substr(base.size())).string());
    EXPECT_FALSE(files[url].empty()) << url;
  }
  return files;
}

// A category run beside the full export, and one to a file of its own: each
// export's pictures in a folder of its own, the full export's untouched.
TEST_F(NaverNowEndToEnd, WordPressExportsNeverShareOrOverwriteTheirPictures) {
  const std::string wxr = " --format wxr --media-url http://203.0.113.7:8080";
  const CliRun full = RunCli("backup --site naver-now --blog now_blog" + wxr);
  ASSERT_EQ(full.ExitCode, 3) << full.Output;
  const std::string fullPath = (home.Path() / "webroot" / "blog" / "naver-now_now_blog.wordpress.xml").string();
  const std::string fullBytes = LoadFileBytes(fullPath);
  const auto fullMedia = MediaFilesOf(home, fullPath);
  ASSERT_FALSE(fullMedia.empty());

  const std::string other = (home.Path() / "other.xml").string();
  const CliRun elsewhere = RunCli("backup --site naver-now --blog now_blog --category 여행 --output '" + other + "'" + wxr);
  ASSERT_EQ(elsewhere.ExitCode, 0) << elsewhere.Output;
  const CliRun beside = RunCli("backup --site naver-now --blog now_blog --category 여행" + wxr);
  ASSERT_EQ(beside.ExitCode, 0) << beside.Output;
  const std::string besidePath =
      (home.Path() / "webroot" / "blog" / "naver-now_now_blog.wordpress.category-여행.xml").string();

  EXPECT_EQ(LoadFileBytes(fullPath), fullBytes);
  EXPECT_EQ(MediaFilesOf(home, fullPath), fullMedia);
  std::set<std::string> folders;
  for (const auto& path : {fullPath, other, besidePath}) {
    SCOPED_TRACE(path);
    const auto media = MediaFilesOf(home, path);
    ASSERT_FALSE(media.empty());
    std::set<std::string> own;
    for (const auto& [url, bytes] : media) own.insert(url.substr(0, url.rfind('/')));
    EXPECT_EQ(own.size(), 1u);
    folders.insert(own.begin(), own.end());
  }
  EXPECT_EQ(folders.size(), 3u);
}

// --max 5 takes the five newest posts of the blog, written oldest first.
TEST_F(NaverNowEndToEnd, MaximumTakesTheNewestPostsWrittenOldestFirst) {
  const CliRun run = RunCli("backup --site naver-now --blog now_blog --max 5");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const auto xml = test::ParseXml(LoadFileBytes((home.Path() / "webroot" / "blog" / "naver-now_now_blog.xml").string()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  std::vector<std::string> titles;
  for (size_t i = 0; i + 1 < xml.Elements.size(); ++i)
    if (xml.Elements[i].Name == "post") {
      for (size_t j = i + 1; j < xml.Elements.size(); ++j)
        if (xml.Elements[j].Name == "title") {
          titles.push_back(xml.Elements[j].Text);
          break;
        }
    }
  std::vector<std::string> want;
  const auto& posts = site.Blog().Posts;  // newest first
  for (size_t i = 0; i < 5; ++i) want.insert(want.begin(), posts[i].Title);
  EXPECT_EQ(titles, want);
}

}  // namespace
}  // namespace tavrin
