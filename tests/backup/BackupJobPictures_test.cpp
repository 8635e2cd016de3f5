// The picture step over real HTTP: downloads, retries, sniffing, attachment lines.
#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "backup/JobLine.h"
#include "formats/tattertools/TattertoolsOutput.h"
#include "backup/BackupJob.h"
#include "platform/FileStream.h"
#include "support/PictureMarker.h"
#include "testsites/HttpServer.h"
#include "tests/helpers/ExpectedBackup.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

using test::DecodeBase64;
using testsites::HttpRequest;
using testsites::HttpResponse;

std::string Bytes(std::initializer_list<int> Values) {
  std::string bytes;
  for (int v : Values) bytes += static_cast<char>(v);
  return bytes;
}

// Smallest headers the readers recognise, with some trailing data.
const std::string Jpeg640x480 = Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03, 0x01});
const std::string Gif32x16 = "GIF89a" + Bytes({0x20, 0, 0x10, 0, 0x00, 0, 0, 0x2C, 0, 0, 0, 0, 0x20, 0, 0x10, 0, 0, 0x02, 0x3B});
const std::string Png320x240 = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0,
                                      0x01, 0x40, 0, 0, 0x00, 0xF0, 8, 2, 0, 0, 0});
const std::string Unknown = "just some bytes";

// The tests write a site picture into a post as SitePicture(address); the
// scripted source hands it on as a source does: the picture's marker in the
// text, its address in the post's list.
constexpr char PictureOpen = '\x01';
constexpr char PictureClose = '\x02';

std::string SitePicture(const std::string& Url) { return PictureOpen + Url + PictureClose; }

void MarkSitePictures(TSourcePost& Article) {
  std::string content;
  size_t in = 0;
  for (size_t at = Article.Content.find(PictureOpen); at != std::string::npos; at = Article.Content.find(PictureOpen, in)) {
    const size_t end = Article.Content.find(PictureClose, at);
    content.append(Article.Content, in, at - in);
    content += PictureMarker(Article.PictureUrls.size());
    Article.PictureUrls.push_back(Article.Content.substr(at + 1, end - at - 1));
    in = end + 1;
  }
  content.append(Article.Content, in);
  Article.Content = std::move(content);
}

class ScriptedPost : public TBlogSource {
public:
  // Pictures below Mask are the site's own.
  ScriptedPost(std::string Content, std::string Mask, std::function<void()> OnLoad)
      : content_(std::move(Content)), onLoad_(std::move(OnLoad)) {
    ImageMasks.push_back(std::move(Mask));
  }
  // The post's category is listed, so that the file's check finds it.
  std::vector<TSourcePost> ReadListPage(int32_t PageNo) override {
    if (PageNo != 1) return {};
    TSourcePost article;
    article.Title = "사진 글";
    article.PostId = "1";
    article.PostDate = KoreaDayCountTime(39448.375);
    return {article};
  }
  TSourcePost ReadPost(TSourcePost Article) override {
    if (onLoad_) onLoad_();
    Article.Category = "사진";
    Article.Content = content_;
    MarkSitePictures(Article);
    return Article;
  }

protected:
  std::vector<TSourceCategory> ReadCategoryList() override { return {{"사진", "1"}}; }

private:
  std::string content_;
  std::function<void()> onLoad_;
};

class PictureTest : public ::testing::Test {
protected:
  PictureTest()
      : server([this](const HttpRequest& Request) { return Answer(Request); }) {}

  HttpResponse Answer(const HttpRequest& Request) {
    std::function<void()> hook;
    int count = 0;
    {
      std::lock_guard lock(mutex);
      count = ++asked[Request.Target];
      if (auto it = hooks.find(Request.Target); it != hooks.end()) hook = it->second;
    }
    if (hook) hook();
    HttpResponse response;
    if (Request.Target == "/photo/IMG_01.JPG") response.Body = Jpeg640x480;
    else if (Request.Target == "/g/anim.gif") response.Body = Gif32x16;
    else if (Request.Target == "/view?type=w2") response.Body = Png320x240;
    else if (Request.Target == "/raw/data.bin") response.Body = Unknown;
    else if (Request.Target == "/flaky.png" && count > 1) response.Body = Png320x240;
    else if (Request.Target == "/flaky.png") response = {500, "Internal Server Error", {}, "busy", {}};
    else if (Request.Target == "/moved.png") response = {302, "Found", {{"Location", "/g/anim.gif"}}, "", {}};
    else if (Request.Target == "/a&b<c>.gif") response.Body = Gif32x16;
    else if (Request.Target == "/cut.png") response.Raw = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + Png320x240;
    else response = {404, "Not Found", {}, "no", {}};
    return response;
  }

