// The site's own videos of a today's-Naver blog, backed up as files over HTTP
// against the stand-in: each editor's form, the choice of file, an expired key
// and signature asked for again once, a cut download resumed, videos that
// cannot be had, and each output's form of a video.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "backup/BackupJob.h"
#include "platform/FileStream.h"
#include "platform/http/HttpClient.h"
#include "webserver/BackupWebServer.h"
#include "sites/SiteTable.h"
#include "sources/navernow/NaverNowSource.h"
#include "support/FormatText.h"
#include "testsites/NaverNowMarkup.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverVideoHost.h"
#include "tests/helpers/ExpectedBackup.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
namespace m = testsites::markup;
using testsites::NaverNowSite;
using testsites::NowBlog;
using testsites::NowEditor;
using testsites::NowPost;
using testsites::NowVideo;
using testsites::NowVideoForm;

constexpr const char* BlogId = "video_blog";
const std::string SeaVid = "5F0C7D2E9A4B61C3D8E7F0A1B2C3D4E5F6A7";
const std::string JejuVid = "A1B2C3D4E5F60718293A4B5C6D7E8F901234";
const std::string OldVid = "0123456789ABCDEF0123456789ABCDEF0123";
const std::string StreamVid = "FEDCBA9876543210FEDCBA9876543210FEDC";
const std::string DrmVid = "00112233445566778899AABBCCDDEEFF0011";

// One post of each editor with a video that can be had, two with videos that cannot.
NowBlog VideoBlog() {
  NowBlog blog;
  blog.BlogId = BlogId;
  blog.Categories = {{1, "영상", 0, false}};
  NowPost sea{"223500000005", "바다 영상 글", 1, "2025. 7. 1.", "2025. 7. 1. 10:00", NowEditor::One,
              m::OneText({"여름 바다입니다."}) + m::OneNaverVideo(SeaVid, "V12sea-new", "여름 바다", "V12sea-old"), {}, {}};
  NowPost jeju{"223500000004", "제주 영상 글", 1, "2017. 3. 1.", "2017. 3. 1. 10:00", NowEditor::Three,
               m::ThreeText({"세로 영상입니다."}) + m::ThreeNaverVideo(JejuVid, "V12jeju", "제주 바람"), {}, {}};
  NowPost old{"223500000003", "옛 영상 글", 1, "2012. 5. 1.", "2012. 5. 1. 10:00", NowEditor::Two,
              "<p>옛 글</p>" + m::TwoNaverVideo(OldVid, "V12old_key", "옛 영상"), {}, {}};
  NowPost stream{"223500000002", "스트림 글", 1, "2024. 1. 1.", "2024. 1. 1. 10:00", NowEditor::One,
                 m::OneNaverVideo(StreamVid, "V12stream", "스트림만"), {}, {}};
  NowPost drm{"223500000001", "보호된 글", 1, "2024. 1. 2.", "2024. 1. 2. 10:00", NowEditor::One,
              m::OneNaverVideo(DrmVid, "V12drm", "보호된 영상"), {}, {}};
  blog.Posts = {sea, jeju, old, stream, drm};

  // Unsorted, 480p the default, the largest not yet encoded: 720p is the best complete one.
  NowVideo seaVideo{SeaVid, "V12sea-new", "여름 바다",
                    {{854, 480, 900, 30011, true, true}, {1280, 720, 1500, 50021}, {426, 240, 300, 10007},
                     {1920, 1080, 4000, 90001, false}}};
  // Portrait: 1080x1920 is 1080p by its shorter side. Its key has run out on the first ask,
  // and every whole answer breaks off half way.
  NowVideo jejuVideo{JejuVid, "V12jeju", "제주 바람", {{720, 1280, 1500, 40009}, {1080, 1920, 3000, 70001}}};
  jejuVideo.ExpiredKeyOnce = true;
  jejuVideo.CutWholeAnswers = true;
  jejuVideo.Captions = false;
  // A DASH answer whose first file address has run out.
  NowVideo oldVideo{OldVid, "V12old_key", "옛 영상", {{640, 360, 700, 20011}, {854, 480, 1000, 25013}}};
  oldVideo.Form = NowVideoForm::Dash;
  oldVideo.ExpiredSignatureOnce = true;
  NowVideo streamVideo{StreamVid, "V12stream", "스트림만", {{854, 480, 900, 1000}}};
  streamVideo.Form = NowVideoForm::StreamsOnly;
  NowVideo drmVideo{DrmVid, "V12drm", "보호된 영상", {{854, 480, 900, 1000}}};
  drmVideo.Form = NowVideoForm::Drm;
  blog.Videos = {seaVideo, jejuVideo, oldVideo, streamVideo, drmVideo};
  return blog;
}

