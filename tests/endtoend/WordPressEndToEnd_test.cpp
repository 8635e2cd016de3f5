// Whole WordPress exports over HTTP: the sample blog of every source backed up
// as WXR, read with expat, its pictures compared with what the sites served,
// then the file and every attachment fetched back from the backup web server
// as WordPress's importer will.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "backup/BackupJob.h"
#include "formats/wordpress/WordPressOutput.h"
#include "formats/wordpress/WxrCheck.h"
#include "platform/FileStream.h"
#include "platform/http/HttpClient.h"
#include "sites/SiteTable.h"
#include "support/PercentEncode.h"
#include "formats/wordpress/WordPressUrl.h"
#include "testsites/DaumSite.h"
#include "testsites/MakerService.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/CliProcess.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/Ports.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/WxrRead.h"
#include "webserver/MediaUrl.h"
#include "webserver/BackupWebServer.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Only written into the export and never contacted: the test cuts this text off each attachment
// URL and puts the local server's address in its place. It has no slash at the end, because
// "/media/" is added directly after it.
constexpr const char* MediaBase = "http://203.0.113.7:8080";

// Per post title: the bytes of the pictures the site served, in the post's order.
using Served = std::map<std::string, std::vector<std::string>>;

// Pictures hosted elsewhere or always answering 404 are left out, so the map holds what a complete
// export should carry. A post without a usable picture gets no entry. The lists are keyed by
// title, so two posts with the same title would share one list and upset the comparison by
// position.
Served ServedPictures(const testsites::BlogDescription& Blog) {
  Served served;
  for (const auto& post : Blog.Posts)
    for (const auto& picture : post.Pictures)
      if (picture.Place == testsites::PicturePlace::Site && picture.Answer != testsites::PictureAnswer::Always404)
        served[post.Title].push_back(picture.Data);
  return served;
}

// A picture that also has a resized copy adds both byte strings, original first. A post's list can
// therefore be longer than its attachments, so for this source the test looks bytes up anywhere in
// the list and does not compare positions or counts.
Served ServedPictures(const testsites::NowBlog& Blog) {
  Served served;
  for (const auto& post : Blog.Posts)
    for (const auto& picture : post.Pictures)
      if (picture.Host != "foreign") {
        served[post.Title].push_back(picture.Original);
        if (!picture.Resized.empty()) served[post.Title].push_back(picture.Resized);
      }
  return served;
}

// One run of the parameterised test. ExactOrder true demands that the nth attachment equals the
// nth served picture and that the counts agree; false only demands that each attachment's bytes
// are among those served for its post.
struct SourceCase {
  const char* What;
  uint8_t SiteId;
  bool ExactOrder;  // today's Naver gives some pictures by a resized copy only
};

class WordPressEndToEnd : public ::testing::TestWithParam<SourceCase> {};