  std::string Url(const std::string& Path) const { return server.BaseUrl() + Path; }
  std::string Marker(const std::string& Path) const { return SitePicture(Url(Path)); }

  // Prepare changes the parameters; Ready sees the job before it starts.
  std::shared_ptr<TBackupJob> Run(const std::string& Content, const std::function<void(TJobParameters&)>& Prepare = {},
                                const std::function<void(TBackupJob&)>& Ready = {}) {
    TJobParameters parameters;
    parameters.BlogId = "pics";
    parameters.SourceFactory = [this, Content, mask = server.BaseUrl() + "/*"](uint8_t) {
      return std::make_unique<ScriptedPost>(Content, mask, onLoad);
    };
    if (Prepare) Prepare(parameters);
    const test::JobRun run = test::RunJob(std::move(parameters), target, Ready);
    startedAt = run.Started;
    endedAt = run.Ended;
    return run.Job;
  }

  std::string Backup() const { return LoadFileBytes(home.Str() + "webroot/blog/네이버블로그_pics.xml"); }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path() / "temp"))
      names.push_back(entry.path().filename().string());
    return names;
  }

  test::TestHome home;
  test::RecordingTarget target;
  std::mutex mutex;
  std::map<std::string, int> asked;
  std::map<std::string, std::function<void()>> hooks;
  std::function<void()> onLoad;  // runs as the post loads, on the job's thread
  testsites::HttpServer server;
  int64_t startedAt = 0;
  int64_t endedAt = 0;
};

std::string Attribute(const test::XmlElement& Element, const std::string& Name) {
  for (const auto& [key, value] : Element.Attributes)
    if (key == Name) return value;
  return "<missing>";
}

struct Expected {
  std::string Mime, Width, Height, Extension, Label, BytesServed;
};

TEST_F(PictureTest, EachKindIsSniffedSavedEmbeddedAndPointedToInOrder) {
  const std::string content = "<p>" + Marker("/photo/IMG_01.JPG") + "</p>" + Marker("/g/anim.gif") +
                              Marker("/view?type=w2") + "|" + Marker("/raw/data.bin");
  Run(content);
  const std::string file = Backup();
  const auto xml = test::ParseXml(file);
  ASSERT_TRUE(xml.Ok) << xml.Error;

  std::vector<const test::XmlElement*> attachments;
  for (const auto& element : xml.Elements)
    if (element.Name == "attachment") attachments.push_back(&element);
  ASSERT_EQ(attachments.size(), 4u);
  const auto names = test::ElementTexts(xml, "name");
  const auto labels = test::ElementTexts(xml, "label");
  const auto attached = test::ElementTexts(xml, "attached");
  const auto contents = test::ElementTexts(xml, "content");
  // The setting's, the banner's and the category's name elements come first.
  ASSERT_EQ(names.size(), 7u);
  const Expected expected[] = {
      {"image/jpeg", "640", "480", ".jpg", "img_01.jpg", Jpeg640x480},
      {"image/gif", "32", "16", ".gif", "anim.gif", Gif32x16},
      {"image/png", "320", "240", ".png", "", Png320x240},  // "w2" has no extension: label is the file name
      {"", "0", "0", "", "data.bin", Unknown},
  };
  std::string resolved = "<p>";
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& e = expected[i];
    const std::string name = names[i + 3];
    ASSERT_EQ(name.size(), 10 + e.Extension.size()) << name;
    EXPECT_EQ(name.substr(10), e.Extension);
    for (char c : name.substr(0, 10)) EXPECT_TRUE(c >= 'a' && c <= 'y') << name;
    EXPECT_EQ(labels[i], e.Label.empty() ? name : e.Label);
    EXPECT_EQ(Attribute(*attachments[i], "mime"), e.Mime);
    EXPECT_EQ(Attribute(*attachments[i], "size"), std::to_string(e.BytesServed.size()));
    EXPECT_EQ(Attribute(*attachments[i], "width"), e.Width);
    EXPECT_EQ(Attribute(*attachments[i], "height"), e.Height);
    EXPECT_GE(std::stoll(attached[i]), startedAt);
    EXPECT_LE(std::stoll(attached[i]), endedAt);
    EXPECT_EQ(DecodeBase64(contents[i + 2]), e.BytesServed);
    resolved += "[##_1C|" + name + "|width=\"" + e.Width + "\" height=\"" + e.Height + "\"|_##]";
    if (i == 0) resolved += "</p>";
    if (i == 2) resolved += "|";
  }
  EXPECT_EQ(contents[1], resolved);
  // The post line, the attachment lines in marker order, then the end of the post.
  EXPECT_NE(file.find("</category>\r\n<attachment mime=\"image/jpeg\""), std::string::npos);
  EXPECT_NE(file.find("</attachment>\r\n</post>\r\n</blog>\r\n"), std::string::npos);
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_TRUE(target.Texts(TJobLine::Problem).empty());
}