std::string Expected(const NowBlog& Blog, const std::string& Vid, size_t Encoding) {
  for (const auto& video : Blog.Videos)
    if (video.Vid == Vid) return testsites::VideoFileBytes(video, Encoding, 0, video.Encodings[Encoding].Size);
  return {};
}

size_t Count(const std::vector<std::string>& Targets, std::string_view Part) {
  return static_cast<size_t>(std::count_if(Targets.begin(), Targets.end(),
                                           [&](const std::string& T) { return T.find(Part) != std::string::npos; }));
}

class NaverVideoEndToEnd : public ::testing::Test {
protected:
  NaverVideoEndToEnd() : blog(VideoBlog()), site(blog) { site.SetEnvironment(); }

  test::JobRun Run(const std::function<void(TJobParameters&)>& Prepare) {
    TJobParameters parameters = test::NaverNowTestJob(BlogId);
    if (Prepare) Prepare(parameters);
    return test::RunJob(std::move(parameters), target);
  }

  // The post's Hugo bundle folder.
  fs::path Bundle(const test::JobRun& Run, std::string_view PostId) {
    for (const auto& entry : fs::directory_iterator(fs::path(Run.Job->BackupPath()) / "content" / "posts"))
      if (entry.path().filename().string().ends_with(PostId)) return entry.path();
    return {};
  }

  test::TestHome home;
  NowBlog blog;
  NaverNowSite site;
  test::RecordingTarget target;
};