// The comparison runs both ways. The attachment loop shows that everything exported was really
// served and can be fetched again; the later loops show that the posts refer to exactly those
// attachments and, where the order is exact, that no served picture is missing.
TEST_P(WordPressEndToEnd, SampleBlogImportsWholeAndItsPicturesAreServedBack) {
  const SourceCase& c = GetParam();
  test::TestHome home;
  // Just one of the three is filled, but all are declared out here so that the chosen site lives
  // until the end of the test. Created inside its branch, it would be gone before the job ran.
  std::optional<testsites::NaverSite> naver;
  std::optional<testsites::DaumSite> daum;
  std::optional<testsites::NaverNowSite> now;
  Served served;
  if (c.SiteId == SiteNaver) {
    naver.emplace(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
    naver->SetEnvironment();
    served = ServedPictures(naver->Blog());
  } else if (c.SiteId == SiteDaum) {
    daum.emplace(testsites::MakeSampleBlog(testsites::SampleFlavour::Daum));
    daum->SetEnvironment();
    served = ServedPictures(daum->Blog());
  } else {
    now.emplace(testsites::MakeNaverNowSampleBlog());
    now->SetEnvironment();
    served = ServedPictures(now->Blog());
  }

  TJobParameters parameters;
  parameters.SiteId = c.SiteId;
  parameters.BlogId = std::string(testsites::SampleBlogId);
  parameters.BlogTitle = "옮긴 블로그";
  parameters.Format = TBackupFormat::WordPress;
  parameters.MediaUrl = MediaBase;
  test::RecordingTarget target;
  const test::JobRun run = test::RunJob(parameters, target);
  ASSERT_TRUE(run.Job->BackupWritten()) << run.Job->ErrorText();
  // Success without any loss cannot be demanded, because the sample contains a picture that never
  // comes. The job must still write its backup and not count as failed.
  EXPECT_NE(run.Job->Outcome(), TJobOutcome::Failed);
  const std::string path = run.Job->BackupPath();
  EXPECT_EQ(path, WordPressBackupPath(OutputSettingsOf(parameters)));
  EXPECT_TRUE(path.ends_with(".wordpress.xml"));
  // The job ran the file's own check, and it imports whole.
  EXPECT_NE(std::find(run.Logs.begin(), run.Logs.end(), "검사 결과: 모두 가져올 수 있습니다."), run.Logs.end());

  const std::string file = LoadFileBytes(path);
  const test::Wxr wxr = test::ReadWxr(file);
  ASSERT_TRUE(wxr.Ok) << wxr.Error;
  EXPECT_EQ(file.find("<!DOCTYPE"), std::string::npos);
  const auto posts = wxr.OfType("post");
  const auto attachments = wxr.OfType("attachment");
  // The counts read from the file must match the job's own: one post item per post written and one
  // attachment item per picture embedded. The minimum below keeps the loops over attachments from
  // passing on an empty list.
  EXPECT_EQ(static_cast<int>(posts.size()), run.Job->PostsWritten());
  EXPECT_EQ(static_cast<int>(attachments.size()), run.Job->PicturesEmbedded());
  ASSERT_GT(attachments.size(), 3u);

  // The server gets the same webroot the job wrote into. Port 0 lets the system choose a free
  // port, so the real number can be asked for only after Start.
  TBackupWebServer server(home.Path() / "webroot");
  server.Start(0, "127.0.0.1");
  const std::string local = "http://127.0.0.1:" + std::to_string(server.Port());
  THttpClient http;
  http.Send("GET", local + "/blog/" + PercentEncode(fs::path(path).filename().string(), PercentUnreserved));
  EXPECT_EQ(http.Status, 200);
  EXPECT_EQ(http.Body, file);

  const std::string prefix = std::string(MediaBase) + "/media/" + std::string(testsites::SampleBlogId) + "/";
  std::map<std::string, const test::WxrItem*> byId;
  for (const auto* post : posts) byId[post->Field("wp:post_id")] = post;
  std::map<std::string, std::vector<std::string>> urlsOf;  // post id to its attachments' URLs
  for (const auto* attachment : attachments) {
    const std::string url = attachment->Field("wp:attachment_url");
    SCOPED_TRACE(url);
    const std::string parent = attachment->Field("wp:post_parent");
    ASSERT_TRUE(byId.contains(parent));
    // The check for the parent must come first: operator[] would add a null pointer for an unknown
    // id, and this line would dereference it.
    const test::WxrItem& post = *byId[parent];
    // Taken before the push, so n counts from zero while the file names count from one. For a post
    // whose link ends in "/12", the first attachment has n = 0 and must start with "12-1.", the
    // second with "12-2.".
    const size_t n = urlsOf[parent].size();
    urlsOf[parent].push_back(url);
    // "<the site's post id>-<n>.<ext>" below the blog's media folder: the same name in every export.
    ASSERT_TRUE(url.starts_with(prefix));
    const std::string link = post.Field("link");
    // Takes what follows the last slash. Without a slash, rfind gives npos, and adding 1 wraps to
    // 0, so the whole link would serve as the id.
    const std::string siteId = link.substr(link.rfind('/') + 1);
    EXPECT_TRUE(url.substr(prefix.size()).starts_with(siteId + "-" + std::to_string(n + 1) + "."));
    EXPECT_TRUE(HasAllowedPictureExtension(url));
    EXPECT_EQ(attachment->Field("guid"), url);
    EXPECT_EQ(attachment->Field("wp:post_date"), post.Field("wp:post_date"));

    // The copy on disk is compared with the site's bytes first, then the HTTP answer with that
    // copy. A failure thus shows whether the export or the web server changed the picture.
    const std::string bytes = LoadFileBytes((home.Path() / "webroot" / "media" / testsites::SampleBlogId /
                                             url.substr(prefix.size())).string());
    // A title without served pictures yields a new empty list here, so an attachment under such a
    // post fails in either branch below.
    const auto& want = served[post.Field("title")];
    if (c.ExactOrder) {
      ASSERT_LT(n, want.size());
      EXPECT_EQ(bytes, want[n]);
    } else {
      EXPECT_NE(std::find(want.begin(), want.end(), bytes), want.end());
    }
    // Fetched back whole, with a picture type, as the importer's downloader wants it.
    http.Clear();
    // Cutting off the base leaves the path from "/media/" onwards, which is then asked of the
    // local server.
    http.Send("GET", local + url.substr(std::string(MediaBase).size()));
    EXPECT_EQ(http.Status, 200);
    EXPECT_EQ(http.Body, bytes);
    EXPECT_TRUE(http.MimeType.starts_with("image/")) << http.MimeType;
  }
  // A sub-category stands under its parent, defined before it; the 2008 sites' categories are flat.
  std::map<std::string, std::string> parentOf;  // name to the parent's name
  std::map<std::string, std::string> nameOf;    // nicename to name
  // A category's Domain holds the nicename of its parent. Names are entered only at the end of
  // each round, so a child listed before its parent, or naming itself as parent, fails the lookup.
  for (const auto& category : wxr.Categories) {
    if (!category.Domain.empty()) {
      ASSERT_TRUE(nameOf.contains(category.Domain)) << category.Name;
      parentOf[category.Name] = nameOf[category.Domain];
    }
    nameOf[category.Nicename] = category.Name;
  }
  // Only categories with a parent enter the map. The newer Naver sample must give exactly one
  // pair, and the other two sources an empty map.
  EXPECT_EQ(parentOf, (c.SiteId == SiteNaverNow ? std::map<std::string, std::string>{{"제주", "여행"}}
                                                 : std::map<std::string, std::string>{}));
  // A formula's picture keeps its LaTeX, every line of it.
  if (c.SiteId == SiteNaverNow) {
    const auto formula = std::find_if(posts.begin(), posts.end(), [](const test::WxrItem* Post) {
      return Post->Field("title") == "블로그 백업 스크립트";
    });
    ASSERT_NE(formula, posts.end());
    EXPECT_NE((*formula)->Field("content:encoded").find("alt=\"|x| \\le 1 \\\\ a_{n+1} = a_n * 2\""), std::string::npos)
        << (*formula)->Field("content:encoded");
  }
  // In each post, the img tags of its pictures carry exactly its attachments' URLs.
  for (const auto* post : posts) {
    std::vector<std::string> ours;
    // Sources outside the media folder, such as pictures left at a foreign host, are ignored. The
    // rest must match in order and number, so a tag repeated or swapped fails; a post without
    // pictures compares two empty lists.
    for (const auto& src : test::ImgSources(post->Field("content:encoded")))
      if (src.starts_with(prefix)) ours.push_back(src);
    EXPECT_EQ(ours, urlsOf[post->Field("wp:post_id")]) << post->Field("title");
  }
  // The attachment loop cannot notice pictures missing from the end of a post, or a post that is
  // missing altogether. Here the count stays 0 for a title not found and so differs from the
  // served number.
  if (c.ExactOrder)
    for (const auto& [title, bytes] : served) {
      size_t count = 0;
      for (const auto* post : posts)
        if (post->Field("title") == title) count = urlsOf[post->Field("wp:post_id")].size();
      EXPECT_EQ(count, bytes.size()) << title;
    }
  server.Stop();
}

// GoogleTest wants unique test names without characters such as a hyphen, so the names are chosen
// by site id and not taken from What.
INSTANTIATE_TEST_SUITE_P(Sources, WordPressEndToEnd,
                         ::testing::Values(SourceCase{"naver", SiteNaver, true}, SourceCase{"daum", SiteDaum, true},
                                           SourceCase{"naver-now", SiteNaverNow, false}),
                         [](const auto& Info) { return std::string(Info.param.SiteId == SiteNaver ? "Naver"
                                                                   : Info.param.SiteId == SiteDaum ? "Daum"
                                                                                                   : "NaverNow"); });

// ---- the command line ----

using test::CliProcess;
using test::CliResult;

// The command line runs as a process of its own, so the site's addresses are handed over as a list
// of variables. Callers append to the list, and must keep the site object alive until the process
// has finished.
std::vector<std::string> NaverEnvironment(const test::TestHome& Home, const testsites::NaverSite& Naver) {
  return {"TAVRIN_HOME=" + Home.Str(), "TAVRIN_NAVER_BLOG_BASE=" + Naver.BaseUrl(),
          "TAVRIN_NAVER_IMAGE_MASKS=" + Naver.ImageMasks()};
}

TEST(WordPressCli, DefaultMediaUrlIsTheOutsideAddressOnThePortAndTheFileChecksWhole) {
  test::TestHome home;
  const testsites::NaverSite naver(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  testsites::MakerService maker;
  // The answer ends in a line break, which must not find its way into the URLs.
  maker.SetCheckIpAnswer("203.0.113.9\r\n");
  auto env = NaverEnvironment(home, naver);
  env.push_back("TAVRIN_UPDATE_SERVER_BASE=" + maker.BaseUrl());
  struct Case {
    std::vector<std::string> Extra;
    std::string Media;
  };
  // Without options the port is 8080, and --port replaces it. A given --media-url is used instead
  // of the outside address, gets no port added, and loses its final slash so that "/media/" does
  // not follow a second one.
  const Case cases[] = {
      {{}, "http://203.0.113.9:8080"},
      {{"--port", "8081"}, "http://203.0.113.9:8081"},
      {{"--media-url", "https://pictures.example/"}, "https://pictures.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Media);
    std::vector<std::string> args{"backup", "--site", "naver", "--blog", "tavrin_sample", "--format", "wxr"};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const CliResult result = CliProcess(args, env).Finish();
    EXPECT_EQ(result.ExitCode, 3) << result.Err;  // the sample's picture that never comes
    EXPECT_NE(result.Out.find("그림 주소: " + c.Media + "/media/"), std::string::npos) << result.Out;
    // 8081 is a port WordPress will not fetch from: said, not refused.
    EXPECT_EQ(result.Err.find("경고: ") != std::string::npos, c.Media.ends_with("8081")) << result.Err;
    // Every case writes to this same path in the same home. The expected address differs each
    // time, so a file left from the case before would fail the checks below.
    const std::string file = home.Str() + "webroot/blog/naver_tavrin_sample.wordpress.xml";
    const test::Wxr wxr = test::ReadWxr(LoadFileBytes(file));
    ASSERT_TRUE(wxr.Ok) << wxr.Error;
    ASSERT_FALSE(wxr.OfType("attachment").empty());
    for (const auto* attachment : wxr.OfType("attachment"))
      EXPECT_TRUE(attachment->Field("wp:attachment_url").starts_with(c.Media + "/media/tavrin_sample/"));
    // The separate check is stricter about the port than the backup was: for 8081 the backup only
    // warns, while the check ends with status 1.
    const CliResult check = CliProcess({"check", file}, {"TAVRIN_HOME=" + home.Str()}).Finish();
    EXPECT_EQ(check.ExitCode, c.Media.ends_with("8081") ? 1 : 0) << check.Out;
  }
}

TEST(WordPressCli, UsageErrorsAndAnAddressThatCannotBeHadEndWithStatusTwo) {
  test::TestHome home;
  const testsites::NaverSite naver(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  auto env = NaverEnvironment(home, naver);
  // With this server out of reach the outside address cannot be learned, which the last case
  // relies on. The cases with --add and --port 0 also lack a --media-url, yet must report their
  // own mistake and not the missing address.
  env.push_back("TAVRIN_UPDATE_SERVER_BASE=" + test::UnreachableBaseUrl());
  struct Case {
    std::vector<std::string> Args;
    std::string Says;
  };
  const Case cases[] = {
      {{"--format", "wxr", "--add"}, "--add 는 --format wxr 에 쓸 수 없습니다"},
      {{"--format", "xml"}, "알 수 없는 백업 형식: xml"},
      {{"--media-url", "http://a.example"}, "--media-url 은 --format wxr 에만 씁니다"},
      {{"--format", "wxr", "--port", "0"}, "--port 는 1 부터 65535"},
      {{"--format", "wxr"}, "--media-url http://주소:8080 으로 지정하거나"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    std::vector<std::string> args{"backup", "--site", "naver", "--blog", "tavrin_sample"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliResult result = CliProcess(args, env).Finish();
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find(c.Says), std::string::npos) << result.Err;
    // The home is shared by all cases, so a file written by any one of them would be noticed here.
    EXPECT_FALSE(fs::exists(home.Path() / "webroot" / "blog" / "naver_tavrin_sample.wordpress.xml"));
  }
}

TEST(WordPressCli, OriginalKeepsTheSitesPictureAddressesAndTheCopies) {
  test::TestHome home;
  const testsites::NaverSite naver(testsites::MakeSampleBlog(testsites::SampleFlavour::Naver));
  const CliResult result = CliProcess({"backup", "--site", "naver", "--blog", "tavrin_sample", "--format", "wxr",
                                       "--media-url", "original", "--no-check"},
                                      NaverEnvironment(home, naver))
                               .Finish();
  EXPECT_EQ(result.ExitCode, 3) << result.Err;
  const test::Wxr wxr = test::ReadWxr(LoadFileBytes(home.Str() + "webroot/blog/naver_tavrin_sample.wordpress.xml"));
  ASSERT_TRUE(wxr.Ok) << wxr.Error;
  // The address given for a default-constructed picture serves as the common beginning that every
  // attachment URL must have.
  const std::string pictureHost = naver.PictureUrl(testsites::BlogPicture{});
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(home.Path() / "webroot" / "media" / "tavrin_sample")) {
    (void)entry;
    ++files;
  }
  const auto attachments = wxr.OfType("attachment");
  ASSERT_FALSE(attachments.empty());
  // Although the URLs point to the site, each attachment must still have its copy in the media
  // folder, with no extra files beside them.
  EXPECT_EQ(files, attachments.size());
  for (const auto* attachment : attachments)
    EXPECT_TRUE(attachment->Field("wp:attachment_url").starts_with(pictureHost)) << attachment->Field("wp:attachment_url");
}

TEST(WordPressCli, ServeNamesTheFileToUploadAndTheMediaAddressWordPressMustReach) {
  test::TestHome home;
  testsites::MakerService maker;
  maker.SetCheckIpAnswer("203.0.113.5\r\n");
  const fs::path blog = home.Path() / "webroot" / "blog";
  SaveBytesToFile((blog / "naver_a.wordpress.xml").string(), "<rss/>");
  SaveBytesToFile((blog / "네이버블로그_a.xml").string(), "<blog/>");
  CliProcess process({"serve", "--port", "0"}, {"TAVRIN_HOME=" + home.Str(), "TAVRIN_UPDATE_SERVER_BASE=" + maker.BaseUrl()});
  // The signal may be sent only once this text has appeared. Sent earlier, it could end the
  // process before the lines examined below were printed.
  ASSERT_TRUE(process.WaitForStdout("Ctrl-C")) << process.StdoutSoFar();
  process.Signal(SIGINT);
  const CliResult result = process.Finish();
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  const auto lines = test::Lines(result.Out);
  // Gives the first line with that beginning, or an empty string when there is none, so a missing
  // line shows up as a failed comparison.
  const auto line = [&](std::string_view Start) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& L) { return L.starts_with(Start); });
    return at == lines.end() ? std::string() : *at;
  };
  EXPECT_EQ(line("워드프레스: "), "워드프레스: 도구 → 가져오기 → WordPress 에서 올릴 파일: " +
                                     (blog / "naver_a.wordpress.xml").string());
  const std::string media = line("워드프레스가 그림을 받아 갈 주소: ");
  ASSERT_FALSE(media.empty()) << result.Out;
  // The expected text stops at the colon because port 0 leaves the actual number to the system.
  EXPECT_TRUE(media.starts_with("워드프레스가 그림을 받아 갈 주소: http://203.0.113.5:")) << media;
  EXPECT_NE(media.find("/media/"), std::string::npos);
  // One hint for the one WXR file, none for the Tattertools file.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& L) { return L.starts_with("워드프레스: "); }), 1);
}

TEST(WordPressMediaUrl, WarningsSayWhyWordPressWillRefuse) {
  struct Case {
    std::string Url;
    std::vector<std::string> Mentions;  // one text per warning
  };
  // The texts stand in the order of the warnings, since they are compared by index: port 9000 on a
  // private address must name the port first, then the network. The two 172 addresses lie on
  // either side of the private block's end, which runs from 172.16 to 172.31.
  const Case cases[] = {
      {"http://203.0.113.7:8080", {}},
      {"http://example.com", {}},
      {"https://example.com/", {}},
      {"original", {}},
      {"http://203.0.113.7:8081", {"포트 8081"}},
      {"http://127.0.0.1:8080", {"루프백"}},
      {"http://localhost", {"localhost"}},
      {"http://10.1.2.3:8080", {"사설망"}},
      {"http://172.20.0.1:8080", {"사설망"}},
      {"http://172.32.0.1:8080", {}},
      {"http://192.168.0.10:9000", {"포트 9000", "사설망"}},
      {"http://0.1.2.3", {"사설망"}},
      {"http://[2001:db8::1]:8080", {"IPv6"}},
      {"http://user:pw@example.com", {"비밀번호"}},
      {"ftp://example.com", {"http://"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Url);
    const auto warnings = MediaUrlWarnings(c.Url);
    // Stops the case when the numbers differ, as the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(warnings.size(), c.Mentions.size());
    for (size_t i = 0; i < warnings.size(); ++i) EXPECT_NE(warnings[i].find(c.Mentions[i]), std::string::npos) << warnings[i];
  }
}

}  // namespace
}  // namespace tavrin