TEST_F(PictureTest, PicturesBeyondThePostsMemoryWaitInTheTempFolderAndComeOutTheSame) {
  const std::string content = Marker("/photo/IMG_01.JPG") + Marker("/g/anim.gif") + Marker("/view?type=w2") +
                              Marker("/raw/data.bin");
  const std::string served[] = {Jpeg640x480, Gif32x16, Png320x240, Unknown};
  struct Case {
    int64_t Memory;     // the post's pictures' room in memory
    size_t FilesBefore;  // pictures waiting as files when the last one is asked for
  };
  const Case cases[] = {
      {int64_t{32} << 20, 0},
      {0, 3},
      {static_cast<int64_t>(Jpeg640x480.size()), 2},  // the first fits, the second no longer
      {static_cast<int64_t>(Jpeg640x480.size() + Gif32x16.size() + Png320x240.size()), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Memory);
    std::atomic<size_t> filesBefore{99};
    {
      std::lock_guard lock(mutex);
      hooks["/raw/data.bin"] = [&] {
        // The run's folder holds its lock beside the pictures.
        size_t files = 0;
        for (const auto& folder : std::filesystem::directory_iterator(home.Path() / "temp"))
          if (folder.is_directory())
            for (const auto& file : std::filesystem::directory_iterator(folder.path()))
              files += !file.path().filename().string().starts_with(".");
        filesBefore = files;
      };
    }
    Run(content, [&](TJobParameters& Parameters) { Parameters.MaxPostPicturesInMemory = c.Memory; });
    EXPECT_EQ(filesBefore.load(), c.FilesBefore);
    const auto xml = test::ParseXml(Backup());
    ASSERT_TRUE(xml.Ok) << xml.Error;
    const auto names = test::ElementTexts(xml, "name");
    const auto contents = test::ElementTexts(xml, "content");
    ASSERT_EQ(names.size(), 7u);
    ASSERT_EQ(contents.size(), 6u);
    std::set<std::string> distinct;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(DecodeBase64(contents[i + 2]), served[i]) << i;
      EXPECT_NE(contents[1].find("[##_1C|" + names[i + 3] + "|"), std::string::npos) << names[i + 3];
      distinct.insert(names[i + 3]);
    }
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(target.Texts(TJobLine::Problem).empty());
  }
}

TEST_F(PictureTest, FailedDownloadsAreRetriedOnceThenDropped) {
  const std::string content = "A" + Marker("/missing.png") + "B" + Marker("/flaky.png") + "C" + Marker("/moved.png") + "D" + Marker("/cut.png");
  const auto run = Run(content);
  const auto xml = test::ParseXml(Backup());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  const auto names = test::ElementTexts(xml, "name");
  ASSERT_EQ(names.size(), 4u);  // header, banner, category, one attachment
  EXPECT_EQ(test::ElementTexts(xml, "content")[1],
            "AB[##_1C|" + names[3] + "|width=\"320\" height=\"240\"|_##]CD");
  const std::string prefix = "[사진] \"사진 글\" ";
  // Only the pictures lost after both tries are problems, once each.
  EXPECT_EQ(target.Texts(TJobLine::Problem),
            (std::vector<std::string>{prefix + Url("/missing.png") + " 다운로드 실패.",
                                      prefix + Url("/moved.png") + " 다운로드 실패.",
                                      prefix + Url("/cut.png") + " 다운로드 실패."}));
  const auto logs = target.Texts(TJobLine::Log);
  for (const char* path : {"/missing.png", "/flaky.png", "/moved.png", "/cut.png"})
    EXPECT_EQ(std::count(logs.begin(), logs.end(), prefix + Url(path) + " 다운로드 실패, 다시 받습니다."), 1) << path;
  EXPECT_EQ(run->PicturesNotReceived(), 3);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), prefix + Url("/flaky.png") + " 다운로드 성공."), 1);
  EXPECT_EQ(asked["/missing.png"], 2);
  EXPECT_EQ(asked["/g/anim.gif"], 0);  // the redirect was not followed
}