TEST_F(NaverVideoEndToEnd, EachEditorsVideoComesAsItsBestWholeFileBesideItsPost) {
  const test::JobRun run = Run([](TJobParameters& P) { P.Format = TBackupFormat::Markdown; });
  // Two videos cannot be had: each is a problem line naming its post, and the run a loss.
  EXPECT_EQ(run.Job->Outcome(), TJobOutcome::CompletedWithLosses);
  EXPECT_EQ(run.Job->VideosEmbedded(), 3);
  EXPECT_EQ(run.Job->VideosNotReceived(), 2);
  EXPECT_EQ(run.Problems,
            (std::vector<std::string>{
                "[영상] \"보호된 글\" 동영상을 받지 못했습니다: 보호된 영상 (DRM 으로 보호된 동영상 (미리보기만 됩니다))",
                "[영상] \"스트림 글\" 동영상을 받지 못했습니다: 스트림만 (내려받을 수 있는 mp4 파일이 없는 동영상 (스트림만 있음))"}));
  EXPECT_NE(run.Job->SummaryText().find(", 넣은 동영상 3개, 받지 못한 동영상 2개"), std::string::npos);

  // Each file is the chosen encoding's, byte for byte: 720p (1080p not complete),
  // the portrait 1080x1920, the MPD's 480p.
  const fs::path sea = Bundle(run, "223500000005");
  const fs::path jeju = Bundle(run, "223500000004");
  const fs::path old = Bundle(run, "223500000003");
  ASSERT_FALSE(sea.empty());
  EXPECT_TRUE(LoadFileBytes((sea / "video-1.mp4").string()) == Expected(blog, SeaVid, 1));
  EXPECT_TRUE(LoadFileBytes((jeju / "video-1.mp4").string()) == Expected(blog, JejuVid, 1));
  EXPECT_TRUE(LoadFileBytes((old / "video-1.mp4").string()) == Expected(blog, OldVid, 1));
  // The poster and captions beside it, named in the post's video element.
  EXPECT_TRUE(LoadFileBytes((sea / "video-1.jpg").string()).starts_with("\xFF\xD8"));
  EXPECT_TRUE(LoadFileBytes((sea / "video-1-1.vtt").string()).starts_with("WEBVTT"));
  const std::string seaPage = LoadFileBytes((sea / "index.md").string());
  EXPECT_NE(seaPage.find("<video controls=\"\" preload=\"metadata\" src=\"video-1.mp4\" poster=\"video-1.jpg\" width=\"1280\" "
                         "height=\"720\"><track kind=\"subtitles\" src=\"video-1-1.vtt\" srclang=\"ko\" label=\"한국어\"></video>"),
            std::string::npos)
      << seaPage;
  EXPECT_FALSE(fs::exists(jeju / "video-1-1.vtt"));
  // A video not had keeps its link to the post, as without videos.
  const std::string streamPage = LoadFileBytes((Bundle(run, "223500000002") / "index.md").string());
  EXPECT_NE(streamPage.find("[\\[동영상\\] 스트림만](" + site.BaseUrl() + "/" + BlogId + "/223500000002)"), std::string::npos)
      << streamPage;
  EXPECT_FALSE(fs::exists(Bundle(run, "223500000002") / "video-1.mp4"));

  const auto requests = site.Log().Targets(testsites::NaverVideoHost::HostName);
  // The newer key of the module data is the one asked with.
  EXPECT_EQ(Count(requests, "/play/" + SeaVid + "?key=V12sea-new"), 1u);
  EXPECT_EQ(Count(requests, "V12sea-old"), 0u);
  // The expired key: the post's page is read again once, the play information asked twice.
  EXPECT_EQ(Count(requests, "/play/" + JejuVid), 2u);
  const auto pages = site.Log().Targets(NaverNowSite::SiteHostName);
  EXPECT_EQ(Count(pages, "logNo=223500000004&redirect"), 2u);
  // The cut download went on with a range request; the expired signature was signed anew once.
  EXPECT_GE(site.VideoHost().RangeRequests(), 1);
  EXPECT_EQ(Count(requests, "/play/" + OldVid), 2u);
  // The incomplete encoding was never asked for.
  EXPECT_EQ(Count(requests, "/vod/" + SeaVid + "/3.mp4"), 0u);
  // redirects.csv in the folder names every post written: its old address and its page.
  const std::string redirects = LoadFileBytes((fs::path(run.Job->BackupPath()) / "redirects.csv").string());
  EXPECT_TRUE(redirects.starts_with("\xEF\xBB\xBF" "old_url,new_path\r\n")) << redirects;
  for (const char* id : {"223500000005", "223500000004", "223500000003", "223500000002", "223500000001"})
    EXPECT_NE(redirects.find(site.BaseUrl() + "/" + BlogId + "/" + id + ",/posts/"), std::string::npos) << id << "\n" << redirects;
  EXPECT_NE(redirects.find(",/posts/바다-영상-글/\r\n"), std::string::npos) << redirects;
  EXPECT_EQ(std::count(redirects.begin(), redirects.end(), '\n'), 6);
  // No video waits in the run's temp folder afterwards.
  for (const auto& entry : fs::recursive_directory_iterator(home.Path() / "temp"))
    EXPECT_NE(entry.path().extension(), ".mp4") << entry.path();
}

// With the next posts fetched ahead the videos come alike: they are asked for
// by the post loop itself, right after each post's page.
TEST_F(NaverVideoEndToEnd, FetchingAheadTheVideosComeAlike) {
  const test::JobRun run = Run([](TJobParameters& P) {
    P.Format = TBackupFormat::Markdown;
    P.Parallel = 4;
  });
  EXPECT_EQ(run.Job->Outcome(), TJobOutcome::CompletedWithLosses);
  EXPECT_EQ(run.Job->VideosEmbedded(), 3);
  EXPECT_EQ(run.Problems.size(), 2u);
  EXPECT_TRUE(LoadFileBytes((Bundle(run, "223500000005") / "video-1.mp4").string()) == Expected(blog, SeaVid, 1));
  EXPECT_TRUE(LoadFileBytes((Bundle(run, "223500000004") / "video-1.mp4").string()) == Expected(blog, JejuVid, 1));
  EXPECT_TRUE(LoadFileBytes((Bundle(run, "223500000003") / "video-1.mp4").string()) == Expected(blog, OldVid, 1));
}

