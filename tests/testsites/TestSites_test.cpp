// The stand-in sites themselves: the pictures they serve are what the size
// readers expect, Naver pages come in CP949 with mixed line ends, and picture
// hosts answer as told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/BackupJob.h"
#include "platform/CodePage.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/http/HttpClient.h"
#include "support/PictureSize.h"
#include "testsites/DaumSite.h"
#include "testsites/MixedLineEnds.h"
#include "sites/SiteTable.h"
#include "testsites/NaverNowSample.h"
#include "testsites/NaverNowSite.h"
#include "testsites/NaverSite.h"
#include "testsites/PictureFiles.h"
#include "testsites/SampleBlog.h"
#include "tests/helpers/JobRun.h"
#include "tests/helpers/RecordingTarget.h"
#include "tests/helpers/TestHome.h"
#include "tests/helpers/XmlCheck.h"

namespace tavrin {
namespace {

using namespace testsites;

// None stands for data that no reader recognises, such as the BMP case.
enum class Kind { Jpeg, Gif, Png, None };

// Tries the readers in turn and takes the first that reports a size. This relies on a reader
// setting both numbers to 0 when the data is not of its kind; a reader that left them alone would
// pass the caller's old values off as a find.
Kind Sniff(const std::string& Data, uint16_t& Width, uint16_t& Height) {
  using Reader = void (*)(std::istream&, uint16_t&, uint16_t&);
  const std::pair<Reader, Kind> readers[] = {{GetJpegSize, Kind::Jpeg}, {GetGifSize, Kind::Gif}, {GetPngSize, Kind::Png}};
  for (const auto& [reader, kind] : readers) {
    // A new stream for each reader, since the one before has already consumed bytes from its own.
    TMemoryStream stream(Data);
    reader(stream, Width, Height);
    if (Width != 0 || Height != 0) return kind;
  }
  return Kind::None;
}

TEST(PictureFiles, SizeReadersSeeTheChosenKindSizeAndByteCount) {
  struct Case {
    const char* name;
    std::string data;
    Kind kind;
    uint16_t width, height;
    // Zero means the size is not checked; any other number is the exact byte count wanted, as with
    // the JPEG padded to 150000.
    size_t minBytes;
  };
  const Case cases[] = {
      {"jpeg", MakeJpeg(640, 480), Kind::Jpeg, 640, 480, 0},
      {"jpeg padded", MakeJpeg(17, 9, 150000), Kind::Jpeg, 17, 9, 150000},
      {"gif89a", MakeGif(300, 2), Kind::Gif, 300, 2, 0},
      {"gif87a padded", MakeGif(44, 44, false, 4000), Kind::Gif, 44, 44, 4000},
      {"png", MakePng(320, 240), Kind::Png, 320, 240, 0},
      {"png padded", MakePng(1, 1, 2000), Kind::Png, 1, 1, 2000},
      {"bmp", MakeBmp(16, 16), Kind::None, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Started at 99 rather than 0 so that a reader which fails to reset them is noticed, above all
    // in the BMP case, where both must end as 0.
    uint16_t width = 99, height = 99;
    EXPECT_EQ(Sniff(c.data, width, height), c.kind);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    if (c.minBytes != 0) {
      EXPECT_EQ(c.data.size(), c.minBytes);
    }
  }
}

TEST(MixedLineEnds, TakesTurnsWithoutMergingLines) {
  // The ends take turns as CR LF, LF, CR, so the fourth line gets CR LF again. The last line has
  // no end and gets none.
  EXPECT_EQ(MixLineEnds("a\nb\nc\nd\ne"), "a\r\nb\nc\rd\r\ne");
  // An empty line after a CR gets CR LF, else CR + LF would read as one line end.
  EXPECT_EQ(MixLineEnds("a\nb\nc\n\nx\n"), "a\r\nb\nc\r\r\nx\n");
  EXPECT_EQ(MixLineEnds(""), "");
}

// One post with two pictures that misbehave in different ways: the first is missing for good, the
// second fails once and is then delivered.
BlogDescription OnePostBlog() {
  BlogDescription blog;
  blog.BlogId = "standin";
  blog.Categories = {{"1", "분류", ""}};
  BlogPost post{"7", "제목", "1", "2008/03/15", "<p>줄 하나</p>\n<p>줄 둘</p>\n", {"태그"}, {}};
  post.Pictures = {
      {PicturePlace::Site, "/blogfiles1/gone.png", MakePng(2, 2), PictureAnswer::Always404, ""},
      {PicturePlace::Site, "/blogfiles1/busy.gif", MakeGif(3, 3), PictureAnswer::Once500Then200, ""},
  };
  blog.Posts = {post};
  return blog;
}

TEST(NaverStandIn, PagesComeInCp949WithEveryKindOfLineEnd) {
  NaverSite site(OnePostBlog());
  THttpClient http;
  ASSERT_TRUE(http.Send("GET", site.BaseUrl() + "/PostView.nhn?blogId=standin&logNo=7"));
  const std::string& body = http.Body;
  // MakeValidUtf8 alters the text only if it was not valid UTF-8, so a difference shows that the
  // page did not come in that encoding.
  EXPECT_NE(MakeValidUtf8(body), body);  // CP949 bytes are no UTF-8
  // Korean text can be looked for only after conversion. The line ends further down are searched
  // in the raw body.
  const std::string text = Cp949ToUtf8(body);
  EXPECT_NE(text.find("<!-- 포스팅 -->"), std::string::npos);
  EXPECT_NE(text.find("javascript:PostList('standin', '1', '');\" class=\"pcol2\">분류</a>"), std::string::npos);
  EXPECT_NE(body.find("\r\n"), std::string::npos);
  // A CR directly before "<" is a lone CR, and an LF directly after ">" is a lone LF; neither can
  // be half of a CR LF.
  EXPECT_NE(body.find("\r<"), std::string::npos);
  EXPECT_NE(body.find(">\n"), std::string::npos);
}

TEST(NaverStandIn, PictureHostAnswersAsToldAndSetsItsCookie) {
  NaverSite site(OnePostBlog());
  const auto& pictures = site.Blog().Posts[0].Pictures;
  THttpClient http;
  // The statuses are those of successive requests for the same picture. The second picture's 500,
  // 200, 200 shows that its failure happens once and does not come back.
  const std::pair<const BlogPicture*, std::vector<int>> cases[] = {
      {&pictures[0], {404, 404}}, {&pictures[1], {500, 200, 200}}};
  for (const auto& [picture, statuses] : cases)
    for (int status : statuses) {
      // Clears the client between requests, as the same one is used for all of them.
      http.Clear();
      http.Send("GET", site.PictureUrl(*picture));
      EXPECT_EQ(http.Status, status) << picture->Path;
      if (status == 200) {
        EXPECT_EQ(http.Body, picture->Data);
      }
    }
  ASSERT_FALSE(http.Cookies.empty());
  EXPECT_EQ(http.Cookies[0].first + "=" + http.Cookies[0].second, NaverSite::PictureCookie);
  for (const auto& entry : site.Log().Entries()) EXPECT_EQ(entry.Host, NaverSite::PictureHostName);
}

TEST(DaumStandIn, PicturesLiveOnTheBlogHost) {
  BlogDescription blog;
  blog.BlogId = "standin";
  BlogPost post{"1", "t", "", "2008.01.01", "{{picture 0}}", {}, {}};
  post.Pictures = {{PicturePlace::Site, "/upload_control/download.blog?fhandle=A&filename=b.jpg", MakeJpeg(8, 8), {}, ""}};
  blog.Posts = {post};
  DaumSite site(blog);
  THttpClient http;
  http.Send("GET", site.PictureUrl(site.Blog().Posts[0].Pictures[0]));
  EXPECT_EQ(http.Status, 200);
  EXPECT_EQ(http.Body, site.Blog().Posts[0].Pictures[0].Data);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // picture's address begins with the blog's.
  EXPECT_EQ(site.PictureUrl(site.Blog().Posts[0].Pictures[0]).rfind(site.BaseUrl(), 0), 0u);
}

// The longer sample of the program's --older-posts: a whole backup takes the
// sample's public posts and the older ones, the oldest first.
TEST(NaverNowStandIn, OlderPostsComeAfterTheSampleAndAreBackedUpOldestFirst) {
  // Zero checks that the sample is left as it is when no older posts are asked for.
  for (const int older : {0, 1, 35}) {
    SCOPED_TRACE(older);
    test::TestHome home;
    NowBlog blog = MakeNaverNowSampleBlog();
    // Counted before the older posts are added and before the blog is moved into the site, after
    // which it can no longer be asked.
    const size_t sample = blog.Posts.size();
    AddOlderPosts(blog, older);
    ASSERT_EQ(blog.Posts.size(), sample + static_cast<size_t>(older));
    NaverNowSite site(std::move(blog));
    site.SetEnvironment();
    TJobParameters parameters;
    parameters.SiteId = SiteNaverNow;
    parameters.BlogId = std::string(SampleBlogId);
    // Pictures are left out because only the posts and their order matter here.
    parameters.WithImages = false;
    test::RecordingTarget target;
    const test::JobRun run = test::RunJob(std::move(parameters), target);
    ASSERT_TRUE(run.Job->BackupWritten()) << run.Job->ErrorText();
    const auto xml = test::ParseXml(LoadFileBytes(run.Job->BackupPath()));
    ASSERT_TRUE(xml.Ok) << xml.Error;
    std::vector<std::string> titles = test::ElementTexts(xml, "title");
    // The blog's own title first, then the posts; the private one is not backed up.
    ASSERT_EQ(titles.size(), 1 + sample - 1 + static_cast<size_t>(older));
    // With the blog's title gone, an index in the list is the position of a post.
    titles.erase(titles.begin());
    // Higher numbers are older: for 35 the list starts with number 35 and ends with number 1 at
    // index 34.
    for (int i = 0; i < older; ++i) EXPECT_EQ(titles[static_cast<size_t>(i)], "지난 일기 " + std::to_string(older - i));
    // Right behind the older posts comes the first of the sample's own, at index 35 in the longest
    // run.
    EXPECT_EQ(titles[static_cast<size_t>(older)], "처음 쓴 글");
  }
}

}  // namespace
}  // namespace tavrin