// Text on both sides of a picture that is dropped may join into what reads as
// a marker; it is the post's text and stays so: nothing it names is fetched.
TEST_F(PictureTest, TextThatJoinsIntoAMarkerWhereADroppedPictureWasStaysText) {
  Run("x[##_C" + Marker("/missing.png") + "C|" + Url("/g/anim.gif") + "|_##]y");
  const auto xml = test::ParseXml(Backup());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  const auto names = test::ElementTexts(xml, "name");
  ASSERT_EQ(names.size(), 3u);  // header, banner, category: no attachment
  EXPECT_EQ(test::ElementTexts(xml, "content")[1], "x[##_CC|" + Url("/g/anim.gif") + "|_##]y");
  EXPECT_EQ(asked["/missing.png"], 2);
  EXPECT_EQ(asked["/g/anim.gif"], 0);
}

TEST_F(PictureTest, ARetriedDownloadLogsTheFailureBeforeTheSuccessAndIsNoProblem) {
  Run(Marker("/flaky.png"));
  const std::string prefix = "[사진] \"사진 글\" " + Url("/flaky.png");
  std::vector<test::JobLine> pictureLines;
  for (const auto& line : target.Lines())
    if (line.Text.rfind(prefix, 0) == 0) pictureLines.push_back(line);
  EXPECT_EQ(pictureLines, (std::vector<test::JobLine>{{TJobLine::Log, prefix + " 다운로드 실패, 다시 받습니다."},
                                                      {TJobLine::Log, prefix + " 다운로드 성공."}}));
  EXPECT_TRUE(target.Texts(TJobLine::Problem).empty());
}

TEST_F(PictureTest, APictureThatCannotBeSavedEndsTheRunWithAProblemLine) {
  // The run's picture folder turns into a plain file while the post loads.
  onLoad = [this] {
    for (const auto& entry : std::filesystem::directory_iterator(home.Path() / "temp")) {
      std::filesystem::remove_all(entry.path());
      SaveBytesToFile(entry.path().string(), "not a folder");
    }
  };
  // Kept in memory, the picture would need no folder.
  auto job = Run(Marker("/g/anim.gif"), [](TJobParameters& Parameters) { Parameters.MaxPostPicturesInMemory = 0; });
  EXPECT_EQ(job->Outcome(), TJobOutcome::Failed);
  const auto problems = target.Texts(TJobLine::Problem);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("오류로 백업을 중단했습니다: ", 0), 0u) << problems[0];
  // The unfinished file is given up: nothing is left in the backup folder.
  EXPECT_TRUE(std::filesystem::is_empty(home.Path() / "webroot" / "blog"));
}

TEST_F(PictureTest, MarkupInTheLabelIsEscapedSoTheFileStaysReadable) {
  Run(Marker("/a&b<c>.gif"));
  const auto xml = test::ParseXml(Backup());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "label"), (std::vector<std::string>{"b<c>.gif"}));
}

// What a post's text holds in the form of markers, an empty one and one of the
// site's own pictures, is no picture of the post: it stays as it is.
TEST_F(PictureTest, MarkerTextInThePostStaysAsItIsEvenNamingTheSitesPicture) {
  const std::string content = "[##_CC||_##][##_CC|" + Url("/g/anim.gif") + "|_##]";
  Run(content);
  const auto xml = test::ParseXml(Backup());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "content")[1], content);
  EXPECT_TRUE(asked.empty());
}