// A video the disk has no room for fails the run before a byte of it is
// written: no half backup, and the one from before stays as it was.
TEST_F(NaverVideoEndToEnd, AVideoTheDiskCannotHoldFailsTheRunAndKeepsTheBackupBefore) {
  const test::JobRun before = Run([](TJobParameters& P) { P.WithVideos = false; });
  ASSERT_TRUE(before.Job->BackupWritten());
  const std::string kept = LoadFileBytes(before.Job->BackupPath());

  NowBlog huge = VideoBlog();
  huge.Videos[0].Encodings[1].Size = int64_t{1} << 52;  // 4 PB, as the play information says
  NaverNowSite big(huge);
  big.SetEnvironment();
  const test::JobRun run = Run([](TJobParameters& P) { P.MaxVideoBytes = int64_t{1} << 60; });
  EXPECT_EQ(run.Job->Outcome(), TJobOutcome::Failed);
  EXPECT_FALSE(run.Job->BackupWritten());
  ASSERT_FALSE(run.Problems.empty());
  EXPECT_TRUE(run.Problems.back().starts_with("오류로 백업을 중단했습니다: 디스크 공간이 모자랍니다 (필요 ")) << run.Problems.back();
  EXPECT_TRUE(LoadFileBytes(run.Job->BackupPath()) == kept);
  EXPECT_EQ(Count(big.Log().Targets(testsites::NaverVideoHost::HostName), "/vod/" + SeaVid), 0u);
  for (const auto& entry : fs::recursive_directory_iterator(home.Path() / "webroot" / "blog"))
    EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

// Without pictures a video still comes, but not its poster, which is a picture.
TEST_F(NaverVideoEndToEnd, WithoutPicturesAVideoComesWithoutItsPoster) {
  const test::JobRun run = Run([](TJobParameters& P) {
    P.Format = TBackupFormat::Markdown;
    P.WithImages = false;
  });
  EXPECT_EQ(run.Job->VideosEmbedded(), 3);
  const fs::path sea = Bundle(run, "223500000005");
  EXPECT_TRUE(fs::is_regular_file(sea / "video-1.mp4"));
  EXPECT_FALSE(fs::exists(sea / "video-1.jpg"));
  EXPECT_EQ(Count(site.Log().Targets(testsites::NaverVideoHost::HostName), "/phinf/"), 0u);
  EXPECT_EQ(LoadFileBytes((sea / "index.md").string()).find("poster="), std::string::npos);
}

TEST_F(NaverVideoEndToEnd, WithoutVideosTheyStayLinksAndNothingIsAsked) {
  const test::JobRun run = Run([](TJobParameters& P) {
    P.Format = TBackupFormat::Markdown;
    P.WithVideos = false;
  });
  EXPECT_EQ(run.Job->Outcome(), TJobOutcome::Completed);
  EXPECT_TRUE(run.Problems.empty());
  EXPECT_TRUE(site.Log().Targets(testsites::NaverVideoHost::HostName).empty());
  const std::string page = LoadFileBytes((Bundle(run, "223500000005") / "index.md").string());
  EXPECT_NE(page.find("[\\[동영상\\] 여름 바다]("), std::string::npos) << page;
  EXPECT_EQ(page.find("<video"), std::string::npos);
  EXPECT_EQ(run.Job->SummaryText().find("동영상"), std::string::npos);
}

TEST_F(NaverVideoEndToEnd, WordPressTakesEachVideoAsAnAttachmentItsPostNames) {
  const test::JobRun run = Run([](TJobParameters& P) {
    P.Format = TBackupFormat::WordPress;
    P.MediaUrl = "http://203.0.113.7:8080";
  });
  EXPECT_EQ(run.Job->Outcome(), TJobOutcome::CompletedWithLosses);
  const auto xml = test::ParseXml(LoadFileBytes(run.Job->BackupPath()));
  ASSERT_TRUE(xml.Ok) << xml.Error;
  // Every video attachment's URL stands byte for byte in its post's shortcode; its file is served from media/.
  std::vector<std::string> contents = test::ElementTexts(xml, "content:encoded");
  std::vector<std::string> urls = test::ElementTexts(xml, "wp:attachment_url");
  size_t videos = 0;
  for (const auto& url : urls) {
    const bool named = std::any_of(contents.begin(), contents.end(), [&](const std::string& C) {
      return C.find("mp4=\"" + url + "\"") != std::string::npos || C.find("poster=\"" + url + "\"") != std::string::npos ||
             C.find("src=\"" + url + "\"") != std::string::npos;
    });
    EXPECT_TRUE(named) << url;
    const std::string name = url.substr(url.rfind('/') + 1);
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "webroot" / "media" / BlogId / name)) << name;
    videos += url.ends_with(".mp4");
  }
  EXPECT_EQ(videos, 3u);
  const bool shortcode = std::any_of(contents.begin(), contents.end(), [](const std::string& C) {
    return C.find("[video width=\"1280\" height=\"720\" mp4=\"http://203.0.113.7:8080/media/video_blog/") != std::string::npos &&
           C.find("<track kind=\"subtitles\" src=\"http://203.0.113.7:8080/media/video_blog/") != std::string::npos;
  });
  EXPECT_TRUE(shortcode);
  // The check reads the file as the importer will: mp4 and vtt are attachments it takes.
  const TOutputCheck check = CreateBackupOutput(run.Job->Parameters())->Check({});
  EXPECT_EQ(check.Problems, 0);
  // The backup web server hands the importer each video whole, typed as a video.
  TBackupWebServer server(home.Path() / "webroot");
  server.Start(0, "127.0.0.1");
  THttpClient http;
  for (const auto& url : urls) {
    if (!url.ends_with(".mp4")) continue;
    http.Clear();
    http.Send("GET", "http://127.0.0.1:" + std::to_string(server.Port()) + url.substr(std::string("http://203.0.113.7:8080").size()));
    EXPECT_EQ(http.Status, 200) << url;
    EXPECT_EQ(http.MimeType, "video/mp4") << url;
    EXPECT_TRUE(http.Body.starts_with(std::string("\0\0\0\x20" "ftypisom", 12))) << url;
  }
}