TEST_F(PictureTest, OnlyMarkersOfTheSitesPicturesAreFetched) {
  std::atomic<int> elsewhereAsked{0};
  testsites::HttpServer elsewhere([&](const HttpRequest&) {
    ++elsewhereAsked;
    HttpResponse response;
    response.Body = Gif32x16;
    return response;
  });
  const std::string other = elsewhere.BaseUrl();
  const std::string localhost = "http://localhost:" + std::to_string(elsewhere.Port());
  const std::string site = Marker("/g/anim.gif");
  struct Case {
    std::string Content;
    std::string Resolved;  // "{A}" for the attachment marker
    int SiteRequests;
  };
  const Case cases[] = {
      {"x[##_CC|" + other + "/secret|_##]y", "x[##_CC|" + other + "/secret|_##]y", 0},
      {"[##_CC|" + localhost + "/admin|_##]" + site, "[##_CC|" + localhost + "/admin|_##]{A}", 1},
      {"[##_CC|" + other + "/a " + site, "[##_CC|" + other + "/a {A}", 1},
      {site + "[##_CC|https" + Url("/g/anim.gif").substr(4) + "|_##]",
       "{A}[##_CC|https" + Url("/g/anim.gif").substr(4) + "|_##]", 1},
      {"[##_CC|x|_##][##_CC|" + other + "/b|_##]", "[##_CC|x|_##][##_CC|" + other + "/b|_##]", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Content);
    asked.clear();
    Run(c.Content);
    const auto xml = test::ParseXml(Backup());
    ASSERT_TRUE(xml.Ok) << xml.Error;
    const auto names = test::ElementTexts(xml, "name");
    std::string resolved = c.Resolved;
    if (const size_t at = resolved.find("{A}"); at != std::string::npos) {
      ASSERT_EQ(names.size(), 4u);
      resolved.replace(at, 3, "[##_1C|" + names[3] + "|width=\"32\" height=\"16\"|_##]");
    }
    EXPECT_EQ(test::ElementTexts(xml, "content")[1], resolved);
    EXPECT_EQ(asked["/g/anim.gif"], c.SiteRequests);
  }
  EXPECT_EQ(elsewhereAsked.load(), 0);
  EXPECT_TRUE(target.Texts(TJobLine::Problem).empty());
}

// Without pictures a source makes no markers: the text of one stays text.
TEST_F(PictureTest, WithoutPicturesNoMarkerIsFetched) {
  const std::string content = "a[##_CC|" + Url("/g/anim.gif") + "|_##]b";
  Run(content, [](TJobParameters& Parameters) { Parameters.WithImages = false; });
  const auto xml = test::ParseXml(Backup());
  ASSERT_TRUE(xml.Ok) << xml.Error;
  EXPECT_EQ(test::ElementTexts(xml, "content")[1], content);
  EXPECT_TRUE(test::ElementTexts(xml, "attachment").empty());
  EXPECT_TRUE(asked.empty());
}

TEST_F(PictureTest, CancelDuringADownloadAbandonsItAndSkipsThePost) {
  const std::string content = Marker("/photo/IMG_01.JPG") + Marker("/g/anim.gif") + Marker("/view?type=w2");
  auto job = Run(content, [](TJobParameters& Parameters) { Parameters.DeleteFileOnCancel = [] { return false; }; },
                 [&](TBackupJob& Job) {
    // The answer comes long after the stop request: the download is given up, not awaited.
    hooks["/g/anim.gif"] = [&Job] {
      Job.Terminate();
      std::this_thread::sleep_for(std::chrono::seconds(1));
    };
  });
  EXPECT_EQ(job->Outcome(), TJobOutcome::Cancelled);
  EXPECT_EQ(asked["/g/anim.gif"], 1);
  EXPECT_EQ(asked["/view?type=w2"], 0);
  EXPECT_TRUE(target.Texts(TJobLine::Problem) == std::vector<std::string>{"취소되었습니다."});
  // The run's picture folder goes with the run, finished download and all.
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(job->PostsWritten(), 0);
  // Its only post unwritten, the run leaves no file, though a stop keeps files.
  EXPECT_FALSE(job->BackupWritten());
  EXPECT_FALSE(std::filesystem::exists(job->BackupPath()));
  // A post left unwritten is not said to be done.
  for (const auto& line : target.Texts(TJobLine::Log)) EXPECT_FALSE(line.ends_with("완료하였습니다.")) << line;
}

}  // namespace
}  // namespace tavrin