TEST_F(NaverVideoEndToEnd, TattertoolsEmbedsAVideoUpToItsLimitAndLinksALargerOne) {
  // The limit between the portrait video (70,001 bytes) and the others.
  const test::JobRun run = Run([](TJobParameters& P) { P.MaxEmbeddedVideoBytes = 60000; });
  const std::string file = LoadFileBytes(run.Job->BackupPath());
  const auto xml = test::ParseXml(file);
  ASSERT_TRUE(xml.Ok) << xml.Error;
  std::vector<std::string> mp4s;
  for (const auto& element : xml.Elements)
    if (element.Name == "attachment")
      for (const auto& [name, value] : element.Attributes)
        if (name == "mime" && value == "video/mp4") mp4s.push_back(value);
  EXPECT_EQ(mp4s.size(), 2u);
  // The embedded Base64 is the chosen file's bytes.
  EXPECT_NE(file.find(test::Base64(Expected(blog, SeaVid, 1))), std::string::npos);
  EXPECT_NE(std::find_if(run.Problems.begin(), run.Problems.end(),
                         [](const std::string& P) {
                           return P.starts_with("[영상] \"제주 영상 글\" 동영상 제주 바람: 70,001 byte 로 백업파일에 넣는 크기(60,000 byte)를 넘어 링크로 둡니다.");
                         }),
            run.Problems.end());
  const TOutputCheck check = CreateBackupOutput(run.Job->Parameters())->Check({});
  EXPECT_EQ(check.Problems, 0);
}

}  // namespace
}  // namespace tavrin
